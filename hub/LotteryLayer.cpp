/*
 * Runs a prize wheel of eight cells, from the choice of the prize to its payment and display.
 * ReadTime turns the stored day, spin count and wait into the state of the start button, and
 * startClick spins at once or after a rewarded video. The prize is drawn before the lights move;
 * the last light's action calls rewardView, which records the spin, pays, saves and shows the
 * picture. statusSetting then clears the view and m_spinning, which until then keeps the layer
 * from closing.
 */
#include "hub/LotteryLayer.h"

#include <cmath>
#include <cstdio>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/PUSH.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UMeng.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "hub/PopupChrome.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

using engine::ui::Button;
using engine::ui::Widget;

namespace {

constexpr const char* kDigitFont = "res/font/digitFont.fnt";
constexpr const char* kFragmentLabel = "功夫碎片";
constexpr const char* kPrizeTimer = "_prizeView_";
constexpr int kSpinSound = 30;
constexpr int kPrizeSound = 6;
const engine::Color3B kBlack(0, 0, 0);

double clockNow() {
    return static_cast<double>(GM::GameManager::sharedManager()->getCurrentTime());
}

// Day of the year, from 0 to 365, compared for equality alone. The stored default of -1 matches no
// day, so a first visit counts as a new day.
int today() {
    return engine::Clock::localTime().tm_yday;
}

std::string prizePicture(int picture) {
    char name[64];
    std::snprintf(name, sizeof name, "res/clickPage/lottery/prize_%d.png", picture);
    return name;
}

engine::ui::Text* blackText(const std::string& text, const std::string& font, float size) {
    auto* label = engine::ui::Text::create(text, font, size);
    if (label) label->setTextColor(engine::Color4B(0, 0, 0, 255));
    return label;
}

void setButtonOn(Button* button, bool on) {
    if (!button) return;
    button->setEnabled(on);
    button->setTouchEnabled(on);
}

} // namespace

// Row n - 1 belongs to the cell tagged n and to the number n that winningOdds returns, so the
// three must change together. Numbers 1 and 5 pay the same gold, as do 3 and 7. Number 2 is a
// fragment without gold, and number 6 is gold with a fragment.
const LotteryLayer::Prize LotteryLayer::kPrizeTable[kPrizes] = {
    {"200", 200, "x200", 1, false},    {kFragmentLabel, 0, "", 2, true},  {"500", 500, "x500", 3, false},
    {"2000", 2000, "x2000", 4, false}, {"200", 200, "x200", 1, false},    {"10000", 10000, "x10000", 6, true},
    {"500", 500, "500", 3, false},     {"1000", 1000, "x1000", 8, false},
};

LotteryLayer* LotteryLayer::create() {
    return engine::createObject<LotteryLayer>();
}

LotteryLayer::~LotteryLayer() = default;

bool LotteryLayer::init() {
    if (!BasicLayer::init()) return false;
    m_rootNode = loadLayout(kLayoutFile);
    loadUI();
    // Needs m_startBtn, which loadUI finds by way of LotteryChips.
    ReadTime();
    return true;
}

engine::Node* LotteryLayer::panel() const {
    return m_rootNode ? m_rootNode->getChildByName("layout") : nullptr;
}

void LotteryLayer::loadUI() {
    if (!m_rootNode) return;
    const float deviceHeight = GM::Platform::getDeviceHeight();
    for (engine::Node* child : m_rootNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "layout") {
            LotteryChips(child);
            if (auto* layout = dynamic_cast<Widget*>(child))
                layout->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
                    // A tap counts once the prize picture has reached full size; before that
                    // m_prizeShown is false and the tap is ignored.
                    if (type == Widget::TouchEventType::ENDED && m_prizeShown) statusSetting();
                });
        } else if (name == "Image_5") {
            PopupChrome::fitCover(child, m_rootNode);
        } else if (name == "Panel_1") {
            if (auto* p = dynamic_cast<Widget*>(child)) p->setTouchIntervalEnabled(false);
        } else if (name == "btn_close" || name == "btn_layer") {
            auto* button = dynamic_cast<Button*>(child);
            if (!button) continue;
            button->addClickEventListener([this](engine::Ref* sender) { close(sender); });
            if (name == "btn_layer") {
                button->setScaleX(PopupChrome::wideScale());
                button->setScaleY(deviceHeight / 1024.f);
            }
        }
    }
}

void LotteryLayer::close(engine::Ref* sender) {
    // The prize is paid by the last action of a light in this layer. Closing in mid-spin would end
    // that action and lose the prize.
    if (m_spinning) return;
    PopupChrome::close(this, m_rootNode, sender, true);
}

// Dresses the cells and collects their lights. The lights are stored in child order, and
// lotteryAnimation takes entry prize - 1 as the prize's light, so the layout must list its cells
// in the order of their tags.
void LotteryLayer::LotteryChips(engine::Node* cells) {
    for (engine::Node* cell : cells->getChildren()) {
        const int tag = cell->getTag();
        if (tag >= kStartTag) {
            m_startBtn = dynamic_cast<Button*>(cell);
            if (m_startBtn)
                m_startBtn->addClickEventListener([this](engine::Ref* sender) { startClick(sender); });
            continue;
        }
        if (tag < 1 || tag > kPrizes) continue;
        const Prize& prize = kPrizeTable[tag - 1];
        if (auto* light = cell->getChildByName<engine::Sprite*>("icon_back")) m_highlights.push_back(light);
        const engine::Size& size = cell->getContentSize();
        engine::Sprite* picture = engine::Sprite::create(prizePicture(prize.picture));
        if (picture) {
            picture->setPosition(size.width * 0.5f, size.height * 0.5f);
            cell->addChild(picture, 10);
        }
        engine::Node* label = nullptr;
        if (tag == 2) {
            label = blackText(GM::Local::localString(kFragmentLabel), "MarkerFelt-Thin", 30.f);
        } else if (auto* digits =
                       engine::ui::TextBMFont::create(GM::Local::localString(prize.label), kDigitFont)) {
            digits->setScale(0.5f);
            digits->setColor(kBlack);
            label = digits;
        }
        if (label) {
            label->setPosition(133.f, tag == 6 ? 58.f : 64.f);
            cell->addChild(label, 11);
        }
        // Cell 6 pays gold and a fragment, so it needs two lines: the digits sit at 58 instead of
        // 64, the title above them at 80, and the picture moves up by 10.
        if (tag == 6) {
            if (auto* title =
                    blackText(GM::Local::localString(kFragmentLabel), GM::Local::gameFont(), 24.f)) {
                title->setPosition(133.f, 80.f);
                cell->addChild(title, 11);
            }
            if (picture) picture->setPositionY(size.height * 0.5f + 10.f);
        }
    }
}

// Picks one of four states, tested in this order: new day, a free spin; more than five spins
// counted, finished for today; wait not over, a countdown; otherwise a spin for a video. Since the
// count is raised after each spin, a day holds one free spin and up to five for videos. The
// button's three texts are hidden first, so the chosen branch shows its own alone.
void LotteryLayer::ReadTime() {
    auto* store = engine::UserDefault::getInstance();
    m_waitEnd = store->getDoubleForKey(kWaitKey, 0.0);
    const int count = store->getIntegerForKey(kCountKey, 0);
    const int day = store->getIntegerForKey(kDayKey, -1);
    const bool ad = GM::Admob::hasRewardAd();
    if (!m_startBtn) return;
    engine::Node* free = m_startBtn->getChildByName("lable_1");
    engine::Node* message = m_startBtn->getChildByName("lable_2");
    engine::Node* countdown = m_startBtn->getChildByName("lable_3");
    for (engine::Node* n : {free, message, countdown})
        if (n) n->setVisible(false);
    auto* lab = message ? message->getChildByName<engine::ui::Text*>("lab") : nullptr;

    if (day != today()) {
        // The day itself is not stored here but when the free spin is recorded, so reopening the
        // layer without spinning keeps the free spin available.
        m_adSpin = false;
        store->setIntegerForKey(kCountKey, 0);
        store->flush();
        setButtonOn(m_startBtn, true);
        if (free) {
            free->setVisible(true);
            PopupChrome::localise(dynamic_cast<engine::ui::Text*>(free));
        }
    } else if (count > 5) {
        if (message) message->setVisible(true);
        setButtonOn(m_startBtn, false);
        PopupChrome::setLocalised(lab, "次数用完");
    } else if (static_cast<long long>(m_waitEnd - clockNow()) > 0) {
        setButtonOn(m_startBtn, false);
        if (!countdown) return;
        countdown->setVisible(true);
        PopupChrome::localise(countdown->getChildByName<engine::ui::Text*>("lab_2"));
        auto* digits = countdown->getChildByName<engine::ui::TextBMFont*>("lab_1");
        // Fills the label now, as the timer's first tick comes a second later.
        updateLab(digits);
        schedule([this, digits](float) { updateLab(digits); }, 1.f, kTimer);
    } else {
        m_adSpin = true;
        if (message) message->setVisible(true);
        // Without a video ready the button stays off, since this spin has to be earned by watching
        // one.
        setButtonOn(m_startBtn, ad);
        if (ad)
            PopupChrome::localise(lab);
        else
            PopupChrome::setLocalised(lab, "再来一次");
    }
}

void LotteryLayer::updateLab(engine::ui::TextBMFont* label) {
    // Cut to whole seconds exactly as in ReadTime's test. When this reaches 0, ReadTime no longer
    // takes the countdown branch, so the two methods do not call each other endlessly.
    const long long remaining = static_cast<long long>(m_waitEnd - clockNow());
    if (remaining <= 0) {
        // Stopped before ReadTime, which may start a timer under the same key again.
        unschedule(kTimer);
        ReadTime();
        return;
    }
    if (!label) return;
    char text[32];
    // Minutes and seconds alone: 725 seconds left read "12:05". Whole hours are dropped by the
    // remainder of 3600.
    std::snprintf(text, sizeof text, "%02lld:%02lld", (remaining % 3600) / 60, remaining % 60);
    label->setString(text);
}

void LotteryLayer::startClick(engine::Ref* sender) {
    PopupChrome::press(sender);
    if (m_adSpin) {
        GM::UMeng::event("reward", "抽奖");
        // The wheel may be gone when the video ends: then nothing spins and nothing is recorded.
        GM::Admob::showRewardAd([self = engine::WeakRef<LotteryLayer>(this)](bool watched) {
            LotteryLayer* wheel = self.get();
            // The button stays enabled while the video is being requested, so two presses can
            // bring two rewards. The second one arrives during a spin and is dropped here.
            if (!watched || !wheel || wheel->m_spinning) return;
            wheel->spin();
            engine::UserDefault::getInstance()->flush();
        });
    } else {
        spin();
    }
    SoundManager::sharedManager()->play(0);
}

void LotteryLayer::spin() {
    lotteryAnimation();
    setButtonOn(m_startBtn, false);
    m_spinning = true;
}

// Returns a cell number from 1 to 8. Of 100 values, 5 give number 4, 10 give number 8 and 30 are
// split between 3 and 7. The other 55 go through a second draw out of 550: 544 values give 1 or 5,
// five give 2 and one gives 6. Overall that is about 54.4% for 1 or 5 together, 0.5% for number 2
// and 0.1% for number 6.
int LotteryLayer::winningOdds() {
    const uint32_t r = engine::Random::arc4random() % 100;
    if (r < 5) return 4;
    if (r < 15) return 8;
    const uint32_t s = engine::Random::arc4random();
    if (r <= 44) return s % 2 ? 3 : 7;
    const uint32_t f = s % 550;
    if (f <= 543) return engine::Random::arc4random() % 2 ? 5 : 1;
    if (f <= 548) return 2;
    return 6;
}

SkillBookInfo* LotteryLayer::defauleUpdateChip() {
    PlayerInfo* p = GM::profile();
    if (!p || p->wholeSkillBookIdArray.empty()) return nullptr;
    const std::vector<std::string>& ids = p->wholeSkillBookIdArray;
    SkillBookInfo* book =
        p->getOneSkillBookConstInfoWithConstId(ids[engine::Random::arc4random() % ids.size()]);
    // No record, or a book without fragments: no fragment is drawn.
    if (!book || book->skillSetTotalNum <= 0) return nullptr;
    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    // The index is drawn from the book's stated total, which may be larger than the list of
    // fragments. With a total of 8 and 6 in the list, indexes 6 and 7 yield null instead of
    // reading past the end.
    const std::size_t index = engine::Random::arc4random() % static_cast<uint32_t>(book->skillSetTotalNum);
    return index < fragments.size() ? fragments[index] : nullptr;
}

// Draws the prize, then queues all the light actions at once; t is the moment each cell lights up,
// counted from now. The run covers two full laps and stops in the third on the prize's cell. A
// fragment is also drawn here and kept in m_fragment until rewardView needs it.
void LotteryLayer::lotteryAnimation() {
    const int prize = winningOdds();
    m_fragment = nullptr;
    if (kPrizeTable[prize - 1].fragment) m_fragment = defauleUpdateChip();
    // Both cases start the slowdown four cells before the stop, given eight cells. For prize 1 it
    // begins at lap 1, cell 4, which is step 12, and the stop is step 16. For prize 6 it begins at
    // lap 2, cell 1, which is step 17, and the stop is step 21. The split is needed because for
    // prizes up to 5 that point falls in the lap before, or right at its end.
    const int slowLap = prize <= 5 ? 1 : 2;
    const int slowFrom = prize <= 5 ? prize + 3 : prize - 5;
    float t = 0.f;
    float h = 0.f;
    const int cells = static_cast<int>(m_highlights.size());
    for (int lap = 0; lap < 3; ++lap) {
        for (int j = 0; j < cells; ++j) {
            engine::Sprite* light = m_highlights[j];
            light->setVisible(true);
            light->setOpacity(0);
            auto* sound = engine::CallFunc::create([] { SoundManager::sharedManager()->play(kSpinSound); });
            if (lap == 2 && j == prize - 1) {
                light->runAction(engine::Sequence::create(
                    engine::DelayTime::create(t), sound, engine::FadeIn::create(0.04f),
                    engine::DelayTime::create(0.2f), engine::Blink::create(1.f, 3),
                    engine::CallFunc::create([this, prize] { rewardView(prize); })));
                return;
            }
            // A light is on for 0.085 seconds plus h, and the next starts at least 0.15 plus h
            // later, so each goes dark before its successor lights up.
            light->runAction(engine::Sequence::create(
                engine::DelayTime::create(t), sound, engine::FadeIn::create(0.025f),
                engine::DelayTime::create(h + 0.025f), engine::FadeOut::create(0.035f)));
            if ((lap == slowLap && j >= slowFrom) || lap > slowLap) h += 0.07f;
            // The step grows with h: 0.15 seconds at first, then 0.22, 0.29, 0.36 and 0.43 over
            // the last four cells. For prize 1 the stop comes after 12 × 0.15 + 1.3 = 3.1 seconds.
            t += h + 0.15f;
        }
    }
    // A wheel with fewer cells than the prize's number never stops on it: the prize is given at once.
    rewardView(prize);
}

void LotteryLayer::RecordingTime() {
    auto* store = engine::UserDefault::getInstance();
    const int count = store->getIntegerForKey(kCountKey, 0);
    const double now = std::floor(clockNow());
    // A video spin leaves the stored day alone. If it ends after midnight, the old day still
    // stands there and ReadTime grants the new day's free spin.
    if (!m_adSpin) store->setIntegerForKey(kDayKey, today());
    // The day's first spin sets no wait, so a video spin can follow at once. From the second on,
    // the next spin has to wait kWaitSeconds.
    store->setDoubleForKey(kWaitKey, count == 0 ? now : now + kWaitSeconds);
    store->setIntegerForKey(kCountKey, count + 1);
    store->flush();
}

void LotteryLayer::rewardView(int prize) {
    SoundManager::sharedManager()->play(kPrizeSound);
    // Must come before ReadTime below, which reads the count and the wait stored here to set the
    // button. It also runs before the payment, so a spin is counted whatever the prize turns out
    // to be.
    RecordingTime();
    // The count already includes this spin, so the first four of the day schedule a notification.
    if (engine::UserDefault::getInstance()->getIntegerForKey(kCountKey, 0) <= 4)
        GM::PUSH::scheduleLottery(kWaitSeconds);
    ReadTime();
    const Prize& entry = kPrizeTable[prize - 1];
    SkillBookInfo* fragment = entry.fragment ? m_fragment.get() : nullptr;
    PlayerInfo* p = GM::profile();
    MainScene* hub = MainScene::currentScene();
    // The prize is given before anything is shown, so a picture that cannot be made costs the player nothing.
    if (fragment) {
        // A fragment the player owns already is shown but not given again.
        if (SkillBookInfo* granted = p ? p->addSkillBook(fragment->id, false, true) : nullptr) {
            granted->isNew = 1;
            fragment->isNew = 1;
        }
    }
    // Number 2 is the one prize without gold; number 6 passes through here as well as through the
    // fragment branch.
    if (prize != 2) {
        if (p) p->addGold(entry.gold);
        if (hub) hub->UpdateGold();
    }
    // The store has counted the spin: the prize is saved with it, or an app killed before the next save
    // point comes back with the spin used and nothing won.
    if (p) p->saveJsonData();
    // Each picture is made only if what it depends on exists, so one test below covers a missing
    // root, light or prize picture.
    engine::Sprite* light = m_rootNode ? engine::Sprite::create("treasure_light.png") : nullptr;
    engine::Sprite* picture =
        light ? engine::Sprite::create(fragment ? fragment->getIconFile(false) : prizePicture(entry.picture))
              : nullptr;
    if (!light || !picture) {
        // Nothing to show: the spin ends here and the wheel can be closed.
        statusSetting();
        if (hub) hub->initLotteryIcon();
        return;
    }
    const engine::Size& rootSize = m_rootNode->getContentSize();
    const engine::Vec2 centre(rootSize.width * 0.5f, rootSize.height * 0.5f);
    light->setScale(0.f);
    light->setPosition(centre);
    m_rootNode->addChild(light, 14);
    m_winningV = light;
    // The content size ignores the scale, so the children can be placed in the light while it is
    // still at scale 0.
    const engine::Size w = light->getContentSize();
    picture->setScale(0.f);
    picture->setPosition(centre);
    m_rootNode->addChild(picture, 14);
    m_winningSp = picture;

    if (fragment) {
        if (auto* name = blackText(GM::Local::localString(fragment->bookName), GM::Local::gameFont(), 40.f)) {
            name->setPosition(w.width * 0.5f, w.height * 0.5f - 80.f);
            light->addChild(name);
        }
    }
    if (prize != 2) {
        const float e = prize == 6 ? 120.f : 90.f;
        const float k = prize == 6 ? 50.f : 40.f;
        if (auto* gold = engine::Sprite::create("res/public/icon_gold1.png")) {
            gold->setScale(0.6f);
            gold->setPosition(w.width * 0.5f - 40.f, w.height * 0.5f - e);
            light->addChild(gold);
        }
        if (auto* text = engine::ui::TextBMFont::create(entry.reward, kDigitFont)) {
            text->setColor(kBlack);
            text->setScale(0.6f);
            text->setPosition(w.width * 0.5f + k, w.height * 0.5f - e);
            light->addChild(text);
        }
    }

    // Copied into a local so that the action captures the point by value and does not reach back
    // into the layer.
    const engine::Vec2 flyTo = m_flyTo;
    light->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 2.f), engine::CallFuncN::create([flyTo](engine::Node* node) {
            const engine::Size size = node->getContentSize();
            // Converted after the light has grown to scale 2, because the ingots are its children
            // and move in its coordinates. At scale 0 there would be no usable conversion.
            const engine::Vec2 target = node->convertToNodeSpace(flyTo);
            for (int i = 0; i < 4; ++i) {
                engine::Sprite* ingot = engine::Sprite::create("bossProp/ingots.png");
                if (!ingot) return;
                ingot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                ingot->setPosition(size.width * 0.5f, size.height * 0.5f + 50.f);
                ingot->setOpacity(0);
                node->addChild(ingot);
                // The four ingots start 0.1 seconds apart, after 0.2 to 0.5 seconds, and each
                // takes 0.2 to appear and 0.3 to fly. The last has removed itself one second after
                // the light reached full size.
                ingot->runAction(engine::Sequence::create(
                    engine::DelayTime::create(i * 0.1f + 0.2f), engine::FadeIn::create(0.2f),
                    engine::Spawn::create(engine::MoveTo::create(0.2f, target),
                                          engine::ScaleTo::create(0.3f, 0.2f),
                                          engine::FadeOut::create(0.25f)),
                    engine::RemoveSelf::create()));
            }
        })));
    const float finalScale = fragment ? 1.6f : 3.f;
    picture->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, finalScale), engine::CallFunc::create([this] {
                                     // Set when the growth ends, which opens the view to a closing
                                     // tap and starts the kShowSeconds limit.
                                     m_prizeShown = true;
                                     // The view ends on its own unless a tap ended it first.
                                     scheduleOnce(
                                         [this](float) {
                                             if (m_prizeShown) statusSetting();
                                         },
                                         kShowSeconds, kPrizeTimer);
                                 })));
    if (hub) hub->initLotteryIcon();
}

// Ends the prize view after a tap, after the time limit, or when there was no picture to show.
// Both pointers may be null, and they are reset after the removal so that a later call does not
// touch nodes already gone. The light takes its labels and any ingots still flying with it.
void LotteryLayer::statusSetting() {
    m_prizeShown = false;
    // Otherwise the timer left over from a view closed by a tap could cut the next prize view
    // short.
    unschedule(kPrizeTimer);
    if (m_winningV) m_winningV->removeFromParentAndCleanup(true);
    if (m_winningSp) m_winningSp->removeFromParentAndCleanup(true);
    m_winningV = nullptr;
    m_winningSp = nullptr;
    // From here on close works again.
    m_spinning = false;
}
