#pragma once
// A small skeleton for the runtime's unit cases: an arm (upper, lower, hand) on a root, a head, and a few
// animations with known poses and event times.
#include <string>

#include "engine/AutoreleasePool.h"
#include "skeleton/SkeletonNode.h"

namespace skeleton_test {

// root at (5, 0); upper (length 10) at the root; lower (length 10) at the end of upper; hand at the end of
// lower.
//   rest:  1 s, upper held at 0°, lower translated by (0, 0)
//   raise: 0.5 s, upper held at 90°, lower translated by (0, 10)
//   swing: 1 s, upper 0° → 90° linearly, events "hit" at 0.25 and 0.75 (int 7, float 1.5, string "x")
//   blink: 1 s, slot "face" shows "eyes" until 0.5, none after; upper stepped 0° then 30° at 0.5
inline const char* kArmSkeleton = R"({
  "bones": [
    { "name": "root", "x": 5 },
    { "name": "upper", "parent": "root", "length": 10 },
    { "name": "lower", "parent": "upper", "length": 10, "x": 10 },
    { "name": "hand", "parent": "lower", "x": 10 },
    { "name": "head", "parent": "root", "length": 8, "y": 20, "rotation": 90 }
  ],
  "slots": [
    { "name": "arm", "bone": "upper", "attachment": "arm" },
    { "name": "face", "bone": "head", "attachment": "eyes" }
  ],
  "attachments": {
    "arm": { "arm": { "region": "arm", "x": 5, "width": 10, "height": 2 } },
    "face": { "eyes": { "region": "eyes", "width": 8, "height": 8 }, "smile": { "region": "smile" } }
  },
  "events": [ "hit", "sound" ],
  "animations": {
    "rest": { "duration": 1, "bones": { "upper": { "rotate": [ { "time": 0, "angle": 0 } ] },
                                        "lower": { "translate": [ { "time": 0, "x": 0, "y": 0 } ] } } },
    "raise": { "duration": 0.5, "bones": { "upper": { "rotate": [ { "time": 0, "angle": 90 } ] },
                                           "lower": { "translate": [ { "time": 0, "x": 0, "y": 10 } ] } } },
    "swing": { "bones": { "upper": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } },
               "events": [ { "time": 0.75, "name": "hit" },
                           { "time": 0.25, "name": "hit", "int": 7, "float": 1.5, "string": "x" } ] },
    "blink": { "duration": 1,
               "bones": { "upper": { "rotate": [ { "time": 0, "angle": 0, "stepped": true },
                                                 { "time": 0.5, "angle": 30 } ] } },
               "slots": { "face": { "attachment": [ { "time": 0, "name": "eyes" }, { "time": 0.5, "name": null } ] } } }
  }
})";

inline const char* kArmAtlas = R"({
  "arm": { "image": "arm.png", "rect": [ 0, 0, 10, 2 ] },
  "eyes": { "image": "face.png", "rect": [ 0, 0, 8, 8 ] },
  "smile": { "image": "face.png", "rect": [ 8, 0, 8, 8 ] }
})";

// Drains the auto-release pool on scope exit, for cases that run without the frame loop.
struct PoolDrain {
    PoolDrain() = default;
    PoolDrain(const PoolDrain&) = delete;
    PoolDrain& operator=(const PoolDrain&) = delete;
    ~PoolDrain() { engine::AutoreleasePool::getInstance().clear(); }
};

// A fresh node of the fixture, held by the caller (one reference, not in the pool).
inline skeleton::SkeletonNode* makeArm() {
    auto data = skeleton::SkeletonData::parse(kArmSkeleton, kArmAtlas);
    skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithData(data);
    if (node) node->retain();
    return node;
}

} // namespace skeleton_test
