/*
 * Keeps one fighter, the two key marks and a repeating action in step. The repeating action runs
 * on the big key's mark rather than on the fighter, so that mark has to be set before loopMove can
 * do anything. Stopping the mark's actions is what ends a loop.
 */
#include "screens/MoveDemoPanel.h"

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "fighter/ShowModePlayer.h"
#include "screens/KungfuScreenParts.h"

namespace {
constexpr float kFighterScale = 1.8f;
constexpr float kBigKeyIconScale = 1.8f;
} // namespace

ShowModePlayer* MoveDemoPanel::standFighter(engine::Node* stage, SkillBookInfo* book) {
    if (m_fighter) {
        // The loop's callback holds the bare fighter pointer, so it must stop before the fighter
        // is removed.
        if (m_bigKeyMark) m_bigKeyMark->stopAllActions();
        m_loopPeriod = 0.f;
        m_fighter->removeFromParent();
        m_fighter = nullptr;
    }
    if (!stage) return nullptr;
    ShowModePlayer* fighter = ShowModePlayer::create(book, false);
    if (!fighter) return nullptr; // no skeleton for the book: the screen shows no demonstration
    fighter->setScale(kFighterScale);
    const engine::Size& s = stage->getContentSize();
    fighter->setPosition(s.width / 2, s.height / 5.f * 2.2f);
    stage->addChild(fighter);
    m_fighter = fighter;
    fighter->setReadyState();
    fighter->setStayput(true);
    return fighter;
}

// Works on the key alone and needs it non-null; an icon already on the key stays there.
void MoveDemoPanel::putIcon(engine::Node* key, const std::string& icon, bool bigKey) {
    engine::Sprite* texture = kungfu_parts::sprite(icon);
    texture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& s = key->getContentSize();
    texture->setPosition(s.width / 2, s.height / 2);
    texture->setName("Texture");
    key->addChild(texture);
    if (bigKey) texture->setScale(kBigKeyIconScale);
}

void MoveDemoPanel::markKey(engine::Node* key) {
    // Hiding comes before the lookup, so pressing the same small key twice ends with its mark
    // visible.
    if (m_keyMark) m_keyMark->setVisible(false);
    if (key->getTag() == kungfu_parts::kFirstKeyTag) {
        if (m_bigKeyMark) m_bigKeyMark->setVisible(true);
        return;
    }
    if (m_bigKeyMark) m_bigKeyMark->setVisible(false);
    m_keyMark = key->getChildByName("skill_bg");
    if (m_keyMark) m_keyMark->setVisible(true);
}

void MoveDemoPanel::loopMove(SkillInfo* move) {
    if (!m_bigKeyMark || !move) return;
    m_bigKeyMark->stopAllActions();
    m_loopPeriod = 0.f;
    if (!m_fighter) return;
    // The first showing starts here, which is why the sequence begins with its delay: a result of
    // 1.0 gives a period of 1.2 s. The move is captured by pointer and has to outlive the loop.
    m_loopPeriod = m_fighter->showSkill(move) + kLoopGap;
    ShowModePlayer* fighter = m_fighter;
    m_bigKeyMark->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(m_loopPeriod),
                                 engine::CallFunc::create([fighter, move] { fighter->showSkill(move); }))));
}

void MoveDemoPanel::forget() {
    m_fighter = nullptr;
    m_bigKeyMark = nullptr;
    m_keyMark = nullptr;
}
