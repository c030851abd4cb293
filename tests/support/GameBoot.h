#pragma once
// The game as the boot leaves it, for tests that start past the boot scene (a battle, a fighter, a screen):
// the configuration documents loaded by type number through the real enciphered file store, a new profile,
// and the configured kungfu books cached. Needs a live GameHarness.
#include <string>

#include <json/value.h>

namespace GM {
class GameManager;
}
class PlayerInfo;

namespace support {

class GameHarness;

// Configuration documents by type number.
constexpr int kRoleDoc = 2;
constexpr int kSkillBookDoc = 3;
constexpr int kItemDoc = 4;
constexpr int kBattleLevelDoc = 5;
constexpr int kSkillDoc = 6;
// Every document the boot loads.
constexpr int kBootDocuments[] = {1, 2, 3, 4, 5, 6, 8, 11};

// Loads every shipped document of kBootDocuments.
void loadBootDocuments(GM::GameManager* manager);
// The documents, a new profile and the configured books cached; answers the profile.
PlayerInfo* bootForBattle();
// The boot's loading work for the profile, without the loading scene: the documents, a new profile, its
// skill-book cache and its numbered loading steps; answers the profile.
PlayerInfo* bootProfile();
// bootProfile's work after the documents: a new profile, its skill-book cache and its loading steps.
PlayerInfo* loadNewProfile();
// A test's own document of `type`, written enciphered into the writable directory (where the file store
// prefers it to the shipped one) and loaded.
void useDocument(const GameHarness& game, int type, const std::string& json);
// The document of `text`, or null when it does not parse.
Json::Value parseJson(const std::string& text);

} // namespace support
