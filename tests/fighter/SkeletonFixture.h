/*
 * Four JSON documents describe a small world whose entries point at one another by id: a role
 * names its book, a book names its skills, default weapon and show role, and a skill may name the
 * one it replaces. Constructing SkeletonGame sets the search paths, empties two caches, writes the
 * documents enciphered under "res/" in the harness's writable directory, and then boots a battle
 * game over them. Tests make one as a local and reach the tables through the fighters they create
 * or through `profile`. Because the lists that tests expect are worked out from these documents,
 * changing a range, type or id here changes those expectations.
 */
#pragma once
// A game for the skeleton, look, demonstration and effect tests: the build tree's enciphered content (the
// stick fighter's skeleton, the image sizes, shaders and particle files) with small skill, book, item and
// role documents of the test's own, written enciphered into the writable directory where the file store
// prefers them, so each case knows exactly which skills a fighter gets.
#include <string>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "records/PlayerInfo.h"
#include "skeleton/SkeletonCache.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace skeleton_test {

// Skills whose "chName" is empty play the animation named by their id; "skill_0001" names one the skeleton
// lacks. Ranges are chosen so the sorted orders have no ties.
inline const char* kSkillDoc = R"({
 "skill_0008": {"type": 1, "range": 300, "castTime": 0.8, "subTypeArray": ["attack"], "canBePracticed": 1,
   "atkInfoArray": [{"range": 300, "castTime": 0.3, "bodyMoveDist": 40}],
   "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}, {"name": "atkStart"}, {"name": "opEnd"}]},
 "skill_0013": {"type": 1, "range": 150, "castTime": 0.9, "canBePracticed": 1, "opDeltaTimeLevel": 2,
   "atkInfoArray": [{"range": 150, "castTime": 0.3}]},
 "skill_0017": {"type": 1, "range": 500, "castTime": 0.6, "canBePracticed": 1,
   "atkInfoArray": [{"range": 500, "castTime": 0.2}, {"range": 0, "castTime": 0.4}]},
 "skill_0143": {"type": 1, "range": 900, "castTime": 0.7, "atkInfoArray": [{"range": 900, "castTime": 0.4}]},
 "skill_0236": {"type": 1, "range": 200, "castTime": 0.5, "atkInfoArray": [{"range": 200, "castTime": 0.2}]},
 "skill_0022": {"type": 1, "range": 260, "castTime": 0.4, "isSpecialSkill": 1, "getHitPartArray": [1]},
 "skill_0001": {"chName": "冲拳", "type": 1, "range": 260, "castTime": 0.55,
   "atkInfoArray": [{"range": 260, "castTime": 0.2}]},
 "skill_0049": {"type": 1, "range": 350, "castTime": 0.65, "replacedSkillId": "skill_0009",
   "atkInfoArray": [{"range": 350, "castTime": 0.3}]},
 "skill_0009": {"type": 6, "castTime": 0.6},
 "skill_0024": {"type": 2, "castTime": 0.8, "getHitPartArray": [2], "requiredSkillBookCategoryArray": ["1"]},
 "skill_0031": {"type": 2, "castTime": 0.9, "getHitPartArray": [2], "requiredSkillBookCategoryArray": ["7"]},
 "skill_0042": {"type": 3, "castTime": 0.9, "getHitPartArray": [1]},
 "skill_0043": {"type": 3, "castTime": 1.0, "getHitPartArray": [2], "isSpecialSkill": 1},
 "skill_0030": {"type": 7, "castTime": 0.8, "subTypeArray": ["readySkill"]},
 "skill_0083": {"type": 7, "castTime": 0.9, "subTypeArray": ["readySkill"]},
 "skill_0117": {"type": 4, "castTime": 1.0},
 "skill_0060": {"type": 1, "range": 420, "castTime": 0.8, "atkInfoArray": [{"range": 420, "castTime": 0.3}]},
 "skill_0297": {"type": 1, "range": 380, "castTime": 1.0, "skillPack": "pack_show",
   "atkInfoArray": [{"range": 380, "castTime": 0.5}]},
 "skill_0276": {"type": 1, "range": 240, "castTime": 0.8, "skillPack": "pack_show",
   "atkInfoArray": [{"range": 240, "castTime": 0.4}]}
})";

// "whole_book_0001" includes "whole_book_0002", which includes it back.
inline const char* kBookDoc = R"({
 "whole_book_0001": {"id": "whole_book_0001", "bookName": "长拳", "categoryId": "1", "isComplete": 1,
   "anim_json_file": "totalAnimSL.json", "anim_atlas_file": "common_tex.atlas",
   "defaultWeaponItemId": "item_staff_0005", "showRoleId": "role_show_0001",
   "includeBookIdArray": ["whole_book_0002", "no_such_book"],
   "skillIdArray": ["skill_0008", "skill_0013", "skill_0017", "skill_0143", "skill_0236", "skill_0022",
                    "skill_0001", "skill_0049", "skill_0009", "skill_0024", "skill_0031", "skill_0042",
                    "skill_0043", "skill_0030", "skill_0083"],
   "basicSkillIdArray": ["skill_0008", "skill_0013", "skill_0017", "skill_0143", "skill_0236", "skill_0022",
                         "skill_0001", "skill_0049"],
   "poseSkillIdArray": ["skill_0117"],
   "skillReplaceJson": {"skill_0013": "skill_0008"},
   "skelPartJson": [{"name": "weapon", "isSharp": true, "hitSound": "sound_0030",
                     "hitSoundWhenDefended": "sound_0031", "skels": ["righthand", "no_such_bone"]}]},
 "whole_book_0002": {"id": "whole_book_0002", "bookName": "短打", "categoryId": "2", "isComplete": 1,
   "anim_json_file": "totalAnimSL.json", "anim_atlas_file": "common_tex.atlas",
   "includeBookIdArray": ["whole_book_0001"],
   "skillIdArray": ["skill_0060"], "basicSkillIdArray": ["skill_0060"]}
})";

// "item_staff_0005" is the default weapon of "whole_book_0001". No book or role here refers to
// "item_sword_0009", so a test that wants it has to ask for it by id.
inline const char* kItemDoc = R"({
 "item_staff_0005": {"chName": "齐眉棍", "category": "weapon", "attack": 20.0, "equipTexFileName": "weaponStaff5"},
 "item_sword_0009": {"chName": "青锋剑", "category": "weapon", "attack": 26.0, "equipTexFileName": "noSuchImage"}
})";

// The first two roles take skeleton and skills from "whole_book_0001". "role_described_0001" has
// an empty book id and carries its own skeleton files and skills instead. Its pack "pack_show"
// stands for the skills marked with that "skillPack", skill_0276 and skill_0297; with the two
// learned ones, skill_0008 and skill_0030, the fighter ends up with four skills.
inline const char* kRoleDoc = R"({
 "role_main_0001": {"skillBookConstId": "whole_book_0001", "roleName": "主角", "roleScale": 1.0,
   "hp": 100, "hpGrowth": 10, "roleAtkFactor": 1.0},
 "role_show_0001": {"skillBookConstId": "whole_book_0001", "roleName": "演武", "roleScale": 1.0, "hp": 100},
 "role_described_0001": {"skillBookConstId": "", "roleName": "武者", "roleScale": 1.0, "hp": 80,
   "anim_json_file": "totalAnimSL.json", "anim_atlas_file": "common_tex.atlas",
   "skill_pack_learned": ["pack_show"], "skill_learned": ["skill_0008", "skill_0030"],
   "poseSkillIdArray": ["skill_0117"], "skillReplaceJson": {"skill_0276": "skill_0297"}}
})";

// The harness is a member, so it is built before the constructor body uses it and destroyed after
// the destructor body has run.
struct SkeletonGame {
    support::GameHarness harness;
    // Both pointers are borrowed: they stay null until the constructor has booted the game, and
    // the fixture never deletes them.
    GM::GameManager* manager = nullptr;
    PlayerInfo* profile = nullptr;

    SkeletonGame() {
        // The game's own search paths: the skeletons and shaders sit under "res".
        engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
        // Both caches are shared by the whole process, so textures and skeletons loaded by an
        // earlier test would still be there. They are emptied before the boot so that this game
        // loads its own.
        engine::TextureCache::destroyInstance();
        skeleton::SkeletonCache::getInstance().clear();
        // An empty file in "res/" makes sure the directory exists before the documents are written
        // into it by full path.
        harness.writeWritable("res/.keep", "");
        // Joined without a separator, so writableDir() has to end in a slash.
        const std::string dir = harness.writableDir() + "res/";
        support::GameHarness::writeEnciphered(dir + "skill.json", kSkillDoc);
        support::GameHarness::writeEnciphered(dir + "skillBookConfig.json", kBookDoc);
        support::GameHarness::writeEnciphered(dir + "itemConfig.json", kItemDoc);
        support::GameHarness::writeEnciphered(dir + "roleConfig.json", kRoleDoc);

        // The boot comes after the four writes, because tables read before them would not hold the
        // test's entries. The manager is fetched once the boot is done.
        profile = support::bootForBattle();
        manager = GM::GameManager::sharedManager();
    }
    // Leaves nothing of this game in the shared caches for the next test, and does so while the
    // harness still stands.
    ~SkeletonGame() {
        engine::TextureCache::destroyInstance();
        skeleton::SkeletonCache::getInstance().clear();
    }
};

} // namespace skeleton_test
