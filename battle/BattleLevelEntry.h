#pragma once
// Entering a battle level by the profile's own path from outside the map: the host's --level and the balance
// tool. A duel level has no fighter of the player's own until two books are chosen for it, as the pre-battle
// selection's duel card chooses them.
#include <string>
#include <vector>

class BattleLevelInfo;
class PlayerInfo;

bool isDuelLevel(const BattleLevelInfo& level);

// The duel card's two books: the one in use first, then the owned ones in the card's order; a player who owns
// fewer fights with what there is (the book in use twice, or the book every fighter falls back to).
std::vector<std::string> duelBooksFor(const PlayerInfo& profile);

// Before a duel level's scene is built: the books the card chose earlier in this run stay, else the card's
// choice for this profile; the duel's spawn count starts over. Does nothing for other levels.
void readyDuelEntry(PlayerInfo& profile, const BattleLevelInfo& level);
