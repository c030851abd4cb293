#pragma once
// The demonstration figure of the kungfu screens: a fighter outside any battle that plays a chosen move
// silently, fades in and out through its shader, follows its skeleton's root bone and stretches its shadow.
#include "fighter/MatchstickPlayer.h"

class ShowModePlayer : public MatchstickPlayer {
public:
    // Fade steps per frame (not per second).
    static constexpr float kFadeInStep = 0.03f;
    static constexpr float kFadeOutStep = 0.04f;

    explicit ShowModePlayer(bool isCPU);
    ~ShowModePlayer() override;

    // The figure of the book's demonstration role, fading in through the "shower" shader. The flag is not
    // used.
    static ShowModePlayer* create(SkillBookInfo* book, bool flag);
    // The book's demonstration role as the role table describes it, without fading; null when it cannot be
    // built.
    static ShowModePlayer* create(SkillBookInfo* book);
    // "whole_book_0001" on the default skeleton with the "mix" shader; it has no per-frame step.
    static ShowModePlayer* create(float scale);

    // Plays the skill's animation once on track 0 with no mix; answers the animation's length (0 when the
    // skeleton lacks it).
    float showSkill(SkillInfo* skill);
    // Fades in again and takes its place anew.
    void resetState();
    void beginFadeOut();

    void update(float dt) override;

protected:
    bool Stayput = false;

public:
    virtual bool getStayput() const { return Stayput; }
    virtual void setStayput(bool value) { Stayput = value; }

    float fadeAlpha = 0.f;
    bool fadingOut = false;
    bool fadeDone = false;

private:
    void setVisibility(float alpha);
    void followRoot(float dt);
    void placeShadow();
};
