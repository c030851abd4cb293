#include "fighter/BoneHandle.h"

#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"

BoneHandle& BoneHandle::operator=(BoneInfo* bone) {
    m_bone = bone;
    engine::Node* owner = nullptr;
    if (bone) owner = bone->ownerPlayer ? static_cast<engine::Node*>(bone->ownerPlayer) : bone->ownerNode;
    m_owner = owner;
    m_watched = owner != nullptr;
    return *this;
}
