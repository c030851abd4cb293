// Slow motion: phases that lower the scheduler's time scale and the main thread's side of the two workers.
#include <algorithm>
#include <cmath>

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

void GameScene::applySlowMotionProposal() {
    SlowMotionState& state = *slowMotionState;
    // A paused battle stays at normal speed: the view set it, and a running phase must not drag it down.
    if (pauseViewShown) {
        state.proposalPending = false;
        state.fadingRequested = false;
        return;
    }
    if (state.proposalPending.exchange(false))
        engine::Director::getInstance()->getScheduler()->setTimeScale(state.timeScale.load());
    if (state.fadingRequested.exchange(false)) checkPlayerWithOverItems();
}

void GameScene::beginSlowMotion(bool rateLimited, float duration, float step, float target, float, float,
                                std::function<void()>& callback) {
    slowMotionState->target = target;
    slowMotionState->duration = duration;
    if (slowMotionCallback) {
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
        if (slowMotionStarts.size() == 2 && now - slowMotionStarts.front() <= kRateLimitSeconds) return;
        if (slowMotionStarts.size() == 2) slowMotionStarts.erase(slowMotionStarts.begin());
        slowMotionStarts.push_back(now);
    }
    setSlowMotion(true);
    const int generation = ++SlowMotionState::phaseGeneration;
    SlowMotionState::startTimeoutWorker(slowMotionState, generation);
}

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
    setSchedulerScale(*slowMotionState, slowMotionState->gameSpeed.load() * kKOStartFraction);
    beginSlowMotion(false, duration, 0.0016666667f, 0.3f, 1.f, 1.f, callback);
}

void GameScene::startWinSlowlyAction(std::function<void()> callback) {
    beginSlowMotion(false, 2.f, 0.6f, 0.1f, 1.f, 1.f, callback);
}

void GameScene::checkPlayerWithOverItems() {
    if (PlayersArray.empty() || foregroundProps.empty()) return;
    for (engine::Node* prop : foregroundProps) {
        float nearest = 99999.f;
        for (MatchstickPlayer* role : PlayersArray) {
            if (role->getDead() || std::fabs(role->getPositionY() - prop->getPositionY()) > 400.f) continue;
            nearest = std::min(nearest, std::fabs(prop->getPositionX() - role->getPositionX()));
        }
        const float reach = prop->getName() == "hgtree" ? 650.f : 350.f;
        const float e = (reach - nearest) / 50.f;
        prop->setOpacity(e < 0.f ? 255 : static_cast<uint8_t>((1.f - std::min(e, 0.5f)) * 255.f));
    }
}

bool GameScene::checkIfShouldUseBlockSkill(MatchstickPlayer* role) {
    if (!role) return false;
    if (role->needCheckHit) return true;
    MatchstickPlayer* other = role->curTarget;
    if (!other) return false;
    float range = 350.f;
    if (SkillInfo* skill = other->curSkillInfo;
        skill && skill->type == 1 && !skill->isOfSubType("throwWeapon"))
        range = std::max(350.f, std::fabs(skill->range));
    return role->checkIfIsOnTheSameGroundWithRole(other) &&
           std::fabs(other->getPositionX() - role->getPositionX()) < range;
}
