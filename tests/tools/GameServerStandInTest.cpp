#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackHttpClient.h"
#include "jsontext/JsonText.h"
#include "support/TempDir.h"
#include "tools/gameserver/FormBody.h"
#include "tools/gameserver/GameServerStandIn.h"
#include "tools/gameserver/HttpServer.h"

using tools::FormBody;
using tools::GameServerStandIn;
using toolstest::HttpReply;

namespace {

// Text that does not parse gives a null value, so the caller's isObject() check fails and reports
// the body.
Json::Value parseJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) return Json::Value();
    return value;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A PvP description as the profile uploads it.
std::string description(const std::string& uid, const std::string& name, int level,
                        const std::string& token = "") {
    Json::Value d(Json::objectValue);
    d["skillBook"]["constId"] = "book_0001";
    d["weapon"] = "";
    d["skinInfo"]["body"] = 1;
    d["level"] = level;
    d["uid"] = uid;
    d["name"] = name;
    if (!token.empty()) d["token"] = token;
    return compact(d);
}

// Each test gets its own instance, hence its own directory, database and port, and no stored
// player leaks from one test to the next.
class GameServerStandInTest : public ::testing::Test {
protected:
    // A directory that could not be made has an empty path. The fatal check then ends the setup
    // before a database path is built from it, and the test body is not run.
    void SetUp() override {
        ASSERT_FALSE(m_dir.path().empty());
        m_db = (m_dir / "players.sqlite").string();
        ASSERT_TRUE(m_server.start(0, m_db));
    }
    // Some tests have already stopped the server by now, so stop() has to bear a second call.
    void TearDown() override { m_server.stop(); }

    // Posts one action and checks the reply is the game's form: HTTP 200, JSON {"code": int, "data"}.
    Json::Value call(const std::string& action, const std::string& body, int expectedStatus = 200) {
        // The checks here are EXPECT, as ASSERT works only in functions returning void. A failed
        // one is recorded and the caller still gets whatever was parsed.
        HttpReply reply = toolstest::post(m_server.port(), "/kungfu/app/" + action + ".do", body,
                                          {"Content-Type: application/x-www-form-urlencoded"});
        EXPECT_TRUE(reply.received) << action;
        EXPECT_EQ(reply.status, expectedStatus) << action << " " << reply.body;
        Json::Value root = parseJson(reply.body);
        EXPECT_TRUE(root.isObject() && root["code"].isInt() && root.isMember("data"))
            << action << ": " << reply.body;
        return root;
    }
    Json::Value okData(const std::string& action, const std::string& body) {
        Json::Value root = call(action, body);
        EXPECT_EQ(root["code"].asInt(), 0) << action << ": " << compact(root);
        return root["data"];
    }
    // Encoding is needed because a bare '&' in the description would end the form value early.
    void upload(const std::string& text) { okData("upData", "json=" + FormBody::encode(text)); }

    // Declared before the server so that it is destroyed after it: the database file is removed
    // only once the server object is gone.
    support::TempDir m_dir{"gameserver"};
    std::string m_db;
    GameServerStandIn m_server;
};

TEST_F(GameServerStandInTest, StartsOnAFreeLoopbackPortAndStops) {
    std::uint16_t port = m_server.port();
    ASSERT_NE(port, 0);
    EXPECT_EQ(m_server.baseAddress(), "http://127.0.0.1:" + std::to_string(port));

    // A second one on port 0 gets a port of its own; one on a port in use fails and stays stopped.
    GameServerStandIn other;
    ASSERT_TRUE(other.start(0, (m_dir / "other.sqlite").string()));
    EXPECT_NE(other.port(), port);
    GameServerStandIn clash;
    EXPECT_FALSE(clash.start(port, (m_dir / "clash.sqlite").string()));
    EXPECT_FALSE(clash.running());
    other.stop();

    // The first server must still answer after another failed to take its port and a third came
    // and went.
    okData("pkData", "uid=nobody&appSign=Brisvale");
    m_server.stop();
    EXPECT_FALSE(m_server.running());
    // A refused connection shows that the listening socket itself was closed, not only the running
    // flag cleared.
    EXPECT_EQ(toolstest::connectLoopback(port), -1);
    m_server.stop(); // twice is harmless
}

TEST_F(GameServerStandInTest, AnswersEachActionOfOneExchange) {
    upload(description("alice", "Alice", 10, "tok-alice"));
    upload(description("bob", "Bob", 12));
    upload(description("carol", "Carol", 30));

    // Asked by uid, the description comes back as an object.
    Json::Value bob = okData("pkQuest", "uid=alice&tid=bob");
    ASSERT_TRUE(bob.isObject());
    EXPECT_EQ(bob["uid"].asString(), "bob");
    EXPECT_EQ(bob["name"].asString(), "Bob");
    EXPECT_EQ(bob["skillBook"]["constId"].asString(), "book_0001");
    // Without a tid the closest level other than the asker's own is chosen.
    EXPECT_EQ(okData("pkQuest", "uid=alice")["uid"].asString(), "bob");
    // With levels 10, 12 and 30, Alice is 2 from Bob and 20 from Carol, while Carol is 18 from Bob
    // and 20 from Alice. Bob is the nearest for both.
    EXPECT_EQ(okData("pkQuest", "uid=carol")["uid"].asString(), "bob");
    // Nobody by that uid: empty data, still a success.
    EXPECT_EQ(okData("pkQuest", "uid=alice&tid=zed").size(), 0u);
    // The tid must be compared as plain text. Spliced into a query, its OR clause would match
    // every player and return one.
    EXPECT_EQ(okData("pkQuest", "uid=alice&tid=" + FormBody::encode("bob' OR '1'='1")).size(), 0u);

    // Bob beats Alice, then loses to Carol.
    Json::Value first = okData("pkResult", "uid=bob&tid=alice&pkresult=1");
    Json::Value second = okData("pkResult", "uid=carol&tid=bob&pkresult=0");
    ASSERT_TRUE(first["pid"].isIntegral());
    // Pids must grow with each result, because pkData uses them below to tell newer records from
    // older ones.
    EXPECT_GT(second["pid"].asInt64(), first["pid"].asInt64());

    Json::Value aliceRecords = okData("pkData", "uid=alice&appSign=Brisvale");
    ASSERT_TRUE(aliceRecords.isArray());
    ASSERT_EQ(aliceRecords.size(), 1u);
    const Json::Value& r = aliceRecords[0];
    EXPECT_EQ(r["pid"].asInt64(), first["pid"].asInt64());
    // pk is true for the player who posted the result as uid and false for the one it named as
    // tid. The uid and name in a record are those of the other side, so Alice finds Bob here.
    EXPECT_FALSE(r["pk"].asBool());
    EXPECT_EQ(r["uid"].asString(), "bob");
    EXPECT_EQ(r["name"].asString(), "Bob");
    EXPECT_EQ(r["pkresult"].asInt(), 1);
    EXPECT_EQ(r["score"].asInt(), GameServerStandIn::kWinScore);
    EXPECT_GT(r["pkdate"].asInt64(), 0);

    Json::Value bobRecords = okData("pkData", "uid=bob&appSign=Brisvale");
    ASSERT_EQ(bobRecords.size(), 2u);
    // Records come in rising pid order: first the result Bob posted, then the one Carol posted
    // against him.
    EXPECT_TRUE(bobRecords[0]["pk"].asBool());
    EXPECT_FALSE(bobRecords[1]["pk"].asBool());
    EXPECT_EQ(bobRecords[1]["uid"].asString(), "carol");
    // Carol posted pkresult 0, which scores 0, whereas the 1 posted against Alice scored
    // kWinScore.
    EXPECT_EQ(bobRecords[1]["score"].asInt(), 0);
    // Only records newer than the pid sent.
    std::string after = "uid=bob&pid=" + std::to_string(bobRecords[0]["pid"].asInt64()) + "&appSign=Brisvale";
    Json::Value newer = okData("pkData", after);
    ASSERT_EQ(newer.size(), 1u);
    EXPECT_EQ(newer[0]["pid"].asInt64(), bobRecords[1]["pid"].asInt64());
    after = "uid=bob&pid=" + std::to_string(bobRecords[1]["pid"].asInt64()) + "&appSign=Brisvale";
    EXPECT_TRUE(okData("pkData", after).isArray());
    // Past the newest pid the data is an empty array, neither null nor an error.
    EXPECT_EQ(okData("pkData", after).size(), 0u);

    // A registered token replaces the one in the description for those who fight that player.
    okData("updToken", "uid=alice&token=tok-new");
    EXPECT_EQ(okData("pkQuest", "uid=bob&tid=alice")["token"].asString(), "tok-new");
    // A token for a player who never uploaded is kept but never offered as an opponent.
    okData("updToken", "uid=dave&token=tok-dave");
    EXPECT_EQ(okData("pkQuest", "uid=alice&tid=dave").size(), 0u);

    // Every request was kept with its decoded form.
    std::vector<GameServerStandIn::Request> requests = m_server.requests();
    ASSERT_FALSE(requests.empty());
    // Requests are kept in order of arrival, so the first upload is at the front and the lookup of
    // dave at the back.
    EXPECT_EQ(requests.front().action, "upData");
    EXPECT_EQ(requests.back().action, "pkQuest");
    EXPECT_EQ(requests.back().form.text("tid"), "dave");
}

TEST_F(GameServerStandInTest, EncodedValuesArriveWhole) {
    // The name mixes the form's own separators, a plus, a lone percent sign, multi-byte characters
    // and the literal text "%25". Decoding twice would turn that "%25" into "%" and the plus into
    // a space, so the value must be decoded exactly once.
    const std::string name = "A&B=C+D %25 100% 武林";
    upload(description("u&1=2", name, 5));
    // The asker x was never uploaded: a lookup by tid works for an unknown asker as well.
    Json::Value found = okData("pkQuest", "uid=x&tid=" + FormBody::encode("u&1=2"));
    EXPECT_EQ(found["uid"].asString(), "u&1=2");
    EXPECT_EQ(found["name"].asString(), name);
}

TEST_F(GameServerStandInTest, RejectsBadActionsWithAnErrorCode) {
    struct Case {
        const char* action;
        std::string body;
        int status;
    };
    // Refused input to a known action still answers HTTP 200 and carries the error in "code"; only
    // the unknown action gets a 404. The numeric cases want the whole value to be a number in
    // range: "won", "1x" and 99999999999, which is beyond 32 bits, are all refused.
    const Case cases[] = {
        {"upData", "json=not-json", 200},
        {"upData", "json=" + FormBody::encode("[1,2]"), 200},
        {"upData", "json=" + FormBody::encode(R"({"name":"no uid"})"), 200},
        {"upData", "", 200},
        {"pkQuest", "tid=bob", 200},
        {"pkResult", "uid=a&tid=b", 200},
        {"pkResult", "uid=a&tid=b&pkresult=won", 200},
        {"pkResult", "uid=a&tid=b&pkresult=99999999999", 200},
        {"pkResult", "uid=a&pkresult=1", 200},
        {"pkData", "appSign=Brisvale", 200},
        {"pkData", "uid=a&pid=1x", 200},
        {"updToken", "uid=a", 200},
        {"updToken", "token=t", 200},
        {"login", "uid=a", 404},
    };
    for (const Case& c : cases) {
        // The unknown action goes through call too, so its 404 must carry the same JSON envelope
        // as the other replies.
        Json::Value root = call(c.action, c.body, c.status);
        EXPECT_NE(root["code"].asInt(), 0) << c.action << " " << c.body;
    }
    HttpReply get =
        toolstest::sendRaw(m_server.port(), "GET /kungfu/app/pkData.do HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(get.status, 405);
    HttpReply elsewhere = toolstest::post(m_server.port(), "/kungfu/pkData.do", "uid=a");
    // The action name is a real one, but the path lacks the /app part, so it is not served.
    EXPECT_EQ(elsewhere.status, 404);
    // None of it stored anything.
    EXPECT_EQ(okData("pkData", "uid=a&appSign=Brisvale").size(), 0u);
    // With no tid, any stored player could be offered to zz. Empty data therefore shows that none
    // of the refused uploads left a player behind.
    EXPECT_EQ(okData("pkQuest", "uid=zz").size(), 0u);
}

TEST_F(GameServerStandInTest, KeepsPlayersAndResultsAcrossARestart) {
    upload(description("alice", "Alice", 3));
    upload(description("bob", "Bob", 4));
    okData("updToken", "uid=bob&token=tok-bob");
    std::int64_t pid = okData("pkResult", "uid=alice&tid=bob&pkresult=1")["pid"].asInt64();
    m_server.stop();

    // The same file is opened again, but port 0 may give a different port. The helpers ask for
    // port() on every call, so they follow the server to it.
    ASSERT_TRUE(m_server.start(0, m_db));
    Json::Value bob = okData("pkQuest", "uid=alice&tid=bob");
    EXPECT_EQ(bob["name"].asString(), "Bob");
    // Bob's description was uploaded without a token, so this one can only come from the stored
    // updToken.
    EXPECT_EQ(bob["token"].asString(), "tok-bob");
    Json::Value records = okData("pkData", "uid=bob&appSign=Brisvale");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["pid"].asInt64(), pid);
    EXPECT_EQ(records[0]["name"].asString(), "Alice");
    // Numbering goes on after the restart.
    EXPECT_GT(okData("pkResult", "uid=bob&tid=alice&pkresult=1")["pid"].asInt64(), pid);
}

TEST_F(GameServerStandInTest, StartFailsOnAnUnusableDatabase) {
    m_server.stop();
    // The parent directory does not exist, and opening a database creates at most the file, not
    // the directories above it.
    EXPECT_FALSE(m_server.start(0, (m_dir / "missing-dir" / "x.sqlite").string()));
    std::filesystem::create_directory(m_dir / "a-directory");
    // Here the path exists but is a directory, which cannot be opened as a database file.
    EXPECT_FALSE(m_server.start(0, (m_dir / "a-directory").string()));
    EXPECT_FALSE(m_server.running());
    // The same object has to start normally after two failures, so a failed start must leave
    // nothing behind that blocks the next one.
    ASSERT_TRUE(m_server.start(0, m_db));
}

TEST_F(GameServerStandInTest, SurvivesMalformedRequests) {
    const std::uint16_t port = m_server.port();
    struct Case {
        const char* what;
        std::string bytes;
        int status; // 0: the server just closes
    };
    const std::string path = "/kungfu/app/pkData.do";
    // The binary case gives its length, 7, because the text begins with a zero byte and would
    // otherwise end there. The body over the limit declares 2000000 bytes but sends 5, so the 413
    // must come from the declared length alone. The endless head has no blank line, and its 431
    // shows that the size limit is applied without waiting for one.
    const Case cases[] = {
        {"garbage line", "hello\r\n\r\n", 400},
        {"binary", std::string("\x00\xff\x01\r\n\r\n", 7), 400},
        {"missing version", "POST " + path + "\r\n\r\n", 400},
        {"unknown version", "POST " + path + " HTTP/2.0\r\n\r\n", 505},
        {"relative target", "POST kungfu HTTP/1.1\r\n\r\n", 400},
        {"header without colon", "POST " + path + " HTTP/1.1\r\nHost\r\n\r\n", 400},
        {"folded header", "POST " + path + " HTTP/1.1\r\nHost: a\r\n b\r\n\r\n", 400},
        {"negative length", "POST " + path + " HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"length not a number", "POST " + path + " HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", 400},
        {"huge length", "POST " + path + " HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"conflicting lengths",
         "POST " + path + " HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"body over the limit", "POST " + path + " HTTP/1.1\r\nContent-Length: 2000000\r\n\r\nuid=a", 413},
        {"chunked", "POST " + path + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
        {"head over the limit", "POST " + path + " HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n",
         431},
        {"endless head", "POST " + path + " HTTP/1.1\r\nX: " + std::string(40000, 'a'), 431},
        {"body cut short", "POST " + path + " HTTP/1.1\r\nContent-Length: 50\r\n\r\nuid=a", 400},
        {"nothing at all", "", 0},
    };
    for (const Case& c : cases) {
        int fd = toolstest::connectLoopback(port);
        ASSERT_GE(fd, 0) << c.what;
        // The server may answer and close before everything is sent. Without MSG_NOSIGNAL a write
        // to the closed connection would raise SIGPIPE and end the whole test program.
        if (!c.bytes.empty()) ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR); // the client is done: a short request must not wait for the time-out
        HttpReply reply = toolstest::readReply(fd);
        ::close(fd);
        if (c.status == 0) {
            EXPECT_FALSE(reply.received) << c.what;
        } else {
            EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.raw.substr(0, 80);
            // After a malformed request nobody can tell where the next would begin, so the
            // connection must not be kept for another.
            EXPECT_EQ(reply.header("Connection"), "close") << c.what;
        }
    }
    // Still serving, and none of it reached the handler.
    EXPECT_TRUE(m_server.requests().empty());
    okData("pkData", "uid=a&appSign=Brisvale");
}

// Gives an empty string when n is zero or less.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// An uploaded description is read under the shared nesting limit, whatever extensions it holds; past it the
// upload is refused and nothing is stored.
TEST_F(GameServerStandInTest, RefusesDescriptionsNestedPastTheLimit) {
    // Taken from the shared constant, so the cases at the edge move with it. The enclosing object
    // counts as one level: limit - 1 arrays inside it reach the limit exactly, and limit arrays go
    // one past it.
    const int limit = jsontext::kMaxDepth;
    // The member is pasted in as raw text, so comments and deep brackets reach the server exactly
    // as written here. The uid is not escaped and must hold no quotes.
    const auto withMember = [](const std::string& uid, const std::string& member) {
        return "{\"uid\":\"" + uid + "\",\"x\":" + member + "}";
    };
    struct Case {
        const char* what;
        std::string body; // the whole form body
        bool stored;
    };
    // The quotes inside comments would mislead a depth count that takes them for the start of a
    // text and skips the 1200 brackets after them. The last case is the opposite: 3000 brackets
    // inside a real text are no nesting and must be accepted.
    const Case cases[] = {
        {"arrays sent encoded", "json=" + repeat("%5B", 1001) + repeat("%5D", 1001), false},
        {"a member at the limit",
         "json=" + FormBody::encode(withMember("under", repeat("[", limit - 1) + repeat("]", limit - 1))),
         true},
        {"a member past the limit",
         "json=" + FormBody::encode(withMember("over", repeat("[", limit) + repeat("]", limit))), false},
        {"objects past the limit",
         "json=" +
             FormBody::encode(withMember("objects", repeat("{\"k\":", limit) + "1" + repeat("}", limit))),
         false},
        {"a comment holding a quote",
         "json=" + FormBody::encode(withMember("comment", "/*\"*/" + repeat("[", 1200) + repeat("]", 1200))),
         false},
        {"a line comment holding a quote",
         "json=" + FormBody::encode(withMember("line", "//\"\n" + repeat("[", 1200) + repeat("]", 1200))),
         false},
        {"brackets in a text",
         "json=" + FormBody::encode(withMember("text", "\"" + repeat("[", 3000) + "\"")), true},
    };
    for (const Case& c : cases) {
        const Json::Value root = call("upData", c.body);
        EXPECT_EQ(root["code"].asInt() == 0, c.stored) << c.what;
    }
    // The bare arrays are missing from this list because they carry no uid to look up.
    for (const char* uid : {"over", "objects", "comment", "line"})
        EXPECT_EQ(okData("pkQuest", std::string("uid=me&tid=") + uid).size(), 0u) << uid;
    EXPECT_EQ(okData("pkQuest", "uid=me&tid=text")["uid"].asString(), "text");
}

// Clients that trickle their heads hold a slot for the head's own time at most, and give it up to a newcomer
// when the slots run out: ordinary requests keep being answered.
TEST_F(GameServerStandInTest, SlowHeadsDoNotStarveOrdinaryClients) {
    // As many slow clients as the server has connections, so an ordinary request gets in only if
    // one of them gives up its place.
    constexpr std::size_t kSlow = tools::HttpServer::kMaxConnections;
    const std::string head = "POST /kungfu/app/pkData.do HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    std::vector<int> slow;
    for (std::size_t i = 0; i < kSlow; ++i) {
        const int fd = toolstest::connectLoopback(m_server.port());
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        // Forty rounds, 50 ms apart, send the first 40 bytes of a 54-byte head over about two
        // seconds. No client ever reaches a blank line, so each head stays unfinished.
        for (std::size_t at = 0; trickling && at < 40; ++at) {
            for (const int fd : slow)
                ::send(fd, head.data() + at % head.size(), 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Gives the slow clients time to take their places and send a few bytes before the ordinary
    // requests begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 8; ++i) {
        const HttpReply reply = toolstest::post(m_server.port(), "/kungfu/app/pkData.do", "uid=a&appSign=x");
        EXPECT_EQ(reply.status, 200) << i << ": " << reply.raw.substr(0, 80);
    }
    trickling = false;
    // The thread must be finished before the sockets are closed; otherwise it could write to a
    // descriptor number that has since been given to another connection.
    trickle.join();
    for (const int fd : slow)
        ::close(fd);
}

// Two hundred clients trickle a 1000-byte body one byte every half second. Beside them an ordinary client
// keeps being answered and a burst of two hundred requests at once is answered in full; the slow ones are cut
// off (408) once the request's own time is up, however long they would go on.
TEST_F(GameServerStandInTest, TwoHundredSlowBodiesNeitherStarveOthersNorHangOn) {
    constexpr int kSlow = 200;
    constexpr int kBurst = 200;
    // The head ends with its blank line, so what is trickled later counts as body. At one byte
    // every half second the 1000 bytes would take 500 seconds, far beyond the limit checked below.
    const std::string head = "POST /kungfu/app/pkData.do HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n";
    // Taken before the first connection, so the bound at the end covers every slow client from its
    // start.
    const auto begin = std::chrono::steady_clock::now();
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        const int fd = toolstest::connectLoopback(m_server.port());
        ASSERT_GE(fd, 0);
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            // A client stops sending once its answer is there (sending on would only reset the connection).
            for (const int fd : slow) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 0) == 0) ::send(fd, "u", 1, MSG_NOSIGNAL);
            }
            // The half second is cut into ten naps of 50 ms, so the thread notices the flag soon
            // and the join does not wait long.
            for (int slice = 0; trickling && slice < 10; ++slice)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    for (int i = 0; i < 10; ++i) {
        const HttpReply reply = toolstest::post(m_server.port(), "/kungfu/app/pkData.do", "uid=a&appSign=x");
        EXPECT_EQ(reply.status, 200) << i << ": " << reply.raw.substr(0, 80);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Sized before the threads start: each one writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<HttpReply> burst(kBurst);
    std::vector<std::thread> clients;
    for (int i = 0; i < kBurst; ++i)
        clients.emplace_back([&, i] {
            burst[static_cast<std::size_t>(i)] =
                toolstest::post(m_server.port(), "/kungfu/app/pkData.do", "uid=b" + std::to_string(i));
        });
    for (std::thread& t : clients)
        t.join();
    int answered = 0;
    for (const HttpReply& reply : burst)
        answered += reply.status == 200;
    EXPECT_EQ(answered, kBurst);

    int cutOff = 0;
    // The sockets are read one after another, yet the waits do not add up: all the slow requests
    // run out of time at about the same moment, and the later replies are already waiting when
    // their turn comes. The trickling goes on meanwhile, which shows that arriving bytes do not
    // extend the time.
    for (const int fd : slow)
        cutOff += toolstest::readReply(fd, tools::HttpServer::kRequestTimeoutMs + 5000).status == 408;
    // Read before the join and the closes so that the clean-up is not counted.
    const auto took = std::chrono::steady_clock::now() - begin;
    trickling = false;
    trickle.join();
    for (const int fd : slow)
        ::close(fd);
    EXPECT_EQ(cutOff, kSlow);
    EXPECT_LT(took, std::chrono::milliseconds(tools::HttpServer::kRequestTimeoutMs + 5000));
}

TEST_F(GameServerStandInTest, AHeadMustArriveWithinItsOwnTime) {
    const int fd = toolstest::connectLoopback(m_server.port());
    ASSERT_GE(fd, 0);
    // Holds no blank line, so the head stays unfinished however often the index wraps round to its
    // beginning.
    const std::string head =
        "POST /kungfu/app/pkData.do HTTP/1.1\r\nX-Slow: "
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    const auto begin = std::chrono::steady_clock::now();
    std::size_t at = 0;
    HttpReply reply;
    // One byte every 100 ms, never the end of the head: the server gives up after its head time.
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(8)) {
        // A failed send means the server has closed the connection, so there is nothing left to
        // wait for.
        if (::send(fd, head.data() + at++ % head.size(), 1, MSG_NOSIGNAL) <= 0) break;
        // The 100 ms time-out does two jobs: it sets the pace of the bytes and picks up the reply
        // as soon as the server gives one.
        reply = toolstest::readReply(fd, 100);
        if (reply.received) break;
    }
    ::close(fd);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(reply.status, 408);
    // The lower bound, with 200 ms of slack, shows that the head was given its time. The upper one
    // shows that the head's own limit ended it, not the longer one for a whole request.
    EXPECT_GE(took, std::chrono::milliseconds(tools::HttpServer::kHeaderTimeoutMs - 200));
    EXPECT_LT(took, std::chrono::milliseconds(tools::HttpServer::kRequestTimeoutMs));
}

TEST_F(GameServerStandInTest, WaitsForTheBodyAfterExpectContinue) {
    int fd = toolstest::connectLoopback(m_server.port());
    ASSERT_GE(fd, 0);
    std::string body = "uid=alice&appSign=Brisvale";
    std::string head = "POST /kungfu/app/pkData.do HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    char interim[64] = {};
    // readReply would go on reading until the connection closes, which must not happen before the
    // body is sent. A single recv takes just the interim reply.
    ssize_t n = ::recv(fd, interim, sizeof interim - 1, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(interim, static_cast<std::size_t>(n)), "HTTP/1.1 100 Continue\r\n\r\n");
    ::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
    // The interim reply has already been read, so what is left starts with the final status line,
    // as the parser needs.
    HttpReply reply = toolstest::readReply(fd);
    ::close(fd);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(parseJson(reply.body)["code"].asInt(), 0);
}

TEST_F(GameServerStandInTest, AnswersManyClientsAtOnce) {
    upload(description("alice", "Alice", 1));
    // Sized in advance so that each thread can fill its own element without a lock.
    std::vector<HttpReply> replies(10);
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        clients.emplace_back([&, i] {
            replies[i] =
                toolstest::post(m_server.port(), "/kungfu/app/pkQuest.do", "uid=p" + std::to_string(i));
        });
    }
    for (std::thread& t : clients)
        t.join();
    for (const HttpReply& reply : replies) {
        EXPECT_EQ(reply.status, 200);
        // Alice is the only stored player, so every asker must be offered her.
        EXPECT_EQ(parseJson(reply.body)["data"]["uid"].asString(), "alice");
    }
    // One upload and ten lookups make 11. All have been answered by now, so the short wait is
    // enough.
    EXPECT_TRUE(m_server.waitForRequests(11, std::chrono::milliseconds(100)));
}

TEST_F(GameServerStandInTest, StopsPromptlyWithIdleAndDelayedClients) {
    // The reply is held back for 60 seconds, far longer than the two allowed for stopping, so
    // stop() has to break off the wait.
    m_server.forceReply("pkQuest", {200, "{}", std::chrono::milliseconds(60000)});
    int idle = toolstest::connectLoopback(m_server.port()); // connects and says nothing
    ASSERT_GE(idle, 0);
    std::thread delayed([&] { toolstest::post(m_server.port(), "/kungfu/app/pkQuest.do", "uid=a"); });
    // stop() may only be called once the server holds the delayed request; sooner, the test could
    // pass without any delayed client.
    ASSERT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(5)));

    auto begin = std::chrono::steady_clock::now();
    m_server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    // The post returns once the server drops its connection. The thread has to be joined before
    // its object is destroyed, or the program would terminate.
    delayed.join();
    ::close(idle);
}

TEST_F(GameServerStandInTest, ForcedRepliesPlayAFailingServer) {
    m_server.forceReply("upData", {500, "down for maintenance", std::chrono::milliseconds(0)});
    m_server.forceReply("pkQuest", {200, R"({"code":1,"data":"busy"})", std::chrono::milliseconds(0)});
    // Posted directly because call insists on a JSON envelope, which this plain text is not.
    HttpReply down = toolstest::post(m_server.port(), "/kungfu/app/upData.do", "json={}");
    EXPECT_EQ(down.status, 500);
    EXPECT_EQ(down.body, "down for maintenance");
    EXPECT_EQ(call("pkQuest", "uid=a")["code"].asInt(), 1);
    m_server.clearForcedReplies();
    // The same request now reaches the real handler, which finds no opponent and still reports
    // success.
    EXPECT_EQ(call("pkQuest", "uid=a")["code"].asInt(), 0);
}

TEST(FormBodyTest, DecodesAStandardFormBody) {
    // One body with many edge cases: a separator encoded inside a value, an empty value, a name
    // without '=', a plus for a space, multi-byte characters, percent signs that start no valid
    // escape and are kept as they are, a repeated name and an empty name.
    FormBody form("uid=a%26b&tid=&flag&name=Li+Lei%20%E6%AD%A6&bad=100%&bad2=%zz&uid=second&=x");
    EXPECT_EQ(form.text("uid"), "a&b"); // the first of two wins
    ASSERT_TRUE(form.get("tid").has_value());
    // A name sent with nothing after '=' is present with an empty value, which differs from a name
    // that was not sent.
    EXPECT_EQ(*form.get("tid"), "");
    EXPECT_TRUE(form.get("flag").has_value());
    EXPECT_FALSE(form.get("missing").has_value());
    EXPECT_EQ(form.text("name"), "Li Lei 武");
    EXPECT_EQ(form.text("bad"), "100%");
    EXPECT_EQ(form.text("bad2"), "%zz");
    EXPECT_EQ(FormBody::decode(FormBody::encode("a b&c=d+e%f/武")), "a b&c=d+e%f/武");
}

} // namespace
