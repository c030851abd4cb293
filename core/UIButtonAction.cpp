#include "core/UIButtonAction.h"

#include "engine/Actions.h"

engine::Sequence* UIButtonAction::createBtnClick(float scale) {
    // The pressed scale is worked out in double and narrowed once, so 0.8 × s is the same value every
    // caller compares against.
    const auto pressed = static_cast<float>(static_cast<double>(scale) * 0.8);
    return engine::Sequence::create(
        engine::ScaleTo::create(kStepSeconds, pressed), engine::ScaleTo::create(kStepSeconds, scale),
        engine::EaseBackOut::create(engine::ScaleTo::create(kStepSeconds, scale)));
}
