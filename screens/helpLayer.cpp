/*
 * Builds a page that lists skill books, shows the chosen book's fragments as tiles and
 * demonstrates the moves of the chosen fragment. loadUI stores the layout's parts in members, and
 * loadkungfu then fills the list from them, so that order has to stay. Choosing a row runs
 * selectKungfu, which sets the current book and rebuilds the tiles; choosing a tile runs
 * itemClickSkill, which loads that fragment's moves into keySkillList and onto the keys. A key
 * press then looks its move up in keySkillList and hands it to m_demo. The handlers share the
 * current book, the selected row and tile, and chipIndex, which says which tile a rebuild selects.
 */
#include "screens/helpLayer.h"

#include <algorithm>
#include <cmath>

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/ShowModePlayer.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "screens/KungfuScreenParts.h"

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

constexpr float kDesignHeight = 1242.f;
constexpr float kListWidth = 260.f;
constexpr float kListHeight = 2580.f;
constexpr float kItemX = 130.f;
// Centre of the top row. The list is 2580 high and holds ten rows of 258: row 0 sits at 2451, half
// a row below the top edge, and row 9 at 129, half a row above the bottom.
constexpr float kItemTop = 2451.f;
constexpr float kItemStep = 258.f;
constexpr float kLastItemPosition = 9.f;
constexpr float kNameSize = 34.f;
constexpr float kTileScale = 0.8f;
constexpr float kTileRow = 158.f;
constexpr float kTileLeftX = 78.f;
constexpr float kTileRightX = 233.f;
constexpr float kTileTopInset = 75.f;
constexpr float kTileListWidth = 300.f;
constexpr float kTileListMinHeight = 580.f;
constexpr float kTileListFooter = 35.f;
constexpr float kFeaturesY = -300.f;

bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

} // namespace

// The page comes back autoreleased, so the caller has to add it to a parent or retain it. Null
// means that init failed.
helpLayer* helpLayer::createKungfu(SkillBookInfo* book, int index) {
    auto* page = new helpLayer();
    if (!page->init(book, index)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool helpLayer::init(SkillBookInfo* book, int index) {
    if (!BasicLayer::init()) return false;
    setSkillBook(book);
    // Book and index are set before loadUI, because building the list already selects the row of
    // this book and the tile with this index.
    chipIndex = index;
    // Keeps the selection made while the page is being built silent; itemClickSkill clears it on
    // the first tile selected.
    firstSelect = true;
    loadUI();
    return true;
}

void helpLayer::loadUI() {
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    // Without its layout the page stays empty, yet init still succeeds and createKungfu returns
    // it.
    if (!root) return;
    addChild(root);
    setRootNode(root);
    enterAction(root);
    const engine::Size& size = root->getContentSize();
    const float h = GM::Platform::getDeviceHeight();
    // Widens the background on low screens and leaves it at 1 otherwise: a height of 621 gives 2,
    // 1242 or more gives 1.
    const float wide = kDesignHeight / h >= 1.f ? kDesignHeight / h : 1.f;
    for (engine::Node* node : root->getChildren()) {
        const std::string& name = node->getName();
        if (name == "Image_5") {
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
            node->setPosition(size.width / 2, size.height / 2);
            node->setContentSize(engine::Size(2208.f, 750.f));
            node->setScaleX(wide);
        } else if (name == "layout_1") {
            loadKungFuList(node);
        } else if (name == "layout_2") {
            setlayout_2(node);
        } else if (name == "layout_3") {
            setKeyLayout(node);
            // Needs the key layout stored just above. It loads the moves of fragment 0 if a book
            // was given; a tile selected later loads its own over them.
            loadOperationKey(0);
        } else if (name == "help_btn") {
            if (auto* button = dynamic_cast<Widget*>(node))
                button->addClickEventListener([this](engine::Ref* sender) { textLayouHide(sender); });
        } else if (name == "btn_close" || name == "btn_layer") {
            auto* button = dynamic_cast<Widget*>(node);
            if (!button) continue;
            button->addClickEventListener([this](engine::Ref* sender) { closePage(sender); });
            if (name == "btn_layer") {
                button->setScaleY(h / 1024.f);
                button->setScaleX(1.3f);
            }
        } else if (name == "listViewBg") {
            setcom_Layout(dynamic_cast<ImageView*>(node));
            node->setVisible(false);
        } else if (name == "helpText_layout") {
            settext_Layout(node);
            for (engine::Node* label : node->getChildren())
                if (auto* text = dynamic_cast<Text*>(label); text && nameHas(label->getName(), "lab_"))
                    text->setString(GM::Local::localString(text->getString()));
        }
    }
    // Runs after the loop because selecting a book uses both scroll views, layout_2 and the keys,
    // whatever order the layout lists them in.
    loadkungfu();
}

void helpLayer::closePage(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    // The handler, when set, takes the place of clickButton and runs at once, before the fade
    // begins.
    if (m_handler)
        m_handler();
    else
        clickButton(sender);
    // Removal is the last step, since it may destroy the page along with the root that runs the
    // fade. Without a root the page runs the removal itself.
    auto remove = engine::CallFunc::create([this] { removeFromParent(); });
    if (engine::Node* root = getRootNode())
        root->runAction(
            engine::Sequence::create(engine::FadeOut::create(kungfu_parts::kFadeOutSeconds), remove));
    else
        runAction(remove);
}

// Stores the two scroll views that the rest of the page fills. A node of another type is stored as
// null, and loadkungfu or loadkungfuChip then returns early.
void helpLayer::loadKungFuList(engine::Node* layout) {
    engine::Node* inner = layout ? layout->getChildByName("layout") : nullptr;
    if (!inner) return;
    for (engine::Node* node : inner->getChildren()) {
        if (node->getName() == "kungFu_scroll") {
            setkungfu_scroll(dynamic_cast<engine::ui::ScrollView*>(node));
            if (m_kungfuScroll) m_kungfuScroll->setInnerContainerSize(engine::Size(kListWidth, kListHeight));
            kungfu_parts::showScrollBar(m_kungfuScroll);
        } else if (node->getName() == "chip_scroll") {
            setchip_scroll(dynamic_cast<engine::ui::ScrollView*>(node));
            kungfu_parts::showScrollBar(m_chipScroll);
        }
    }
}

void helpLayer::loadkungfu() {
    engine::Node* root = getRootNode();
    PlayerInfo* p = GM::profile();
    auto* model = root ? dynamic_cast<Widget*>(root->getChildByName("model")) : nullptr;
    if (!model || !p || !m_kungfuScroll) return;
    const std::vector<std::string> ids = p->wholeSkillBookIdArray;
    // Copied as text because selectKungfu, called inside the loop below, replaces the current
    // book.
    const std::string ownId = m_skillBook ? m_skillBook->id : std::string();
    for (std::size_t c = 0; c < ids.size(); ++c) {
        SkillBookInfo* book = kungfu_parts::bookRecord(ids[c]);
        // A skipped id leaves its row empty: position and tag follow the index in the id list, not
        // the number of rows made.
        if (!book) continue;
        Widget* item = model->clone();
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setVisible(true);
        item->setPosition(kItemX, kItemTop - kItemStep * static_cast<float>(c));
        item->setName(book->categoryId);
        item->setTag(static_cast<int>(c));
        m_kungfuScroll->addChild(item);
        if (auto* name = item->getChildByName<Text*>("txt_name")) {
            name->setFontName(kungfu_parts::kTileFont);
            name->setFontSize(kNameSize);
            name->setString(GM::Local::localString(book->bookName));
        }
        if (engine::Node* image = item->getChildByName("Image")) {
            if (auto* icon = child<ImageView>(image, "img_gongfu"))
                icon->loadTexture(kungfu_parts::bookIcon(book->categoryId));
            if (engine::Node* mark = image->getChildByName("img_click")) mark->setVisible(false);
        }
        // The handler keeps the id and looks the record up again on touch, so it does not depend
        // on this pointer staying valid.
        const std::string bookId = book->id;
        item->setTouchEnabled(true);
        item->addTouchEventListener([this, bookId](engine::Ref* sender, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::ENDED) return;
            // A book picked by hand opens on its first fragment, while the selection made during
            // loading keeps the index given to createKungfu.
            chipIndex = 0;
            selectKungfu(dynamic_cast<Widget*>(sender), kungfu_parts::bookRecord(bookId));
        });
        if (book->id == ownId) {
            selectKungfu(item, book);
            // Maps the row to a percentage so that row 9 gives 100: row 0 gives 0 and row 3 about
            // 33.3. The scroll takes one second.
            m_kungfuScroll->scrollToPercentVertical(static_cast<float>(c) * 100.f / kLastItemPosition, 1.f,
                                                    true);
        }
    }
}

void helpLayer::selectKungfu(Widget* item, SkillBookInfo* book) {
    if (!item || !book) return;
    // Holds the record until the method ends, as book is still used after the page's current book
    // has been replaced.
    engine::RefPtr<SkillBookInfo> held(book);
    setSkillBook(book);
    // The old tiles are removed in loadkungfuChip. Forgetting the selected one first keeps
    // itemClickSkill from unmarking, or comparing with, a tile that is gone.
    setSelectChip(nullptr);
    loadPalyer(book);
    item->runAction(UIButtonAction::createBtnClick(1.f));
    // The old row loses its mark before the new one gets it, so touching the selected row again
    // leaves it marked.
    if (m_selectKungfu)
        if (engine::Node* mark = child<engine::Node>(m_selectKungfu->getChildByName("Image"), "img_click"))
            mark->setVisible(false);
    if (engine::Node* mark = child<engine::Node>(item->getChildByName("Image"), "img_click"))
        mark->setVisible(true);
    setSelectKungfu(item);
    // Comes last because the tile selected in there loads its keys from the current book set
    // above.
    loadkungfuChip(book);
}

void helpLayer::loadPalyer(SkillBookInfo* book) {
    m_demo.standFighter(m_layout2, book);
}

void helpLayer::loadkungfuChip(SkillBookInfo* book) {
    if (!book || !m_chipScroll) return;
    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    std::vector<ImageView*> tiles;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        SkillBookInfo* fragment = fragments[i];
        if (!fragment) {
            // The empty place keeps a tile's index equal to its fragment's index, which serves as
            // grid position, as tag and as the index in loadOperationKey.
            tiles.push_back(nullptr);
            continue;
        }
        ImageView* tile = ImageView::create(fragment->getIconFile(false));
        if (!kungfu_parts::owns(fragment))
            tile->loadTexture(kungfu_parts::missingFragmentImage(book->categoryId, i));
        kungfu_parts::addSelectMarker(tile);
        tiles.push_back(tile);
    }
    const float rows = std::ceil(static_cast<float>(fragments.size()) / 2.f);
    // Two tiles to a row, an odd last one taking a row of its own. Five fragments make 3 rows, 3 *
    // 158 + 35 = 509, raised to the minimum of 580; seven make 4 rows and 667.
    const float height = std::max(kTileListMinHeight, rows * kTileRow + kTileListFooter);
    m_chipScroll->setInnerContainerSize(engine::Size(kTileListWidth, height));
    // Clears the previous book's tiles together with the features node added at the end of this
    // method.
    m_chipScroll->removeAllChildren();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ImageView* tile = tiles[i];
        if (!tile) continue;
        tile->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Even indices go left, odd ones right, counted down from the top: at height 580 tiles 0
        // and 1 sit at y 505, tiles 2 and 3 at 347.
        tile->setPosition(i % 2 == 0 ? kTileLeftX : kTileRightX,
                          height - kTileRow * static_cast<float>(i / 2) - kTileTopInset);
        tile->setScale(kTileScale);
        tile->setTag(static_cast<int>(i));
        m_chipScroll->addChild(tile);
        // The tag has to be set by now, since itemClickSkill reads it to load the keys. If
        // chipIndex matches no tile, none is selected and the keys stay as they were.
        if (static_cast<int>(i) == chipIndex) itemClickSkill(tile);
        tile->setTouchEnabled(true);
        tile->addClickEventListener([this](engine::Ref* sender) { itemClickSkill(sender); });
    }

    engine::Node* features = engine::CSLoader::createNode(kFeaturesFile);
    if (!features) return;
    features->setPosition(0.f, kFeaturesY);
    m_chipScroll->addChild(features);
    // Captured by the button handlers below, so the book lives as long as they do, even after
    // another one becomes current.
    engine::RefPtr<SkillBookInfo> held(book);
    for (engine::Node* node : features->getChildren()) {
        auto* button = dynamic_cast<Widget*>(node);
        if (!button || !nameHas(node->getName(), "_btn")) continue;
        button->addTouchEventListener([this, held](engine::Ref* sender, Widget::TouchEventType type) {
            if (type != Widget::TouchEventType::ENDED) return;
            SoundManager::sharedManager()->play(0);
            CollectiveAnimation(sender, held.get());
        });
        for (engine::Node* label : node->getChildren())
            if (auto* text = dynamic_cast<Text*>(label); text && nameHas(label->getName(), "text_"))
                text->setString(GM::Local::localString(text->getString()));
    }
}

void helpLayer::itemClickSkill(engine::Ref* sender) {
    auto* tile = dynamic_cast<Widget*>(sender);
    if (!tile) return;
    // Comes before the test for the same tile, so a tap on the selected tile still closes an open
    // m_chipLayer.
    if (m_chipLayer) closeCollective();
    // The selected tile is not selected twice: no sound, no animation and no reload of the keys.
    if (tile == m_selectChip) return;
    if (m_selectChip)
        if (engine::Node* mark = m_selectChip->getChildByName("select")) mark->setVisible(false);
    if (!firstSelect) SoundManager::sharedManager()->play(0);
    firstSelect = false;
    tile->runAction(UIButtonAction::createBtnClick(kTileScale));
    if (engine::Node* mark = tile->getChildByName("select")) mark->setVisible(true);
    loadOperationKey(tile->getTag());
    // Set last, because the lines above need the former tile to take its mark off.
    setSelectChip(tile);
}

void helpLayer::loadOperationKey(int index) {
    engine::Node* keys = getKeyLayout();
    if (!keys) return;
    // Done before the checks on book and index, so the big key is stored even when there are no
    // moves to load.
    setSkillKeySlectBig(child<engine::Node>(keys->getChildByName("skillBtnBig"), "bg"));
    if (!m_skillBook || index < 0) return;
    const std::vector<SkillBookInfo*> fragments = m_skillBook->getChildrenBookArray();
    // An index past the end or an empty fragment leaves the keys and keySkillList as they were.
    if (static_cast<std::size_t>(index) >= fragments.size() || !fragments[static_cast<std::size_t>(index)])
        return;
    keySkillList = kungfu_parts::keyMovesOf(fragments[static_cast<std::size_t>(index)]);
    for (std::size_t k = 0; k < keySkillList.size(); ++k) {
        const int tag = kungfu_parts::kFirstKeyTag + static_cast<int>(k);
        auto* key = dynamic_cast<engine::ui::Button*>(keys->getChildByTag(tag));
        // Keys are found by consecutive tags, so the first missing one ends the filling; moves
        // beyond it stay in keySkillList without a key.
        if (!key) break;
        const std::string icon = kungfu_parts::moveIcon(*keySkillList[k]);
        // A key that already has this child just gets the new picture. Its handler need not
        // change, as keyChange reads keySkillList at the time of the press.
        if (auto* texture = key->getChildByName<engine::Sprite*>("Texture")) {
            texture->setTexture(icon);
            // Stops whatever action the icon is running and restores full opacity, so the new
            // picture does not show up half faded.
            texture->stopAllActions();
            texture->setOpacity(255);
            continue;
        }
        MoveDemoPanel::putIcon(key, icon, tag == kungfu_parts::kFirstKeyTag);
        key->addTouchEventListener(
            [this](engine::Ref* pressed, Widget::TouchEventType type) { keyChange(pressed, type); });
    }
}

void helpLayer::keyChange(engine::Ref* sender, Widget::TouchEventType type) {
    // Keys act when the finger goes down, unlike the rows of the list, which wait for its release.
    // While m_chipLayer is set they do nothing.
    if (m_chipLayer || type != Widget::TouchEventType::BEGAN) return;
    auto* key = dynamic_cast<engine::Node*>(sender);
    if (!key) return;
    SoundManager::sharedManager()->play(0);
    m_demo.markKey(key);
    const int position = key->getTag() - kungfu_parts::kFirstKeyTag;
    // A key filled for a fragment with more moves keeps its handler when a shorter list is loaded.
    // With 3 moves, a key at position 4 is marked but starts no move, instead of reading past the
    // end.
    if (position < 0 || static_cast<std::size_t>(position) >= keySkillList.size()) return;
    showSkillBook(keySkillList[static_cast<std::size_t>(position)]);
}

void helpLayer::showSkillBook(SkillInfo* skill) {
    m_demo.loopMove(skill);
}

// Flips the visibility, so the same button both opens and closes the help text.
void helpLayer::textLayouHide(engine::Ref*) {
    if (m_textLayout) m_textLayout->setVisible(!m_textLayout->isVisible());
}
