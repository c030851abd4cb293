#pragma once
// A bone that something follows (the bone an item is held by or stuck in), watched through the fighter or
// item that owns it: the owner deletes its bones with itself, so the handle answers null once the owner is
// gone, and once a fighter owner left play (its body may stay, but nothing follows it any more). Reads like
// the pointer it replaces (if (h), h->bone, h = nullptr). Main thread only.
#include "core/InPlay.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "process/Assert.h"

class BoneInfo;
class MatchstickPlayer;

class BoneHandle {
public:
    BoneHandle() = default;
    BoneHandle(BoneInfo* bone) { *this = bone; }
    BoneHandle& operator=(BoneInfo* bone);

    // The bone, or null once its owner is gone (a bone with no owner node is answered as given).
    BoneInfo* get() const { return m_watched && !m_player && !m_node ? nullptr : m_bone; }
    operator BoneInfo*() const { return get(); }
    BoneInfo* operator->() const {
        BoneInfo* bone = get();
        QUORLIND_ASSERT(bone != nullptr, "bone handle used after its owner went");
        return bone;
    }

private:
    BoneInfo* m_bone = nullptr;
    InPlayRef<MatchstickPlayer> m_player;
    engine::WeakRef<engine::Node> m_node;
    bool m_watched = false;
};
