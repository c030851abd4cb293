// The game-server client against the stand-in server on loopback: the form bodies it sends, the upload
// before a first challenge, the PvP records it keeps, and what it does with replies it cannot use.
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NetWorkFixture.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"

namespace nettest {
namespace {

using NetWorkTest = NetWorkFixture;

// The two parts are joined as they stand, with no separator put between them.
std::string recordPath(const support::GameHarness& game) {
    return game.writableDir() + NetWork::kRecordFileName;
}

// The parser's own verdict and its error text are not passed on, so a caller learns about bad text
// only from the value it gets back and compares.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// Deciphers and reads the file afresh on each call, so comparing the result with getPKRecord()
// shows whether the file on disk and the list in memory agree at that moment.
Json::Value storedRecords(const support::GameHarness& game) {
    return parse(GM::AES::getString(recordPath(game)));
}

// Builds a JSON list of records with consecutive pids: records(1, 25) holds pids 1 to 25. The pid
// is the one field that differs between the records, so it tells a test which of them were kept.
// The text comes back plain; the caller has it enciphered when it writes the file.
std::string records(int firstPid, int count) {
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value r;
        r["pid"] = firstPid + i;
        r["pk"] = false;
        r["uid"] = "other";
        r["name"] = "Other";
        r["pkdate"] = Json::Int64(1767225600);
        r["pkresult"] = 0;
        r["score"] = 0;
        list.append(r);
    }
    return GM::GameManager::getStringWithJsonData(list);
}

// The first part sends one JSON text with the characters a form body must escape. A space becomes
// "+", so a real plus has to become %2B to stay distinct from it. "&" and "=" would otherwise
// split the body into more fields, "%" becomes %25, and "é" goes out as its two UTF-8 bytes,
// %C3%A9.
TEST_F(NetWorkTest, EachActionSendsItsFormBodyPercentEncoded) {
    NetWork* net = NetWork::sharedInstance();
    const std::string description = R"({"uid":"me","name":"a&b=c d+e%é"})";
    Reply up;
    net->upData(description, up.callback());
    ASSERT_TRUE(waitFor([&] { return up.done; }));
    EXPECT_TRUE(up.ok);
    ASSERT_EQ(bodiesOf("upData").size(), 1u);
    EXPECT_EQ(bodiesOf("upData")[0],
              "json=%7B%22uid%22%3A%22me%22%2C%22name%22%3A%22a%26b%3Dc+d%2Be%25%C3%A9%22%7D");
    // The body decoded by the server has to give back the description unchanged, so the encoding
    // loses nothing.
    EXPECT_EQ(server.requests()[0].form.text("json"), description);

    // `send` starts one request and must see to it that `done` is set on the reply it is given,
    // because the loop below waits for that flag.
    struct Case {
        std::function<void(Reply&)> send;
        std::string action;
        std::string body;
    };
    // The upload above has to succeed before these run. A "pkQuest" from a client that has not
    // uploaded sends "upData" first, and the check for exactly one request per case would then
    // fail. The callback of pkData takes the gold lost and not a reply, so its lambda sets `done`
    // by hand.
    const std::vector<Case> cases = {
        {[&](Reply& r) { net->pkQuest("u 1", "", r.callback()); }, "pkQuest", "uid=u+1"},
        {[&](Reply& r) { net->pkQuest("u", "t&x=y", r.callback()); }, "pkQuest", "uid=u&tid=t%26x%3Dy"},
        {[&](Reply& r) { net->pkResult("u", "t", 1, r.callback()); }, "pkResult", "uid=u&tid=t&pkresult=1"},
        {[&](Reply& r) { net->pkResult("u", "t", 0, r.callback()); }, "pkResult", "uid=u&tid=t&pkresult=0"},
        {[&](Reply& r) { net->pkData("u", [&r](int) { r.done = true; }); }, "pkData",
         "uid=u&appSign=Brisvale"},
    };
    for (const Case& c : cases) {
        // Without this, requests()[0] would still be the request of an earlier case.
        server.clearRequests();
        Reply r;
        c.send(r);
        ASSERT_TRUE(waitFor([&] { return r.done; })) << c.body;
        ASSERT_EQ(server.requests().size(), 1u) << c.body;
        EXPECT_EQ(server.requests()[0].action, c.action);
        EXPECT_EQ(server.requests()[0].body, c.body);
    }
}

// Two calls are made, the first with a one-character token and the second with a longer one. Just
// one "updToken" body may arrive, and it must be the second. `answers` is a local copy, so a
// changed token counts only once setAnswers() has been called again.
TEST_F(NetWorkTest, TokenIsRegisteredOnlyWhenLongerThanOneCharacter) {
    auto& java = bridge::JavaStandIn::instance();
    bridge::JavaAnswers answers = java.answers();
    answers.token = "x";
    java.setAnswers(answers);
    NetWork::sharedInstance()->synRegisterDeviceToken("u");
    answers.token = "tok=1";
    java.setAnswers(answers);
    NetWork::sharedInstance()->synRegisterDeviceToken("u");
    ASSERT_TRUE(waitFor([&] { return !server.requests().empty(); }));
    // The wait above ends at the first request. These further frames give a wrongly sent second
    // one time to arrive before the bodies are compared.
    game.step(30);
    EXPECT_EQ(bodiesOf("updToken"), std::vector<std::string>{"uid=u&token=tok%3D1"});
}

// Pins the order of the chain: one call to pkQuest sends "upData", and "pkQuest" follows it. The
// caller's callback is held back until the quest itself is answered, so it does not fire for the
// upload. Once the client is marked as uploaded, a later challenge goes straight to "pkQuest".
TEST_F(NetWorkTest, FirstChallengeUploadsFirstAndAsksOnlyAfterThatSucceeded) {
    // No profile here, so the description is empty; the server takes it all the same.
    forceBody(server, "upData", R"({"code": 0, "data": {}})");
    NetWork* net = NetWork::sharedInstance();
    Reply first;
    net->pkQuest("me", "friend", first.callback());
    ASSERT_TRUE(waitFor([&] { return first.done; }));
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(net->isUploaded());
    EXPECT_EQ(actions(), (std::vector<std::string>{"upData", "pkQuest"}));

    server.clearRequests();
    Reply second;
    net->pkQuest("me", "", second.callback());
    ASSERT_TRUE(waitFor([&] { return second.done; }));
    EXPECT_EQ(actions(), std::vector<std::string>{"pkQuest"});
}

// A reply with a code other than 0 ends the chain. The caller of pkQuest then gets the "data" of
// the failed upload, here the text "refused", with ok false, and the client stays marked as not
// uploaded.
TEST_F(NetWorkTest, FailedUploadAnswersWithItsDataAndSendsNoQuest) {
    forceBody(server, "upData", R"({"code": 3, "data": "refused"})");
    NetWork* net = NetWork::sharedInstance();
    Reply r;
    net->pkQuest("me", "friend", r.callback());
    ASSERT_TRUE(waitFor([&] { return r.done; }));
    // The callback has already fired, so these frames are there to let a quest that was sent
    // regardless show up in the list of actions.
    game.step(30);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.data, Json::Value("refused"));
    EXPECT_FALSE(net->isUploaded());
    EXPECT_EQ(actions(), std::vector<std::string>{"upData"});
}

// Gold is lost only for a record with "pk" false and "pkresult" 1. Of the three, pid 7 meets both
// conditions, pid 8 has the result 0 and pid 9 has "pk" true, so the sum is 500 and not 1500. The
// records that cost nothing are kept all the same.
TEST_F(NetWorkTest, ReceivedRecordsAreCountedKeptAndTheirGoldSummed) {
    forceBody(server, "pkData", R"({"code": 0, "data": [
        {"pid": 7, "pk": false, "pkresult": 1, "score": 500, "uid": "a", "name": "A"},
        {"pid": 8, "pk": false, "pkresult": 0, "score": 500, "uid": "b", "name": "B"},
        {"pid": 9, "pk": true, "pkresult": 1, "score": 500, "uid": "c", "name": "C"}]})");
    NetWork* net = NetWork::sharedInstance();
    // Starts at -1 because 0 is a valid answer; a value of 0 or more means that the callback has
    // run.
    int lost = -1;
    net->pkData("me", [&](int gold) { lost = gold; });
    ASSERT_TRUE(waitFor([&] { return lost >= 0; }));
    EXPECT_EQ(lost, 500);
    EXPECT_EQ(recordCount(), 3);
    ASSERT_EQ(net->getPKRecord().size(), 3u);
    EXPECT_EQ(storedRecords(game), net->getPKRecord());

    // The next fetch names the last record kept.
    server.clearRequests();
    lost = -1;
    net->pkData("me", [&](int gold) { lost = gold; });
    ASSERT_TRUE(waitFor([&] { return lost >= 0; }));
    EXPECT_EQ(bodiesOf("pkData"), std::vector<std::string>{"uid=me&pid=9&appSign=Brisvale"});
    // The forced reply is still in place, so the same three pids arrive again. They are appended
    // without any check for duplicates, which makes six.
    EXPECT_EQ(recordCount(), 6);
}

// Goes through one reply that mixes usable and unusable entries, and each field is judged by its
// JSON type as well as its value. The result given as the text "1" does not count as 1, so that
// record takes no gold although its score of 400 is a proper number.
TEST_F(NetWorkTest, ScoresFromTheServerAreCheckedBeforeTheyTakeGold) {
    // Not an object: dropped. Negative: 0. Text: 0. Huge: clamped, and the sum too.
    forceBody(server, "pkData", R"({"code": 0, "data": [
        7, "x", null,
        {"pk": false, "pkresult": 1, "score": -300},
        {"pk": false, "pkresult": 1, "score": "400"},
        {"pk": false, "pkresult": "1", "score": 400},
        {"pk": false, "pkresult": 1, "score": 1e300},
        {"pk": false, "pkresult": 1, "score": 2147483647},
        {"pid": "abc"}]})");
    NetWork* net = NetWork::sharedInstance();
    int lost = -1;
    net->pkData("me", [&](int gold) { lost = gold; });
    ASSERT_TRUE(waitFor([&] { return lost >= 0; }));
    // 1e300 is cut down to INT_MAX, and the next record adds 2147483647 to it. The sum has to stop
    // at INT_MAX, since a plain int addition would overflow.
    EXPECT_EQ(lost, INT_MAX);
    // Nine entries arrive. The number, the text and the null are dropped, and the six objects
    // stay, even the one that has nothing but an unusable "pid".
    EXPECT_EQ(recordCount(), 6);
    EXPECT_EQ(net->getPKRecord().size(), 6u);

    // A "pid" that is not an integer is sent as 0.
    server.clearRequests();
    lost = -1;
    net->pkData("me", [&](int gold) { lost = gold; });
    ASSERT_TRUE(waitFor([&] { return lost >= 0; }));
    // The last record kept is the one whose "pid" is "abc", and the next fetch takes its pid from
    // there.
    EXPECT_EQ(bodiesOf("pkData"), std::vector<std::string>{"uid=me&pid=0&appSign=Brisvale"});
}

// `levels` arrays one inside the other.
std::string nested(int levels) {
    // nested(3) gives "[[[]]]". The brackets balance, so the text is well-formed JSON and its
    // depth alone can make the client refuse it.
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

// Sends each body as the answer to both "pkData" and "upData". The record list must stay empty and
// no gold may be lost in any case, while the upload succeeds wherever the reply as a whole is
// acceptable. That takes the status 200, an object at the top, a "code" that is the integer 0, and
// a nesting and size within the limits.
TEST_F(NetWorkTest, MalformedRepliesEndInTheFailurePathWithNothingChanged) {
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // The braces of the reply are one level themselves. nested(limit - 1) inside them therefore
    // reaches the limit exactly and is accepted, and nested(limit) is one level too deep. A
    // comment in front of the object does not shift this border, and brackets inside a string do
    // not count.
    const int limit = jsontext::kMaxDepth;
    struct Case {
        std::string body;
        int status;
        bool codeZero; // the reply itself is a success; only its data is unusable for "pkData"
    };
    const std::vector<Case> cases = {
        {"this is not json", 200, false},
        {R"({"code": "0", "data": [{"pid": 1, "pk": false, "pkresult": 1, "score": 10}]})", 200, false},
        {R"({"code": 0, "data": [1, 2, 3]})", 200, true},
        {R"({"code": 1e300, "data": [{"pid": 1}]})", 200, false},
        {R"({"code": 99999999999999999999, "data": [{"pid": 1}]})", 200, false},
        {R"({"data": [{"pid": 1, "pk": false, "pkresult": 1, "score": 10}]})", 200, false},
        {R"({"code": 0})", 200, true},
        {R"({"code": 0, "data": {"pid": 1}})", 200, true},
        {R"([{"code": 0, "data": []}])", 200, false},
        {deep, 200, false},
        // A quote inside a comment is no string: the nesting after it counts.
        {"{\"code\":0,\"data\":/*\"*/" + nested(1200) + "/*\"*/}", 200, false},
        {"{\"code\":0,\"data\"://\"\n" + nested(1200) + "//\"\n}", 200, false},
        {"{\"code\":0,\"data\":" + nested(limit - 1) + "}", 200, true},
        {"{\"code\":0,\"data\":" + nested(limit) + "}", 200, false},
        {"/* note */{\"code\":0,\"data\":" + nested(limit - 1) + "}", 200, true},
        {"/* note */{\"code\":0,\"data\":" + nested(limit) + "}", 200, false},
        {"{\"code\":0,\"data\":\"" + std::string(3000, '[') + "\"}", 200, true},
        // A well-formed reply past the client's cap on a reply's size.
        {"{\"code\":0,\"data\":\"" + std::string(engine::HttpClient::kDefaultMaxResponseBytes, 'x') + "\"}",
         200, false},
        {R"({"code": 0, "data": [{"pid": 1, "pk": false, "pkresult": 1, "score": 10}]})", 500, false},
    };
    for (const Case& c : cases) {
        // Some of the bodies are thousands of characters long, so only their start goes into a
        // failure message.
        SCOPED_TRACE(c.body.substr(0, 80));
        forceBody(server, "pkData", c.body, c.status);
        forceBody(server, "upData", c.body, c.status);
        // The client writes its list after every reply, so the case before has left a file behind.
        // It has to go before a new client is made, because a new client takes its records from
        // it.
        std::filesystem::remove(recordPath(game));
        NetWork::resetForTests();
        NetWork* net = NetWork::sharedInstance();

        int lost = -1;
        net->pkData("me", [&](int gold) { lost = gold; });
        Reply up;
        net->upData("{}", up.callback());
        // Both requests are under way together, and their callbacks write to locals of this loop,
        // so both must have finished before the case ends.
        ASSERT_TRUE(waitFor([&] { return lost >= 0 && up.done; }));
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(recordCount(), 0);
        EXPECT_EQ(net->getPKRecord(), Json::Value(Json::arrayValue));
        // The list is written after every reply, a failed one included.
        EXPECT_EQ(storedRecords(game), Json::Value(Json::arrayValue));
        // The upload has no use for the shape of "data". A reply such as {"code": 0} gives pkData
        // no records and still counts as a successful upload.
        EXPECT_EQ(up.ok, c.codeZero);
        EXPECT_EQ(net->isUploaded(), c.codeZero);
    }
}

// Writes a record file, makes a new client and looks at the list it starts with. From pids 1 to 25
// the first five are dropped, which leaves 6 to 25. A file that is not a JSON array, or is nested
// too deeply, gives an empty list. Here the array and the record's object take two levels, so
// nested(kMaxDepth - 2) is the deepest value that still loads.
TEST_F(NetWorkTest, RecordFileKeepsItsLastTwentyAtTheNextStart) {
    struct Case {
        std::string file;
        int firstPid;
        unsigned count;
    };
    const std::vector<Case> cases = {
        {records(1, 25), 6, 20},
        {records(1, 20), 1, 20},
        {records(1, 3), 1, 3},
        {R"({"pid": 1})", 0, 0},
        {"garbage", 0, 0},
        {"[{\"pid\":1,\"x\":/*\"*/" + nested(1200) + "/*\"*/}]", 0, 0},
        {"[{\"pid\":1,\"x\"://\"\n" + nested(1200) + "}]", 0, 0},
        {"[{\"pid\":1,\"x\":" + nested(jsontext::kMaxDepth - 2) + "}]", 1, 1},
        {"[{\"pid\":1,\"x\":" + nested(jsontext::kMaxDepth - 1) + "}]", 0, 0},
        {"[{\"pid\":1,\"x\":\"" + std::string(3000, '{') + "\"}]", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 40));
        support::GameHarness::writeEnciphered(recordPath(game), c.file);
        // The client in use already has its list; only one made after the reset reads the new
        // file.
        NetWork::resetForTests();
        const Json::Value& list = NetWork::sharedInstance()->getPKRecord();
        ASSERT_TRUE(list.isArray());
        ASSERT_EQ(list.size(), c.count);
        // With a count of 0 there is no record to look at, and c.count - 1 would wrap round to the
        // largest unsigned value.
        if (c.count) {
            EXPECT_EQ(list[0]["pid"].asInt(), c.firstPid);
            // The pids must run on without a gap: for the first case the last one is 6 + 20 - 1 =
            // 25.
            EXPECT_EQ(list[c.count - 1]["pid"].asInt(), c.firstPid + static_cast<int>(c.count) - 1);
        }
    }
    // With no file at all the list must still be an empty array and not a null value.
    std::filesystem::remove(recordPath(game));
    NetWork::resetForTests();
    EXPECT_EQ(NetWork::sharedInstance()->getPKRecord(), Json::Value(Json::arrayValue));
}

// The argument of savePKRecord is an index into the list, counted from 0. With two records, 5 is
// past the end and marks nothing, while 1 marks the second record and leaves the first alone.
TEST_F(NetWorkTest, RevengeMarkStaysInsideTheListAndTheListIsWrittenAnyway) {
    // The file has to be in place before the client is first asked for, since that is when its
    // records are read.
    support::GameHarness::writeEnciphered(recordPath(game), records(1, 2));
    NetWork* net = NetWork::sharedInstance();
    net->savePKRecord(5);
    EXPECT_EQ(net->getPKRecord().size(), 2u);
    EXPECT_EQ(storedRecords(game), net->getPKRecord());
    EXPECT_FALSE(storedRecords(game)[1].isMember("revenge"));

    net->savePKRecord(1);
    EXPECT_TRUE(storedRecords(game)[1]["revenge"].asBool());
    EXPECT_FALSE(storedRecords(game)[0].isMember("revenge"));
}

TEST_F(NetWorkTest, UnreachableOrSilentServerFailsTheRequestAndTheGameRunsOn) {
    NetWork* net = NetWork::sharedInstance();
    // Checked before anything else, because the test changes the read time-out further down.
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), NetWork::kConnectTimeoutSeconds);
    EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForRead(), NetWork::kReadTimeoutSeconds);

    // A server that never answers in time: the read time-out ends the request (shortened here so the test
    // does not wait ten seconds).
    tools::GameServerStandIn::ForcedReply slow;
    slow.body = R"({"code": 0, "data": {}})";
    // With a read time-out of one second the request ends long before this reply is due, so the
    // failure seen below comes from the client and not from the body.
    slow.delay = std::chrono::milliseconds(4000);
    server.forceReply("pkResult", slow);
    // Set before the request is started, so that it applies to that request.
    engine::HttpClient::getInstance()->setTimeoutForRead(1);
    Reply silent;
    net->pkResult("me", "you", 1, silent.callback());
    ASSERT_TRUE(waitFor([&] { return silent.done; }, 3.0));
    EXPECT_FALSE(silent.ok);
    // No reply was read, so there is no "data" to hand on and the callback gets a null value.
    EXPECT_TRUE(silent.data.isNull());

    // The server gone mid-test.
    server.stop();
    Reply gone;
    int lost = -1;
    net->pkResult("me", "you", 0, gone.callback());
    net->pkData("me", [&](int gold) { lost = gold; });
    // pkData has no flag for failure: a request that fails reports 0 gold lost, and its callback
    // still has to run.
    ASSERT_TRUE(waitFor([&] { return gone.done && lost >= 0; }));
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(lost, 0);
    game.step(10);
}

// Of the tokens "ab" and "abc" only the three-character one leads to a push, so exactly one
// request may reach the push server.
TEST_F(NetWorkTest, PushCarriesTheKeyHeaderAndTheBeatenPlayersToken) {
    bridge::Settings settings = bridge::Settings::current();
    std::vector<int> codes;
    // Runs through the alphabet again and again, so index 26 is "A" once more and the last, 151,
    // is "V". Neighbouring characters differ, so a key put together in the wrong order would not
    // match.
    for (int i = 0; i < 152; ++i)
        codes.push_back('A' + i % 26);
    settings.setPushKeyCodes(codes);
    // `settings` is a copy; the client sees the new key only after this call.
    bridge::Settings::setCurrent(settings);
    const std::string key = settings.pushServerKey();
    ASSERT_EQ(key.size(), 152u);

    NetWork* net = NetWork::sharedInstance();
    net->sendNotification("", "Winner");
    net->sendNotification("ab", "Winner");
    net->sendNotification("abc", "Winner");
    ASSERT_TRUE(push.waitForReceived(1, std::chrono::seconds(5)));
    game.step(30);
    const auto received = push.received();
    ASSERT_EQ(received.size(), 1u);
    std::vector<std::pair<std::string, std::string>> ours;
    // An HTTP client adds headers of its own, such as Host, so only the two that matter here are
    // compared, in the order in which they were sent.
    for (const auto& [name, value] : received[0].headers)
        if (name == "Authorization" || name == "Content-Type") ours.emplace_back(name, value);
    EXPECT_EQ(ours, (std::vector<std::pair<std::string, std::string>>{{"Authorization", "key=" + key},
                                                                      {"Content-Type", "application/json"}}));
    const Json::Value body = parse(received[0].body);
    EXPECT_EQ(body["notification"]["title"].asString(), "Receive a challenge");
    EXPECT_EQ(body["notification"]["body"].asString(), "Winner challenged you and you lost 500 ingots");
    ASSERT_TRUE(body["registration_ids"].isArray());
    EXPECT_EQ(body["registration_ids"][0].asString(), "abc");
}

TEST_F(NetWorkTest, NoPushWithoutKeyOrEndpoint) {
    // The development settings carry no push key.
    NetWork::sharedInstance()->sendNotification("token-of-a-device", "Winner");
    bridge::Settings settings = bridge::Settings::current();
    settings.setPushKeyCodes(std::vector<int>(152, 'K'));
    settings.setPushEndpoint("");
    bridge::Settings::setCurrent(settings);
    NetWork::sharedInstance()->sendNotification("token-of-a-device", "Winner");
    EXPECT_FALSE(push.waitForReceived(1, std::chrono::milliseconds(300)));
    // Nothing arriving within the 300 ms could also mean a slow transfer; a count of zero shows
    // that none is still on its way.
    EXPECT_EQ(engine::HttpClient::getInstance()->getTransfersInFlight(), 0u);
}

} // namespace
} // namespace nettest
