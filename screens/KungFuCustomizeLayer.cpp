/*
 * Shows a kungfu book's moves on a panel of keys beside a demonstration fighter, either for
 * viewing or, in customise mode, for choosing which move sits on which key. init builds the screen
 * and loadOperationKey puts moves on the keys; a touched key goes through keyChange to the demo
 * panel. Choices collect in slotMoves and reach the book only in onDone. The layer closes by
 * handing its handler one word, "save", "cancel" or "first", and then removing itself; m_finished
 * makes the buttons dead from that moment on.
 */
#include "screens/KungFuCustomizeLayer.h"

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "fighter/ShowModePlayer.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "screens/KungfuScreenParts.h"

using engine::Vec2;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

constexpr float kDesignHeight = 1242.f;
constexpr float kFadeSeconds = 0.2f;
constexpr uint8_t kShadeAlpha = 127;
constexpr float kBookIconScale = 0.8f;
constexpr float kHintSize = 36.f;
// In customise mode the cancel and done buttons stand side by side at kCancelX and kDoneX;
// otherwise the back button stands alone at kBackX.
constexpr float kCancelX = 854.f;
constexpr float kBackX = 1024.f;
constexpr float kDoneX = 1174.f;
constexpr float kFirstTimeSeconds = 2.f;
constexpr float kFirstTimeScale = 1.6f;
constexpr float kFirstTimeGrow = 0.2f;
constexpr int kFirstTimeSound = 6;
constexpr int kFirstTimeZ = 20;

} // namespace

// A layer whose init fails has no other owner yet and is deleted directly. A successful one is
// autoreleased, so the caller has to add it to a parent or retain it to keep it.
KungFuCustomizeLayer* KungFuCustomizeLayer::create(SkillBookInfo* book, bool customise, int startIndex) {
    auto* layer = new KungFuCustomizeLayer();
    if (!layer->init(book, customise, startIndex)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

KungFuCustomizeLayer::~KungFuCustomizeLayer() = default;

void KungFuCustomizeLayer::onEnter() {
    engine::Layer::onEnter();
}

// Fails only when the base layer does. Without a layout file the result is still a layer, with the
// shade but no buttons, and the code below tests for a null root.
bool KungFuCustomizeLayer::init(SkillBookInfo* book, bool customiseMode, int start) {
    if (!engine::Layer::init()) return false;
    setSkillBook(book);
    customise = customiseMode;
    startIndex = start;
    defaultSlotTags.assign(kungfu_parts::kKeyCount, 0);

    const engine::Size& size = getContentSize();
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    if (root) {
        addChild(root);
        setRootNode(root);
        root->setAnchorPoint(Vec2(0.5f, 0.5f));
        // With the anchor point in force, the position set next places the centre of the layout,
        // not its corner, at the centre of the layer.
        root->setIgnoreAnchorPointForPosition(false);
        root->setPosition(size.width / 2, size.height / 2);
        // Opacity has to cascade for the children to fade in together with the root.
        root->setCascadeOpacityEnabled(true);
        root->setOpacity(0);
        root->runAction(engine::FadeIn::create(kFadeSeconds));
    }
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeAlpha));
    shade->setAnchorPoint(Vec2(0.5f, 0.5f));
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setPosition(size.width / 2, size.height / 2);
    // The scale grows the shade on low screens and never shrinks it: a device height of 1080 gives
    // 1.15, while 2484 would give 0.5 and is raised to 1.
    const float q = kDesignHeight / GM::Platform::getDeviceHeight();
    shade->setScale(q >= 1.f ? q : 1.f);
    addChild(shade, -1);

    // The move pool goes first: loadOperationKey dims the pool icons of moves already on keys, and
    // setPoolIconsDimmed skips an id that is not in poolIcons yet.
    if (customise) {
        loadKungfuChipSkillView();
        loadOperationKey(kOwnMoves);
    } else {
        chipSkillView();
    }
    loadPalyer();

    if (root) {
        for (engine::Node* node : root->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Button*>(node);
            if (!button) continue;
            if (node->getName() == "Button_1") {
                button->setPositionX(customise ? kCancelX : kBackX);
                button->setTitleFontName(GM::Local::gameFont());
                button->setTitleText(GM::Local::localString(customise ? "取消" : "返回"));
                button->addTouchEventListener(
                    [this](engine::Ref* sender, Widget::TouchEventType type) { onBack(sender, type); });
            } else if (node->getName() == "Button_2") {
                button->setTitleFontName(GM::Local::gameFont());
                button->setTitleText(GM::Local::localString("完成"));
                if (customise) {
                    button->setPositionX(kDoneX);
                    button->setVisible(true);
                    button->addTouchEventListener(
                        [this](engine::Ref* sender, Widget::TouchEventType type) { onDone(sender, type); });
                } else {
                    button->setVisible(false);
                }
            }
        }
    }

    // Claims every touch that the widgets in front have not taken, so nothing beneath this layer
    // reacts while it is open.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

// Reads the root node and the book, so init calls it after both are set.
void KungFuCustomizeLayer::loadPalyer() {
    m_demo.standFighter(m_rootNode ? m_rootNode->getChildByName("layout_2") : nullptr, getSkillBook());
}

// Fills the keys from one of two sources: kOwnMoves takes the book's custom list, while any other
// index picks one of the book's child books. Can run again on the same panel, in which case
// existing icons get new textures instead of being added twice.
void KungFuCustomizeLayer::loadOperationKey(int index) {
    setKeyLayout(m_rootNode ? m_rootNode->getChildByName("layout_3") : nullptr);
    engine::Node* keys = getKeyLayout();
    SkillBookInfo* book = getSkillBook();
    if (!keys || !book) return;
    setSkillKeySlectBig(child<engine::Node>(keys->getChildByName("skillBtnBig"), "bg"));

    auto wireKey = [this](engine::ui::Button* key) {
        key->addTouchEventListener(
            [this](engine::Ref* sender, Widget::TouchEventType type) { keyChange(sender, type); });
    };
    std::vector<SkillInfo*> list;
    std::string icon;
    if (index == kOwnMoves) {
        list = book->customSkillInfoArray;
        // An empty custom list means the book has not been set up yet. The loop further down wires
        // only keys that receive a move, so here every key is wired in advance; firstSetup later
        // sends onDone to FirstSetup.
        if (list.empty()) {
            for (int tag = kungfu_parts::kFirstKeyTag; tag <= kungfu_parts::kLastKeyTag; ++tag)
                if (auto* key = dynamic_cast<engine::ui::Button*>(keys->getChildByTag(tag))) wireKey(key);
            firstSetup = true;
        }
        icon = book->getIconFile(false);
    } else {
        // An index outside the child books, or a null child, ends the call before keyMoves and the
        // icons change.
        const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
        if (index < 0 || static_cast<std::size_t>(index) >= fragments.size() ||
            !fragments[static_cast<std::size_t>(index)])
            return;
        SkillBookInfo* fragment = fragments[static_cast<std::size_t>(index)];
        list = kungfu_parts::keyMovesOf(fragment);
        icon = fragment->getIconFile(false);
    }
    if (auto* bookIcon = keys->getChildByName<engine::Sprite*>("kungfuIcon")) {
        if (index != kOwnMoves) bookIcon->setTexture(icon);
    } else {
        engine::Sprite* sprite = kungfu_parts::sprite(icon);
        sprite->setScale(kBookIconScale);
        sprite->setName("kungfuIcon");
        sprite->setPosition(122.f, 560.f);
        keys->addChild(sprite);
    }
    keyMoves = list;

    // Key tags are consecutive, and the slot is the distance from the first one, so the first key
    // is slot 0. The loop stops at the first missing key or null move, leaving later places
    // unfilled.
    int tag = kungfu_parts::kFirstKeyTag;
    for (SkillInfo* move : list) {
        auto* key = dynamic_cast<engine::ui::Button*>(keys->getChildByTag(tag));
        if (!key || !move) break;
        const std::string moveIcon = kungfu_parts::moveIcon(*move);
        // A "Texture" child marks a key that already carries its icon, so only the picture
        // changes; a bare key gets both the icon and its touch listener.
        if (auto* texture = key->getChildByName<engine::Sprite*>("Texture")) {
            texture->setTexture(moveIcon);
        } else {
            MoveDemoPanel::putIcon(key, moveIcon, tag == kungfu_parts::kFirstKeyTag);
            wireKey(key);
        }
        const int slot = tag - kungfu_parts::kFirstKeyTag;
        // slotMoveIds is kept for the book's own moves only, as it decides which pool icons are
        // dimmed and whether the hint appears.
        if (index == kOwnMoves) slotMoveIds[slot] = move->name;
        slotMoves[slot] = move;
        ++tag;
    }
    if (index != kOwnMoves) return;
    // A dimmed pool icon takes no touches, so a move already on a key cannot be picked from the
    // pool again.
    for (const auto& [slot, id] : slotMoveIds)
        setPoolIconsDimmed(id, true);
    // No slot was filled, so tag still names the first key and the hint lands there.
    if (slotMoveIds.empty()) {
        engine::Label* hint = engine::Label::createWithSystemFont(
            GM::Local::localString("从左边\n选择招式"), GM::Local::gameFont(), kHintSize, engine::Size::ZERO,
            engine::TextHAlignment::CENTER);
        if (engine::Node* key = keys->getChildByTag(tag)) {
            hint->setPosition(147.f, 132.f);
            key->addChild(hint);
            hintText = hint;
        }
    }
}

// One move can have several icons in the pool, and all of them switch together. An unknown id is
// ignored.
void KungFuCustomizeLayer::setPoolIconsDimmed(const std::string& moveId, bool dimmed) {
    auto found = poolIcons.find(moveId);
    if (found == poolIcons.end()) return;
    for (Widget* icon : found->second) {
        icon->setTouchEnabled(!dimmed);
        if (engine::Node* texture = icon->getChildByName("Texture"))
            texture->setOpacity(dimmed ? kDimmedOpacity : 255);
    }
}

void KungFuCustomizeLayer::keyChange(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::BEGAN) return;
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    SoundManager::sharedManager()->play(0);
    const int tag = key->getTag();
    m_demo.markKey(key);
    const int slot = tag - kungfu_parts::kFirstKeyTag;
    SkillInfo* move = nullptr;
    if (customise) {
        // Set before the lookup, so an empty slot becomes the selected one even though it has no
        // move to demonstrate.
        SelectTag = tag;
        auto found = slotMoves.find(slot);
        if (found == slotMoves.end()) return;
        move = found->second;
    } else {
        // A key left over from a fragment with more moves does nothing for this one.
        if (slot < 0 || static_cast<std::size_t>(slot) >= keyMoves.size()) return;
        move = keyMoves[static_cast<std::size_t>(slot)];
    }
    showSkillBook(move);
}

void KungFuCustomizeLayer::showSkillBook(SkillInfo* move) {
    m_demo.loopMove(move);
}

// The press gives only the click effect and sound; the release saves. Without a book the release
// does nothing and the layer stays open.
void KungFuCustomizeLayer::onDone(engine::Ref* sender, Widget::TouchEventType type) {
    if (m_finished) return;
    if (type == Widget::TouchEventType::BEGAN) {
        if (auto* node = dynamic_cast<engine::Node*>(sender))
            node->runAction(UIButtonAction::createBtnClick(1.f));
        SoundManager::sharedManager()->play(0);
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    SkillBookInfo* book = getSkillBook();
    if (!book) return;
    // The default list with each slotted place replaced. A book whose default list is shorter than the six
    // slots keeps its length: a move on a slot past its end has no place in it.
    std::vector<SkillInfo*> list = kungfu_parts::keyMovesOf(book);
    // A default list A B C with X on slot 1 becomes A X C.
    for (const auto& [slot, move] : slotMoves)
        if (move && slot >= 0 && static_cast<std::size_t>(slot) < list.size())
            list[static_cast<std::size_t>(slot)] = move;
    book->customSkillInfoArray = list;
    if (PlayerInfo* p = GM::profile()) p->useOneSkillBookWithConstId(book->id);
    // Both branches end in the handler, so the book's list and the profile are already up to date
    // when it runs.
    if (firstSetup)
        FirstSetup();
    else
        finish("save");
}

// Leaves the book untouched: key choices live in slotMoves and go away with the layer. Viewing
// mode also reports "cancel".
void KungFuCustomizeLayer::onBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (m_finished) return;
    if (type == Widget::TouchEventType::BEGAN) {
        SoundManager::sharedManager()->play(0);
        if (auto* node = dynamic_cast<engine::Node*>(sender))
            node->runAction(UIButtonAction::createBtnClick(1.f));
        return;
    }
    if (type == Widget::TouchEventType::ENDED) finish("cancel");
}

void KungFuCustomizeLayer::finish(const std::string& word) {
    if (m_finished) return;
    // Set before the handler runs, so a handler that leads back here returns at once instead of
    // being called twice.
    m_finished = true;
    // The handler may drop the last reference to this layer; holding one keeps removeFromParent
    // below from running on a destroyed object.
    engine::RefPtr<KungFuCustomizeLayer> keep(this);
    if (m_handler) m_handler(word);
    removeFromParent();
}

// Plays the reward picture after a first setup and closes later than finish would. m_finished is
// set at once, so the buttons stay dead during the wait, and the handler gets "first" when it
// ends.
void KungFuCustomizeLayer::FirstSetup() {
    SkillBookInfo* book = getSkillBook();
    m_finished = true;
    if (m_rootNode) {
        // The layout takes its children with it, so every pointer into that tree is cleared along
        // with it.
        m_rootNode->removeFromParent();
        m_rootNode = nullptr;
        m_keyLayout = nullptr;
        m_demo.forget();
        m_chipScroll = nullptr;
        hintText = nullptr;
        poolIcons.clear();
    }
    const engine::Size& size = getContentSize();
    engine::Sprite* light = kungfu_parts::sprite("treasure_light.png");
    engine::Sprite* icon =
        kungfu_parts::sprite(kungfu_parts::editorIcon(book ? book->categoryId : std::string()));
    for (engine::Sprite* sprite : {light, icon}) {
        sprite->setPosition(size.width / 2, size.height / 2);
        addChild(sprite, kFirstTimeZ);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstTimeSeconds),
                                       engine::CallFunc::create([this] {
                                           engine::RefPtr<KungFuCustomizeLayer> keep(this);
                                           if (m_handler) m_handler("first");
                                           removeFromParent();
                                       })));
    SoundManager::sharedManager()->play(kFirstTimeSound);
    // Growth from 0 to 1.6 takes 0.2 of the 2 seconds, which leaves the picture at full size for
    // about 1.8.
    for (engine::Sprite* sprite : {light, icon}) {
        sprite->setScale(0.f);
        sprite->runAction(engine::ScaleTo::create(kFirstTimeGrow, kFirstTimeScale));
    }
}

// Closes without calling the handler, unlike finish.
void KungFuCustomizeLayer::coseBtn(engine::Ref*) {
    removeFromParent();
}
