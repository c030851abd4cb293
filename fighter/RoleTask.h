#pragma once
// One step of a fighter's task queue (walk somewhere, climb, do a skill, follow). Reference counted: the
// fighter's queue retains each task while it is queued. The kinds of task and the runner come with the
// fighter's movement code; this is the shared base the queue holds.
#include <string>

#include "engine/Ref.h"

class MatchstickPlayer;

class RoleTask : public engine::Ref {
public:
    // 0 new, 1 running, 2 paused, 3 done, 4 cancelled.
    enum State : int { StateNew = 0, StateRunning = 1, StatePaused = 2, StateDone = 3, StateCancelled = 4 };

    ~RoleTask() override = default;

    std::string taskType; // "Follow", "MoveToPos", ...
    int state = StateNew;
    bool keepWhenRemovingAll = false;  // survives MatchstickPlayer::removeAllTasks (the flight from battle)
    MatchstickPlayer* owner = nullptr; // the fighter whose queue holds the task; not retained

protected:
    RoleTask() = default;
};
