#pragma once
// The demonstration the kungfu help page and the move-set editor share: a fighter in its ready pose on the
// stage panel, the operation keys with their moves' icons, the marks of the key pressed last, and the loop
// in which the fighter shows the selected move again after every showing. The nodes belong to the screen's
// layout; the panel only points at them and forgets them when the screen drops its layout.
#include <string>

class ShowModePlayer;
class SkillBookInfo;
class SkillInfo;

namespace engine {
class Node;
}

class MoveDemoPanel {
public:
    // The pause between two runs of the demonstrated move.
    static constexpr float kLoopGap = 0.2f;

    // A fighter of `book` stands on `stage` in its ready pose, in place of the one standing there before
    // (whose loop ends). Null, with no fighter on the stage, when the book has no skeleton or there is no
    // stage.
    ShowModePlayer* standFighter(engine::Node* stage, SkillBookInfo* book);
    // A move's icon, centred on its key; the big key's is drawn larger.
    static void putIcon(engine::Node* key, const std::string& icon, bool bigKey);
    // The pressed key shows it is selected: the big key its own mark, a small key its "skill_bg".
    void markKey(engine::Node* key);
    // The fighter shows `move`, and again after every showing and the gap, until another move is looped.
    // Nothing without the big key's mark (the loop runs on it) or without a move.
    void loopMove(SkillInfo* move);
    // The layout the nodes lived in is gone.
    void forget();

    ShowModePlayer* fighter() const { return m_fighter; }
    void setFighter(ShowModePlayer* fighter) { m_fighter = fighter; }
    engine::Node* bigKeyMark() const { return m_bigKeyMark; }
    void setBigKeyMark(engine::Node* mark) { m_bigKeyMark = mark; }
    engine::Node* keyMark() const { return m_keyMark; }
    void setKeyMark(engine::Node* mark) { m_keyMark = mark; }
    // The period of the running move loop (0 while none runs).
    float loopPeriod() const { return m_loopPeriod; }

private:
    ShowModePlayer* m_fighter = nullptr; // a child of the stage
    engine::Node* m_bigKeyMark = nullptr;
    engine::Node* m_keyMark = nullptr;
    float m_loopPeriod = 0.f;
};
