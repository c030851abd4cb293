#pragma once
// The fighter's task queue: the steps it works through before it decides anything else (walk somewhere,
// climb or jump a stair, do a skill, keep a distance). The queue retains each task while it is queued and
// steps them in order each frame; a blocking task that is not finished holds back the tasks behind it. A
// finished task's done or cancel callback runs once, and the task leaves at the end of that frame's run.
#include <cstddef>
#include <string>

#include "engine/Vector.h"

class MatchstickPlayer;
class RoleTask;

class FighterTaskQueue {
public:
    using List = engine::Vector<RoleTask*>;

    FighterTaskQueue();
    ~FighterTaskQueue();
    FighterTaskQueue(const FighterTaskQueue&) = delete;
    FighterTaskQueue& operator=(const FighterTaskQueue&) = delete;

    // The task joins the end of the queue, worked for `owner`.
    RoleTask* add(RoleTask* task, MatchstickPlayer* owner);
    // One frame of the queue. Callbacks may clear the queue, hurt the fighter or remove it from the battle:
    // the task being visited stays alive and its place is looked up again after each callback (the caller
    // keeps the fighter alive).
    void run(float dt);
    // Finished tasks whose callback ran leave; one finished behind a blocking task waits its visit.
    void removeFinished();
    void cancelAllUndone();
    // Every task leaves but those kept when removing all (a fighter's flight from the battle).
    void removeAll();
    // A running task of that type (any type when empty).
    bool isDoingOneOfType(const std::string& type) const;
    RoleTask* getOneOfType(const std::string& type) const;

    // The queue as a list, in order.
    bool empty() const { return tasks.empty(); }
    std::size_t size() const { return tasks.size(); }
    RoleTask* at(std::size_t i) const { return tasks.at(i); }
    void pushBack(RoleTask* task);
    void erase(std::size_t i);
    void clear();
    List::const_iterator begin() const { return tasks.begin(); }
    List::const_iterator end() const { return tasks.end(); }

private:
    List tasks; // retained
};
