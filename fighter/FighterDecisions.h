#pragma once
// The fighter's decisions: how a fighter that is not steered by touches chooses, frame by frame, what to do
// against its target (a skill by weighted scores, closing in, a taunting wait, backing off, a counter, a
// guard or dodge of a coming blow or a thrown weapon) and carries the chosen skill out. The same decisions
// carry out the skill the player's gesture chose in manual mode.
//
// The decisions own their state: the aim error of the last choice, the defence decision and its cooldown,
// the chosen defence and the defence sequence answering one attacker, the counter flag, the approach delay
// and the timer that turns the fighter toward its target. They act through their fighter, which owns them
// and outlives them.
#include <string>
#include <vector>

struct AtkInfo;
class MatchstickPlayer;
class SkillInfo;

class FighterDecisions {
public:
    explicit FighterDecisions(MatchstickPlayer& role);
    FighterDecisions(const FighterDecisions&) = delete;
    FighterDecisions& operator=(const FighterDecisions&) = delete;

    // ---- Each frame
    // Ends a guard no longer needed; a free fighter without a chosen skill chooses one and a new aim error.
    void chooseNextSkillIfNeeded();
    // Carries out or prepares the chosen skill: waits, closes in, backs off, counters, guards or attacks.
    void doNextSkillIfPossible();
    // The step's share: the approach delay runs down, and once it has run out the fighter runs in.
    void stepApproachDelay(float dt);
    // The step's share: the defence sequence goes once its attacker's attack is over (or the attacker is
    // gone), and the defence cooldown runs down while the fighter does not guard.
    void stepDefence(float dt);
    // The turn timer grows with the step; the fighter turns toward its target once it reaches the interval.
    void growTurnTimer(float dt) { turnTimer += dt; }
    void turnTowardTargetIfDue();

    // ---- Choosing
    // A skill against the current target, prepared as the next skill; its id, or empty.
    std::string getRandomSkill();
    // The id of the skill to use against `target` (`type` -1: any kind of counter).
    std::string getRandomSkillForTarget(MatchstickPlayer* target, int type);
    std::string getOffensiveSkillForTarget(MatchstickPlayer* target);
    // The weighted random attack among `ids`; empty without a candidate.
    std::string getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids, MatchstickPlayer* target);
    bool checkIfNeedWaitToAttack();
    bool moveAwayFromTargetIfNeeded();
    // The taunting wait (motion 21) until the track of its last animation ends.
    void doWaitAttackAction();

    // ---- Defence
    // Starts a defence against a thrown weapon or the target's coming blow; whether one started.
    bool doDefensiveSkillIfNeeded();
    // Takes the pending defence decision (the player's fighter always may defend; others by a roll).
    void decideIfCanChooseDefSkillIfNeeded();
    // Sets the chosen defence: the next entry of the defence sequence, grown by one when it runs out.
    void chooseDefendingSkill(SkillInfo* attackerSkill, AtkInfo* nextAttack);
    // Opens the training log entry of the level being fought; false when one is already open.
    bool startSkillTrainLoggingIfPossible(SkillInfo* attackerSkill, SkillInfo* defence);
    // The direction in degrees of the coming attack of the fighter the defence sequence answers; 0 without.
    float getCurDefendingRoleAttackAngle() const;

    // ---- State the rest of the fighter and the battle read
    // How far past its reach the last chosen skill aims (units, from the skill precision).
    float getAimError() const { return aimError; }
    void setAimError(float units) { aimError = units; }
    // The last chosen skill is a counter; a prepared skill copies it, the battle reads it in a trade.
    bool isCounterNext() const { return counterNext; }
    void setCounterNext(bool counter) { counterNext = counter; }
    // The defence decision is taken anew after each of the fighter's own attacks and after each hurt.
    void armDefenceDecision() { defenceDecisionPending = true; }
    // A decision already taken: the fighter may defend, or not, until the next one.
    void setDefenceDecision(bool mayDefend) {
        defenceAllowed = mayDefend;
        defenceDecisionPending = false;
    }
    void setDefenceCooldown(float seconds) { defenceCooldown = seconds; }
    SkillInfo* getChosenDefence() const { return chosenDefence; }
    void setChosenDefence(SkillInfo* defence) { chosenDefence = defence; }
    // The defence sequence, the attacker it answers and how many of its entries were used.
    const std::string& getDefenceAttackerId() const { return defenceAttackerId; }
    const std::vector<SkillInfo*>& getDefenceSequence() const { return defenceSequence; }
    int getDefenceCount() const { return defenceCount; }
    void clearDefenceSequence();
    // Attack choices add the prefer scores of the fighter's skill usage (fighters built from a book).
    bool usesPreferScores() const { return usePreferScores; }
    void setUsePreferScores(bool use) { usePreferScores = use; }

private:
    MatchstickPlayer& role;

    float aimError = 0.f;
    bool counterNext = false;
    bool neverChallenge = false;
    bool usePreferScores = false;

    bool defenceDecisionPending = true;
    bool defenceAllowed = true;
    // Seconds before the next defence; set to the interval when a defence starts without a chosen skill.
    float defenceCooldown = 0.f, defenceCooldownInterval = 0.f;
    SkillInfo* chosenDefence = nullptr; // one of the fighter's own skills
    std::string defenceAttackerId;
    std::vector<SkillInfo*> defenceSequence; // the fighter's own skills
    int defenceCount = 0;

    // A chosen attack out of reach arms the delay; when it has run down the fighter runs in.
    bool approachArmed = false;
    float approachDelay = 0.f;

    // On its target's ground the fighter turns every `turnInterval` seconds (0: every frame).
    float turnInterval = 0.f, turnTimer = 0.f;
};
