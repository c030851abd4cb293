#pragma once
// Local reminders: not served on this platform.

namespace GM {

class PUSH {
public:
    static void scheduleTreasureChest() {}
    static void scheduleHPRecoverFull(int) {}
    static void unScheduleHPRecoverFull() {}
    static void scheduleLottery(int) {}
};

} // namespace GM
