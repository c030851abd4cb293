// The skeleton runtime's readers: a corpus file is the skeleton document, a NUL byte, then the atlas
// document. Whatever reads has every cross-reference checked, so looking its parts up by name is safe.
#include "FuzzInput.h"
#include "skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [skeleton, atlas] = fuzz::splitAtNul(fuzz::text(data, size));
    const auto parsed = skeleton::SkeletonData::parse(std::string(skeleton), std::string(atlas));
    if (!parsed) return 0;
    for (const auto& bone : parsed->getBones()) {
        if (parsed->findBone(bone.name) == nullptr) fuzz::fail("a bone not found by its own name");
    }
    for (const auto& slot : parsed->getSlots())
        (void)parsed->findSlot(slot.name);
    for (const auto& animation : parsed->getAnimations())
        (void)parsed->findAnimation(animation.name);
    return 0;
}
