/*
 * Keeps players and fight results in SQLite tables, with one connection shared by all callers.
 * open() must succeed before the queries can work; until then they report failure or return
 * nothing. A query takes m_mutex, prepares a local Statement, binds its values, steps it and
 * copies the columns out, so no SQLite pointer outlives the call. The Statement is declared after
 * the lock and is therefore finalised before the mutex is released.
 */
#include "tools/gameserver/GameServerStore.h"

#include <sqlite3.h>

namespace tools {

namespace {

// Runs on each open, so IF NOT EXISTS leaves the tables and rows of an earlier run alone.
// AUTOINCREMENT keeps a pid from being reused even after rows are deleted, which lets a reader use
// the last pid it saw as a cursor.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
    uid TEXT PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '',
    token TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL DEFAULT '',
    updated INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS results(
    pid INTEGER PRIMARY KEY AUTOINCREMENT,
    challenger TEXT NOT NULL,
    target TEXT NOT NULL,
    result INTEGER NOT NULL,
    score INTEGER NOT NULL,
    pkdate INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS results_challenger ON results(challenger, pid);
CREATE INDEX IF NOT EXISTS results_target ON results(target, pid);
)sql";

// A prepared statement that finalises itself.
class Statement {
public:
    // A null db or SQL that fails to prepare leaves m_stmt null. bind() then returns false and
    // step() returns SQLITE_MISUSE, so callers need to check only the end of the chain.
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Parameter indexes start at 1, while the column indexes below start at 0. SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the string may go away before step().
    bool bind(int index, const std::string& text) {
        return m_stmt && sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                                           SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool bind(int index, std::int64_t value) {
        return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
    // Valid only after step() has returned SQLITE_ROW. The text is fetched before its size because
    // the fetch may convert the value and change its byte count. NULL becomes an empty string.
    std::string text(int column) const {
        const unsigned char* data = sqlite3_column_text(m_stmt, column);
        int size = sqlite3_column_bytes(m_stmt, column);
        return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))
                    : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Relies on the column order uid, name, token, level, description; a SELECT whose row is passed
// here must list them in that order.
GameServerStore::Player readPlayer(const Statement& s) {
    GameServerStore::Player p;
    p.uid = s.text(0);
    p.name = s.text(1);
    p.token = s.text(2);
    p.level = static_cast<int>(s.integer(3));
    p.description = s.text(4);
    return p;
}

} // namespace

GameServerStore::GameServerStore() = default;
GameServerStore::~GameServerStore() {
    close();
}

bool GameServerStore::open(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // A second open is refused and the current connection stays in use.
    if (m_db) return false;
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    // Waits up to 2000 ms for a lock held by another connection to the file instead of failing at
    // once.
    sqlite3_busy_timeout(m_db, 2000);
    // exec() works on m_db, so the member is set first and reset if the schema fails, which keeps
    // isOpen() false.
    if (!exec(kSchema)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

void GameServerStore::close() {
    std::lock_guard lock(m_mutex);
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool GameServerStore::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_db != nullptr;
}

// Takes no lock: open() calls it with m_mutex held, and locking that non-recursive mutex again
// would deadlock.
bool GameServerStore::exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Inserts or updates in one statement; "excluded" is the row that the insert tried to add.
// Refreshing "updated" also moves the player ahead in matchOpponent's ties.
bool GameServerStore::putDescription(const Player& player, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    // An upload without a token keeps the token the player registered before.
    Statement s(
        m_db,
        "INSERT INTO players(uid, name, token, level, description, updated) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(uid) DO UPDATE SET name = excluded.name, level = excluded.level, "
        "description = excluded.description, updated = excluded.updated, "
        "token = CASE WHEN excluded.token <> '' THEN excluded.token ELSE players.token END");
    bool bound = s.bind(1, player.uid) && s.bind(2, player.name) && s.bind(3, player.token) &&
                 s.bind(4, static_cast<std::int64_t>(player.level)) && s.bind(5, player.description) &&
                 s.bind(6, now);
    return bound && s.step() == SQLITE_DONE;
}

// Unlike putDescription, an empty token replaces the stored one. An existing row keeps its
// "updated" time, so registering a token does not count as a recent upload.
bool GameServerStore::putToken(const std::string& uid, const std::string& token, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "INSERT INTO players(uid, token, updated) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(uid) DO UPDATE SET token = excluded.token");
    return s.bind(1, uid) && s.bind(2, token) && s.bind(3, now) && s.step() == SQLITE_DONE;
}

std::optional<GameServerStore::Player> GameServerStore::player(const std::string& uid) {
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT uid, name, token, level, description FROM players WHERE uid = ?1");
    if (!s.bind(1, uid) || s.step() != SQLITE_ROW) return std::nullopt;
    return readPlayer(s);
}

// Sorts by distance in level: for a player at level 10 and others at 7, 12 and 15, the distances
// are 3, 2 and 5, so 12 is chosen. An unknown uid counts as level 0. The final sort on uid makes
// full ties predictable, and rows holding only a token are skipped by their empty description.
std::optional<GameServerStore::Player> GameServerStore::matchOpponent(const std::string& uid) {
    std::lock_guard lock(m_mutex);
    Statement s(m_db, "SELECT uid, name, token, level, description FROM players "
                      "WHERE uid <> ?1 AND description <> '' "
                      "ORDER BY abs(level - coalesce((SELECT level FROM players WHERE uid = ?1), 0)), "
                      "updated DESC, uid LIMIT 1");
    if (!s.bind(1, uid) || s.step() != SQLITE_ROW) return std::nullopt;
    return readPlayer(s);
}

std::optional<std::int64_t> GameServerStore::addResult(const std::string& challenger,
                                                       const std::string& target, int result, int score,
                                                       std::int64_t now) {
    std::lock_guard lock(m_mutex);
    Statement s(m_db,
                "INSERT INTO results(challenger, target, result, score, pkdate) VALUES(?1, ?2, ?3, ?4, ?5)");
    bool bound = s.bind(1, challenger) && s.bind(2, target) && s.bind(3, static_cast<std::int64_t>(result)) &&
                 s.bind(4, static_cast<std::int64_t>(score)) && s.bind(5, now);
    if (!bound || s.step() != SQLITE_DONE) return std::nullopt;
    // The last row id belongs to the connection, so the mutex must still be held here or another
    // thread's insert could supply the pid.
    return sqlite3_last_insert_rowid(m_db);
}

// With fights 3, 5 and 8, afterPid 3 and limit 1 give only 5; passing 5 next gives 8. The left
// join keeps fights whose opponent has no players row, with an empty name. Result and score come
// back as stored, not turned round for the target, so pk is needed to tell whose result it is.
std::vector<GameServerStore::Record> GameServerStore::recordsFor(const std::string& uid,
                                                                 std::int64_t afterPid, int limit) {
    std::lock_guard lock(m_mutex);
    std::vector<Record> records;
    Statement s(m_db, "SELECT r.pid, r.challenger = ?1, "
                      "CASE WHEN r.challenger = ?1 THEN r.target ELSE r.challenger END AS other, "
                      "coalesce(p.name, ''), r.pkdate, r.result, r.score "
                      "FROM results r LEFT JOIN players p "
                      "ON p.uid = (CASE WHEN r.challenger = ?1 THEN r.target ELSE r.challenger END) "
                      "WHERE (r.challenger = ?1 OR r.target = ?1) AND r.pid > ?2 ORDER BY r.pid LIMIT ?3");
    if (!s.bind(1, uid) || !s.bind(2, afterPid) || !s.bind(3, static_cast<std::int64_t>(limit)))
        return records;
    while (s.step() == SQLITE_ROW) {
        Record r;
        r.pid = s.integer(0);
        r.pk = s.integer(1) != 0;
        r.otherUid = s.text(2);
        r.otherName = s.text(3);
        r.pkdate = s.integer(4);
        r.pkresult = static_cast<int>(s.integer(5));
        r.score = static_cast<int>(s.integer(6));
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace tools
