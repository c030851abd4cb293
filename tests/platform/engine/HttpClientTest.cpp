// The HTTP client against a real server on loopback: bytes and headers on the wire, replies on the main
// thread at a frame, failing statuses, time-outs, refused connections, several transfers at once, and
// cancellation.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "support/EngineHarness.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;
using support::LoopbackHttpServer;

// What one reply callback saw, copied out so a test can check it after the callback has returned.
// `code` starts at -1 and `called` at false, so a callback that never ran can't be taken for a
// transfer that ended without a status, which the tests expect to report 0.
struct Outcome {
    bool called = false;
    bool succeeded = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
    Clock::time_point at;
    bool requestMatches = false;
};

// Owns the server and borrows the client, which is a process-wide instance. Each test starts from
// the time-outs set here, because TearDown destroys the instance together with any changed
// setting. The client goes before the server stops, and no frame runs in between, so a late reply
// can't write into an Outcome that went out of scope with the test body.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok());
        client = HttpClient::getInstance();
        // Both time-outs are in seconds. The read time-out of 10 s is longer than the 5 s that
        // stepUntil waits by default, so a reply that gets stuck fails the test's wait first and
        // isn't disguised as a time-out error.
        client->setTimeoutForConnect(8);
        client->setTimeoutForRead(10);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        server.stop();
    }

    // Sends a request whose reply lands in `out`; the callback also appends its tag to `arrivals`.
    void send(HttpRequest::Type type, const std::string& url, const std::string& body,
              std::vector<std::string> headers, Outcome& out, const std::string& tag = "") {
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        // The length goes along with the pointer, so a body with NUL bytes is handed over whole.
        request->setRequestData(body.data(), body.size());
        request->setHeaders(std::move(headers));
        request->setTag(tag);
        // `out` is captured by reference and must live until the reply is delivered or the client
        // is destroyed. `request` is kept as a bare pointer and only compared, to show that the
        // response leads back to the very object that was sent. `client` is read through `this` at
        // delivery, so it has to name the instance that is current then.
        request->setResponseCallback([this, &out, request](HttpClient* c, HttpResponse* response) {
            out.called = true;
            out.succeeded = response->isSucceed();
            out.code = response->getResponseCode();
            out.body = response->getResponseDataString();
            out.error = response->getErrorBuffer();
            out.tag = response->getHttpRequest()->getTag();
            out.thread = std::this_thread::get_id();
            out.at = Clock::now();
            out.requestMatches = response->getHttpRequest() == request && c == client;
            arrivals.push_back(out.tag);
        });
        client->send(request);
        request->release(); // the client holds it until the reply is delivered
    }

    // Runs frames in real time (a frame, then 1 ms) until pred holds.
    bool stepUntil(const std::function<bool()>& pred, int millis = 5000) {
        // The condition is tested before each frame, so no frame runs once it holds, and a
        // condition that is already true costs none. Real time has to pass between frames because
        // the transfers run on other threads and on real sockets.
        const auto deadline = Clock::now() + std::chrono::milliseconds(millis);
        while (Clock::now() < deadline) {
            if (pred()) return true;
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last frame may have delivered the reply just as the deadline passed, hence one more
        // look.
        return pred();
    }

    static long millisSince(Clock::time_point start, Clock::time_point end) {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
    }

    support::EngineHarness harness;
    LoopbackHttpServer server;
    HttpClient* client = nullptr;
    std::vector<std::string> arrivals;
};

TEST_F(HttpClientTest, PostCarriesBodyAndHeaderLinesExactlyAndDeliversTheReplyBytes) {
    // The body holds a NUL, which would end a C string, and a CR LF CR LF, which looks like the
    // end of a header block. It arrives intact only if every step goes by length and not by
    // content.
    static constexpr char kBody[] = "uid=7&name=\xe5\xb0\x8f\xe6\x98\x8e&raw=\x00\x01\xff\r\n\r\nend";
    static constexpr char kReply[] = "{\"code\":0}\x00\x7f tail";
    const std::string body(kBody, sizeof kBody - 1); // the embedded NUL bytes are part of the text
    const std::string replyBody(kReply, sizeof kReply - 1);
    // The reply's fields are the status, the body, a delay in milliseconds, a flag that makes the
    // server stay silent, and extra header lines.
    server.setReply("/kungfu/app/upData.do", {200, replyBody, 0, false, {"X-Extra: yes"}});
    Outcome out;
    send(HttpRequest::Type::POST, server.url("/kungfu/app/upData.do"), body,
         {"Authorization: key=AbC:123=/+", "Content-Type: application/json"}, out, "up");

    ASSERT_TRUE(stepUntil([&] { return out.called; }));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/kungfu/app/upData.do");
    EXPECT_EQ(r.body, body);
    // The value has a colon of its own, so the line may only be split at the first one.
    EXPECT_EQ(r.header("Authorization"), "key=AbC:123=/+");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    int contentTypes = 0;
    for (const auto& [name, value] : r.headers)
        contentTypes += name == "Content-Type";
    EXPECT_EQ(contentTypes, 1) << "the caller's Content-Type replaces the default one";
    // An Expect header asks the server for a go-ahead before the body is sent, and a server that
    // doesn't give one would hold the upload up.
    EXPECT_FALSE(r.hasHeader("Expect"));

    EXPECT_TRUE(out.succeeded);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, replyBody);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.tag, "up");
    EXPECT_TRUE(out.requestMatches);
}

TEST_F(HttpClientTest, ReplyRunsOnTheMainThreadAtAFrameAndNeverBefore) {
    server.setDefaultReply({200, "hello", 0, false, {}});
    Outcome out;
    send(HttpRequest::Type::POST, server.url("/x"), "a=1", {}, out);

    // The transfer completes on its worker while no frame runs: the reply waits for the main thread.
    ASSERT_TRUE(server.waitForRequests(1));
    // The in-flight count falls when the worker has finished, not when the reply is delivered, so
    // it can reach 0 here although no frame has run. The deadline keeps a stuck transfer from
    // hanging the test; the assertion after the loop then reports it.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client->getTransfersInFlight() > 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(client->getTransfersInFlight(), 0u);
    // Gives a reply that wrongly runs on the worker thread time to show itself before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(out.called);

    // One frame has to be enough to deliver a reply that is already waiting.
    harness.step();
    ASSERT_TRUE(out.called);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_TRUE(out.succeeded);
    EXPECT_EQ(out.body, "hello");
}

TEST_F(HttpClientTest, SuccessMeansA2xxStatusAndFailingStatusesKeepCodeAndBody) {
    struct Case {
        HttpRequest::Type type;
        int status;
        bool succeeded;
    };
    const Case table[] = {
        {HttpRequest::Type::POST, 200, true},  {HttpRequest::Type::POST, 204, true},
        {HttpRequest::Type::GET, 200, true},   {HttpRequest::Type::POST, 302, false},
        {HttpRequest::Type::POST, 404, false}, {HttpRequest::Type::POST, 500, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        // Each case gets its own path, as the server keeps one reply per path: status 200 is used
        // twice, giving "/s200p" for POST and "/s200g" for GET.
        const std::string target =
            "/s" + std::to_string(c.status) + (c.type == HttpRequest::Type::GET ? "g" : "p");
        // HTTP allows no body with a 204, so that case must expect an empty one.
        const std::string replyBody = c.status == 204 ? "" : "body of " + target;
        server.setReply(target, {c.status, replyBody, 0, false, {}});
        Outcome out;
        send(c.type, server.url(target), c.type == HttpRequest::Type::GET ? "" : "k=v", {}, out);
        ASSERT_TRUE(stepUntil([&] { return out.called; }));
        EXPECT_EQ(out.succeeded, c.succeeded);
        EXPECT_EQ(out.code, c.status);
        EXPECT_EQ(out.body, replyBody);
        // `error` speaks of the transfer, `succeeded` of the status. A 404 therefore has succeeded
        // false, an empty error and its body still readable, and callers that want to know what
        // went wrong have to look at both.
        EXPECT_EQ(out.error, "") << "the transfer itself completed";
        EXPECT_EQ(server.requests().back().method, c.type == HttpRequest::Type::GET ? "GET" : "POST");
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersFailsAfterTheReadTimeOut) {
    server.setDefaultReply({200, "", 0, true, {}});
    // Replaces the 10 s from SetUp for this test only.
    client->setTimeoutForRead(1);
    Outcome out;
    const auto start = Clock::now();
    send(HttpRequest::Type::POST, server.url("/silent"), "a=1", {}, out);
    ASSERT_TRUE(stepUntil([&] { return out.called; }, 6000));
    const long took = millisSince(start, out.at);
    // The window around the 1 s time-out is wide on purpose: 900 ms allows for coarse timers, and
    // 3000 ms for a slow machine while still being far from the fixture's 10 s.
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 3000);
    EXPECT_EQ(server.requestCount(), 1u) << "the request went out; only the answer was missing";
    EXPECT_FALSE(out.succeeded);
    // No status line ever came, so there is no code to report and 0 stands for that.
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.body, "");
    EXPECT_NE(out.error, "");
}

TEST_F(HttpClientTest, RefusedConnectionFailsAtOnce) {
    const int port = LoopbackHttpServer::unusedPort();
    ASSERT_NE(port, 0);
    Outcome out;
    const auto start = Clock::now();
    send(HttpRequest::Type::POST, "http://127.0.0.1:" + std::to_string(port) + "/kungfu/app/pkQuest.do",
         "a=1", {}, out);
    ASSERT_TRUE(stepUntil([&] { return out.called; }));
    // A refusal is an answer, so the failure must not wait for the 8 s connect time-out.
    EXPECT_LT(millisSince(start, out.at), 1000);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.code, 0);
    EXPECT_NE(out.error, "");
}

TEST_F(HttpClientTest, TenRequestsInFlightAllCompleteInTheOrderTheyFinish) {
    constexpr int kCount = 10;
    // With ten requests the delays run from 540 ms for r0 down to 0 for r9, in steps of 60 ms, so
    // the order of the answers is the reverse of the order of sending.
    for (int i = 0; i < kCount; ++i) {
        // The first sent answers last.
        server.setReply("/r" + std::to_string(i),
                        {200, "reply-" + std::to_string(i), (kCount - 1 - i) * 60, false, {}});
    }
    // One slot per request, declared outside the loop because the callbacks write into the slots
    // long after `send` has returned.
    Outcome outs[kCount];
    const auto start = Clock::now();
    for (int i = 0; i < kCount; ++i)
        send(HttpRequest::Type::POST, server.url("/r" + std::to_string(i)), "n=" + std::to_string(i), {},
             outs[i], "r" + std::to_string(i));
    EXPECT_EQ(client->getTransfersInFlight(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(stepUntil([&] { return arrivals.size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(outs[i].succeeded);
        EXPECT_EQ(outs[i].body, "reply-" + std::to_string(i));
        EXPECT_EQ(outs[i].tag, "r" + std::to_string(i));
    }
    // Served side by side: far less than the 2.7 s the delays add up to.
    EXPECT_LT(millisSince(start, Clock::now()), 1800);
    // Only the two ends are compared. They lie 540 ms apart, while neighbours are just 60 ms apart
    // and could swap places on a busy machine.
    EXPECT_EQ(arrivals.front(), "r9");
    EXPECT_EQ(arrivals.back(), "r0");
}

TEST_F(HttpClientTest, CancellingStopsTransfersAtOnceAndDropsEveryUndeliveredReply) {
    server.setReply("/silent", {200, "", 0, true, {}});
    server.setReply("/quick", {200, "done", 0, false, {}});
    // Three transfers that never end by themselves keep their workers busy, so the count can't
    // fall below 3 while the quick one finishes.
    Outcome silent[3];
    for (auto& out : silent)
        send(HttpRequest::Type::POST, server.url("/silent"), "", {}, out);
    Outcome quick;
    send(HttpRequest::Type::POST, server.url("/quick"), "", {}, quick);
    ASSERT_TRUE(server.waitForRequests(4));
    // Let the quick reply reach the main-thread queue: it must be dropped there too.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (client->getTransfersInFlight() > 3 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));

    const auto start = Clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(millisSince(start, Clock::now()), 1000) << "workers stop without waiting for their time-outs";
    // Frames are what deliver replies, so a reply that survived the destruction would show up in
    // these five.
    harness.step(5);
    EXPECT_FALSE(quick.called);
    for (const auto& out : silent)
        EXPECT_FALSE(out.called);

    // A fresh client works afterwards, with the default time-outs.
    client = HttpClient::getInstance();
    EXPECT_EQ(client->getTimeoutForRead(), HttpClient::kDefaultReadTimeout);
    Outcome again;
    send(HttpRequest::Type::POST, server.url("/quick"), "", {}, again);
    ASSERT_TRUE(stepUntil([&] { return again.called; }));
    EXPECT_EQ(again.body, "done");
}

TEST_F(HttpClientTest, AReplyBodyPastTheCapFailsTheTransfer) {
    client->setMaxResponseBytes(1000);
    // The cap itself is still allowed: 1000 bytes pass and 1001 fail.
    const struct {
        std::size_t bytes;
        bool succeeded;
    } cases[] = {{0, true}, {1000, true}, {1001, false}, {200000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string target = "/b" + std::to_string(c.bytes);
        server.setReply(target, {200, std::string(c.bytes, 'x'), 0, false, {}});
        Outcome out;
        send(HttpRequest::Type::POST, server.url(target), "", {}, out);
        ASSERT_TRUE(stepUntil([&] { return out.called; }));
        EXPECT_EQ(out.succeeded, c.succeeded);
        // A body over the cap is dropped entirely, not cut to the first 1000 bytes, so a caller
        // can't mistake a fragment for a whole reply.
        EXPECT_EQ(out.body.size(), c.succeeded ? c.bytes : 0u);
        EXPECT_EQ(out.error.empty(), c.succeeded) << out.error;
    }
}

// A server that answers with a body of no declared length and no end: the client stops at the cap, long
// before the read time-out, holding no more than the cap.
TEST_F(HttpClientTest, AnEndlessReplyStopsAtTheCapWithoutFillingTheMemory) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays 0, which lets the system pick a free one. `getsockname` below writes the
    // chosen port back into `address`, where the URL is built from it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // 256 MiB is the end of the stream for the test's sake: if the client never broke off, the
    // streamer would still finish and the checks below would fail.
    constexpr std::size_t kOffered = 256u * 1024 * 1024;
    std::atomic<std::size_t> sent{0};
    std::thread streamer([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        char request[4096];
        [[maybe_unused]] const ssize_t got = ::recv(fd, request, sizeof request, 0);
        // Without a Content-Length the body lasts until the connection closes, so the client can't
        // refuse it from the headers and has to count bytes as they come.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(64 * 1024, '[');
        while (sent < kOffered) {
            // Once the client has closed its end, sending fails. MSG_NOSIGNAL turns that into a
            // return value that ends the loop, where a SIGPIPE would kill the whole test process.
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    Outcome out;
    const auto start = Clock::now();
    send(HttpRequest::Type::POST, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x", "a=1",
         {}, out);
    ASSERT_TRUE(stepUntil([&] { return out.called; }, 9000));
    // The join comes before `sent` is judged, so the total is final. It can exceed what the client
    // read, since bytes still in the socket buffers count as sent.
    streamer.join();
    ::close(listener);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);

    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.body, "");
    EXPECT_NE(out.error.find("larger than"), std::string::npos) << out.error;
    // Well under the 10 s read time-out, so it was the cap that ended the transfer.
    EXPECT_LT(millisSince(start, out.at), 5000);
    EXPECT_LT(sent.load(), kOffered) << "the client broke the transfer off";
    // `ru_maxrss` is a peak that never falls, so the difference is growth beyond the earlier peak.
    // The limit is 32 MiB, an eighth of what the server offers.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes of peak memory gained";
}

} // namespace

// The process ends while a transfer waits on a silent server: the client stops its worker at exit, promptly,
// and no reply runs into a half-destroyed process.
TEST(HttpClientExit, ProcessExitWithATransferInFlightEndsPromptly) {
    // In this style the child starts the test program anew and runs just this test, so it doesn't
    // begin as a fork of a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto start = Clock::now();
    // The exit code tells the outcomes apart: 3 if the callback ever runs, 0 if the process ends
    // without it. `waitForRequests` makes sure the transfer is really under way before `exit`, and
    // the 30 s read time-out can't be what ends it within the 5 s allowed below. `std::exit`
    // doesn't unwind the stack, so the local harness is still standing while the exit handlers
    // run.
    EXPECT_EXIT(
        {
            support::EngineHarness harness;
            auto* server = new LoopbackHttpServer(); // left running, as a process killed mid-call would
            server->setDefaultReply({200, "", 0, true, {}});
            HttpClient::getInstance()->setTimeoutForRead(30);
            auto* request = HttpRequest::create();
            request->setRequestType(HttpRequest::Type::POST);
            request->setUrl(server->url("/silent"));
            request->setResponseCallback([](HttpClient*, HttpResponse*) { std::_Exit(3); });
            HttpClient::getInstance()->send(request);
            server->waitForRequests(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 5000);
}
