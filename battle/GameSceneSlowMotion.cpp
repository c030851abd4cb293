// Slow motion: phases that lower the scheduler's time scale and the main thread's side of the two workers.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/SlowMotionState.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillInfo.h"

namespace {
constexpr int64_t kRateLimitSeconds = 10;
constexpr float kKOStartFraction = 0.05f;

// Sets the speed on the scheduler and in the shared state together. Clearing the pending flag
// drops a proposal worked out from the old speed, which would otherwise replace this one.
void setSchedulerScale(SlowMotionState& state, float scale) {
    engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
    state.timeScale = scale;
    state.proposalPending = false;
}
} // namespace

bool GameScene::getSlowMotion() const {
    return slowMotionState->slowMotion.load();
}

void GameScene::setSlowMotion(bool on) {
    slowMotionState->slowMotion = on;
}

float GameScene::getGameSpeed() const {
    return slowMotionState->gameSpeed.load();
}

void GameScene::setGameSpeed(float speed) {
    slowMotionState->gameSpeed = speed;
}

// The workers leave their wishes as flags in the shared state. The scheduler and the scene's nodes
// are touched here instead of on their threads.
void GameScene::applySlowMotionProposal() {
    SlowMotionState& state = *slowMotionState;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // A paused battle stays at normal speed: the view set it, and a running phase must not drag it down. The
    // worker keeps easing from the speed the battle really has.
    if (pauseViewShown) {
        state.proposalPending = false;
        state.fadingRequested = false;
        state.timeScale = scheduler->getTimeScale();
        return;
    }
    // exchange reads and clears the flag in one step, so a proposal posted just afterwards keeps
    // its flag for the next call.
    if (state.proposalPending.exchange(false)) scheduler->setTimeScale(state.timeScale.load());
    if (state.fadingRequested.exchange(false)) checkPlayerWithOverItems();
}

// The two unnamed floats are ignored. The callback is copied, so the caller's own function object
// stays as it was.
void GameScene::beginSlowMotion(bool rateLimited, float duration, float step, float target, float, float,
                                std::function<void()>& callback) {
    slowMotionState->target = target;
    slowMotionState->duration = duration;
    if (slowMotionCallback) {
        // A phase that is replaced still gets its end reported, before the new callback is stored.
        std::function<void()> previous = std::move(slowMotionCallback);
        slowMotionCallback = nullptr;
        previous();
    }
    slowMotionCallback = callback;
    slowMotionState->step = step;
    onSlowMotionEnter(rateLimited);
}

void GameScene::onSlowMotionEnter(bool rateLimited) {
    if (rateLimited) {
        const int64_t now = GM::GameManager::sharedManager()->getCurrentTime();
        // Allows two rate-limited starts per window. After starts at 100 and 105, one at 110 is
        // refused because 110 - 100 is still within 10; one at 111 passes and the list becomes 105
        // and 111. Starts without the limit are not recorded.
        if (slowMotionStarts.size() == 2 && now - slowMotionStarts.front() <= kRateLimitSeconds) return;
        if (slowMotionStarts.size() == 2) slowMotionStarts.erase(slowMotionStarts.begin());
        slowMotionStarts.push_back(now);
    }
    setSlowMotion(true);
    // The counter is shared by all scenes, so each phase hands its worker a number that differs
    // from the one before.
    const int generation = ++SlowMotionState::phaseGeneration;
    SlowMotionState::startTimeoutWorker(slowMotionState, generation);
}

// Also called when no phase is running, as at the end of a combo step; then there is no callback
// and just the state is reset. The scheduler's time scale is not changed here.
void GameScene::stopSlowMotion() {
    setSlowMotion(false);
    slowMotionState->duration = 0.f;
    if (slowMotionCallback) {
        std::function<void()> callback = std::move(slowMotionCallback);
        slowMotionCallback = nullptr;
        callback();
    }
}

void GameScene::playerComboAtkStepFinished(MatchstickPlayer*) {
    stopSlowMotion();
}

void GameScene::showKORoleEffect(float duration, std::function<void()> callback) {
    // The knockout drops the speed at once, before the phase begins: a game speed of 1 becomes
    // 0.05, and 1.5 becomes 0.075.
    setSchedulerScale(*slowMotionState, slowMotionState->gameSpeed.load() * kKOStartFraction);
    beginSlowMotion(false, duration, 0.0016666667f, 0.3f, 1.f, 1.f, callback);
}

void GameScene::startWinSlowlyAction(std::function<void()> callback) {
    beginSlowMotion(false, 2.f, 0.6f, 0.1f, 1.f, 1.f, callback);
}

void GameScene::checkPlayerWithOverItems() {
    if (PlayersArray.empty() || foregroundProps.empty()) return;
    static const std::array<const char*, 6> kFadingNames = {"pkstone",  "bam20",  "hgtree",
                                                            "thpillar", "whpole", "dbritree"};
    for (engine::Node* prop : foregroundProps) {
        // The start value stands for nobody near. If every fighter is dead or too far above or
        // below, an item is told 99999 and other props turn opaque.
        float nearest = 99999.f;
        MatchstickPlayer* nearestRole = nullptr;
        for (MatchstickPlayer* role : PlayersArray) {
            if (role->getDead() || std::fabs(role->getPositionY() - prop->getPositionY()) > 400.f) continue;
            const float d = std::fabs(prop->getPositionX() - role->getPositionX());
            if (d < nearest) {
                nearest = d;
                nearestRole = role;
            }
        }
        // A battle item judges the distance itself; other props fade by name, and any prop fades while the
        // player's fighter climbs a stair behind it.
        if (auto* item = dynamic_cast<GameItem*>(prop)) {
            item->playerEnterNearRange(nearest);
            continue;
        }
        const std::string& name = prop->getName();
        const bool named = std::any_of(kFadingNames.begin(), kFadingNames.end(),
                                       [&name](const char* n) { return name == n; });
        const bool fades =
            nearestRole &&
            (named || (nearestRole->isMainRole && nearestRole->isDoingOneTaskOfType("ClimbStair")));
        // Full opacity is restored explicitly, or a prop would stay half clear after the fighter
        // near it left or finished climbing.
        if (!fades) {
            prop->setOpacity(255);
            continue;
        }
        const float reach = name == "hgtree" ? 650.f : 350.f;
        // With a reach of 350, a fighter 350 away leaves the prop opaque, one 340 away gives e =
        // 0.2 and an opacity of about 204, and from 325 inward it stays at 127.
        const float e = (reach - nearest) / 50.f;
        prop->setOpacity(e < 0.f ? 255 : static_cast<uint8_t>((1.f - std::min(e, 0.5f)) * 255.f));
    }
}

// A pending hit check answers yes at once, without a look at target, ground or distance.
bool GameScene::checkIfShouldUseBlockSkill(MatchstickPlayer* role) {
    if (!role) return false;
    if (role->needCheckHit) return true;
    MatchstickPlayer* other = role->curTarget;
    if (!other) return false;
    float range = 350.f;
    // A type 1 skill that is not a thrown weapon can widen the range but not narrow it: a skill
    // range of -500 gives 500, one of 200 leaves 350.
    if (SkillInfo* skill = other->curSkillInfo.get();
        skill && skill->type == 1 && !skill->isOfSubType("throwWeapon"))
        range = std::max(350.f, std::fabs(skill->range));
    return role->checkIfIsOnTheSameGroundWithRole(other) &&
           std::fabs(other->getPositionX() - role->getPositionX()) < range;
}
