#pragma once
// The fighters the records make and read: the profile's own data fighter (its maximum HP, raised with the
// player's level), the probes the battle power and a PvP roster make, and the fighter a refill fills. The
// fighters sit above the records: their library registers how one is made and read as it loads
// (fighter/FighterRecordsRegistration.cpp), and the records hold a fighter only as the pointer they pass on.
// Without the fighter library no fighter is made, so there is none to read.
#include <string>

#include "engine/RefPtr.h"

class MatchstickPlayer;

namespace engine {
class Ref;
}

class ProfileFighter {
public:
    struct Hooks {
        // A data-only fighter of `roleId` at `level` (no skeleton, no delegate), autoreleased, or null.
        MatchstickPlayer* (*createForData)(const std::string& roleId, int level) =
            [](const std::string&, int) { return static_cast<MatchstickPlayer*>(nullptr); };
        // The fighter as the engine object a holder retains.
        engine::Ref* (*ref)(MatchstickPlayer& fighter) = [](MatchstickPlayer&) {
            return static_cast<engine::Ref*>(nullptr);
        };
        float (*maxHP)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) { return 0.f; };
        float (*curHP)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) { return 0.f; };
        bool (*dead)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) { return false; };
        void (*setCurHP)(MatchstickPlayer& fighter, float hp) = [](MatchstickPlayer&, float) {};
        // The fighter's level, then its level data derived again for it.
        void (*setLevel)(MatchstickPlayer& fighter, int level) = [](MatchstickPlayer&, int) {};
        float (*cdTime)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) { return 0.f; };
        float (*roleAtkFactor)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) { return 0.f; };
        float (*roleAtkFactorGrowth)(const MatchstickPlayer& fighter) = [](const MatchstickPlayer&) {
            return 0.f;
        };
    };
    // The fighter library's wiring, set once as it loads: no process reset clears it.
    static void setHooks(const Hooks& hooks);
    static const Hooks& hooks();

    static MatchstickPlayer* createForData(const std::string& roleId, int level) {
        return hooks().createForData(roleId, level);
    }
    static float maxHP(const MatchstickPlayer& fighter) { return hooks().maxHP(fighter); }
    static float curHP(const MatchstickPlayer& fighter) { return hooks().curHP(fighter); }
    static bool dead(const MatchstickPlayer& fighter) { return hooks().dead(fighter); }
    static void setCurHP(MatchstickPlayer& fighter, float hp) { hooks().setCurHP(fighter, hp); }
    static void setLevel(MatchstickPlayer& fighter, int level) { hooks().setLevel(fighter, level); }
    static float cdTime(const MatchstickPlayer& fighter) { return hooks().cdTime(fighter); }
    static float roleAtkFactor(const MatchstickPlayer& fighter) { return hooks().roleAtkFactor(fighter); }
    static float roleAtkFactorGrowth(const MatchstickPlayer& fighter) {
        return hooks().roleAtkFactorGrowth(fighter);
    }
};

// One fighter the records keep, retained while held (the one held before released).
class HeldFighter {
public:
    HeldFighter() = default;
    HeldFighter(const HeldFighter&) = delete;
    HeldFighter& operator=(const HeldFighter&) = delete;

    HeldFighter& operator=(MatchstickPlayer* fighter);
    MatchstickPlayer* get() const { return m_fighter; }
    MatchstickPlayer* operator->() const { return m_fighter; }
    explicit operator bool() const { return m_fighter != nullptr; }

private:
    engine::RefPtr<engine::Ref> m_keep;
    MatchstickPlayer* m_fighter = nullptr;
};
