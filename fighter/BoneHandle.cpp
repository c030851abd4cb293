/*
 * Points the handle at a bone and picks which owner, fighter before node, its liveness follows.
 */
#include "fighter/BoneHandle.h"

#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"

BoneHandle& BoneHandle::operator=(BoneInfo* bone) {
    m_bone = bone;
    m_player = bone ? bone->ownerPlayer : nullptr;
    m_node = bone && !bone->ownerPlayer ? bone->ownerNode : nullptr;
    m_watched = m_player || m_node;
    return *this;
}
