#pragma once
// Fighters in action on a floor of their own: the game's real content (skill table, books, the stick fighter
// skeleton), fighters built by the real factories and placed in a running scene, and a battle stand-in that
// records what the fighters tell it and, like the battle, resolves each reported blow one frame later.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FighterFixture.h"
#include "battle/GameItem.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace fighter_test {

// Records the notices and answers the queries a fighter makes of its battle.
class ActionDelegate : public RecordingDelegate {
public:
    struct SlowMotion {
        bool rateLimited;
        float a, b, c, d, e;
    };
    struct Blow {
        MatchstickPlayer* attacker;
        MatchstickPlayer* victim;
        SkillInfo* skill;
        int age;
    };

    std::vector<MatchstickPlayer*> roles; // every fighter of the floor
    std::vector<int> roundCodes;
    int hpChanges = 0, willDie = 0, didDie = 0, attacksBegun = 0;
    std::vector<SlowMotion> slowMotions;
    std::vector<CameraCenterType> cameraTypes;
    std::vector<Blow> blows;
    std::vector<Json::Value> itemsAdded;
    struct WinHold {
        bool book, skin, weapon;
    };
    std::vector<WinHold> winHolds; // what each beaten fighter reported it dropped
    float threat = 0.f;
    engine::Node* floorNode = nullptr;
    int resolved = 0;

    void onPlayerAttackBegin(MatchstickPlayer*) override { ++attacksBegun; }
    void playerAttackDidReachBody(MatchstickPlayer* attacker, MatchstickPlayer* victim, SkillInfo* skill,
                                  engine::Vec2&) override {
        // As the battle does: a blow of the attacker's last attack phase kills outright.
        victim->lastPhaseHit = attacker->curAttackIndex >= attacker->atkStartCount - 1;
        blows.push_back({attacker, victim, skill, 0});
    }
    void currentRoundCompleted(MatchstickPlayer*, int code) override { roundCodes.push_back(code); }
    void currentHPDidChanged(MatchstickPlayer*) override { ++hpChanges; }
    void playerWillDeaded(MatchstickPlayer*) override { ++willDie; }
    void playerDidDeaded(MatchstickPlayer*) override { ++didDie; }
    std::vector<MatchstickPlayer*> getPlayersOfDifferentTeam(MatchstickPlayer* role) override {
        std::vector<MatchstickPlayer*> out;
        for (MatchstickPlayer* other : roles)
            if (other != role && other->teamId != role->teamId) out.push_back(other);
        return out;
    }
    void beginSlowMotion(bool rateLimited, float a, float b, float c, float d, float e,
                         std::function<void()>&) override {
        slowMotions.push_back({rateLimited, a, b, c, d, e});
    }
    void stopWinSlowlyAction(bool book, bool skin, bool weapon) override {
        winHolds.push_back({book, skin, weapon});
    }
    float checkIfThereIsThrowingWeaponThreat(MatchstickPlayer*, float) override { return threat; }
    GameItem* pillar = nullptr; // the prop a backflip may bounce off
    GameItem* getNearestPillar() override { return pillar; }
    void setCameraCenterType(CameraCenterType type) override { cameraTypes.push_back(type); }
    GameItem* addGameItemWithJsonData(Json::Value& data) override {
        itemsAdded.push_back(data);
        auto* item = new GameItem();
        if (floorNode) floorNode->addChild(item);
        item->release();
        return floorNode ? item : nullptr;
    }

    // The battle's blow queue: a blow reported in one frame is applied in the next (HP first, then the
    // victim's reaction, with the attacker's current skill).
    void resolveBlows() {
        std::vector<Blow> due;
        for (auto it = blows.begin(); it != blows.end();) {
            if (it->age++ >= 1) {
                due.push_back(*it);
                it = blows.erase(it);
            } else {
                ++it;
            }
        }
        for (const Blow& blow : due) {
            MatchstickPlayer* victim = blow.victim;
            victim->setCurHP(std::max(victim->getCurHP() - victim->lastHitInfo.damage, 0.f));
            const bool fromBehind = (blow.attacker->getPositionX() < victim->getPositionX()) ==
                                    (victim->getdirection() == MatchstickPlayer::DirectionRight);
            victim->playNormalhurt(blow.attacker->curSkillInfo.get(), blow.attacker, fromBehind);
            ++resolved;
        }
    }
    using support::NullPlayerDelegate::getNearbyPlayers;
    // The living fighters of other teams within 800, as the battle lists them for a fighter's hit checks.
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer* role) override {
        std::vector<MatchstickPlayer*> out;
        for (MatchstickPlayer* other : roles)
            if (other != role && other->teamId != role->teamId && !other->getDead() &&
                std::fabs(other->getPositionX() - role->getPositionX()) < 800.f)
                out.push_back(other);
        return out;
    }
};

// The game with its real content and a running scene that the fighters stand in.
struct ActionGame {
    FighterGame game;
    engine::Scene* scene = nullptr;
    ActionDelegate delegate;
    std::unique_ptr<BattleLevelInfo> level;

    ActionGame() {
        // The skeletons sit under the game's own search paths.
        engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
        scene = game.harness.runScene();
        delegate.floorNode = scene;
    }
    ~ActionGame() {
        if (game.profile) game.profile->curBattleLevelInfo = nullptr;
        for (MatchstickPlayer* role : delegate.roles)
            role->release();
    }

    // A level of that mode becomes the one being fought.
    BattleLevelInfo* fightLevel(const std::string& mode) {
        level = std::make_unique<BattleLevelInfo>();
        level->battleMode = mode;
        game.profile->curBattleLevelInfo = level.get();
        return level.get();
    }

    // A fighter of the book "whole_book_0001_1" at x facing right (team 1) or left (any other team).
    MatchstickPlayer* addRole(float x, int teamId, bool inBattle = true, bool isMainRole = false) {
        MatchstickPlayer* role = MatchstickPlayer::createRoleWithConfig(
            inBattle ? &delegate : nullptr, false, "whole_book_0001_1",
            isMainRole ? "role_main_0001" : "role_soldier_0002", 1, teamId, false, isMainRole);
        role->retain();
        // The books list only their own moves: the fighters here also know the common ones (hurts, get-ups,
        // poses, death).
        for (const std::string& id :
             GM::GameManager::sharedManager()->getAllSkillNamesWithTypeAndPack(-1, "common"))
            role->addOneSkillInfoWithSkillIdIfNeeded(id);
        role->setPosition(x, 300.f);
        if (teamId != 1) face(role, MatchstickPlayer::DirectionLeft);
        scene->addChild(role);
        delegate.roles.push_back(role);
        role->getSpinePlayer()->update(0.f);
        return role;
    }

    // One battle frame: the frame loop (the fighters' steps test their blows), then the blows reported last
    // frame.
    void frame() {
        game.harness.step();
        delegate.resolveBlows();
    }
    bool frameUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            frame();
        }
        return pred();
    }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            frame();
    }

    static void face(MatchstickPlayer* role, MatchstickPlayer::DirectionType dir) {
        role->setdirection(dir);
        role->getSpinePlayer()->setFlipX(dir == MatchstickPlayer::DirectionLeft);
        role->getSpinePlayer()->update(0.f);
    }

    // Gives the fighter's own record of the skill this timeline, so the next run of the skill plays it.
    static void setTimeline(MatchstickPlayer* role, const std::string& skillId,
                            std::vector<EventInfo> events) {
        SkillInfo* own = role->getOneSkillInfoWithSkillId(skillId);
        if (!own) own = role->addOneSkillInfoWithSkillIdIfNeeded(skillId);
        own->eventArrayInfo.clear();
        for (EventInfo& e : events)
            own->eventArrayInfo.push_back(std::make_shared<EventInfo>(std::move(e)));
    }

    // Feeds one skeleton event to the running skill, as its track's event listener does.
    static void fire(MatchstickPlayer* role, int times = 1) {
        for (int i = 0; i < times; ++i)
            role->respondCallback(skeleton::Event{}, role->curSkillInfo->name);
    }
};

inline EventInfo entry(const char* name) {
    EventInfo e;
    e.name = name;
    return e;
}

} // namespace fighter_test
