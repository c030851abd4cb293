/*
 * Steps queued tasks in order and settles a finished one in two stages: run calls its callback and
 * sets finishHandled, then removeFinished erases it. Cancelling through cancelAllUndone only
 * changes the state, so the cancel callback waits until a later run visits the task.
 * removeFinished therefore has nothing to erase until run has made that visit.
 */
#include "fighter/FighterTaskQueue.h"

#include <functional>
#include <utility>

#include "engine/Ref.h"
#include "fighter/RoleTask.h"

namespace {

// Runs a task's done or cancel callback once; the callback is moved out first, so it may drop the task.
void runFinishCallback(RoleTask* task) {
    if (task->finishHandled) return;
    if (task->state == RoleTask::StateDone) {
        task->finishHandled = true;
        if (std::function<void()> done = std::move(task->doneCallback)) done();
    }
    if (task->state == RoleTask::StateCancelled) {
        task->finishHandled = true;
        if (std::function<void()> cancel = std::move(task->cancelCallback)) cancel();
    }
}

} // namespace

FighterTaskQueue::FighterTaskQueue() = default;
FighterTaskQueue::~FighterTaskQueue() = default;

void FighterTaskQueue::pushBack(RoleTask* task) {
    tasks.pushBack(task);
}

void FighterTaskQueue::erase(std::size_t i) {
    tasks.erase(i);
}

void FighterTaskQueue::clear() {
    tasks.clear();
}

RoleTask* FighterTaskQueue::add(RoleTask* task, MatchstickPlayer* owner) {
    if (!task) return nullptr;
    task->owner = owner;
    tasks.pushBack(task);
    return task;
}

void FighterTaskQueue::run(float dt) {
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        RoleTask* task = tasks.at(i);
        // Holds a reference for this pass, since a callback may erase the task and drop the
        // queue's own.
        engine::RefGuard taskGuard(task);
        if (!task->isFinished()) task->myUpdate(dt);
        if (task->isFinished()) runFinishCallback(task);
        const std::ptrdiff_t at = tasks.getIndex(task);
        // A callback that took the task out of the queue rearranged it: the rest waits for the next call.
        if (at < 0) break;
        // A callback may have erased earlier tasks: if this one moved from index 2 to 1, the loop
        // goes on with 2, so its successor is not skipped.
        i = static_cast<std::size_t>(at);
        if (task->blocking && !task->isFinished()) break;
    }
}

void FighterTaskQueue::removeFinished() {
    // Walking backwards keeps the indexes still to be visited valid after an erase.
    for (std::size_t i = tasks.size(); i-- > 0;) {
        RoleTask* task = tasks.at(i);
        if (task->isFinished() && task->finishHandled) tasks.erase(i);
    }
}

void FighterTaskQueue::cancelAllUndone() {
    for (RoleTask* task : tasks)
        if (!task->isFinished()) task->state = RoleTask::StateCancelled;
}

void FighterTaskQueue::removeAll() {
    // Tasks erased here get no callback from the queue, unlike cancelled ones.
    for (std::size_t i = tasks.size(); i-- > 0;)
        if (!tasks.at(i)->keepWhenRemovingAll) tasks.erase(i);
}

bool FighterTaskQueue::isDoingOneOfType(const std::string& type) const {
    // Only StateRunning counts here, whereas getOneOfType ignores the state.
    for (RoleTask* task : tasks)
        if (task->state == RoleTask::StateRunning && (type.empty() || task->taskType == type)) return true;
    return false;
}

RoleTask* FighterTaskQueue::getOneOfType(const std::string& type) const {
    for (RoleTask* task : tasks)
        if (task->taskType == type) return task;
    return nullptr;
}
