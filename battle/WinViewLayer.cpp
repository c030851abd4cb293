/*
 * Plays the opening of a treasure chest as a chain of timed steps, each starting the next.
 * create() loads the layout and parks the chest below its place; show() then raises it by the same
 * distance, so it is meant to run once, and after a delay hands over to DropAnimation(). That
 * grants the rewards, builds their tiles and sets the timer for treasureBelonging(), which sends
 * the tiles off from left to right. These two share m_tiles, kept in slot order, and m_money. The
 * handler must be set before show(): without a chest layout, "resume" comes before show() returns.
 */
#include "battle/WinViewLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Platform.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Layout.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"

namespace {

constexpr float kBoxDrop = 500.f;
constexpr float kBoxScale = 1.4f;
constexpr float kSlideSeconds = 0.2f;
// Counted from the start of the slide, so the chest rests in place for 0.4 s before it opens.
constexpr float kOpenDelay = 0.6f;
constexpr float kSlotY = 695.f;
constexpr float kTileStep = 0.1f;
// Counted from the start of the last tile's move. That move takes 0.2 s, which leaves the full row
// at rest for 1 s.
constexpr float kFlyOffDelay = 1.2f;
constexpr float kPieceStep = 0.1f;
constexpr int kMaxPieces = 5;
constexpr int kIconTag = 1;
constexpr int kBadgeTag = 2;

// An image that gives no sprite is replaced by an empty one, so callers use the result without a
// null check but may meet a content width of 0.
engine::Sprite* spriteOf(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return sprite;
}

// The move, the shrink and the fade of a flying piece after `d`.
engine::Action* flight(float d, engine::Vec2 to, bool by) {
    // Ingots pass an offset (`by` true) and the tile passes its end point; both arrive at the same
    // target.
    engine::FiniteTimeAction* move =
        by ? static_cast<engine::FiniteTimeAction*>(engine::MoveBy::create(0.2f, to))
           : engine::MoveTo::create(0.2f, to);
    // Both branches end at d + 0.2: the move runs from d, and the shrink takes only its last 0.05
    // s. Show is needed for the ingots, which are created invisible. The caller runs the opacity
    // fade as a separate action.
    return engine::Spawn::create(
        engine::Sequence::create(engine::DelayTime::create(d), engine::Show::create(), move),
        engine::Sequence::create(engine::DelayTime::create(d + 0.15f), engine::ScaleTo::create(0.05f, 0.f)));
}

} // namespace

WinViewLayer* WinViewLayer::create(int level) {
    WinViewLayer* view = engine::createObject<WinViewLayer>();
    // The result needs no check: a view whose layout failed to load is still returned, and show()
    // then goes straight to reporting.
    if (view) view->initCSB(level);
    return view;
}

bool WinViewLayer::initCSB(int level) {
    setIgnoreAnchorPointForPosition(false);
    m_level = level;
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    if (root) {
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->setIgnoreAnchorPointForPosition(false);
        const engine::Size& size = getContentSize();
        root->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(root);
        // Shrinks on screens lower than the design height and never enlarges: a height of 621
        // gives 0.5, one of 1500 stays at 1.
        root->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
        m_contentNode = root;
    }
    loadBoxUI();
    return true;
}

// Looked up at each use and null when the content or the chest is missing, so every caller has to
// test it.
engine::Node* WinViewLayer::box() const {
    return m_contentNode ? m_contentNode->getChildByName("boxLayout") : nullptr;
}

void WinViewLayer::loadBoxUI() {
    engine::Node* layout = box();
    if (!layout) return;
    char prefix[32];
    // Levels above 3 share the third chest: level 5 gives "treasurechest/3-1.png" closed and
    // "treasurechest/3-2.png" open.
    std::snprintf(prefix, sizeof prefix, "treasurechest/%d", std::min(m_level, 3));
    for (engine::Node* child : layout->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite) continue;
        if (child->getName() == "box_close") sprite->setTexture(std::string(prefix) + "-1.png");
        if (child->getName() == "box_open") sprite->setTexture(std::string(prefix) + "-2.png");
    }
    // show() adds the same kBoxDrop back, which brings the chest to the height set in the layout.
    layout->setPositionY(layout->getPositionY() - kBoxDrop);
}

void WinViewLayer::show() {
    engine::Node* layout = box();
    if (!layout) {
        DropAnimation();
        return;
    }
    engine::Node* open = layout->getChildByName("box_open");
    engine::Node* glow = layout->getChildByName("anLayout");
    engine::Node* closed = layout->getChildByName("box_close");
    for (engine::Node* node : {open, glow, closed})
        if (node) node->setScale(kBoxScale);
    layout->runAction(engine::MoveBy::create(kSlideSeconds, engine::Vec2(0.f, kBoxDrop)));
    // The nodes are looked up again when the delay is over, instead of holding pointers across it.
    // Tiles start from the opened chest, so DropAnimation() comes last.
    auto opening = engine::CallFunc::create([this] {
        engine::Node* l = box();
        if (engine::Node* n = l ? l->getChildByName("box_open") : nullptr) n->setVisible(true);
        if (engine::Node* n = l ? l->getChildByName("box_close") : nullptr) n->setVisible(false);
        if (engine::Node* n = l ? l->getChildByName("anLayout") : nullptr) n->setVisible(true);
        DropAnimation();
    });
    // Without the closed chest the opening still comes, on the view itself.
    engine::Node* host = closed ? closed : this;
    host->runAction(engine::Sequence::create(engine::DelayTime::create(kOpenDelay), opening));
}

// Slots run from the middle outwards, 250 apart, so any count stays roughly centred: three rewards
// take 1104, 1354 and 854. The tables hold 7 and 8 entries; a caller must not index past them.
const std::vector<float>& WinViewLayer::slotsFor(std::size_t n) {
    static const std::vector<float> odd{1104, 1354, 854, 1604, 604, 1854, 354};
    static const std::vector<float> even{970, 1220, 720, 1470, 470, 1720, 220, 1970};
    return n % 2 == 1 ? odd : even;
}

void WinViewLayer::DropAnimation() {
    engine::Node* layout = box();
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    m_rewards.clear();
    if (level) m_rewards = level->getChestRewardItemInfoArray();
    // More rewards than slots: the list is cut to the slots of its (new) parity.
    if (m_rewards.size() > 8) m_rewards.resize(8);
    if (m_rewards.size() % 2 == 1 && m_rewards.size() > 7) m_rewards.resize(7);
    const std::size_t n = m_rewards.size();
    // An empty drop still has to report, or the receiver would wait for a "resume" that never
    // comes. A null profile also ends here, since it leaves the list empty.
    if (n == 0 || !layout || !p) {
        report("resume", 0);
        return;
    }
    const std::vector<float>& slots = slotsFor(n);
    engine::Node* open = layout->getChildByName("box_open");
    // Tiles spill from the opened chest; without that node they start at the middle slot.
    const engine::Vec2 start = open ? open->getPosition() : engine::Vec2(1104.f, kSlotY);
    for (std::size_t i = 0; i < n; ++i) {
        GameItemInfo* reward = m_rewards[i].get();
        const bool money = reward->category == "money";
        // A money amount loses its fraction here, so 12.7 is shown, granted and reported as 12.
        // Any other reward counts as one piece.
        const int count = money ? static_cast<int>(reward->amount) : 1;
        if (money) m_money = count;
        const float t = kTileStep * static_cast<float>(i);

        auto* tile = engine::ui::Layout::create();
        tile->setContentSize(engine::Size(226.f, 225.f));
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        tile->setPosition(start);
        tile->setOpacity(0);
        layout->addChild(tile);

        engine::Sprite* icon = spriteOf(money ? "LoserView/ingos.png" : reward->iconFileName);
        const float width = icon->getContentSize().width;
        // Fits the icon to a width of 200 whatever the image size: 400 wide gives 0.5, 100 wide
        // gives 2. The test avoids dividing by the zero width of an empty sprite.
        if (width > 0.f) icon->setScale(200.f / width);
        icon->setPosition(113.f, 113.5f);
        icon->setOpacity(0);
        icon->setTag(kIconTag);
        tile->addChild(icon);

        engine::Sprite* badge = spriteOf(count >= 100 ? "winView/numbBack_1.png" : "winView/numbBack.png");
        badge->setPosition(207.f, 208.f);
        badge->setTag(kBadgeTag);
        badge->setScale(1.2f);
        badge->setOpacity(0);
        // A count of 1 needs no number, which covers every reward that is not money.
        badge->setVisible(count != 1);
        tile->addChild(badge);
        // Longer numbers get smaller type to fit the badge: 40 uses 38, 250 uses 32 and 1500 uses
        // 28.
        const float fontSize = count >= 1000 ? 28.f : count >= 100 ? 32.f : 38.f;
        engine::Label* text = engine::Label::createWithSystemFont(std::to_string(count), "Numb", fontSize);
        text->setName("numbText");
        const engine::Size& bs = badge->getContentSize();
        text->setPosition(bs.width * 0.5f, bs.height * 0.5f);
        text->setOpacity(0);
        badge->addChild(text);

        tile->runAction(engine::Sequence::create(
            engine::DelayTime::create(t), engine::MoveTo::create(0.2f, engine::Vec2(slots[i], kSlotY))));
        tile->runAction(engine::Sequence::create(engine::DelayTime::create(t), engine::FadeIn::create(0.1f)));
        icon->runAction(engine::Sequence::create(engine::DelayTime::create(t), engine::FadeIn::create(0.1f)));
        // The number does not fade in with the badge; it appears at once when the badge's fade is
        // done, at t + 0.1.
        badge->runAction(
            engine::Sequence::create(engine::DelayTime::create(t), engine::FadeIn::create(0.1f),
                                     engine::CallFunc::create([text] { text->setOpacity(255); })));
        // Only the last tile sets the timer. With three rewards its t is 0.2, so the fly-off
        // starts 1.4 s after the drop.
        if (i + 1 == n)
            scheduleOnce([this](float dt) { treasureBelonging(dt); }, t + kFlyOffDelay, "_flyOff_");

        // Granting happens while the tiles are being built, so closing the view during the
        // animation loses no reward. The tag is how treasureBelonging() later tells money from
        // items; item tags are indexes of at most 7 and cannot equal kMoneyTag.
        if (money) {
            tile->setTag(kMoneyTag);
            p->addGold(m_money);
        } else {
            tile->setTag(static_cast<int>(i));
            p->addOneRealGameItemWithItemInfo(reward);
        }
        m_tiles.push_back(tile);
    }
}

void WinViewLayer::treasureBelonging(float) {
    engine::Node* layout = box();
    if (!layout || m_tiles.empty()) {
        report("resume", 0);
        return;
    }
    std::vector<engine::Node*> order(m_tiles);
    const std::vector<float>& slots = slotsFor(m_tiles.size());
    std::vector<float> xs;
    for (std::size_t i = 0; i < order.size(); ++i)
        xs.push_back(slots[i]);
    std::vector<std::size_t> index(order.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = i;
    // Sorts indexes, leaving m_tiles in reward order. For three tiles at 1104, 1354 and 854 the
    // result is 2, 0, 1, which is left to right on screen.
    std::sort(index.begin(), index.end(), [&xs](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });

    // The start time of the next piece, carried across tiles so that no two pieces leave together.
    // A money tile of 3 leading the row sends ingots at 0 and 0.1 and itself at 0.2; the next tile
    // leaves at 0.3.
    float d = 0.f;
    for (std::size_t k = 0; k < index.size(); ++k) {
        engine::Node* tile = m_tiles[index[k]];
        const bool money = tile->getTag() == kMoneyTag;
        // The targets are world points, used as they are as positions in the chest layout.
        const engine::Vec2 target = money ? m_goldTarget : m_itemTarget;
        // The tile itself is always the last piece, even for a money amount below 1.
        const int pieces = money ? std::clamp(m_money, 1, kMaxPieces) : 1;
        for (int piece = pieces; piece >= 1; --piece) {
            if (piece > 1) {
                engine::Sprite* ingot = spriteOf("winView/Ingots.png");
                ingot->setPosition(tile->getPosition());
                ingot->setOpacity(0);
                ingot->setVisible(false);
                layout->addChild(ingot);
                // The offset is taken from the tile's resting place, where the ingot was just put;
                // the tile has not moved yet, as it leaves last.
                ingot->runAction(flight(d, target - tile->getPosition(), true));
                // Made transparent to wait its turn, it is seen in full as it sets off and fades on the way.
                ingot->runAction(
                    engine::Sequence::create(engine::DelayTime::create(d),
                                             engine::CallFunc::create([ingot] { ingot->setOpacity(255); }),
                                             engine::FadeOut::create(0.25f), engine::RemoveSelf::create()));
            } else {
                tile->runAction(flight(d, target, false));
                tile->runAction(
                    engine::Sequence::create(engine::DelayTime::create(d), engine::FadeOut::create(0.25f)));
                if (engine::Node* icon = tile->getChildByTag(kIconTag)) {
                    // True for the rightmost tile alone, so this run reports "resume" once, when
                    // that icon's fade ends at d + 0.25.
                    const bool last = k + 1 == index.size();
                    icon->runAction(engine::Sequence::create(engine::DelayTime::create(d),
                                                             engine::FadeOut::create(0.25f),
                                                             engine::CallFunc::create([this, last] {
                                                                 if (last) report("resume", 0);
                                                             })));
                } else if (k + 1 == index.size()) {
                    // A last tile without an icon reports at the same moment, through the view.
                    runAction(
                        engine::Sequence::create(engine::DelayTime::create(d + 0.25f),
                                                 engine::CallFunc::create([this] { report("resume", 0); })));
                }
            }
            d += kPieceStep;
        }
        if (money) {
            const int amount = m_money;
            // Here d is already 0.1 past the tile's own start, so "gold" precedes "resume" even if
            // money flies last: a lone reward of 3 reports gold at 0.3 and resume at 0.45.
            runAction(engine::Sequence::create(
                engine::DelayTime::create(d),
                engine::CallFunc::create([this, amount] { report("gold", amount); })));
        }
    }
}

void WinViewLayer::fanhuiClick(engine::Ref*) {
    // The handler or the removal may drop the last reference to the view; the guard keeps it alive
    // until this method returns.
    engine::RefGuard keep(this);
    report("resume", 0);
    removeFromParent();
}

engine::Node* WinViewLayer::spriteCreateName(const std::string& name) {
    return spriteOf(name);
}

void WinViewLayer::report(const std::string& text, int value) {
    if (!m_handler) return;
    // Calls a copy, so the handler may replace m_handler or release the view while it is running.
    Handler handler = m_handler;
    handler(text, value);
}
