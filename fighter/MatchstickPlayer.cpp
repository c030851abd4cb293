/*
 * Builds the bare fighter and takes it apart again. The constructor creates the parts that need no
 * role data: body item, debug labels, unique id, the two working skill records and the hidden
 * marker sprites. Skeleton, role record, book and delegate stay empty until the initialisers or
 * setters supply them. The destructor lets go of everything in a fixed order, emptying lists of
 * plain pointers before the maps that own what they point to.
 */
#include "fighter/MatchstickPlayer.h"

#include <cstdio>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/RoleHpBar.h"
#include "engine/GLProgramStateCache.h"
#include "engine/Label.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterItem.h"
#include "fighter/RoleTask.h"
#include "process/ProcessResets.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Every fighter made in this process, demonstration figures included, gets the next number of this counter.
int s_roleCounter = 0;

constexpr int kHitPosHintZ = 138;
constexpr int kDebugLabelZ = 100;
constexpr float kDebugFontSize = 20.f;

// A sprite of the image, or an empty one when the content lacks it, so the fighter's children always exist.
engine::Sprite* markerSprite(const char* image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    return sprite ? sprite : engine::Sprite::create();
}

} // namespace

// MaxHP starts at 2 while curHP starts at 0, so a fighter fresh from here has no usable HP until
// its level data is applied.
MatchstickPlayer::MatchstickPlayer(bool cpu)
    : isCPU(cpu), Dead(false), ToBeDead(false), direction(DirectionRight), ATKBreak(false), Busying(false),
      ActionType(0), Comboing(false), Goding(false), ComboLimit(0), FireFrame(0), Interrupt(false),
      Overed(false), Hurting(false), HurtFlag(0), WaitHurt(0.f), WaitHurtState(-1), GameItemCD(0.f),
      CDTime(0.f), CDInterval(0.f), WaitCD(false), JumpEdging(false), IndexTag(0), FTGState(false),
      MaxHP(2.f), isBoss(false), TrackVisible(false), VisionRange(1000.f), Active(true), Defending(false),
      ZombieFrame(0), ShadowPic(nullptr), ShowMode(false), WeaponTrack(nullptr), skillView(nullptr) {
    // May stay null, because makeBodyItem returns null while no maker is registered; users of
    // bodyItem have to allow for that.
    bodyItem = FighterItem::makeBodyItem();

    debugStateLabel = engine::Label::createWithSystemFont("idle", "Arial", kDebugFontSize);
    debugStateLabel->setColor(engine::Color3B(0, 0, 255));
    // One of six heights, 260 to 310 in steps of 10; the skill label below gets 200, 210 or 220.
    debugStateLabel->setPosition(0.f, 260.f + 10.f * static_cast<float>(engine::Random::rand() % 6));
    debugStateLabel->setVisible(false);
    addChild(debugStateLabel, kDebugLabelZ);
    debugSkillLabel = engine::Label::createWithSystemFont("none", "Arial", kDebugFontSize);
    debugSkillLabel->setColor(engine::Color3B(0, 0, 0));
    debugSkillLabel->setPosition(0.f, 200.f + 10.f * static_cast<float>(engine::Random::rand() % 3));
    debugSkillLabel->setVisible(false);
    addChild(debugSkillLabel, kDebugLabelZ);

    char id[32];
    // A function-local static is initialised once, so the reset is registered with the first
    // fighter and not again for later ones. After a reset the next fighter is "role_0" again, so
    // ids are unique only between resets.
    static const bool registered =
        (engine::ProcessResets::add("fighter counter", [] { s_roleCounter = 0; }), true);
    (void)registered;
    std::snprintf(id, sizeof id, "role_%d", s_roleCounter++);
    uniqueId = id;

    // Both records exist from here until the destructor, so code working on a living fighter can
    // use them before any skill has been chosen.
    curSkillInfo = std::make_unique<SkillInfo>();
    nextSkillInfo = std::make_unique<SkillInfo>();

    groundY = GM::defaultGroundY;
    setdirection(DirectionRight);

    hitPosHint = markerSprite("hitPosHint.png");
    hitPosHint->setVisible(false);
    addChild(hitPosHint, kHitPosHintZ);

    spawnEffect = engine::ParticleSystemQuad::create("regEffect2.plist");
    // Falls back to an empty particle system when the effect file cannot be loaded; spawnEffect
    // stays null only if that fails too.
    if (!spawnEffect) spawnEffect = engine::ParticleSystemQuad::create();
    if (spawnEffect) {
        spawnEffect->setPosition(0.f, 0.f);
        spawnEffect->setVisible(false);
        addChild(spawnEffect);
    }

    defIcon = markerSprite("playerinfobar/deficon.png");
    defIcon->setVisible(false);
    addChild(defIcon);
}

MatchstickPlayer::~MatchstickPlayer() {
    bodyItem = nullptr;
    curSkillInfo.reset();
    nextSkillInfo.reset();

    setTheSkillBookInfo(nullptr);
    setTheRoleInfo(nullptr);

    delegate = nullptr;
    setSpinePlayer(nullptr);

    // The lists and the subtype map only refer to these.
    practiceSkillInfos.clear();
    skillsBySubType.clear();
    skillsById.clear();
    attackingBones.clear();
    // These bones belong to another fighter (see targetBonesOwner), so only the pointers are
    // dropped.
    targetBones.clear();
    checkBones.clear();
    bonesByPart.clear();
    // Deletes the fighter's own bones, which is why bonesByPart and attackingBones are emptied
    // first.
    bonesByName.clear();
    skillUsages.clear();

    indicator = nullptr;

    // The custom look shader goes with the fighter.
    setGLProgramState(nullptr);
    // Has to follow the null assignment above: while this node still held its program state, the
    // cache would not see that state as unused.
    engine::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
}

void MatchstickPlayer::setSpinePlayer(skeleton::SkeletonNode* node) {
    SpinePlayer = node;
}

void MatchstickPlayer::setDelegate(PlayerDelegate* d) {
    delegate = d;
}

// Resets only these two numbers; the running animation, actState and the hurt timers stay as they
// are.
void MatchstickPlayer::resetGetHitAndPoseState() {
    poseState = 0;
    hurtState = 0;
}
