// The collect-all view of the help page: every fragment of the book stamped in turn, the set stamped, a
// panel with a button and a pointing hand, then the keys blink. Nothing in the profile changes.
#include <cmath>

#include "core/Local.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "records/SkillBookInfo.h"
#include "screens/KungfuScreenParts.h"
#include "screens/helpLayer.h"

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

// Plays the show in which a whole book is collected, as one timeline of delayed actions.
// CollectiveAnimation builds the view inside com_Layout, gives each fragment tile its own delay
// and starts the set stamp, the footer, the backdrop and the hand from the time the tiles add up
// to. The hand's last step calls KeyboardAnimation, which blinks the keys. closeCollective fades
// the panel out and then takes the view and the backdrop away. m_chipLayer ties these together: it
// is set while a view is open or still fading out, and opening and closing both check it first.
constexpr float kStep = 0.18f;
constexpr float kStampLag = 0.4f;
constexpr float kScrollLag = 0.2f;
constexpr float kScrollSeconds = 0.4f;
constexpr int kScrollFromIndex = 7;
constexpr float kLandSeconds = 0.1f;
constexpr float kStampOffset = 20.f;
constexpr float kCollectOffset = 50.f;
constexpr float kStartScale = 1.4f;
constexpr float kCollectLag = 0.5f;
constexpr float kFooterLag = 0.4f;
constexpr float kHandLag = 0.6f;
constexpr float kHandFade = 0.2f;
constexpr float kHandWait = 0.4f;
constexpr uint8_t kBackdropOpacity = 178;
constexpr float kBlinkFade = 0.3f;
constexpr float kBlinkWait = 1.f;
constexpr int kBlinks = 3;
constexpr const char* kBackdrop = "clickPage/kungfu/coust_back.png";
constexpr const char* kHand = "novice/hand.png";

// Brings a node to rest, whoever calls it: the node must already sit offset to the right of and
// above its resting place, at opacity 0 and enlarged. The move is relative, so the offset passed
// here has to equal the one added to the position. The sound starts together with the movement.
engine::FiniteTimeAction* landing(float offset, int sound) {
    return engine::Spawn::create(
        engine::CallFunc::create([sound] { SoundManager::sharedManager()->play(sound); }),
        engine::MoveBy::create(kLandSeconds, Vec2(-offset, -offset)), engine::FadeIn::create(kLandSeconds),
        engine::ScaleTo::create(kLandSeconds, 1.f));
}

} // namespace

void helpLayer::CollectiveAnimation(engine::Ref* sender, SkillBookInfo* book) {
    ImageView* host = getcom_Layout();
    if (!host || !book) return;
    if (auto* title = child<Text>(host, "txt_gongfu")) {
        title->setFontName(GM::Local::gameFont());
        title->setFontSize(55.f);
        title->setString(GM::Local::localString(book->bookName));
    }
    // The title and the click animation come before the check for an open view, so another press
    // still updates the name and answers the finger without building a second view.
    if (auto* button = dynamic_cast<engine::Node*>(sender))
        button->runAction(UIButtonAction::createBtnClick(1.f));
    // During the closing fade m_chipLayer is still set, so a press in that time opens nothing; the
    // view can be opened again once the fade's callback has cleared it.
    if (m_chipLayer) return;

    m_closingCollective = false;
    host->stopAllActions();
    host->setVisible(true);
    // The panel's opacity has to cascade, or its children would stand at full strength while the
    // panel itself fades in from 0.
    host->setCascadeOpacityEnabled(true);
    host->setOpacity(0);
    host->runAction(engine::FadeIn::create(kFadeSeconds));
    engine::Node* view = engine::CSLoader::createNode(kChipFile);
    if (!view) return;
    setchipLayer(view);
    host->addChild(view);
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor respected, the position below is that of the view's centre and not of its
    // lower left corner.
    view->setIgnoreAnchorPointForPosition(false);
    view->setPosition(337.f, 302.f);
    engine::Node* chipView = view->getChildByName("chipView");
    if (chipView) chipView->setOpacity(255);

    auto* stamp = child<engine::Sprite>(host, "imploded");
    if (stamp) {
        stamp->setTexture(kungfu_parts::collectStamp());
        stamp->setVisible(false);
        // Local z-orders inside the panel: the set stamp at 30, the dark backdrop at 40 above it,
        // the hand at 50 above both.
        stamp->setLocalZOrder(30);
    }
    auto* scroll = child<engine::ui::ScrollView>(chipView, "chipScrollView");
    kungfu_parts::showScrollBar(scroll);

    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    // Start time of the current tile, in seconds after opening. It grows by kStep per fragment, so
    // tile 0 gets 0, tile 1 gets 0.18 and tile 9 gets 1.62.
    float m = 0.f;
    bool sized = false;
    engine::Size tileSize, stampSize;
    std::vector<ImageView*> tiles;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        SkillBookInfo* fragment = fragments[i];
        ImageView* tile = ImageView::create(fragment ? fragment->getIconFile(false) : std::string());
        engine::Sprite* have = kungfu_parts::sprite(kungfu_parts::ownedStamp());
        // Both sizes are measured once, on the first tile, and used for the rest, so the stamps
        // line up only as long as the fragment icons share one size.
        if (!sized) {
            tileSize = tile->getContentSize();
            stampSize = have->getContentSize();
            sized = true;
        }
        have->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Centre of the stamp when its top right corner meets the tile's. A 100 by 100 tile with a
        // 40 by 20 stamp gives (80, 90).
        const Vec2 rest(tileSize.width - stampSize.width / 2, tileSize.height - stampSize.height / 2);
        tile->addChild(have, 10);
        have->setOpacity(0);
        have->setScale(kStartScale);
        have->setPosition(rest + Vec2(kStampOffset, kStampOffset));
        // Tile 9 waits 1.62 + 0.4 = 2.02 s, and its stamp has landed 0.1 s later.
        have->runAction(
            engine::Sequence::create(engine::DelayTime::create(m + kStampLag), landing(kStampOffset, 34)));
        // The choice goes by the fragment's own set index, not by its place in the loop. The list
        // starts to scroll to the end 0.2 s before that tile's stamp begins to land, so the lower
        // tiles come into sight in time.
        if (fragment && fragment->skillSetIndex >= kScrollFromIndex && scroll) {
            engine::ui::ScrollView* target = scroll;
            tile->runAction(engine::Sequence::create(
                engine::DelayTime::create(m + kScrollLag), engine::CallFunc::create([target] {
                    target->scrollToPercentVertical(100.f, kScrollSeconds, true);
                })));
        }
        kungfu_parts::addSelectMarker(tile);
        tile->setTag(static_cast<int>(i));
        tiles.push_back(tile);
        m += kStep;
    }
    // Length of the tile sequence, the base for all that follows. Ten fragments give 1.8 s: footer
    // at 2.2, set stamp at 2.3, hand at 2.4. A book without fragments gives 0, and the later steps
    // still run after their own lags.
    const float M = m;
    kungfu_parts::layOutTileGrid(scroll, tiles);

    engine::Node* bottom1 = chipView ? chipView->getChildByName("bottom_1") : nullptr;
    engine::Node* bottom2 = chipView ? chipView->getChildByName("bottom_2") : nullptr;
    if (bottom2) bottom2->setLocalZOrder(10);
    if (bottom1) bottom1->setVisible(false);
    if (bottom2) bottom2->setVisible(true);
    if (stamp) {
        stamp->setVisible(true);
        // The stamp belongs to the panel and is used again at each opening. It is moved out by 50
        // here and back by 50 in landing, so it ends where the layout put it.
        stamp->setPosition(stamp->getPosition() + Vec2(kCollectOffset, kCollectOffset));
        stamp->setOpacity(0);
        stamp->setScale(kStartScale);
        stamp->runAction(engine::Sequence::create(engine::DelayTime::create(M + kCollectLag),
                                                  landing(kCollectOffset, 29)));
    }
    // Without the footer or its button the stamps still play, but there is no backdrop and no
    // hand, and so no blinking keys either.
    if (!bottom2) return;
    bottom2->setCascadeOpacityEnabled(true);
    bottom2->runAction(engine::Sequence::create(engine::DelayTime::create(M + kFooterLag),
                                                engine::FadeIn::create(kFadeSeconds)));
    if (auto* detail = child<Text>(bottom2, "detail")) {
        detail->setFontName(kungfu_parts::kTileFont);
        // The text set in the layout is itself the lookup key and is replaced by the localized
        // string.
        detail->setString(GM::Local::localString(detail->getString()));
    }
    auto* button = child<Widget>(bottom2, "Button_1");
    if (!button) return;
    button->setCascadeOpacityEnabled(true);
    button->setOpacity(0);
    button->runAction(engine::Sequence::create(engine::DelayTime::create(M + kFooterLag),
                                               engine::FadeIn::create(kFadeSeconds),
                                               engine::CallFunc::create([this, host] {
                                                   // The view may have closed meanwhile: the backdrop belongs to an open view only.
                                                   if (!m_chipLayer || m_chipBack) return;
                                                   engine::Sprite* back = kungfu_parts::sprite(kBackdrop);
                                                   back->setAnchorPoint(Vec2(0.5f, 0.5f));
                                                   const engine::Size& s = host->getContentSize();
                                                   back->setPosition(s.width / 2, s.height / 2);
                                                   back->setOpacity(kBackdropOpacity);
                                                   // The backdrop is a child of the panel, not of the
                                                   // view, so removing the view does not remove it;
                                                   // closeCollective does that separately.
                                                   host->addChild(back, 40);
                                                   setchipBack(back);
                                               })));
    if (auto* caption = child<Text>(button, "Text"))
        caption->setString(GM::Local::localString(caption->getString()));

    engine::Sprite* hand = kungfu_parts::sprite(kHand);
    hand->setAnchorPoint(Vec2(1.f, 1.f));
    hand->setPosition(button->getPosition());
    hand->setOpacity(0);
    host->addChild(hand, 50);
    // The hand shows twice. Its fades and waits add up to 2 s, so with ten fragments the keys
    // start to blink 4.4 s after opening. RemoveSelf stays last because it takes the node that
    // runs this sequence off the panel.
    hand->runAction(engine::Sequence::create(
        engine::DelayTime::create(M + kHandLag), engine::FadeIn::create(kHandFade),
        engine::DelayTime::create(kHandWait), engine::FadeOut::create(kHandFade),
        engine::DelayTime::create(kHandWait), engine::FadeIn::create(kHandFade),
        engine::DelayTime::create(kHandWait), engine::FadeOut::create(kHandFade),
        engine::CallFunc::create([this] { KeyboardAnimation(); }), engine::RemoveSelf::create()));
}

void helpLayer::KeyboardAnimation() {
    engine::Node* keys = getKeyLayout();
    if (!keys) return;
    for (int tag = kungfu_parts::kFirstKeyTag; tag <= kungfu_parts::kLastKeyTag; ++tag) {
        auto* key = dynamic_cast<engine::ui::Button*>(keys->getChildByTag(tag));
        // The first tag without a button ends the loop, so keys after a gap are not reached,
        // whereas a button that merely lacks its picture is skipped.
        if (!key) break;
        auto* texture = key->getChildByName<engine::Sprite*>("Texture");
        if (!texture) continue;
        // One blink takes 0.3 + 1 + 0.3 = 1.6 s, three take 4.8 s. Ending on the fade-in leaves
        // the picture visible.
        auto* blink = engine::Sequence::create(engine::FadeOut::create(kBlinkFade),
                                               engine::DelayTime::create(kBlinkWait),
                                               engine::FadeIn::create(kBlinkFade));
        engine::WeakRef<engine::Sprite> held(texture);
        texture->runAction(
            engine::Sequence::create(engine::Repeat::create(blink, kBlinks), engine::CallFunc::create([held] {
                                         // This stops whatever runs on the sprite at that moment,
                                         // not just the blink.
                                         if (engine::Sprite* s = held.get()) s->stopAllActions();
                                     })));
    }
}

void helpLayer::closeCollective() {
    ImageView* host = getcom_Layout();
    if (!host || !m_chipLayer || m_closingCollective) return;
    m_closingCollective = true;
    host->setVisible(true);
    // An opening fade that is still running would work against the fade-out on the same opacity,
    // so it is stopped first.
    host->stopAllActions();
    host->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                             engine::CallFunc::create([this, host] {
                                                 // The pointers are cleared only here, at the end of
                                                 // the fade. A backdrop that the button's sequence
                                                 // adds while the fade runs is therefore still found
                                                 // below and removed with the rest.
                                                 if (m_chipLayer) m_chipLayer->removeFromParent();
                                                 setchipLayer(nullptr);
                                                 host->setVisible(false);
                                                 if (m_chipBack) m_chipBack->removeFromParent();
                                                 setchipBack(nullptr);
                                                 m_closingCollective = false;
                                             })));
}
