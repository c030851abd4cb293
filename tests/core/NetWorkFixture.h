#pragma once
// A game with the game-server and push stand-ins running on loopback, the settings pointing at them, and the
// game-server client forgotten, as in a new process. Replies come over real sockets, so waiting steps frames
// while real time passes.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <json/json.h>

#include "bridge/JavaStandIn.h"
#include "bridge/Settings.h"
#include "core/NetWork.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "support/GameHarness.h"
#include "tools/gameserver/GameServerStandIn.h"
#include "tools/gameserver/PushStandIn.h"

namespace nettest {

class NetWorkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        NetWork::resetForTests();
        ASSERT_TRUE(server.start(0, game.writableDir() + "gameserver.sqlite"));
        ASSERT_TRUE(push.start(0));
        bridge::Settings settings = bridge::Settings::current();
        settings.setServerBaseUrl(server.baseAddress());
        settings.setPushEndpoint(push.endpoint());
        bridge::Settings::setCurrent(settings);
    }
    void TearDown() override {
        engine::HttpClient::getInstance()->cancelAll();
        NetWork::resetForTests();
        server.stop();
        push.stop();
    }

    // Steps frames until pred() holds or `seconds` of real time have passed.
    bool waitFor(const std::function<bool()>& pred, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            game.step();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }

    // The bodies the game server received for one action, oldest first.
    std::vector<std::string> bodiesOf(const std::string& action) const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.action == action) out.push_back(r.body);
        return out;
    }

    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back(r.action);
        return out;
    }

    static void forceBody(tools::GameServerStandIn& s, const std::string& action, const std::string& body,
                          int status = 200) {
        tools::GameServerStandIn::ForcedReply reply;
        reply.status = status;
        reply.body = body;
        s.forceReply(action, reply);
    }

    static int recordCount() {
        return engine::UserDefault::getInstance()->getIntegerForKey(NetWork::kRecordCountKey, 0);
    }

    support::GameHarness game;
    tools::GameServerStandIn server;
    tools::PushStandIn push;
};

// One request's outcome as the callback saw it.
struct Reply {
    bool done = false;
    bool ok = false;
    Json::Value data;
    NetWork::Callback callback() {
        return [this](bool k, Json::Value d) {
            done = true;
            ok = k;
            data = std::move(d);
        };
    }
};

} // namespace nettest
