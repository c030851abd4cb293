#pragma once
// One battle-tutorial entry of the profile's tutorial list: its id, the tutorial pack it belongs to and a
// list of texts the tutorial fills as it runs. It has no save form.
#include <string>
#include <utility>
#include <vector>

class TutorialInfo {
public:
    TutorialInfo(std::string tutorialId, std::string tutorialPackId)
        : id(std::move(tutorialId)), packId(std::move(tutorialPackId)) {}

    std::string id;
    std::string packId;
    std::vector<std::string> textArray;
};
