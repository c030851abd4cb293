#pragma once
// The boot's loading work for the profile, without the loading scene: the shipped configuration documents,
// a new profile, its skill-book cache and its numbered loading steps, through the real file store.
class PlayerInfo;

namespace support {

// Loads the documents, makes the profile and runs its loading steps; answers the profile.
PlayerInfo* bootProfile();

} // namespace support
