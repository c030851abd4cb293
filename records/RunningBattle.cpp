/*
 * Holds the one hook table, built on first use so that registration at load finds it.
 */
#include "records/RunningBattle.h"

namespace {

RunningBattle::Hooks& slot() {
    static RunningBattle::Hooks hooks;
    return hooks;
}

} // namespace

void RunningBattle::setHooks(const Hooks& hooks) {
    slot() = hooks;
}

const RunningBattle::Hooks& RunningBattle::hooks() {
    return slot();
}
