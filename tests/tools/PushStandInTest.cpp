#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "LoopbackHttpClient.h"
#include "tools/gameserver/PushStandIn.h"

namespace {

TEST(PushStandInTest, RecordsHeadersAndBodyAsSent) {
    tools::PushStandIn push;
    ASSERT_TRUE(push.start());
    ASSERT_NE(push.port(), 0);
    EXPECT_EQ(push.endpoint(), "http://127.0.0.1:" + std::to_string(push.port()) + "/fcm/send");

    const std::string key(152, 'k');
    const std::string body =
        "{\n\t\"notification\" : \n\t{\n\t\t\"body\" : \"Li challenged you and you lost 500 "
        "ingots\",\n\t\t\"title\" : \"Receive a challenge\"\n\t},\n\t\"registration_ids\" : "
        "[ \"tok\" ]\n}";
    toolstest::HttpReply reply = toolstest::post(
        push.port(), "/fcm/send", body, {"Authorization: key=" + key, "Content-Type: application/json"});
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.body.find("\"success\":1"), std::string::npos);

    ASSERT_TRUE(push.waitForReceived(1, std::chrono::seconds(1)));
    auto received = push.received();
    ASSERT_EQ(received.size(), 1u);
    const tools::PushStandIn::Received& r = received[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/fcm/send");
    EXPECT_EQ(r.body, body);
    ASSERT_EQ(r.headers.size(), 4u); // Host, the two the game sets in its order, Content-Length
    EXPECT_EQ(r.headers[1].first, "Authorization");
    EXPECT_EQ(r.headers[1].second, "key=" + key);
    EXPECT_EQ(r.headers[2].first, "Content-Type");
    EXPECT_EQ(r.headers[2].second, "application/json");
    // Asked for in lower case although sent as "Content-Type", so the lookup has to ignore case.
    EXPECT_EQ(r.header("content-type"), "application/json");

    // A malformed request is refused and not recorded.
    toolstest::HttpReply bad =
        toolstest::sendRaw(push.port(), "POST /fcm/send HTTP/1.1\r\nContent-Length: x\r\n\r\n");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(push.received().size(), 1u);
    push.clear();
    EXPECT_TRUE(push.received().empty());

    // Copied before stop(), so the refused connection is tried on the port that was really in use.
    std::uint16_t port = push.port();
    push.stop();
    EXPECT_FALSE(push.running());
    EXPECT_EQ(toolstest::connectLoopback(port), -1);
}

} // namespace
