/*
 * Rolls a label by running a repeated delay and callback on it. The step size and target are fixed
 * when the roll starts, while the current value is read back from the label: its text for numbers,
 * its tag for times. The step that reaches or passes the target shows exactly the target and stops
 * the label's actions.
 */
#include "core/UINumberTextAction.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Actions.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

bool UINumberTextAction::speed = false;

namespace {

// |to - from| in 64 bits: the distance between the int extremes does not fit an int.
int64_t distance(int from, int to) {
    return std::llabs(static_cast<int64_t>(to) - static_cast<int64_t>(from));
}

// A distance of 100 gives 100 / 30 = 3, so the 34th step would reach 102 and is cut to 100. The
// minimum of 1 keeps short rolls moving.
int64_t stepFor(int64_t distance) {
    return distance >= UINumberTextAction::kSteps ? distance / UINumberTextAction::kSteps : 1;
}

// The label's text as a number in the manner of atoi: leading digits, anything else counts as 0.
int64_t readNumber(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Does not stop actions already on the label; animationToNumber does that before coming here.
template <class Label> void roll(Label* label, int from, int to) {
    if (!label) return;
    label->setString(std::to_string(from));
    const int64_t size = stepFor(distance(from, to));
    const int64_t step = to < from ? -size : size;

    auto* stepAction = engine::CallFuncN::create([step, to](engine::Node* node) {
        auto* target = static_cast<Label*>(node);
        int64_t value = readNumber(target->getString()) + step;
        // The test depends on direction. With from equal to to, the step is 1, so the first step
        // passes the target and ends the roll.
        if ((step > 0 && value >= to) || (step < 0 && value <= to)) {
            value = to;
            target->stopAllActions();
        }
        target->setString(std::to_string(value));
    });
    // Read once per roll: changing speed later does not affect a roll already running.
    const float delay =
        UINumberTextAction::speed ? UINumberTextAction::kFastStepDelay : UINumberTextAction::kStepDelay;
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(delay), stepAction)));
}

// Minutes are not split into hours: 3725 seconds give "62:05".
std::string clockText(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

void UINumberTextAction::animationToNumber(engine::Node* node, int from, int to) {
    if (!node) return;
    // Comes before the type checks, so an old roll cannot compete with the new one, and a node of
    // another type loses its actions too.
    node->stopAllActions();
    if (auto* bitmap = dynamic_cast<engine::ui::TextBMFont*>(node)) {
        textToNumber(bitmap, from, to);
    } else if (auto* text = dynamic_cast<engine::ui::Text*>(node)) {
        textToNumber(text, from, to);
    }
}

void UINumberTextAction::textToNumber(engine::ui::TextBMFont* label, int from, int to) {
    roll(label, from, to);
}

void UINumberTextAction::textToNumber(engine::ui::Text* label, int from, int to) {
    roll(label, from, to);
}

void UINumberTextAction::textToTime(engine::ui::Text* label, int from, int to) {
    if (!label) return;
    // A negative target would show negative minutes and seconds.
    if (to < 0) to = 0;
    label->setString("00:00");
    // The tag carries the seconds, since "01:30" cannot be read back as one number. The label's
    // tag is therefore not free for other use.
    label->setTag(0);
    const int64_t span = static_cast<int64_t>(to) - static_cast<int64_t>(from);
    // Counting starts at 0 whatever from is: from 60 to 90 gives step 1 and 90 steps, from 0 to 90
    // gives step 3 and 30 steps.
    const int64_t step = span >= kSteps ? span / kSteps : 1;

    auto* stepAction = engine::CallFuncN::create([step, to](engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        if (!text) {
            node->stopAllActions();
            return;
        }
        int64_t value = static_cast<int64_t>(text->getTag()) + step;
        if (value >= to) {
            value = to;
            text->stopAllActions();
        }
        text->setTag(static_cast<int>(value));
        text->setString(clockText(value));
    });
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kStepDelay), stepAction)));
}
