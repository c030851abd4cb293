/*
 * Shows the player's whole books as a grid of cells, opens a detail over a tapped cell and leads
 * from there to the move-set editor or the help page. Loading the layout finds the named nodes
 * first; the grid is then filled from the profile, because it needs the scroll view found there.
 * Opening a detail locks the grid and the close controls, and closeBlackView releases them. The
 * editor and the help page take the detail's place and, through their handlers, open it again on
 * the same cell. The selected cell therefore has to outlast the detail.
 */
#include "screens/KungfuLayer.h"

#include <algorithm>

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/TextFit.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/KungFuCustomizeLayer.h"
#include "screens/KungfuScreenParts.h"
#include "screens/helpLayer.h"

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::Text;
using engine::ui::TextBMFont;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

constexpr float kDesignHeight = 1242.f;
constexpr float kBackdropSeconds = 0.25f;
constexpr float kDetailFadeSeconds = 0.2f;
constexpr int kColumns = 5;
constexpr float kCellX = 130.f;
constexpr float kCellStepX = 275.f;
constexpr float kCellY = 431.f;
constexpr float kCellStepY = 290.f;
constexpr float kMinimumInnerWidth = 1400.f;
// Zero-based, so this is the last cell of the first row of five.
constexpr int kFifthCell = 4;
constexpr float kFifthCellInset = 24.f;
constexpr float kNameSize = 34.f;
constexpr float kLabelY = 22.f;
constexpr float kCountScale = 0.54f;
constexpr float kLatinLabelShift = 26.f;
// Room left between one cell's name and count and the next cell's name.
constexpr float kCellGap = 24.f;
// Between an English name and its count.
constexpr float kCountGap = 8.f;
constexpr float kTitleSize = 55.f;

// Widens the background nodes on low screens and never narrows them: a device height of 1024 gives
// about 1.21, while 1536 would give 0.81 and is raised to 1.
float wideScaleX() {
    const float q = kDesignHeight / GM::Platform::getDeviceHeight();
    return q >= 1.f ? q : 1.f;
}

bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The point is taken in the node's own space, so the node's anchor and scale need no separate
// handling.
Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// Copies only visibility, position and anchor; the caller sets the text, and font and scale stay
// as the target's layout has them.
void copyLabel(const engine::Node* from, engine::Node* to) {
    to->setVisible(from->isVisible());
    to->setPosition(from->getPosition());
    to->setAnchorPoint(from->getAnchorPoint());
}

} // namespace

KungfuLayer* KungfuLayer::create() {
    auto* layer = new KungfuLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

KungfuLayer::KungfuLayer() = default;

KungfuLayer::~KungfuLayer() {
    m_weaponItem = nullptr;
    m_rootList = nullptr;
    m_rootNode = nullptr;
    m_rootScroll = nullptr;
    m_detailLayer = nullptr;
}

// loadUI must run before loadViewModel, which reads the scroll view that loadUI stored. A layout
// that fails to load leaves the screen empty but doesn't make init fail. NewKungFuInclusion comes
// last, when the cells and their fly targets exist.
bool KungfuLayer::init() {
    if (!BasicLayer::init()) return false;
    if (engine::Node* root = loadLayout(kLayoutFile)) {
        setRootNode(root);
        loadUI();
        loadViewModel();
    }
    PlayerInfo* p = GM::profile();
    if (p && !p->newChipArray.empty()) NewKungFuInclusion();
    return true;
}

// Walks the direct children of the root once and sets each up by its name. A node of an unexpected
// type is skipped or stored as null, and the users of these members test for that.
void KungfuLayer::loadUI() {
    engine::Node* root = getRootNode();
    if (!root) return;
    const engine::Size& size = root->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (engine::Node* node : root->getChildren()) {
        const std::string& name = node->getName();
        if (nameHas(name, "btn")) {
            auto* button = dynamic_cast<Widget*>(node);
            if (!button) continue;
            const bool isClose = name == "btn_close";
            button->addTouchEventListener([isClose](engine::Ref* sender, Widget::TouchEventType type) {
                if (isClose && type == Widget::TouchEventType::BEGAN)
                    if (auto* n = dynamic_cast<engine::Node*>(sender))
                        n->runAction(UIButtonAction::createBtnClick(1.f));
            });
            // The close button and the full-size layer button both close the screen; only the
            // close button plays the press animation from the touch listener above.
            if (isClose || name == "btn_layer")
                button->addClickEventListener([this](engine::Ref* sender) { closeScreen(sender); });
            if (isClose) m_closeButton = button;
            if (name == "btn_layer") {
                m_layerButton = button;
                // At a device height of 1024 the layer button keeps its height; at 1536 it is
                // stretched by 1.5.
                button->setScaleY(GM::Platform::getDeviceHeight() / 1024.f);
                button->setScaleX(1.3f);
            }
        } else if (name == "Image_5") {
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
            node->setPosition(centre);
            node->setContentSize(engine::Size(2208.f, 750.f));
            node->setScaleX(wideScaleX());
        } else if (name == "Panel_1") {
            if (auto* panel = dynamic_cast<Widget*>(node)) panel->setTouchIntervalEnabled(false);
        } else if (name == "ScrollView") {
            setRootScroll(dynamic_cast<engine::ui::ScrollView*>(node));
        } else if (name == "black") {
            auto* black = dynamic_cast<Layout*>(node);
            setBlackView(black);
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
            node->setPosition(centre);
            node->setScaleX(wideScaleX());
            auto* listener = engine::EventListenerTouchOneByOne::create();
            // Touches are passed on, so the nodes under the backdrop still get them. Returning
            // true from onTouchBegan is what makes onTouchEnded arrive. The callback tests neither
            // position nor state, so closeBlackView has to cope with a call when no detail is
            // open.
            listener->setSwallowTouches(false);
            listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
            listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { closeBlackView(this); };
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, node);
        }
    }
}

void KungfuLayer::closeScreen(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    clickButton(sender);
    // The removal is the last step of the sequence, so the fade is seen before the layer goes.
    // Without a root there is nothing to fade and the removal runs alone.
    auto remove = engine::CallFunc::create([this] { removeFromParent(); });
    if (engine::Node* root = getRootNode())
        root->runAction(
            engine::Sequence::create(engine::FadeOut::create(kungfu_parts::kFadeOutSeconds), remove));
    else
        runAction(remove);
}

// ---- The grid

void KungfuLayer::loadViewModel() {
    engine::ui::ScrollView* grid = getRootScroll();
    PlayerInfo* p = GM::profile();
    if (!grid || !p) return;
    grid->setScrollBarEnabled(false);
    auto* model = dynamic_cast<Widget*>(grid->getChildByName("model"));
    if (!model) return;
    // The inner width is at least 1400, since five columns reach further than a narrow view: the
    // fifth cell sits at x 1230. The casts cut it to a whole number.
    const float innerWidth = std::max(grid->getContentSize().width, kMinimumInnerWidth);
    grid->setInnerContainerSize(engine::Size(static_cast<float>(static_cast<int>(innerWidth)), 0.f));
    engine::Node* bg1 = getRootNode() ? getRootNode()->getChildByName("bg_1") : nullptr;

    const std::vector<std::string>& ids = p->wholeSkillBookIdArray;
    for (std::size_t n = 0; n < ids.size(); ++n) {
        SkillBookInfo* book = kungfu_parts::bookRecord(ids[n]);
        // The position comes from the index in the id list, so a book without a record leaves its
        // place empty instead of moving the later cells up.
        if (!book) continue;
        Widget* cell = model->clone();
        if (!cell) continue;
        const int column = static_cast<int>(n) % kColumns;
        const int row = static_cast<int>(n) / kColumns;
        // Index 7 is column 2 of row 1, which gives x 680 and y 141.
        cell->setPosition(kCellX + kCellStepX * column, kCellY - kCellStepY * row);
        // selectKungfu reads this name back as the category id when it loads the detail's icon.
        cell->setName(book->categoryId);
        cell->setTag(static_cast<int>(n));
        cell->setVisible(true);
        grid->addChild(cell);

        if (auto* badge = cell->getChildByName("numImage")) {
            // The badge shows how many fragments came in since the last count: 5 against 3 shows
            // 2. Without a gain, only the number is reset; the badge keeps the visibility it has
            // in the template.
            const int d = book->getNewFragmentCount() - book->getLastCollectCount();
            auto* number = child<Text>(badge, "txt_num");
            if (d < 1) {
                if (number) number->setString("0");
            } else {
                badge->setVisible(true);
                if (number) number->setString(std::to_string(d));
            }
        }

        // The target is in world coordinates, taken while the grid stands at its first position;
        // scrolling doesn't update it. The fifth cell takes its x from the right edge of bg_1, 24
        // units inside.
        Vec2 target = worldCentre(cell);
        if (n == kFifthCell && bg1) {
            const engine::Size& s = bg1->getContentSize();
            target.x = bg1->convertToWorldSpace(Vec2(s.width, s.height)).x - kFifthCellInset;
        }
        m_flyTargets[book->categoryId] = target;

        // The listener keeps the id and not the record, and looks the book up at each tap. If the
        // lookup finds nothing, selectKungfu returns at once.
        const std::string bookId = book->id;
        cell->setTouchEnabled(true);
        cell->addTouchEventListener([this, bookId](engine::Ref* sender, Widget::TouchEventType type) {
            auto* tapped = dynamic_cast<Widget*>(sender);
            if (!tapped) return;
            if (type == Widget::TouchEventType::BEGAN) {
                tapped->runAction(UIButtonAction::createBtnClick(1.f));
            } else if (type == Widget::TouchEventType::ENDED) {
                // The grid takes no taps while a detail covers it.
                if (m_rootScroll && !m_rootScroll->isTouchEnabled()) return;
                SoundManager::sharedManager()->play(0);
                selectKungfu(tapped, kungfu_parts::bookRecord(bookId));
            }
        });
        fillCell(cell, book);
    }
}

// Relies on the order of the template's children: "Image" supplies the width that centres both
// labels, and "txt_name" must come before "txt_numb", whose branch moves and shrinks the name.
void KungfuLayer::fillCell(Widget* cell, SkillBookInfo* book) {
    engine::Size iconSize;
    Text* nameLabel = nullptr;
    const bool chinese = GM::Local::isChineseVersion();
    const std::string name = GM::Local::localString(book->bookName);
    for (engine::Node* node : cell->getChildren()) {
        const std::string& childName = node->getName();
        if (childName == "Image") {
            iconSize = node->getContentSize();
            if (auto* icon = child<ImageView>(node, "img_gongfu"))
                icon->loadTexture(kungfu_parts::bookIcon(book->categoryId));
        } else if (childName == "txt_name") {
            nameLabel = dynamic_cast<Text*>(node);
            if (!nameLabel) continue;
            nameLabel->setFontName(kungfu_parts::kTileFont);
            nameLabel->setFontSize(kNameSize);
            nameLabel->setString(name);
            nameLabel->setPositionY(kLabelY);
            nameLabel->setPositionX(iconSize.width / 2);
            // Other languages shift the name by half its own width less 26: with an icon 200 wide
            // and a name 120 wide, x becomes 134.
            if (!chinese)
                nameLabel->setPositionX(iconSize.width / 2 + nameLabel->getContentSize().width / 2 -
                                        kLatinLabelShift);
        } else if (childName == "txt_numb") {
            auto* count = dynamic_cast<TextBMFont*>(node);
            if (!count) continue;
            const int c = book->getCollectCount();
            count->setPositionY(kLabelY);
            count->setScale(kCountScale);
            count->setString(std::to_string(c) + "/" + std::to_string(book->skillSetTotalNum));
            // A complete book has no count. Its name gets a suffix and is centred, then shrunk to
            // 251 units (275 - 24); the shrinking has to follow the final text.
            if (c == book->skillSetTotalNum) {
                count->setVisible(false);
                if (nameLabel) {
                    nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
                    nameLabel->setPositionX(iconSize.width / 2);
                    nameLabel->setString(name + GM::Local::localString("(集齐)"));
                    TextFit::shrinkToWidth(nameLabel, kCellStepX - kCellGap);
                }
            } else {
                count->setVisible(true);
                float x = iconSize.width / 2 + 5.f;
                if (!chinese && nameLabel) {
                    // Name and count side by side within one step of the grid.
                    const float countWidth = count->getContentSize().width * kCountScale;
                    // The name gets what one grid step leaves after both gaps and the count. A
                    // count 100 wide takes 54 at its scale, which leaves 189. The name's width is
                    // read again afterwards because shrinking can change it.
                    TextFit::shrinkToWidth(nameLabel, kCellStepX - kCellGap - kCountGap - countWidth);
                    nameLabel->setPositionX(iconSize.width / 2 + nameLabel->getContentSize().width / 2 -
                                            kLatinLabelShift);
                    // This is the name's x plus 8, so whether the two labels clear each other
                    // depends on the anchors set in the layout.
                    x = iconSize.width / 2 + nameLabel->getContentSize().width / 2 - kLatinLabelShift +
                        kCountGap;
                }
                count->setPositionX(x);
            }
        }
    }
}

// ---- The detail

void KungfuLayer::selectKungfu(Widget* cell, SkillBookInfo* book) {
    if (!cell || !book) return;
    if (engine::Node* badge = cell->getChildByName("numImage")) badge->setVisible(false);
    setSelectBtn(dynamic_cast<Layout*>(cell));
    book->resetNewState();

    if (Layout* black = getBlackView()) {
        // Stops a fade-out still running from closeBlackView, which would otherwise work against
        // this fade-in.
        black->stopAllActions();
        black->runAction(engine::FadeIn::create(kBackdropSeconds));
    }
    // The cell listener checks this flag itself, so it also keeps cells from being selected while
    // the detail is open.
    if (m_rootScroll) m_rootScroll->setTouchEnabled(false);
    if (m_layerButton) m_layerButton->setEnabled(false);
    if (m_closeButton) m_closeButton->setVisible(false);
    if (m_detailLayer) return;

    engine::Node* detail = engine::CSLoader::createNode(kDetailFile);
    if (!detail) return;
    m_detailLayer = detail;
    detail->setAnchorPoint(Vec2(0.5f, 0.5f));
    detail->setIgnoreAnchorPointForPosition(false);
    // Without cascading, the opacity of the detail's root wouldn't reach its children, and they
    // would appear at once instead of fading in.
    detail->setCascadeOpacityEnabled(true);
    detail->setOpacity(0);
    addChild(detail);
    detail->runAction(engine::FadeIn::create(kDetailFadeSeconds));

    auto* click = child<Layout>(detail, "click");
    if (click) {
        // The detail repeats the cell's labels as they stand, with any suffix, so it looks like
        // the same cell lifted out of the grid. A count hidden on a complete book stays hidden
        // here as well.
        if (auto* from = cell->getChildByName<Text*>("txt_name"))
            if (auto* to = child<Text>(click, "txt_name")) {
                to->setString(from->getString());
                copyLabel(from, to);
            }
        if (auto* to = child<TextBMFont>(click, "txt_numb")) {
            auto* from = cell->getChildByName<TextBMFont*>("txt_numb");
            if (from && from->isVisible()) {
                to->setString(from->getString());
                copyLabel(from, to);
            } else {
                to->setVisible(false);
            }
        }
    }
    // The cell lives in the scroll view and the detail in this layer, so the centre passes through
    // world space to account for scrolling.
    detail->setPosition(convertToNodeSpace(worldCentre(cell)));
    detail->setVisible(true);
    setLayoutView(click);
    if (auto* icon = child<ImageView>(child<engine::Node>(click, "Image"), "img_click"))
        icon->loadTexture(kungfu_parts::bookIcon(cell->getName()));

    engine::Node* panel = click ? click->getChildByName("listViewBg") : nullptr;
    if (!panel) return;
    const engine::Size rootSize = getRootNode() ? getRootNode()->getContentSize() : getContentSize();
    // The panel opens towards the roomier side: a detail at x 300 under a root 2000 wide puts it
    // at 228, to the right, and one at x 1500 puts it at -710, to the left. The height is chosen
    // in the same way from the lower or upper half.
    panel->setPosition(detail->getPositionX() < rootSize.width / 2 ? 228.f : -710.f,
                       detail->getPositionY() < rootSize.height / 2 ? 285.f : -15.f);
    if (auto* title = child<Text>(panel, "txt_gongfu")) {
        title->setFontName(GM::Local::gameFont());
        title->setFontSize(kTitleSize);
        title->setString(GM::Local::localString(book->bookName));
    }
    if (engine::Node* divider = panel->getChildByName("fengexian")) divider->setVisible(false);
    if (engine::Node* light = child<engine::Node>(cell->getChildByName("Image"), "light")) {
        light->stopAllActions();
        light->setVisible(false);
    }
    chipPage(panel, book);
    if (engine::Node* stamp = panel->getChildByName("imploded")) {
        // The raised order draws the stamp over siblings of lower order, such as plain children
        // added by chipPage.
        stamp->setLocalZOrder(10);
        if (book->isWholeKungfu()) stamp->setVisible(true);
    }
}

// Undoes the locks of selectKungfu and removes the detail. It can be called with no detail open,
// and it leaves the selected cell set, which the reopening in OpenChipShowView needs.
void KungfuLayer::closeBlackView(engine::Ref*) {
    if (Layout* black = getBlackView()) {
        black->stopAllActions();
        black->runAction(engine::FadeOut::create(kBackdropSeconds));
    }
    if (m_rootScroll) m_rootScroll->setTouchEnabled(true);
    if (m_detailLayer) {
        m_detailLayer->removeFromParent();
        m_detailLayer = nullptr;
        // The layout view is the "click" node inside the detail, so its pointer must be cleared
        // together with the detail.
        m_layoutView = nullptr;
    }
    if (m_layerButton) m_layerButton->setEnabled(true);
    if (m_closeButton) m_closeButton->setVisible(true);
}

// ---- Help page and editor

void KungfuLayer::itemClickSkill(engine::Ref* item) {
    auto* tile = dynamic_cast<engine::Node*>(item);
    if (!tile) return;
    const int tag = tile->getTag();
    tile->runAction(UIButtonAction::createBtnClick(1.f));
    if (engine::Node* marker = tile->getChildByName("select")) marker->setVisible(true);
    OpenChipShowView(tag == kEditorIconTag, tag == kEditorIconTag ? 0 : tag);
}

void KungfuLayer::custoMove(engine::Ref* button, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    if (auto* node = dynamic_cast<engine::Node*>(button))
        node->runAction(UIButtonAction::createBtnClick(1.f));
    OpenChipShowView(true, 0);
}

void KungfuLayer::OpenChipShowView(bool customise, int index) {
    SkillBookInfo* book = getCurBook();
    if (!book) return;
    MainScene* hub = MainScene::currentScene();
    if (hub) hub->setBtn_kungfu(true);
    // Only the detail goes here. The backdrop and the locks stay until the reopening calls
    // closeBlackView, so the grid takes no taps meanwhile.
    if (m_detailLayer) {
        m_detailLayer->removeFromParent();
        m_detailLayer = nullptr;
        m_layoutView = nullptr;
    }
    // The reopening runs only while this screen exists: the editor outlives it when the hub closes it.
    engine::WeakRef<KungfuLayer> self(this);
    auto reopen = [self](bool popIn) {
        KungfuLayer* screen = self.get();
        if (!screen) return;
        // Closing first clears any open detail; otherwise selectKungfu would keep the old one
        // instead of building it from the book's current state.
        screen->closeBlackView(screen);
        if (MainScene* current = MainScene::currentScene()) current->setBtn_kungfu(false);
        // Set before selectKungfu, so the flag is already in place while the new detail is built.
        if (popIn) screen->m_editorIconPopIn = true;
        if (Layout* cell = screen->getSelectBtn()) screen->selectKungfu(cell, screen->getCurBook());
    };
    if (customise) {
        KungFuCustomizeLayer* editor = KungFuCustomizeLayer::create(book, true, index);
        if (!editor) return;
        editor->setAnchorPoint(Vec2(0.5f, 0.5f));
        editor->setIgnoreAnchorPointForPosition(false);
        // The editor goes on the hub if there is one, else beside this screen, else onto this
        // screen itself; its centred position is computed from whichever was chosen.
        engine::Node* parent = hub ? static_cast<engine::Node*>(hub) : getParent();
        if (!parent) parent = this;
        const engine::Size& size = parent->getContentSize();
        editor->setPosition(size.width / 2, size.height / 2);
        parent->addChild(editor);
        // Each word reopens the detail, but only "first" also asks for the pop-in.
        editor->setHandler([reopen](const std::string& word) { reopen(word == "first"); });
    } else {
        helpLayer* help = helpLayer::createKungfu(book, index);
        if (!help) return;
        // The help page is a child of this screen and is removed along with it.
        addChild(help, kHelpZ);
        help->setHandler([reopen] { reopen(false); });
    }
}
