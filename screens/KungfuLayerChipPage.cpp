// The fragment page of a book's detail: its tiles with the owned stamps, the reveal of fragments seen for the
// first time, the count and footer, and the assembly of a complete set. Also the set-up of the fly-in.
#include <cmath>

#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/NoviceGuideView.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/KungfuLayer.h"
#include "screens/KungfuScreenParts.h"
#include "screens/KungfuSynthesisLayer.h"

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

// Reveal times are in seconds from the page's opening. Each new fragment starts one step after the
// previous one, and the running sum then offsets the finish of a completed set. With three new
// fragments the covers start to fade at 0, 0.18 and 0.36, and the sum ends at 0.54. The last owned
// stamp lands at 0.36 + 0.4 + 0.2 = 0.96, the collect stamp starts at 1.04 and the footer at 0.94.
// Changing one lag can make these overlap.
constexpr float kRevealStep = 0.18f;
constexpr float kRevealFadeSeconds = 0.6f;
constexpr float kStampLag = 0.4f;
constexpr float kStampStepSeconds = 0.2f;
constexpr float kStampStartScale = 1.4f;
constexpr float kStampOffset = 20.f;
constexpr float kCollectLag = 0.5f;
constexpr float kCollectStepSeconds = 0.1f;
constexpr float kCollectOffset = 50.f;
constexpr float kFooterLag = 0.4f;
constexpr float kFooterFadeSeconds = 0.2f;
constexpr float kPopInSeconds = 0.4f;
constexpr float kScrollSeconds = 0.4f;
constexpr int kScrollFromIndex = 7;
constexpr int kStampSound = 34;
constexpr int kCollectSound = 29;
constexpr int kGuideStep = 6;
constexpr float kHintX = 310.f;

// Runs the sound, move, fade and shrink in parallel, so the sound plays as the drop begins. The
// move is relative: the caller must first shift the node by the same offset on both axes, enlarge
// it and set its opacity to 0, or it comes to rest in the wrong place.
engine::FiniteTimeAction* landing(float seconds, float offset, int sound) {
    return engine::Spawn::create(
        engine::CallFunc::create([sound] { SoundManager::sharedManager()->play(sound); }),
        engine::MoveBy::create(seconds, Vec2(-offset, -offset)), engine::FadeIn::create(seconds),
        engine::ScaleTo::create(seconds, 1.f));
}

} // namespace

// Builds the page in one pass. Every animation is queued with a delay, so the method returns
// before anything has moved. If the layout fails to load it leaves early, with the current book
// unchanged.
void KungfuLayer::chipPage(engine::Node* panel, SkillBookInfo* book) {
    if (!panel || !book) return;
    engine::Node* page = engine::CSLoader::createNode(kChipFile);
    if (!page) return;
    page->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Makes the position refer to the page's centre, which the anchor point above selects.
    page->setIgnoreAnchorPointForPosition(false);
    page->setPosition(337.f, 302.f);
    panel->addChild(page);
    engine::Node* chipView = page->getChildByName("chipView");
    if (chipView) chipView->setOpacity(255);

    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    // Takes hold of the book before anything below uses it. The category reference and the
    // assembly at the end both rely on this record staying alive.
    m_curBook = book;
    auto* stamp = child<engine::Sprite>(panel, "imploded");
    if (stamp) {
        stamp->setTexture(kungfu_parts::collectStamp());
        // Hidden on each opening; in this file only an assembly shows it again.
        stamp->setVisible(false);
    }

    std::vector<Widget*> tiles;
    const std::string& category = book->categoryId;
    // With two or more custom moves the editor icon goes in first and so takes the first place in
    // the grid.
    if (book->customSkillInfoArray.size() >= 2) {
        ImageView* icon = ImageView::create(kungfu_parts::editorIcon(category));
        icon->setTag(kEditorIconTag);
        // The pop-in request is used up here, so the icon grows from nothing once and appears at
        // full size on later openings.
        if (m_editorIconPopIn) {
            icon->setScale(0.f);
            icon->runAction(engine::ScaleTo::create(kPopInSeconds, 1.f));
            m_editorIconPopIn = false;
        }
        tiles.push_back(icon);
    }
    auto* scroll = chipView ? child<engine::ui::ScrollView>(chipView, "chipScrollView") : nullptr;
    kungfu_parts::showScrollBar(scroll);

    // Start time of the next reveal. Only owned fragments not yet revealed advance it, so it stays
    // 0 when there is nothing new.
    float t = 0.f;
    bool sized = false;
    engine::Size tileSize, stampSize;
    for (std::size_t k = 0; k < fragments.size(); ++k) {
        SkillBookInfo* fragment = fragments[k];
        if (!fragment) continue; // a set without this fragment's record shows no tile for it
        ImageView* tile = ImageView::create(fragment->getIconFile(false));
        const std::string missing = kungfu_parts::missingFragmentImage(category, k);
        if (kungfu_parts::owns(fragment)) {
            engine::Sprite* have = kungfu_parts::sprite(kungfu_parts::ownedStamp());
            // Sizes are taken from the first owned tile and reused for the others, which relies on
            // all tiles sharing one size and all stamps another.
            if (!sized) {
                tileSize = tile->getContentSize();
                stampSize = have->getContentSize();
                sized = true;
            }
            have->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Puts the stamp flush with the tile's top right corner: a 40 by 30 stamp on a 100 by
            // 100 tile is centred at (80, 85).
            have->setPosition(tileSize.width - stampSize.width / 2, tileSize.height - stampSize.height / 2);
            tile->addChild(have, 10);
            // A value of 2 means the reveal has already been shown. Anything else hides the stamp
            // and lays the missing-fragment picture over the icon, below the stamp's layer, so
            // that its fade uncovers the icon.
            if (fragment->isNew != 2) {
                have->setOpacity(0);
                have->setScale(kStampStartScale);
                have->setPosition(have->getPosition() + Vec2(kStampOffset, kStampOffset));
                engine::Sprite* cover = kungfu_parts::sprite(missing);
                const engine::Size& s = tile->getContentSize();
                cover->setPosition(s.width / 2, s.height / 2);
                tile->addChild(cover, 5);
                // The callback runs after this method has returned, so it keeps its own hold on
                // the record. The fragment is marked as revealed only once its cover has faded; if
                // the action is cut short, the reveal plays again next time.
                engine::RefPtr<SkillBookInfo> held(fragment);
                cover->runAction(engine::Sequence::create(
                    engine::DelayTime::create(t), engine::FadeOut::create(kRevealFadeSeconds),
                    engine::CallFunc::create([held] { held->isNew = 2; }), engine::RemoveSelf::create()));
                have->runAction(
                    engine::Sequence::create(engine::DelayTime::create(t + kStampLag),
                                             landing(kStampStepSeconds, kStampOffset, kStampSound)));
                // Fragments further down the set bring the end of the list into view just as their
                // cover starts to fade.
                if (fragment->skillSetIndex >= kScrollFromIndex && scroll) {
                    engine::ui::ScrollView* view = scroll;
                    tile->runAction(engine::Sequence::create(
                        engine::DelayTime::create(t),
                        engine::CallFunc::create([view] { view->scrollToBottom(kScrollSeconds, true); })));
                }
                t += kRevealStep;
            }
        } else {
            tile->loadTexture(missing);
        }
        kungfu_parts::addSelectMarker(tile);
        // The tag is the index in the book's fragment array, not the place in the grid. With the
        // editor icon in front, fragment 0 is the second tile but still has tag 0, and a skipped
        // null record leaves a gap in the tags.
        tile->setTag(static_cast<int>(k));
        tiles.push_back(tile);
    }

    kungfu_parts::layOutTileGrid(scroll, tiles);
    for (Widget* tile : tiles)
        tile->addClickEventListener([this](engine::Ref* sender) { itemClickSkill(sender); });

    const std::string count =
        std::to_string(book->getCollectCount()) + "/" + std::to_string(book->skillSetTotalNum);
    engine::Node* bottom1 = chipView ? chipView->getChildByName("bottom_1") : nullptr;
    engine::Node* bottom2 = chipView ? chipView->getChildByName("bottom_2") : nullptr;
    if (bottom2) bottom2->setLocalZOrder(10);
    // A whole book gets its final footer at once and returns, so it never reaches the assembly and
    // the footer's listener is added once per page.
    if (book->isWholeKungfu()) {
        if (bottom1) bottom1->setVisible(false);
        if (bottom2) {
            bottom2->setVisible(true);
            wireWholeFooter(bottom2, true);
        }
        return;
    }
    if (bottom1) {
        bottom1->setVisible(true);
        if (auto* hint = child<Text>(bottom1, "detail")) {
            hint->setFontName(kungfu_parts::kTileFont);
            hint->setString(GM::Local::localString("集齐后可自定义出招招式"));
            hint->setPositionX(kHintX);
        }
        if (auto* text = child<Text>(bottom1, "Text_4")) {
            text->setFontName(kungfu_parts::kTileFont);
            text->setString(GM::Local::localString(text->getString()));
        }
        if (auto* number = child<engine::ui::TextBMFont>(bottom1, "Text_numb")) number->setString(count);
    }
    if (bottom2) bottom2->setVisible(false);
    // Opening the page is enough to assemble a complete set; no tap is needed. The delay passed on
    // is the sum of all reveal steps, so the finish follows the last fragment.
    if (book->canAssemble()) assemble(panel, chipView, book, t);
}

// Shared by the already whole book and the fresh assembly. Each text's current string serves as
// its own localisation key; the flag only decides whether the button's caption also takes the game
// font.
void KungfuLayer::wireWholeFooter(engine::Node* bottom2, bool gameFont) {
    if (auto* detail = child<Text>(bottom2, "detail")) {
        detail->setFontName(kungfu_parts::kTileFont);
        detail->setString(GM::Local::localString(detail->getString()));
    }
    if (auto* button = child<Widget>(bottom2, "Button_1")) {
        button->addTouchEventListener(
            [this](engine::Ref* sender, Widget::TouchEventType type) { custoMove(sender, type); });
        if (auto* caption = child<Text>(button, "Text")) {
            caption->setString(GM::Local::localString(caption->getString()));
            if (gameFont) caption->setFontName(GM::Local::gameFont());
        }
    }
}

void KungfuLayer::assemble(engine::Node* panel, engine::Node* chipView, SkillBookInfo* book, float t) {
    // The record changes before any animation starts, so closing the page during the effects does
    // not undo the assembly.
    book->excuteAssemble();
    if (auto* stamp = child<engine::Sprite>(panel, "imploded")) {
        stamp->setVisible(true);
        stamp->setOpacity(0);
        stamp->setScale(kStampStartScale);
        stamp->setPosition(stamp->getPosition() + Vec2(kCollectOffset, kCollectOffset));
        stamp->runAction(
            engine::Sequence::create(engine::DelayTime::create(t + kCollectLag),
                                     landing(kCollectStepSeconds, kCollectOffset, kCollectSound)));
    }
    engine::Node* bottom1 = chipView ? chipView->getChildByName("bottom_1") : nullptr;
    engine::Node* bottom2 = chipView ? chipView->getChildByName("bottom_2") : nullptr;
    if (bottom1) bottom1->setVisible(false);
    if (!bottom2) return;
    const float t2 = t + kFooterLag;
    bottom2->setVisible(true);
    // Lets the footer's children fade together with it.
    bottom2->setCascadeOpacityEnabled(true);
    bottom2->runAction(
        engine::Sequence::create(engine::DelayTime::create(t2), engine::FadeIn::create(kFooterFadeSeconds)));
    wireWholeFooter(bottom2, false);
    if (auto* button = child<Widget>(bottom2, "Button_1")) {
        button->setCascadeOpacityEnabled(true);
        button->setOpacity(0);
        // The guide step waits until the button has fully faded in, then checks the weak handle
        // and the profile, and is skipped if either is gone or the step is already finished.
        engine::WeakRef<Widget> target(button);
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(t2), engine::FadeIn::create(kFooterFadeSeconds),
            engine::CallFunc::create([target] {
                PlayerInfo* p = GM::profile();
                if (Widget* b = target.get(); b && p && !p->hasFinishedNovice(kGuideStep))
                    NoviceGuideView::showStep(kGuideStep, b, nullptr);
            })));
    }
}

void KungfuLayer::chipSynthesis(engine::Node* node, SkillBookInfo* book) {
    engine::Node* view = node ? node->getChildByName("compositeView") : nullptr;
    if (!view || !book) return;
    // The icon and the three figures sit on the panel's card; the line below it on the panel itself.
    engine::Node* back = view->getChildByName("chipBack");
    if (auto* icon = child<engine::Sprite>(back, "icon"))
        icon->setTexture(kungfu_parts::bookIcon(book->categoryId));
    const std::string gap = "  ";
    if (auto* t = child<Text>(back, "Text_1"))
        t->setString(GM::Local::localString("招数") + gap + std::to_string(book->skillInfoArray.size()));
    // Damage is shown as a whole percentage with the fraction cut off, so a factor of 1.255 reads
    // 125.
    if (auto* t = child<Text>(back, "Text_2"))
        t->setString(
            GM::Local::localString("伤害") + gap +
            std::to_string(static_cast<int>(SkillBookInfo::getDamageFactor(book->curLevel) * 100.f)));
    if (auto* t = child<Text>(back, "Text_3"))
        t->setString(GM::Local::localString("防御") + gap +
                     std::to_string(SkillBookInfo::getGuardFactor(book->curLevel)));
    if (auto* t = child<Text>(view, "detail"))
        t->setString(GM::Local::localString("根据自己喜好，设计自己出招功夫"));
}

void KungfuLayer::textAllBooks() {
    PlayerInfo* p = GM::profile();
    if (!p) return;
    // Works on a copy of the ids, so adding books cannot disturb the loop.
    const std::vector<std::string> ids = p->wholeSkillBookIdArray;
    for (const std::string& id : ids) {
        SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId(id);
        if (!book || book->isWholeKungfu() || book->canAssemble()) continue;
        for (SkillBookInfo* fragment : book->getChildrenBookArray()) {
            if (!fragment || p->hasOwnedSkillbook(fragment->id)) continue;
            const std::string fragmentId = fragment->id;
            p->addSkillBook(fragmentId, false, false);
            // Any value but 2 makes the fragment page play the reveal for this fragment.
            if (SkillBookInfo* added = p->getOneSkillBookWithConstId(fragmentId)) added->isNew = 1;
            // For this category the whole routine ends after one added fragment, so later ids are
            // not reached in that call.
            if (book->categoryId == "ksd") return;
        }
    }
}

// ---- The fly-in

void KungfuLayer::NewKungFuInclusion() {
    KungfuSynthesisLayer* layer = KungfuSynthesisLayer::create();
    if (!layer) return;
    engine::Node* root = getRootNode();
    if (root) {
        layer->setContentSize(root->getContentSize());
        const engine::Size& s = root->getContentSize();
        // The flight's origin is the centre of the root node, converted to world space because the
        // new layer has a different parent.
        layer->originPoint = root->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    addChild(layer, kFlyInZ);
    layer->flyTargets = m_flyTargets;
    layer->Show();
    // Both handlers capture this screen as a bare pointer, so they must not be called after it is
    // gone.
    layer->setHandler([this](SkillBookInfo* fragment, int) { onFragmentLanded(fragment); });
    layer->setScrollSHandler([this] { scrollGridToEnd(); });
}

void KungfuLayer::onFragmentLanded(SkillBookInfo* fragment) {
    if (!fragment || !m_rootScroll) return;
    // Grid cells are found by name, which must equal the fragment's category id.
    engine::Node* cell = m_rootScroll->getChildByName(fragment->categoryId);
    if (!cell) return;
    engine::Node* badge = cell->getChildByName("numImage");
    if (badge) {
        badge->setVisible(true);
        if (auto* number = child<Text>(badge, "txt_num")) {
            int shown = 0;
            const std::string& text = number->getString();
            for (char ch : text) {
                // The count is read back from the label: "12" becomes "13", while an empty or
                // non-numeric text restarts at 1. The limit is tested before each multiplication,
                // so the value cannot overflow an int.
                if (ch < '0' || ch > '9' || shown > 100000) {
                    shown = 0;
                    break;
                }
                shown = shown * 10 + (ch - '0');
            }
            number->setString(std::to_string(shown + 1));
        }
    }
    if (fragment->canAssemble())
        if (engine::Node* light = child<engine::Node>(cell->getChildByName("Image"), "light")) {
            light->setVisible(true);
            // One turn at a time, however many of the book's fragments land.
            light->stopAllActions();
            // Turns 60 degrees every 0.6 seconds, a full circle in 6, until its actions are
            // stopped.
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.6f, 60.f)));
        }
}

// Called by the fly-in layer; moves the grid to its right end over one second.
void KungfuLayer::scrollGridToEnd() {
    if (m_rootScroll) m_rootScroll->scrollToPercentHorizontal(100.f, 1.f, true);
}
