#pragma once
// One battle-tutorial step of the profile's tutorial list: its id and pack, the operation it teaches (the
// id names it when no other operation is given), the skill it asks for, its hint text or coloured text
// pieces, whether the text stays up when the step ends, and the battle item it points at. It has no save
// form.
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/WeakRef.h"

class GameItem;

// One coloured piece of a rich hint text; its text is looked up in the string table.
struct RichTextInfoStruct {
    std::string text;
    engine::Color3B color;
};

class TutorialInfo {
public:
    TutorialInfo(std::string tutorialId, std::string tutorialPackId)
        : id(std::move(tutorialId)), packId(std::move(tutorialPackId)) {}

    const std::string& opName() const { return operation.empty() ? id : operation; }

    std::string id;
    std::string packId;
    std::vector<std::string> textArray;
    std::string operation;
    std::string skillId;
    std::string hintText;
    std::vector<RichTextInfoStruct> richTexts;
    bool keepText = false;
    // The item a "useItemForAttack" step points at, chosen by the battle; null once the item is gone.
    engine::WeakRef<GameItem> targetItem;
};
