#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/gameserver/FormBody.h"
#include "tools/gameserver/GameServerStore.h"
#include "tools/gameserver/HttpServer.h"

namespace tools {

// A game server for tests and local play. It answers POST <base>/kungfu/app/<action>.do with a form body
// and a JSON reply {"code", "data"} (code 0 on success) for the actions the game sends:
//   upData   json=<PvP description>          keeps the player's description, name, level and token
//   pkQuest  uid, optional tid               data: tid's description, or the closest-level other player's
//                                            when tid is absent; {} when there is nobody to fight
//   pkResult uid, tid, pkresult (1 won)      records the fight; a challenger's win costs tid kWinScore gold
//   pkData   uid, optional pid, appSign      data: the fights of uid newer than pid, oldest first
//   updToken uid, token                      keeps the player's push token
// Players and fights live in an SQLite file, so a restart on the same file keeps them.
class GameServerStandIn {
public:
    static constexpr int kWinScore = 500;
    static constexpr int kMaxRecordsPerFetch = 100;
    static constexpr const char* kPathPrefix = "/kungfu/app/";
    static constexpr const char* kPathSuffix = ".do";

    // One request as received, for tests that check what the game sent.
    struct Request {
        std::string action;
        std::string body;
        FormBody form;
    };

    // A fixed reply for one action, in place of the real handling: lets tests play a failing server.
    struct ForcedReply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    GameServerStandIn() = default;
    ~GameServerStandIn();
    GameServerStandIn(const GameServerStandIn&) = delete;
    GameServerStandIn& operator=(const GameServerStandIn&) = delete;

    // Opens the database and listens on 127.0.0.1:port (0: a free port). False when either fails.
    bool start(std::uint16_t port, const std::string& sqlitePath);
    void stop();
    bool running() const { return m_server.running(); }
    std::uint16_t port() const { return m_server.port(); }
    // "http://127.0.0.1:<port>": the game's server base address setting.
    std::string baseAddress() const;

    std::vector<Request> requests() const;
    void clearRequests();
    // Waits until at least `count` requests have been received; false on time-out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    void forceReply(const std::string& action, ForcedReply reply);
    void clearForcedReplies();

private:
    HttpResponse handle(const HttpRequest& request);
    HttpResponse dispatch(const std::string& action, const FormBody& form);
    HttpResponse upData(const FormBody& form);
    HttpResponse pkQuest(const FormBody& form);
    HttpResponse pkResult(const FormBody& form);
    HttpResponse pkData(const FormBody& form);
    HttpResponse updToken(const FormBody& form);

    GameServerStore m_store;
    HttpServer m_server;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::vector<Request> m_requests;
    std::map<std::string, ForcedReply> m_forced;
};

} // namespace tools
