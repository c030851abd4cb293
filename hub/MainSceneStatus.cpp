// The hub's status: gold counter, first-run gift, HP countdown, level and experience, shop marker, lottery
// button.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/PUSH.h"
#include "core/SoundManager.h"
#include "core/UINumberTextAction.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

namespace {

constexpr float kJumpStep = 0.05f;
constexpr float kJumpHeight = 15.f;

// The amount drawn on the gift is a separate text, "100" in givingGold, and has to be changed
// along with this.
constexpr int kGiftGold = 100;
constexpr int kGiftSound = 6;
constexpr int kGiftIngots = 5;
// Equal to the time the gift panel takes to grow, so the ingots set off when it has reached full
// size.
constexpr float kGiftIngotDelay = 0.25f;
constexpr const char* kGiftLight = "treasure_light.png";
constexpr const char* kGiftIngot = "res/clickPage/shop/logs.png";
constexpr const char* kFlyingIngot = "winView/Ingots.png";
constexpr const char* kDigitFont = "res/font/digitFont.fnt";

constexpr float kShopMarkerInterval = 0.65f;
constexpr const char* kShopBigRefreshKey = "_UpdateTime_big_";
constexpr const char* kShopSmallRefreshKey = "_UpdateTime_small_";

constexpr const char* kLotteryTimeKey = "_lotteryTime_";
constexpr const char* kLotteryCountKey = "_lotteryNumb_";
constexpr const char* kLotteryDayKey = "_lotteryDay_";
constexpr int kLotteryAdSpins = 5;
constexpr float kLotteryLightFade = 0.5f;

int64_t gameNow() {
    return GM::GameManager::sharedManager()->getCurrentTime();
}

// Whole seconds from now to t, truncated toward zero.
int64_t secondsUntil(double t) {
    // A time 0.9 s ahead gives 0, so a test for <= 0 can pass just under a second early.
    return static_cast<int64_t>(std::trunc(t - static_cast<double>(gameNow())));
}

// A label's text as a number; text that is not one counts as 0.
int parseNumber(const std::string& text) {
    // A leading number is enough: "120x" gives 120. Text without one, or a value too large for an
    // int, gives 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

// One up-down-up hop of the gold icon, 0.15 s; the icon ends where it started.
void appendJump(std::vector<engine::FiniteTimeAction*>& steps) {
    steps.push_back(engine::MoveBy::create(kJumpStep, engine::Vec2(0.f, kJumpHeight)));
    // The way down is twice the height: 15 up, 30 down, 15 up. The icon dips below its resting
    // place and the sum is 0, which lets hops be chained without drift.
    steps.push_back(engine::MoveBy::create(kJumpStep, engine::Vec2(0.f, -2.f * kJumpHeight)));
    steps.push_back(engine::MoveBy::create(kJumpStep, engine::Vec2(0.f, kJumpHeight)));
}

// A maximum of 0 gives an empty bar instead of a division by zero.
float hpPercent(PlayerInfo* p) {
    return p->curMaxHP > 0.f ? p->getCurrentHP() * 100.f / p->curMaxHP : 0.f;
}

} // namespace

// ---- Gold

void MainScene::UpdateGold() {
    IngotAnimation();
}

// Counts the label from its present text to the profile's gold, so the profile must be changed
// before the call. The old text is taken at once, but the gold is read only when roll runs,
// between two hops and 0.15 s in.
void MainScene::IngotAnimation() {
    if (!m_goldLabel) return;
    const std::string start = m_goldLabel->getString();
    auto roll = [this, start] {
        PlayerInfo* p = GM::profile();
        if (!p || !m_goldLabel) return;
        const int gold = p->getGold();
        // From the limit on, a fixed text with its own scale replaces the number. Actions on the
        // label are stopped first, or a count still running could write over that text.
        if (gold >= kGoldDisplayLimit) {
            m_goldLabel->stopAllActions();
            m_goldLabel->setString(kGoldOverflowText);
            m_goldLabel->setScale(kGoldOverflowScale);
            return;
        }
        int from = parseNumber(start);
        // The overflow text does not give the old amount, so the count starts from the largest
        // number that can be displayed, and the normal scale comes back.
        if (start == kGoldOverflowText) {
            from = kGoldDisplayLimit - 1;
            m_goldLabel->setScale(kGoldScale);
        }
        UINumberTextAction::animationToNumber(m_goldLabel, from, gold);
    };
    // With no icon to hop, the label is updated immediately.
    if (!m_goldIcon) {
        roll();
        return;
    }
    // The roll lives on the icon, a child of the hub: it cannot outlive the label it writes.
    std::vector<engine::FiniteTimeAction*> steps;
    appendJump(steps);
    steps.push_back(engine::CallFunc::create(roll));
    appendJump(steps);
    m_goldIcon->runAction(engine::Sequence::create(steps));
}

// Plays the gift animation and pays the gold. The payment does not depend on the pictures: a
// missing light or icon only takes away part of the show.
void MainScene::givingGold() {
    SoundManager::sharedManager()->play(kGiftSound);
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    const engine::Vec2 giftPoint(centre.x, centre.y + 40.f);

    auto* panel = engine::ui::Layout::create();
    panel->setContentSize(size);
    // The panel is as large as the hub and takes touches, so the hub beneath is covered during the
    // animation. It removes itself after 0.25 + 1.5 + 0.25 = 2 s.
    panel->setTouchEnabled(true);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(centre);
    panel->setScale(0.f);
    addChild(panel);
    panel->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.25f, 1.f), engine::DelayTime::create(1.5f),
                                 engine::ScaleTo::create(0.25f, 0.f), engine::RemoveSelf::create()));

    engine::Sprite* light = engine::Sprite::create(kGiftLight);
    if (light) {
        light->setScale(2.f);
        light->setPosition(giftPoint);
        panel->addChild(light);
    }

    // Without a gold icon the ingots fly to the centre. With one, its world point is used as a
    // position inside the hub, which agrees as long as the hub itself is not moved or scaled.
    engine::Vec2 target = centre;
    if (m_goldIcon) {
        const engine::Size& icon = m_goldIcon->getContentSize();
        target = m_goldIcon->convertToWorldSpace(engine::Vec2(icon.width * 0.5f, icon.height * 0.5f));
    }
    scheduleOnce(
        [this, giftPoint, target](float) {
            for (int i = 0; i < kGiftIngots; ++i) {
                engine::Sprite* ingot = engine::Sprite::create(kGiftIngot);
                if (!ingot) continue;
                // Each ingot waits 0.1 s longer than the one before it, so the fifth starts 0.4 s
                // after the first.
                const float d = 0.1f * static_cast<float>(i);
                ingot->setScale(3.f);
                ingot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                ingot->setPosition(giftPoint);
                addChild(ingot);
                auto fly = engine::Sequence::create(engine::DelayTime::create(d),
                                                    engine::CallFuncN::create([](engine::Node* node) {
                                                        // The node handed in is the ingot that runs the
                                                        // action, which makes the cast valid. At take-off it
                                                        // changes from the large gift picture to the flying
                                                        // one at normal size.
                                                        auto* sprite = static_cast<engine::Sprite*>(node);
                                                        sprite->setTexture(kFlyingIngot);
                                                        sprite->setScale(1.f);
                                                    }),
                                                    engine::MoveTo::create(0.2f, target));
                auto shrink = engine::Sequence::create(engine::DelayTime::create(d + 0.15f),
                                                       engine::ScaleTo::create(0.05f, 0.f));
                // The longest of the three branches, because its end removes the ingot. With d =
                // 0.4, flight and shrinking both end at 0.6 s and the fade at 0.65 s, so nothing
                // is cut short.
                auto fade =
                    engine::Sequence::create(engine::DelayTime::create(d), engine::FadeOut::create(0.25f),
                                             engine::RemoveSelf::create());
                ingot->runAction(engine::Spawn::create(fly, shrink, fade));
            }
        },
        kGiftIngotDelay, kIngotTimer);

    // The store forgot the gift when the hub came in; the gold is saved as it is given, so an app killed
    // before the next save point does not come back without both.
    if (PlayerInfo* p = GM::profile()) {
        p->addGold(kGiftGold);
        p->saveJsonData();
    }
    // Comes after addGold: the label still holds the old amount, and roll finds the new one in the
    // profile.
    IngotAnimation();
    if (m_goldIcon) {
        // Another four hops, 0.6 s in all, next to the two that IngotAnimation has started. All
        // moves are relative and sum to zero, so the icon still comes back to its place.
        std::vector<engine::FiniteTimeAction*> hops;
        for (int i = 0; i < 4; ++i)
            appendJump(hops);
        m_goldIcon->runAction(engine::Sequence::create(hops));
    }

    if (!light) return;
    const engine::Size& ls = light->getContentSize();
    const engine::Vec2 lc(ls.width * 0.5f, ls.height * 0.5f);
    // Children of the light inherit its scale of 2, so 1.5 here appears as 3, the size at which
    // the flying ingots start from the same point. The offsets below double too: 130 down becomes
    // 260 on the panel.
    if (engine::Sprite* ingot = engine::Sprite::create(kGiftIngot)) {
        ingot->setScale(1.5f);
        ingot->setPosition(lc);
        light->addChild(ingot);
    }
    if (auto* amount = engine::ui::TextBMFont::create(GM::Local::localString("100"), kDigitFont)) {
        amount->setColor(engine::Color3B(0, 0, 0));
        amount->setScale(0.75f);
        amount->setPosition(lc.x, lc.y - 130.f);
        light->addChild(amount);
    }
    if (auto* caption =
            engine::ui::Text::create(GM::Local::localString("新用户赠送"), GM::Local::gameFont(), 20.f)) {
        caption->setColor(engine::Color3B(0, 0, 0));
        caption->setPosition(engine::Vec2(lc.x, lc.y - 170.f));
        light->addChild(caption);
    }
}

// ---- HP, level, experience

void MainScene::reloadHP() {
    PlayerInfo* p = GM::profile();
    engine::Node* info = m_rootNode ? m_rootNode->getChildByName("playerinfo") : nullptr;
    if (!p || !info) return;
    auto* bar = info->getChildByName<engine::ui::LoadingBar*>("hpbar");
    if (bar) bar->setPercent(hpPercent(p));
    auto* label = info->getChildByName<engine::ui::TextBMFont*>("timeTxt");
    if (!label) return;
    const int64_t s = p->getHPFullTimeInterval();
    // At full HP there is nothing left to announce, so the pending notification is withdrawn.
    if (s < 1) GM::PUSH::unScheduleHPRecoverFull();
    label->setString(GM::GameManager::getTimeString(static_cast<long>(s), true));
    // A repetition left from an earlier call is not stopped here: it finds no time left on its
    // next tick and ends itself.
    if (s < 1) {
        label->setVisible(false);
        return;
    }
    label->setVisible(true);
    // Without this, every call would add one more repetition to the label.
    label->stopAllActions();
    // The bar is looked up by the tick through the label's parent, so the repetition never holds a widget
    // that could go before the label.
    auto tick = engine::CallFuncN::create([](engine::Node* node) {
        PlayerInfo* player = GM::profile();
        if (!player) return;
        auto* shown = static_cast<engine::ui::TextBMFont*>(node);
        // Asked of the profile on each tick instead of being counted down, so HP gained or spent
        // in the meantime shows within a second.
        const int64_t left = player->getHPFullTimeInterval();
        shown->setString(GM::GameManager::getTimeString(static_cast<long>(left), true));
        if (engine::Node* parent = shown->getParent())
            if (auto* hpBar = parent->getChildByName<engine::ui::LoadingBar*>("hpbar"))
                hpBar->setPercent(hpPercent(player));
        if (left <= 0) {
            shown->setVisible(false);
            shown->stopAllActions();
        }
    });
    label->runAction(
        engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(1.f), tick)));
}

void MainScene::reloadExpAndLevel() {
    PlayerInfo* p = GM::profile();
    engine::Node* info = m_rootNode ? m_rootNode->getChildByName("playerinfo") : nullptr;
    if (!p || !info) return;
    if (auto* level = info->getChildByName<engine::ui::TextBMFont*>("levelLabel"))
        level->setString(std::to_string(p->getLevel()));
    if (auto* exp = info->getChildByName<engine::ui::LoadingBar*>("expbar")) {
        // A requirement of 0 or less leaves the bar as it is and avoids the division. The cast to
        // double comes before dividing: 50 of 200 gives 25, where whole numbers would give 0.
        const int need = p->getLevelUpExpForDisplay();
        if (need > 0)
            exp->setPercent(static_cast<float>(static_cast<double>(p->getExpForDisplay()) / need * 100.0));
    }
}

// ---- Shop marker

void MainScene::TimeRecording() {
    auto* store = engine::UserDefault::getInstance();
    const double big = store->getDoubleForKey(kShopBigRefreshKey, 0.0);
    const double small = store->getDoubleForKey(kShopSmallRefreshKey, 0.0);
    const auto showMarker = [this] {
        if (m_shopIcon) m_shopIcon->setVisible(true);
    };
    // Neither time has been stored yet. If only one is missing, its 0 lies in the past and the
    // next test catches it.
    if (big <= 0.0 && small <= 0.0) {
        showMarker();
        return;
    }
    const auto now = static_cast<double>(gameNow());
    if (big < now || small < now) {
        showMarker();
        return;
    }
    // The timer keeps the two times read above, so a later change in the store counts only after
    // another call. With 40 s and 100 s to go, the marker appears after about 40 s and the timer
    // ends.
    schedule(
        [this, big, small, showMarker](float) {
            if (secondsUntil(big) <= 0 || secondsUntil(small) <= 0) {
                showMarker();
                unschedule(kShopMarkerTimer);
            }
        },
        kShopMarkerInterval, engine::kRepeatForever, 0.f, kShopMarkerTimer);
}

// ---- Lottery button

void MainScene::initLotteryIcon() {
    unschedule(kLotteryTimer);
    auto* store = engine::UserDefault::getInstance();
    const double t = store->getDoubleForKey(kLotteryTimeKey, 0.0);
    const int n = store->getIntegerForKey(kLotteryCountKey, 0);
    // The default of -1 can equal no day of the year, which starts at 0, so a player without a
    // stored day gets a ready spin.
    const int day = store->getIntegerForKey(kLotteryDayKey, -1);
    const int today = engine::Clock::localTime().tm_yday;
    const bool ad = GM::Admob::hasRewardAd();
    const int64_t wait = secondsUntil(t);

    enum class State { SpinReady, Countdown, UsedUp };
    State state = State::UsedUp;
    // A new day is enough by itself, whatever the count, the ad or the wait. On the same day all
    // three must agree: a count of 5 still passes, 6 does not.
    if (day != today || (n <= kLotteryAdSpins && ad && wait <= 0))
        state = State::SpinReady;
    else if (wait > 0)
        state = State::Countdown;

    engine::Node* prompt = m_lotteryBtn ? m_lotteryBtn->getChildByName("prompt") : nullptr;
    auto* text = m_lotteryBtn ? m_lotteryBtn->getChildByName<engine::ui::TextBMFont*>("text") : nullptr;
    auto* fire = m_lotteryBtn ? m_lotteryBtn->getChildByName<engine::ui::Text*>("fire") : nullptr;
    if (prompt) prompt->setVisible(false);
    if (text) text->setVisible(state == State::Countdown);
    if (fire) {
        // Localised from the layout's own text each time: the shown text is already a translation.
        if (m_lotteryFireKey.empty()) m_lotteryFireKey = fire->getString();
        // In UsedUp the label is visible too, but keeps the text it already has.
        if (state != State::UsedUp) fire->setString(GM::Local::localString(m_lotteryFireKey));
        fire->setVisible(state != State::Countdown);
    }
    if (m_lotteryLight) {
        // Ends the pulse of an earlier call, which would otherwise go on under the new state. One
        // pulse lasts 1 s, half in and half out.
        m_lotteryLight->stopAllActions();
        m_lotteryLight->setVisible(state == State::SpinReady);
        if (state == State::SpinReady)
            m_lotteryLight->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeIn::create(kLotteryLightFade), engine::FadeOut::create(kLotteryLightFade))));
    }
    if (state != State::Countdown) return;
    schedule(
        [this, t](float) {
            const int64_t r = secondsUntil(t);
            if (r <= 0) {
                // The wait is over: the timer goes first, then the state is worked out afresh,
                // since it may now be SpinReady or UsedUp depending on the ad and the count.
                unschedule(kLotteryTimer);
                initLotteryIcon();
                return;
            }
            // Looked up on each tick, so the timer holds no pointer to a label that may have gone.
            auto* label =
                m_lotteryBtn ? m_lotteryBtn->getChildByName<engine::ui::TextBMFont*>("text") : nullptr;
            if (!label) return;
            char buffer[32];
            // Minutes and seconds with leading zeros: 754 s left gives 12:34.
            std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>((r % 3600) / 60),
                          static_cast<long long>(r % 60));
            label->setString(buffer);
        },
        1.f, engine::kRepeatForever, 0.f, kLotteryTimer);
}
