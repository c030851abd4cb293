/*
 * Builds a display fighter in three ways and moves it frame by frame. update() shifts fadeAlpha,
 * hands it to the shadow and the shader, then lets followRoot() turn the root bone's motion into
 * node motion, after which placeShadow() reads the new position. fadeDone stops this work: one
 * factory sets it at the start, and a finished fade-out sets it later. resetState() clears both
 * fade flags, so beginFadeOut() has to come after it.
 */
#include "fighter/ShowModePlayer.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/GLProgramState.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkinInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

constexpr float kPreviewScale = 0.8f;
constexpr const char* kDemoBookId = "whole_book_0001";
// Where the root bone stands in the ready pose, in skeleton units: the first frame measures from here.
constexpr float kRestRootX = 18.f;
constexpr double kRestRootYScaled = 109.2;
constexpr float kMaxRootStepX = 200.f;
// Skeleton units per second; at 60 frames a second this lets through about 83 units a frame.
constexpr float kMaxRootSpeedY = 5000.f;
constexpr float kShadowOffsetX = 10.f;
constexpr float kShadowY = 105.f;
constexpr float kShadowMaxHeight = 200.f;
constexpr float kFeetApartFrom = 80.f;

void setShaderVisibility(skeleton::SkeletonNode* node, float alpha) {
    if (!node) return;
    if (engine::GLProgramState* state = node->getGLProgramState()) state->setUniformFloat("scale", alpha);
}

} // namespace

ShowModePlayer::ShowModePlayer(bool cpu) : MatchstickPlayer(cpu) {
    if (debugStateLabel) debugStateLabel->setString("");
    if (debugSkillLabel) debugSkillLabel->setString("");
    performing = true;
}

ShowModePlayer::~ShowModePlayer() {
    if (skeleton::SkeletonNode* node = getSpinePlayer()) node->setGLProgramState(nullptr);
}

ShowModePlayer* ShowModePlayer::create(SkillBookInfo* book, bool) {
    if (!book) return nullptr;
    PlayerInfo* p = GM::profile();
    auto* record = new BattleRoleInfo();
    record->setUsingSkillBookInfo(book);
    record->roleId = book->showRoleId;
    record->isCPU = false;
    // With no profile loaded the figure still works, at level 1 and without a weapon.
    record->level = p ? p->getLevel() : 1;
    record->teamId = 1;
    record->isMainRole = true;
    record->isBoss = false;
    record->equippedWeaponId = p ? p->getCurUsingWeaponConstIdWithSkillBookInfo(book) : std::string();
    // Points at the profile's own document, not at a copy.
    record->solutionJson = p ? &p->skillTrainingDoc : nullptr;

    auto* figure = new ShowModePlayer(true);
    // The qualified call runs the plain node setup only; the fighter setup follows in
    // initWithBattleRoleInfo().
    if (!figure->engine::Node::init()) {
        record->release();
        delete figure;
        return nullptr;
    }
    figure->setShowMode(true);
    figure->initWithBattleRoleInfo(record, nullptr, kPreviewScale);
    record->release(); // the figure holds the only reference

    if (skeleton::SkeletonNode* node = figure->getSpinePlayer()) {
        if (engine::GLProgramState* state =
                engine::GLProgramState::create("shader/normal.vsh", "shader/shower.fsh")) {
            // Starts invisible, so nothing flashes up before the first update() raises the fade.
            state->setUniformFloat("scale", 0.f);
            node->setGLProgramState(state);
        }
    }
    SkinInfo skin(6, 6, 6);
    figure->setSkin(skin, false);
    figure->autorelease();
    return figure;
}

ShowModePlayer* ShowModePlayer::create(SkillBookInfo* book) {
    if (!book) return nullptr;
    auto* figure = new ShowModePlayer(true);
    if (!figure->initWithRoleId(false, book->showRoleId, 1.f)) {
        delete figure;
        return nullptr;
    }
    figure->shadowVisible = false;
    figure->performing = true;
    // Makes update() return early, so this figure neither fades nor follows its root bone.
    figure->fadeDone = true;
    if (PlayerInfo* p = GM::profile()) figure->setSkin(*p->getSkinInfo(), true);
    figure->autorelease();
    return figure;
}

ShowModePlayer* ShowModePlayer::create(float scale) {
    auto* figure = new ShowModePlayer(true);
    if (!figure->engine::Node::init()) {
        delete figure;
        return nullptr;
    }
    figure->shadowVisible = false;
    figure->performing = true;
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = p ? p->cacheSkillBookConstInfo(kDemoBookId) : nullptr;
    figure->setTheSkillBookInfo(book);
    figure->initSkillsWithSkillBookInfo(book);
    figure->initCommonSkillsAndSort();
    // No update listener and no bones: this figure only poses.
    if (skeleton::SkeletonNode* node = figure->createSpinePlayer("totalAnimSL.json", "common_tex.atlas")) {
        figure->addChild(node);
        figure->setSpinePlayer(node);
        figure->setRoleScale(scale);
        node->setGLProgramState(engine::GLProgramState::create("shader/normal.vsh", "shader/mix.fsh"));
    }
    figure->autorelease();
    return figure;
}

float ShowModePlayer::showSkill(SkillInfo* skill) {
    skeleton::SkeletonNode* node = getSpinePlayer();
    if (!skill || !node) return 0.f;
    skeleton::TrackEntry* entry = node->setAnimation(0, skill->chName, false);
    if (!entry) return 0.f;
    // Without a mix the new move starts from its own first pose instead of blending out of the
    // previous one.
    entry->setMixDuration(0.f);
    return entry->getAnimationEnd();
}

// Leaves the node where it stands: with basePosTaken cleared, the next followRoot() takes the
// current position as the new base. The picture changes only at the next update(), which starts
// again from a fade of 0.03.
void ShowModePlayer::resetState() {
    basePosTaken = false;
    rootFollowStarted = false;
    fadeAlpha = 0.f;
    fadingOut = false;
    fadeDone = false;
}

void ShowModePlayer::beginFadeOut() {
    fadingOut = true;
}

void ShowModePlayer::setVisibility(float alpha) {
    if (engine::Sprite* shadow = getShadowPic())
        shadow->setOpacity(static_cast<uint8_t>(static_cast<int>(alpha * 255.f)));
    setShaderVisibility(getSpinePlayer(), alpha);
}

void ShowModePlayer::update(float dt) {
    engine::Node::update(dt);
    if (fadeDone) return;

    if (fadingOut) {
        fadeAlpha -= kFadeOutStep;
        // Tested before the value is used, because a negative fade would wrap in the shadow's
        // 8-bit opacity: -0.04 becomes -10 and then 246, almost opaque.
        if (fadeAlpha < 0.f) {
            if (engine::Sprite* shadow = getShadowPic()) shadow->setOpacity(0);
            setShaderVisibility(getSpinePlayer(), 0.f);
            fadeDone = true;
            return;
        }
        setVisibility(fadeAlpha);
    } else {
        // From 0 the figure is fully visible after 34 frames: 33 steps reach 0.99 and the next is
        // capped at 1.
        fadeAlpha = std::min(fadeAlpha + kFadeInStep, 1.f);
        setVisibility(fadeAlpha);
    }

    if (debugStateLabel) debugStateLabel->setVisible(false);
    if (debugSkillLabel) debugSkillLabel->setVisible(false);

    // The shadow and the velocity both read the node's position, so the root motion has to be
    // applied first.
    followRoot(dt);
    placeShadow();

    if (!velocitySampled) {
        velocitySampled = true;
    } else {
        // Smoothed speed: a steady 5 points per 1/60 s is 300 a second and shows as 60, then 108,
        // and so on towards 300. A frame with no time and no movement gives NaN, which would
        // otherwise stay in the average for good; the next frame sets it back to 0.
        velocityX = std::isnan(velocityX) ? 0.f : 0.8f * velocityX + 0.2f * (getPositionX() - lastPosX) / dt;
    }
    lastPosX = getPositionX();
}

void ShowModePlayer::followRoot(float dt) {
    // The first call only records the rest pose and the base position; movement begins with the
    // second.
    if (!rootFollowStarted) {
        rootFollowStarted = true;
        lastRootX = kRestRootX;
        lastRootY = static_cast<float>(kRestRootYScaled / displayScale);
        if (!basePosTaken) {
            basePosTaken = true;
            basePos = getPosition();
        }
        return;
    }
    if (!rootBoneInfo) return;

    const engine::Vec2 root = getRoleRootPos();
    const float dx = root.x - lastRootX;
    float dy = root.y - lastRootY;
    // While the filter is on, a vertical step that is too fast is dropped. With the once flag set,
    // the first step within the limit switches the filter off.
    if (rootJumpFilter) {
        if (std::fabs(dy / dt) > kMaxRootSpeedY)
            dy = 0.f;
        else if (rootJumpFilterOnce)
            rootJumpFilter = rootJumpFilterOnce = false;
    }
    // Stored even when the step was dropped, so the next frame measures from the new place and the
    // jump isn't applied late.
    lastRootX = root.x;
    lastRootY = root.y;

    const float mx = followRootX && std::fabs(dx) <= kMaxRootStepX ? dx : 0.f;
    const float my = followRootY ? dy : 0.f;
    engine::Vec2 target(basePos.x + mx * displayScale, basePos.y + my * displayScale);
    // Saved before the depth offset is added below; otherwise the offset would pile up frame after
    // frame.
    basePos = target;

    BoneInfo* head = headBoneInfo;       // "head2"
    BoneInfo* foot = leftFootBoneInfo;   // "jiao"
    BoneInfo* foot1 = rightFootBoneInfo; // "jiao1"
    if (head && foot && foot1) {
        const float hy = head->getWorldPosition().y;
        bodyHeight =
            std::max(std::fabs(foot->getWorldPosition().y - hy), std::fabs(foot1->getWorldPosition().y - hy));
    }
    leftRunAllowed = rightRunAllowed = true;

    target.y += GM::GameManager::getDeltaYFromDeltaZ(rootOffsetY);
    // Staying put holds back only the node's x. basePos.x goes on collecting steps, so switching
    // it off moves the figure to the x it would have reached.
    if (getStayput())
        setPositionY(target.y);
    else
        setPosition(target);
}

void ShowModePlayer::placeShadow() {
    engine::Sprite* shadow = getShadowPic();
    if (!shadow) return;
    shadow->setVisible(shadowVisible);
    shadow->setPosition(getPositionX() + kShadowOffsetX, kShadowY);
    // Measured against the position set just above. The shadow shrinks as the figure rises: k is 2
    // on the ground, 1.5 at height 100 and 1 from height 200 up.
    const float h = std::clamp(getPositionY() - shadow->getPositionY(), 0.f, kShadowMaxHeight);
    const float k = (1.f - h / 400.f) * 2.f;

    float w = 0.f;
    BoneInfo* head = headBoneInfo;       // "head2"
    BoneInfo* foot = leftFootBoneInfo;   // "jiao"
    BoneInfo* foot1 = rightFootBoneInfo; // "jiao1"
    if (head && foot && foot1) {
        const float hx = head->getWorldPosition().x;
        w = std::max(std::fabs(foot->getWorldPosition().x - hx), std::fabs(foot1->getWorldPosition().x - hx));
    }
    if (w > kFeetApartFrom) {
        shadow->setScaleY(k);
        // A wide stance stretches the shadow sideways: w of 170 gives a factor of 1.5, and from
        // 260 it stays at 2.
        shadow->setScaleX(k * std::min((w - kFeetApartFrom) / 180.f + 1.f, 2.f) * 1.2f);
    } else {
        shadow->setScaleX(k * 1.2f);
        shadow->setScaleY(k * 1.2f);
    }
}
