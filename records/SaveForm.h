#pragma once
// The save forms of the profile's records written into a document in place: each member is compared with what
// is already there and only a member that differs is replaced. The profile's save keeps its whole document in
// memory between saves, so a save after a battle touches the few records that changed instead of building
// (and freeing) every book's usage ring again. The result is always the document a fresh build would give:
// members a form does not have are dropped, and a slot of the wrong shape is rebuilt.
//
// These are the only definitions of the three forms; the records' getJsonData build theirs through them.
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/RefPtr.h"

namespace GM {
class CompactJsonWriter;
}

class GameItemInfo;
class SkillBookInfo;
class SkillUsageInfo;

class SaveForm {
public:
    // {"constId", "curLevel", "learnedSkillInfoArray", "customSkillInfoArray", "skillUsageInfoArray",
    // "curSkillUsageInfoIndex", "isNew", "isComplete"}. With `exact` false the slot may keep other members
    // (the book's mirror, which is its configuration entry too).
    static void writeSkillBook(SkillBookInfo& book, Json::Value& slot, bool exact = true);
    // {"selfSkillId", "enemySkillId", "enemyRelativePosX", "resultScore"}.
    static void writeSkillUsage(const SkillUsageInfo& usage, Json::Value& slot, bool exact = true);
    // {"isNew", "id", "isBeingUsed", "itemStatus"}.
    static void writeGameItem(const GameItemInfo& item, Json::Value& slot);

    // A map of records as the manager's map form has it: each non-null record's form by key, null (not {})
    // when there is none.
    static void writeSkillBookMap(const std::map<std::string, engine::RefPtr<SkillBookInfo>>& books,
                                  Json::Value& slot);
    static void writeGameItemMap(const std::map<std::string, engine::RefPtr<GameItemInfo>>& items,
                                 Json::Value& slot);

    // The text of the two map forms written straight from the records: byte for byte the text of the slot
    // writeSkillBookMap / writeGameItemMap fill from the same records, without walking the slot. A save
    // writes its document's slot first (the document is kept) and its text from the records.
    static void writeSkillBookMapText(const std::map<std::string, engine::RefPtr<SkillBookInfo>>& books,
                                      GM::CompactJsonWriter& out);
    static void writeGameItemMapText(const std::map<std::string, engine::RefPtr<GameItemInfo>>& items,
                                     GM::CompactJsonWriter& out);

    // `value` into `slot` unless the slot already holds an equal value (a deep compare costs no allocation; a
    // copy of a large sub-document does).
    static void assignIfDifferent(Json::Value& slot, const Json::Value& value);
    static void assignIfDifferent(Json::Value& slot, Json::Value&& value);
};
