// The fighter's create functions, its initialisers and its role data grown by level.
#include <algorithm>
#include <cstdlib>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/RoleHpBar.h"
#include "core/SoundManager.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/FighterItem.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace {

// Creates fighters for each role in a battle and works out their starting numbers. A create
// function settles the record (level, team, book), then initWithBattleRoleInfo copies it into the
// fighter, reads the role entry and grows it by level, adds the skill book and applies the
// record's overrides. Create functions that need special values set them after that, since the
// initialisers would overwrite them, and the battle creators finish by computing battle power.
// Later level, HP and colour changes use the same fields. Without a profile the player's level
// counts as 1.
int playerLevel() {
    PlayerInfo* p = GM::profile();
    return p ? p->getLevel() : 1;
}

// Enemies, PvP opponents and bosses share this resistance to being knocked about.
constexpr float kToughBalance = 260.f;
// createMainRole, createPkRole and createBoss set this together with kToughBalance; createCPU
// leaves both values as the fighter has them.
constexpr float kToughBalanceRegen = 26.f;

// Team tints: (140, 58, 4) for the enemy side, (79, 79, 220) for the player's fellows.
constexpr SkinInfo::Color3 kEnemyTint{140.f / 255.f, 58.f / 255.f, 4.f / 255.f};
// Channels are stored as fractions of 1, so 79 becomes about 0.31.
constexpr SkinInfo::Color3 kFellowTint{79.f / 255.f, 79.f / 255.f, 220.f / 255.f};

float randomMoveCD() {
    // The remainder runs from 0 to 99, which gives 1.00 to 2.98 in steps of 0.02; 50 gives 2.0.
    // The spread keeps fighters from moving in step.
    return 1.f + 2.f * static_cast<float>(engine::Random::rand() % 100) / 100.f;
}

// Two-phase creation around a fighter completed by an initialiser that cannot fail: never null.
template <typename Init> MatchstickPlayer* makeRole(bool cpu, Init&& init) {
    return engine::createObjectWith<MatchstickPlayer>(
        [&init](MatchstickPlayer& role) {
            // The initialiser's own result is dropped, so callers check for a null record before
            // they get here.
            init(role);
            return true;
        },
        cpu);
}

} // namespace

// ---- Create functions
// ---------------------------------------------------------------------------------------

MatchstickPlayer* MatchstickPlayer::create() {
    return engine::createObjectWith<MatchstickPlayer>(
        [](MatchstickPlayer& role) {
            // Unlike the functions built on makeRole, this one can fail, and then the caller gets
            // no fighter.
            if (!role.init()) return false;
            role.installSkeletonWithSkillBookInfo(nullptr);
            return true;
        },
        false);
}

MatchstickPlayer* MatchstickPlayer::createPlayerForData(std::string roleId, int forLevel) {
    return makeRole(false, [&](MatchstickPlayer& role) {
        auto record = engine::makeRef<BattleRoleInfo>(roleId);
        record->level = forLevel;
        role.setTheRoleInfo(record);
        // The level must be in place before the role data is read, because HP, attack and cooldown
        // are grown from it there.
        role.level = forLevel;
        role.initRoleDataWithRoleConstId(roleId);
        record->setStaminaData();
    });
}

MatchstickPlayer* MatchstickPlayer::createRoleWithBattleRoleInfo(BattleRoleInfo* record, PlayerDelegate* d) {
    if (!record) return nullptr;
    return makeRole(record->isCPU,
                    [&](MatchstickPlayer& role) { role.initWithBattleRoleInfo(record, d, 1.f); });
}

MatchstickPlayer* MatchstickPlayer::createRoleWithConfig(PlayerDelegate* d, bool cpu, std::string bookId,
                                                         std::string roleId, int forLevel, int team,
                                                         bool boss, bool mainRole) {
    auto record = engine::makeRef<BattleRoleInfo>(roleId);
    record->roleId = roleId;
    record->isCPU = cpu;
    record->level = forLevel;
    record->teamId = team;
    record->isBoss = boss;
    record->isMainRole = mainRole;

    std::string id = record->skillBookConstId;
    // An explicit book id beats the one named by the role record.
    if (!bookId.empty()) id = bookId;
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = nullptr;
    // The main role gets the player's own copy of the book, with the level it has reached; other
    // fighters get the constant one.
    if (p && !id.empty())
        book = mainRole ? p->getOneSkillBookWithConstId(id) : p->getOneSkillBookConstInfoWithConstId(id);
    // Covers an empty id as well as one that wasn't found. Without a profile there is nowhere to
    // look and the book stays null.
    if (!book && p) book = p->getOneSkillBookConstInfoWithConstId(kFallbackBookId);
    record->setUsingSkillBookInfo(book);

    return makeRole(record->isCPU,
                    [&](MatchstickPlayer& role) { role.initWithBattleRoleInfo(record, d, 1.f); });
}

MatchstickPlayer* MatchstickPlayer::createMainRole(PlayerDelegate* d, std::string bookId,
                                                   std::string roleId) {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* battleLevel = currentBattleLevel();
    auto record = engine::makeRef<BattleRoleInfo>();

    SkillBookInfo* fallback = p ? p->usingSkillBook : nullptr;
    SkillBookInfo* book = fallback;
    // Declared outside the branches so that the book made for the level is still alive when it is
    // handed to the record below.
    engine::RefPtr<SkillBookInfo> levelBook; // a book made for this level; the record keeps it
    if (!bookId.empty()) {
        SkillBookInfo* found = p ? p->getOneSkillBookWithConstId(bookId) : nullptr;
        // The player's own copy is preferred; a book not owned is taken from the constant data,
        // and an unknown id falls back to the book in use.
        if (!found && p) found = p->getOneSkillBookConstInfoWithConstId(bookId);
        book = found ? found : fallback;
    } else if (battleLevel && !battleLevel->mainRoleUseSkillBookId.empty()) {
        // A book imposed by the level is made fresh with the level's own book level, so the
        // player's copy isn't touched.
        levelBook = engine::makeRef<SkillBookInfo>(battleLevel->mainRoleUseSkillBookId);
        levelBook->curLevel = battleLevel->mainRoleUseSkillBookLevel;
        book = levelBook;
    } else if (battleLevel && !battleLevel->requireMainRoleSkillBookId.empty()) {
        // A required book counts only if the player owns it; otherwise the book in use stays.
        SkillBookInfo* found =
            p ? p->getOneSkillBookWithConstId(battleLevel->requireMainRoleSkillBookId) : nullptr;
        book = found ? found : fallback;
    }
    // A player with no book anywhere still fights, with the book every fighter falls back to.
    if (!book && p) book = p->getOneSkillBookConstInfoWithConstId(kFallbackBookId);
    record->setUsingSkillBookInfo(book);

    record->roleId = roleId;
    record->isCPU = false;
    record->level = playerLevel();
    record->teamId = 1;
    record->isMainRole = true;
    record->isBoss = false;
    // Asked for after the book is settled, since the weapon depends on it. An empty id means no
    // weapon is fetched later.
    record->equippedWeaponId = p ? p->getCurUsingWeaponConstIdWithSkillBookInfo(book) : std::string();
    // This points into the profile and is not a copy, so the profile has to outlive the record's
    // use of it.
    record->solutionJson = p ? &p->skillTrainingDoc : nullptr;
    record->setStaminaData();

    MatchstickPlayer* role =
        makeRole(false, [&](MatchstickPlayer& made) { made.initWithBattleRoleInfo(record, d, 1.f); });

    role->keepBody = true;
    role->decisions.setUsePreferScores(true);
    // These two replace what the role entry and its growth gave, so they must come after the
    // initialiser.
    role->skillPrecision = 1.f;
    role->useCounterSkillProb = 0.3f;
    const int trainIndex = p ? p->curTrainSkillIndex : 0;
    // The stored index may come from a book with more skills: index 5 with 3 attack skills falls
    // back to 0.
    role->curTrainSkillIndex = trainIndex < static_cast<int>(role->attackSkillIds.size()) ? trainIndex : 0;
    if (!role->practiceSkillInfos.empty()) {
        role->curPracticeSkill = role->practiceSkillInfos.front();
    } else if (!role->attackSkillIds.empty()) {
        // A find is used so that an id without a skill gives null and adds no empty entry to the
        // map.
        auto it = role->skillsById.find(role->attackSkillIds.front());
        role->curPracticeSkill = it == role->skillsById.end() ? nullptr : it->second.get();
    }
    role->balance = role->maxBalance = kToughBalance;
    role->balanceRegenRate = kToughBalanceRegen;
    role->calculateCurBattlePower();
    return role;
}

MatchstickPlayer* MatchstickPlayer::createPkRole(BattleRoleInfo* record, PlayerDelegate* d) {
    if (!record) return nullptr;
    MatchstickPlayer* role =
        makeRole(record->isCPU, [&](MatchstickPlayer& made) { made.initWithBattleRoleInfo(record, d, 1.f); });
    role->keepBody = true;
    role->decisions.setUsePreferScores(true);
    role->isPkRole = true;
    role->skillPrecision = 1.f;
    role->balance = role->maxBalance = kToughBalance;
    role->balanceRegenRate = kToughBalanceRegen;
    // Shifts attack, cooldown and defence chance by the level gap. Battle power reads none of
    // these fields, so the figure computed next doesn't include the shift.
    role->processLevelDeltaWithPVPMode(record->level);
    role->calculateCurBattlePower();
    return role;
}

MatchstickPlayer* MatchstickPlayer::createCPU(PlayerDelegate* d, BattleRoleInfo* record,
                                              std::string /*text*/) {
    BattleLevelInfo* battleLevel = currentBattleLevel();
    // With no record given, the current battle level supplies the next soldier; with neither,
    // there is nothing to create.
    if (!record && battleLevel) record = battleLevel->getOneNewSoldierRoleInfo();
    if (!record) return nullptr;

    int forLevel = record->level;
    // Level 0 on the record means "use the battle's". Soldier level 12 with a bonus of 3 gives 15,
    // a special level keeps 12, and practice ignores both and matches the player.
    if (forLevel == 0 && battleLevel) {
        forLevel = battleLevel->soldierLevel;
        PlayerInfo* p = GM::profile();
        if (!battleLevel->isSpecial && p) forLevel += p->getCurBattleEnemyBonusRoleLevel();
        if (battleLevel->battleMode == "practice") forLevel = playerLevel();
    }
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(record->skillBookConstId) : nullptr;
    record->setUsingSkillBookInfo(book);
    // The resolved values are written into the caller's record, which the initialiser reads next.
    record->level = forLevel;
    record->teamId = 2;
    record->isCPU = true;

    MatchstickPlayer* role =
        makeRole(true, [&](MatchstickPlayer& made) { made.initWithBattleRoleInfo(record, d, 1.f); });
    role->canFlee = true;
    role->calculateCurBattlePower();
    return role;
}

MatchstickPlayer* MatchstickPlayer::createBoss(BattleRoleInfo* record, PlayerDelegate* d) {
    BattleLevelInfo* battleLevel = currentBattleLevel();
    // Without a record the battle level's last boss is used. Whether the fighter counts as a boss
    // or is run by the computer comes from the record and isn't forced here.
    if (!record && battleLevel) record = battleLevel->lastBossRoleInfo;
    if (!record) return nullptr;
    MatchstickPlayer* role =
        makeRole(record->isCPU, [&](MatchstickPlayer& made) { made.initWithBattleRoleInfo(record, d, 1.f); });
    role->balance = role->maxBalance = kToughBalance;
    role->balanceRegenRate = kToughBalanceRegen;
    role->calculateCurBattlePower();
    return role;
}

MatchstickPlayer* MatchstickPlayer::createWithRoleId(std::string& roleId, bool cpu, PlayerDelegate* d,
                                                     int forLevel) {
    // The empty book id leaves the choice to the role's own book, and the fighter joins team 2 as
    // an ordinary opponent.
    return createRoleWithConfig(d, cpu, "", roleId, forLevel, 2, false, false);
}

MatchstickPlayer* MatchstickPlayer::createWithBookId(std::string bookId, int forLevel, PlayerDelegate* d) {
    const std::string parent = GM::jsonString(
        GM::jsonMember(GM::GameManager::sharedManager()->getSkillBookConstInfo(bookId), "parentBookId"));
    // A book that names a parent is replaced by that parent, so the fighter is built from the
    // parent's id.
    const std::string id = parent.empty() ? bookId : parent;
    auto book = engine::makeRef<SkillBookInfo>(id);
    book->curLevel = forLevel;

    return makeRole(false, [&](MatchstickPlayer& role) {
        role.setDelegate(d);
        auto record = engine::makeRef<BattleRoleInfo>("role_main_0001");
        record->level = forLevel;
        role.setTheRoleInfo(record);
        record->setStaminaData();
        // Only the record and the book take the level: the fighter itself stays at level 1, so its HP,
        // cooldown and chances are the role's ungrown ones.
        role.initRoleDataWithRoleConstId("role_main_0001");
        role.initWithSkillBookInfo(book);
        // Must be last: reading the role data assigns attackFactor and the skill book adds to it,
        // so an earlier 3 would be lost.
        role.attackFactor = 3.f;
    });
}

// ---- Initialisers
// -------------------------------------------------------------------------------------------

bool MatchstickPlayer::initWithBattleRoleInfo(BattleRoleInfo* record, PlayerDelegate* d, float scale) {
    if (!record) return false;
    setTheRoleInfo(record);
    setDelegate(d);
    // This and the next lines must precede the role data and the skill book: the main role flag
    // picks the book level, the level drives growth, and the boss flag affects the cooldown.
    isMainRole = record->isMainRole;
    level = record->level;
    record->level = level;
    teamId = record->teamId;
    setisBoss(record->isBoss);

    initRoleDataWithRoleConstId(record->roleId);
    // Multiplied in after the role data is read, because that step assigns displayScale afresh.
    displayScale *= scale;
    initWithSkillBookInfo(record->skillBookInfo);

    // The weapon item comes from the delegate, so a fighter without one goes unarmed. It starts
    // out hidden.
    if (!record->equippedWeaponId.empty() && delegate) {
        equippedWeapon = delegate->addGameItemWithItemConstId(record->equippedWeaponId);
        if (equippedWeapon) equippedWeapon->setVisible(false);
    }

    // A small preview figure stops here: no team look, no overrides, no HP bar.
    if (scale < 1.f) return true;

    moveCD = moveCDLeft = randomMoveCD();
    setColorAccordingToTeamId();

    if (record->configHp > 0.f) {
        setCurHP(record->configHp);
        setMaxHP(record->configHp);
    }
    // In this group a negative value means "no override", so 0 is a real setting: a configAtkCD of
    // 0 removes the cooldown. They come after the role data so that they win over the grown
    // values.
    if (record->configAtkCD >= 0.f) setCDTime(record->configAtkCD);
    if (record->configAtkFac >= 0.f) attackFactor = record->configAtkFac;
    if (record->configDefendProb >= 0.f) useDefensiveSkillProb = record->configDefendProb;
    if (record->configStaminaRegRate >= 0.f) record->staminaRegRate = record->configStaminaRegRate;
    if (record->configMaxStamina >= 0.f) record->maxStamina = record->configMaxStamina;
    if (record->configOffensiveStateStartStamina >= 0.f)
        record->offensiveStateStartStamina = record->configOffensiveStateStartStamina;
    if (record->configOffensiveStateEndStamina >= 0.f)
        record->offensiveStateEndStamina = record->configOffensiveStateEndStamina;

    // The bar is made after the HP has been set, so on a new fighter those calls find no bar to
    // update. A second pass keeps the existing one.
    if (!hpBar) {
        hpBar = engine::createObject<RoleHpBar>(); // the fighter's children hold it
        if (hpBar) {
            addChild(hpBar);
            hpBar->initWithBgSpriteAndProgBar("HPBar/bg.png", "HPBar/bar0.png");
            hpBar->setPosition(kHpBarX, kHpBarY);
        }
    }
    return true;
}

bool MatchstickPlayer::initWithSkillBookInfo(SkillBookInfo* book) {
    if (!book) return false;
    setTheSkillBookInfo(book);
    skillBookId = book->id;
    // Only the main role profits from the level of its book; the others are given the factor of
    // level 1.
    const int bookLevel = isMainRole ? book->curLevel : 1;
    // Adds the part of the factor above 1: an attackFactor of 1.0 and a damage factor of 1.2 give
    // 1.2. It builds on the value set by initRoleDataWithRoleConstId, which must have run before.
    attackFactor += SkillBookInfo::getDamageFactor(bookLevel) - 1.f;
    installSkeletonWithSkillBookInfo(book);
    if (defIcon) defIcon->setPosition(0.f, 2.f * standHeight);
    return true;
}

void MatchstickPlayer::initRoleDataWithRoleConstId(std::string roleId) {
    using GM::GameManager;
    const Json::Value& entry = GameManager::sharedManager()->getConstRoleInfo(roleId);
    roleConfig = entry;
    roleConstId = roleId;

    // The role entry's values replace the fields; a missing key leaves the field as it is, with "hp" starting
    // from its ungrown value so a second reading does not grow it twice.
    hp = baseHp;
    GameManager::mySetStringValueWithJsonData(skillBookConstId, entry, "skillBookConstId");
    GameManager::mySetStringValueWithJsonData(roleName, entry, "roleName");
    GameManager::mySetStringValueWithJsonData(roleAvatar, entry, "roleAvatar");
    GameManager::mySetFloatValueWithJsonData(&roleAtkFactor, entry, "roleAtkFactor");
    GameManager::mySetFloatValueWithJsonData(&roleAtkFactorGrowth, entry, "roleAtkFactorGrowth");
    GameManager::mySetFloatValueWithJsonData(&roleScale, entry, "roleScale");
    GameManager::mySetFloatValueWithJsonData(&hp, entry, "hp");
    GameManager::mySetFloatValueWithJsonData(&attackCD, entry, "attackCD");
    GameManager::mySetFloatValueWithJsonData(&skillPrecision, entry, "skillPrecision");
    GameManager::mySetFloatValueWithJsonData(&useDefensiveSkillProb, entry, "useDefensiveSkillProb");
    GameManager::mySetFloatValueWithJsonData(&useCounterSkillProb, entry, "useCounterSkillProb");
    GameManager::mySetFloatValueWithJsonData(&hpGrowth, entry, "hpGrowth");
    GameManager::mySetFloatValueWithJsonData(&attackCDGrowth, entry, "attackCDGrowth");
    GameManager::mySetFloatValueWithJsonData(&hp, entry, "hp");
    GameManager::mySetFloatValueWithJsonData(&skillPrecisionGrowth, entry, "skillPrecisionGrowth");
    GameManager::mySetFloatValueWithJsonData(&useDefensiveSkillProbGrowth, entry,
                                             "useDefensiveSkillProbGrowth");
    GameManager::mySetFloatValueWithJsonData(&useCounterSkillProbGrowth, entry, "useCounterSkillProbGrowth");
    GameManager::mySetStringArrayWithJsonData(roleAttachments, entry, "roleAttachmentArray");
    // Remembered before growth is added, so that updateDataForLevel can start again from the
    // ungrown value.
    baseHp = hp;

    // Growth counts levels above the first, so a level 1 fighter has exactly the entry's values.
    const float grown = static_cast<float>(level - 1);
    displayScale = GM::RoleScaleVar * 0.8f * roleScale;

    hp = hp + hpGrowth * grown;
    // The maximum goes first because setCurHP cuts its value down to the current maximum.
    setMaxHP(hp);
    setCurHP(hp);

    // Assigned, not added, so whatever the skill book contributed before is dropped.
    attackFactor = roleAtkFactor + roleAtkFactorGrowth * grown;

    float cd = attackCD + attackCDGrowth * grown;
    // A negative growth shortens the cooldown, and at high levels it could pass below 0. With 3.0,
    // growth -0.1 and level 11 the result is 2.0; a boss halves that to 1.0, except on a PK level.
    if (cd < 0.f) {
        cd = 0.f;
    } else if (getisBoss()) {
        BattleLevelInfo* battleLevel = currentBattleLevel();
        if (!(battleLevel && battleLevel->isPkLevel)) cd *= 0.5f;
    }
    setCDTime(cd);

    useCounterSkillProb += useCounterSkillProbGrowth * grown;
    useDefensiveSkillProb += useDefensiveSkillProbGrowth * grown;
    // Precision is capped at 1; the two chances above have no cap here.
    skillPrecision = std::min(skillPrecision + skillPrecisionGrowth * grown, 1.f);
}

// ---- Records, level and data
// --------------------------------------------------------------------------------

void MatchstickPlayer::setTheRoleInfo(BattleRoleInfo* record) {
    roleInfo = record;
}

void MatchstickPlayer::setTheSkillBookInfo(SkillBookInfo* book) {
    skillBook = book;
}

void MatchstickPlayer::setLevel(int newLevel) {
    // Changes the number in the fighter and its record but no derived value; updateDataForLevel
    // has to follow for HP and stamina to match.
    level = newLevel;
    if (roleInfo) roleInfo->level = newLevel;
}

void MatchstickPlayer::updateDataForLevel() {
    // Starts from baseHp so repeated calls don't compound: base 100, growth 10 and level 5 give
    // 140. The fighter is also healed to full, while attack, cooldown and chances stay as they
    // were.
    hp = baseHp + hpGrowth * static_cast<float>(level - 1);
    setMaxHP(hp);
    setCurHP(hp);
    if (roleInfo) roleInfo->setStaminaData();
}

void MatchstickPlayer::setNewMoveCD() {
    // Both the interval and the time left are set, so the new wait starts in full.
    moveCD = moveCDLeft = randomMoveCD();
}

void MatchstickPlayer::setColorAccordingToTeamId() {
    SkinInfo skin;
    // A record with its own skin is used as it is, without a team tint.
    if (roleInfo && roleInfo->hasOwnSkin) {
        skin = roleInfo->skinInfo;
    } else {
        PlayerInfo* p = GM::profile();
        if (p) skin = isMainRole ? *p->getSkinInfo() : p->getRandomSkinInfo();
        // Any team other than 1 gets the enemy tint; on team 1 the main role keeps the profile's
        // own colour.
        if (teamId != 1)
            skin.startColor = kEnemyTint;
        else if (!isMainRole)
            skin.startColor = kFellowTint;
    }
    // Works through pointers so that the three names are changed in the local skin itself; the
    // profile and the record keep theirs.
    for (std::string* part : {&skin.body, &skin.leg, &skin.arm})
        if (*part == "common_tex") *part = "1";
    setSkin(skin, true);
}

void MatchstickPlayer::setCurHP(float value) {
    // Limited from above only, so a blow larger than the HP left is stored as a negative value.
    value = std::min(value, getMaxHP());
    // The main role's overhead bar isn't driven from here, and an unchanged value skips the
    // update.
    if (hpBar && !isMainRole && value != curHP) {
        // A maximum of 0 would make the fraction not a number.
        const float fraction = getMaxHP() > 0.f ? value / getMaxHP() : 0.f;
        hpBar->updateWithValue(fraction, getisBoss(), roleInfo ? roleInfo->hpBarNum : 1);
    }
    curHP = value;
    // Everything below is death handling. The new HP is stored first, so the delegate already sees
    // the fighter as dead.
    if (value > 0.f) return;

    // The flag makes this happen once, although HP may be set to 0 or less again by later blows.
    if (deathSoundPending)
        SoundManager::sharedManager()->playEventEffect(isMainRole || getisBoss() ? "sound_0018"
                                                                                 : "sound_0017");
    deathSoundPending = false;

    // Counted once per fighter, and only for those outside team 1, so a fallen fellow isn't taken
    // for a killed enemy.
    if (!isMainRole && killPending && teamId != 1) {
        killPending = false;
        BattleLevelInfo* battleLevel = currentBattleLevel();
        if (battleLevel && battleLevel->enemiesOnFieldNum >= 1) {
            --battleLevel->enemiesOnFieldNum;
            // The last enemy is the one that leaves nobody on the field and nobody waiting: one on
            // the field with two soldiers still to add doesn't qualify.
            if (battleLevel->soldiersToAddNum == 0 && battleLevel->bossesToAddNum == 0 &&
                battleLevel->enemiesOnFieldNum == 0)
                isLastEnemy = true;
        }
        // Told after the count and isLastEnemy are up to date, so it can rely on both.
        if (delegate) delegate->hasKilledOneEnemy();
    }
}

void MatchstickPlayer::calculateCurBattlePower() {
    float base = 0.f;
    // A configured attack factor replaces the whole formula, including book and weapon.
    if (roleInfo && roleInfo->configAtkFac >= 0.f) {
        base = roleInfo->configAtkFac;
    } else {
        const float damage = skillBook ? SkillBookInfo::getDamageFactor(skillBook->curLevel) : 1.f;
        float weapon = 1.f;
        if (equippedWeapon) weapon = 1.f + equippedWeapon->getAttack();
        // With damage factor 1.5, role factor 1, growth 0.1, level 6 and weapon attack 0.2 this is
        // (0.5 + 1 + 0.5) * 1.2 = 2.4; with 1000 HP the power is 2400.
        base = (damage - 1.f + roleAtkFactor + roleAtkFactorGrowth * static_cast<float>(level - 1)) * weapon;
    }
    const float hpPart = roleInfo && roleInfo->configHp > 0.f ? roleInfo->configHp : getMaxHP();
    battlePower = base * hpPart;
}

void MatchstickPlayer::processLevelDeltaWithPVPMode(int opponentLevel) {
    if (isMainRole) return;
    double defend = 0.5;
    const int d = playerLevel() - opponentLevel;
    // The gap counts for at most 10 levels, which keeps the defence chance between 0 and 1.
    const double m = std::min(std::abs(d), 10);
    double atk = attackFactor;
    double cd = getCDTime();
    // A player 5 levels ahead meets a milder opponent: attack -0.25, cooldown +0.15, defence 0.25.
    // One 15 levels behind meets the full shift: attack +1.0, cooldown -0.3, defence 1.0.
    if (d >= 0) {
        atk -= 0.05 * m;
        cd += 0.03 * m;
        defend -= 0.05 * m;
    } else {
        atk += 0.1 * m;
        cd -= 0.03 * m;
        defend += 0.05 * m;
    }
    attackFactor = static_cast<float>(atk);
    setCDTime(static_cast<float>(cd));
    // The defence chance replaces the fighter's earlier one, whereas attack and cooldown are
    // shifted from their present values, so a second call would shift them again.
    useDefensiveSkillProb = static_cast<float>(defend);
}

float MatchstickPlayer::getMaxStaminaForLevel(int forLevel) {
    const float growth = roleInfo ? roleInfo->staminaGrowth : 2.f;
    // Level 1 gives 120; with the default growth of 2, level 11 gives 140. The level is the
    // argument, not the fighter's own, so other levels can be asked about.
    return 120.f + growth * static_cast<float>(forLevel - 1);
}
