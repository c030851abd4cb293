#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tools {

// The stand-in's players and fight results, kept in one SQLite file so they outlive a restart.
// Every statement is prepared with bound parameters; no text from a request ever becomes SQL.
// All methods are safe to call from several threads.
class GameServerStore {
public:
    struct Player {
        std::string uid;
        std::string name;
        std::string token;
        int level = 0;
        std::string description; // the PvP description text as uploaded; "" when only a token is known
    };

    // One fight as seen by one of the two players.
    struct Record {
        std::int64_t pid = 0;
        bool pk = false; // true when the player asked about was the challenger
        std::string otherUid;
        std::string otherName;
        std::int64_t pkdate = 0;
        int pkresult = 0;
        int score = 0;
    };

    GameServerStore();
    ~GameServerStore();
    GameServerStore(const GameServerStore&) = delete;
    GameServerStore& operator=(const GameServerStore&) = delete;

    // Opens (creating when missing) the database file and its tables. False when it cannot.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    // Stores the player's description, name, level and, when not empty, token.
    bool putDescription(const Player& player, std::int64_t now);
    // Keeps the push token of a player, creating a bare entry for a uid not seen before.
    bool putToken(const std::string& uid, const std::string& token, std::int64_t now);
    std::optional<Player> player(const std::string& uid);
    // The uploaded player other than `uid` whose level is closest to that player's (most recent upload
    // first among equals), or nullopt when nobody else has uploaded.
    std::optional<Player> matchOpponent(const std::string& uid);
    // Records one fight; returns its pid.
    std::optional<std::int64_t> addResult(const std::string& challenger, const std::string& target,
                                          int result, int score, std::int64_t now);
    // The fights that involve `uid` with a pid above `afterPid`, oldest first, at most `limit`.
    std::vector<Record> recordsFor(const std::string& uid, std::int64_t afterPid, int limit);

private:
    bool exec(const char* sql);

    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

} // namespace tools
