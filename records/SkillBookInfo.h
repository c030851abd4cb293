#pragma once
// A kungfu book: a fighting style's skills, the skeleton its fighter is drawn with, its default weapon and
// its family — either a whole book ("whole_book_0001" …) or one of its fragments (the whole book's id, "_"
// and the fragment's number). Filled from "res/skillBookConfig.json" by id; the profile saves its level,
// learned and custom skills and the ring of its fighter's last 100 skill exchanges.
//
// Skills: a book of the profile or of a fighter shares its SkillInfo objects through the profile's skill
// cache, so learning a skill shows in every book holding it; a book made with ownsSkills (a PvP opponent's)
// creates and deletes its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Geometry.h"
#include "engine/Ref.h"

class SkillInfo;
class SkillUsageInfo;

class SkillBookInfo : public engine::Ref {
public:
    static constexpr int32_t kSkillUsageInfoCapacity = 100;
    // A whole book's id is exactly this long; a fragment's id starts with its whole book's.
    static constexpr std::size_t kWholeBookIdLength = 15;

    SkillBookInfo();
    explicit SkillBookInfo(const std::string& bookId);
    // A literal id would otherwise pick the bool constructor.
    explicit SkillBookInfo(const char* bookId) : SkillBookInfo(std::string(bookId ? bookId : "")) {}
    explicit SkillBookInfo(bool bookOwnsSkills);
    ~SkillBookInfo() override;

    // Fills the record from its configuration entry. Skill lists are appended to, so a record is filled once.
    void updateWithJsonConstDataId(const std::string& bookId);
    // The book's skill of that id, made (or taken from the profile's cache) and filed when missing.
    SkillInfo* addOneSkillInfoWithIdIfNeeded(const std::string& skillId);

    // {"constId", "curLevel", "learnedSkillInfoArray", "customSkillInfoArray", "skillUsageInfoArray",
    // "curSkillUsageInfoIndex", "isNew", "isComplete"}; also written into the mirror.
    Json::Value getJsonData();
    // Reads a save form (also one received from another device): a skill already in the learned or custom
    // list is not listed twice, at most 100 usage records are taken and a ring index outside the ring's slots
    // is brought back into them.
    void updateWithJsonData(Json::Value& json);
    // The mirror to or from "SkillBookInfo.json" in the file store.
    void save();
    void load();

    // ---- Skills -------------------------------------------------------------------------------------------
    SkillInfo* getOneSkillInfoWithId(const std::string& skillId) const;
    // Marks the skill learned; with the flag, also lists it as learned (no check for duplicates).
    void learnOneSkillInfo(SkillInfo* skill, bool addToLearnedList);
    // Learns one attack still to be learned (a random one when several are); null when none is left.
    SkillInfo* addOneUnlearnedSkillIfPossible();
    // The first basic move at that grid cell for the layout (layouts 0 and 1 also take cells that count in
    // both); null when none.
    SkillInfo* getOneBasicSkillInfoWithGridPos(engine::Vec2 gridPos, int32_t layout) const;
    std::string getOneBasicSkillIdWithGridPos(engine::Vec2 gridPos, int32_t layout) const;
    // Takes the record into the usage ring (the book owns it from then on); the oldest record goes once the
    // ring holds 100.
    void addOneSkillUsageInfo(std::unique_ptr<SkillUsageInfo> record);

    // ---- Fragments and assembly (asks the player profile) -------------------------------------------------
    bool isFragment() const { return skillSetTotalNum <= 0; }
    bool isWholeKungfu() const { return isComplete > 0; }
    // A whole book's own id; a fragment's whole book id (the first 15 characters).
    std::string getParentKungfubookID() const;
    // How many of this book's fragments the player owns; 0 for a fragment.
    int32_t getCollectCount() const;
    // How many of those are flagged new.
    int32_t getNewFragmentCount() const;
    // How many newly collected fragments of the profile belong to this book.
    int32_t getLastCollectCount() const;
    void resetNewState();
    // skillSetTotalNum entries, fragment 1 first: the owned fragment, else the configured one, else null.
    std::vector<SkillBookInfo*> getChildrenBookArray() const;
    bool canAssemble() const;
    // Makes the book whole and hands it to the profile.
    void excuteAssemble();
    // "fragment/<category>/<index>[_1].png" for a fragment, "fragment/<category>/zs.png" for a whole book.
    std::string getIconFile(bool alternate) const;

    // ---- Level --------------------------------------------------------------------------------------------
    static float getDamageFactor(int32_t level);
    static int32_t getGuardFactor(int32_t level);
    static int32_t getSpeedFactor(int32_t level);
    float getCurAtk() const { return getDamageFactor(curLevel); }
    float getCurDef() const;
    float getDeltaAtkForNextLevel() const;
    float getDeltaDefForNextLevel() const { return 20.f; }

    // ---- Fields -------------------------------------------------------------------------------------------
    bool hasConstData = false;
    std::string id;
    std::string bookName; // the name key, a Chinese source text
    std::string localBookName;
    std::vector<std::string> childBookIdArray;
    std::vector<float> upgradeCoinCostArray;
    std::vector<float> upgradeTimeCostArray;
    std::string anim_json_file;
    std::string anim_atlas_file;
    std::string defaultWeaponItemId;
    std::string roleAvatar;
    int32_t isComplete = 0;
    int32_t curLevel = 1;
    int32_t skillSetTotalNum = 0; // fragments of a whole book; 0 for a fragment
    int32_t isNew = 0;
    int32_t skillSetIndex = 0; // a fragment's number, 1..skillSetTotalNum
    std::string categoryId;
    Json::Value jsonData; // the configuration entry; other parts read "includeBookIdArray", "skelPartJson"
    float dropProb = 1.f;
    std::string showRoleId;
    bool hasWeapon = false;
    std::string requiredUser; // "" for everyone
    std::vector<SkillInfo*> learnedSkillInfoArray;
    std::vector<SkillInfo*> customSkillInfoArray;
    std::vector<SkillInfo*> atkSkillInfoArray; // type 1, in the order added
    std::vector<SkillInfo*> skillInfoArray;    // every skill once, in the order first added
    std::map<std::string, SkillInfo*> skillInfoMap;
    int32_t skillUsageInfoCapacity = kSkillUsageInfoCapacity;
    int32_t curSkillUsageInfoIndex = 0;
    std::vector<std::unique_ptr<SkillUsageInfo>> skillUsageInfoArray;
    std::vector<SkillInfo*> basicSkillInfoArray; // the default move set, all learned
    std::vector<SkillInfo*> poseSkillInfoArray;
    std::map<std::string, std::string> skillReplaceMap;
    bool ownsSkills = false;

private:
    // Skills this book owns: all of them when it owns its skills, and any it had to make while no profile
    // existed to share them.
    std::vector<std::unique_ptr<SkillInfo>> m_ownSkills;
};
