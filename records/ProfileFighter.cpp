#include "records/ProfileFighter.h"

#include <utility>

#include "engine/Ref.h"

namespace {

ProfileFighter::Hooks& slot() {
    static ProfileFighter::Hooks hooks;
    return hooks;
}

} // namespace

void ProfileFighter::setHooks(const Hooks& hooks) {
    slot() = hooks;
}

const ProfileFighter::Hooks& ProfileFighter::hooks() {
    return slot();
}

HeldFighter& HeldFighter::operator=(MatchstickPlayer* fighter) {
    // The new one is retained and held before the old one is released: the same fighter held again stays
    // alive, and an old one that goes finds the new one in its place.
    engine::RefPtr<engine::Ref> keep = fighter ? ProfileFighter::hooks().ref(*fighter) : nullptr;
    m_fighter = fighter;
    m_keep = std::move(keep);
    return *this;
}
