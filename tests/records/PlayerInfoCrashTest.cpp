// Saving survives the process being killed at any moment: a child process saves in a loop and is killed
// with SIGKILL after a random pause, 200 times; each time the save document left behind deciphers and parses
// to one of the saves, never to a broken file.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "PlayerInfoFixture.h"
#include "engine/Random.h"

namespace {

using records_test::PlayerInfoFixture;

constexpr int kRounds = 200;
constexpr int kSavesPerChild = 100000; // the child is killed long before this
constexpr uint32_t kMaxPauseMicros = 15000;

class PlayerInfoCrashTest : public PlayerInfoFixture {};

TEST_F(PlayerInfoCrashTest, AKilledSaveNeverLeavesABrokenFile) {
    PlayerInfo* p = bootProfile();
    p->gold = 0;
    p->saveJsonData();
    int lastSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int base = (round + 1) * kSavesPerChild;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kSavesPerChild; ++i) {
                p->gold = base + i;
                p->saveJsonData();
            }
            _exit(0);
        }
        usleep(engine::Random::arc4random() % kMaxPauseMicros);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const Json::Value doc = storedSave();
        ASSERT_TRUE(doc.isObject()) << "round " << round;
        const int gold = doc["gold"].asInt();
        // One of the saves: the previous round's last one, or one of this round's.
        EXPECT_TRUE(gold == lastSeen || (gold >= base && gold < base + kSavesPerChild)) << "round " << round;
        EXPECT_EQ(doc["usingSkillBookConstId"].asString(), "whole_book_0001_1") << "round " << round;
        EXPECT_TRUE(doc["skillBookInfoMap"].isObject()) << "round " << round;
        lastSeen = gold;
    }
}

} // namespace
