#pragma once
// The game-server and push stand-ins (tools' quorlind-gameserver) as a child process on free loopback
// ports, with its SQLite store in a folder the test owns.
//
//   support::TempDir dir;
//   e2e::StandInServer server;
//   ASSERT_TRUE(server.start(dir.path()));               // waits until both ports listen
//   ... e2e::writeSettings(file, e2e::serverSettings(server)) ... run the host ...
//   auto player = server.store().player(uid);            // what the game uploaded
//   server.output();                                     // its stdout: every push it received
//
// stop() (or the destructor) ends it with SIGTERM.
#include <memory>
#include <string>

#include "e2e/support/HostRun.h"
#include "tools/gameserver/GameServerStore.h"

namespace e2e {

class StandInServer {
public:
    StandInServer() = default;
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Starts it with its database at `folder`/gameserver.sqlite; false when it does not listen in time.
    bool start(const std::string& folder, double timeoutSeconds = 30);
    void stop();

    // "http://127.0.0.1:PORT": the settings' serverBaseUrl.
    const std::string& baseUrl() const { return m_baseUrl; }
    // "http://127.0.0.1:PORT/fcm/send": the settings' pushEndpoint.
    const std::string& pushEndpoint() const { return m_pushEndpoint; }
    const std::string& databasePath() const { return m_db; }
    // The store, opened on the server's database file (reads what the server committed).
    tools::GameServerStore& store();
    // Its stdout so far: the addresses, then each push received ("push: POST /fcm/send", headers, body).
    std::string output() const;

private:
    std::unique_ptr<HostRun> m_process;
    std::unique_ptr<tools::GameServerStore> m_store;
    std::string m_db;
    std::string m_baseUrl;
    std::string m_pushEndpoint;
};

} // namespace e2e
