/*
 * Checks that random numbers can be replayed from a seed or scripted in advance, and that the
 * notification centre copes with an observer removed during a post. The centre is a shared
 * instance, so its test takes its observers out again before it ends.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"

namespace {

TEST(RandomTest, SeededSequencesRepeatAndScriptsComeFirst) {
    engine::Random::seed(42);
    const int32_t a = engine::Random::rand();
    const uint32_t b = engine::Random::arc4random();
    engine::Random::seed(42);
    EXPECT_EQ(engine::Random::rand(), a);
    EXPECT_EQ(engine::Random::arc4random(), b);

    // Scripted words are used in order before the generator: 0xffffffff cut to 31 bits gives
    // kRandMax, 7 passes whole, and 0x80000000 loses its only set bit and gives 0.
    engine::Random::script({0xffffffffu, 7u, 0x80000000u});
    EXPECT_EQ(engine::Random::rand(), engine::Random::kRandMax); // low 31 bits
    EXPECT_EQ(engine::Random::arc4random(), 7u);
    EXPECT_EQ(engine::Random::random(), 0);
    for (int i = 0; i < 1000; ++i) {
        const int32_t r = engine::Random::random();
        ASSERT_GE(r, 0);
        const double u = engine::Random::uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(NotificationCenterTest, PostReachesObserversAndRemovalInsideACallbackIsSafe) {
    auto* center = engine::NotificationCenter::getInstance();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    std::vector<std::string> log;
    center->addObserver(a, "refresh", [&](engine::Ref* obj) {
        log.push_back(obj == b ? "a got b" : "a");
        center->removeAllObservers(a); // one-shot observer
    });
    center->addObserver(b, "refresh", [&](engine::Ref*) { log.push_back("b"); });
    center->postNotification("refresh", b);
    center->postNotification("refresh");
    center->postNotification("other");
    // The first post reaches both observers in the order they were added, the second finds only b,
    // and "other" has none.
    EXPECT_EQ(log, (std::vector<std::string>{"a got b", "b", "b"}));
    center->removeAllObservers(b);
    EXPECT_EQ(center->observerCount("refresh"), 0u);
    engine::AutoreleasePool::getInstance().clear(); // the frame's end gives the two nodes back
}

} // namespace
