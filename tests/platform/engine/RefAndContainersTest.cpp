/*
 * Checks reference counting: objects start with one reference, the autorelease pool gives that one
 * back at a frame step, and the containers hold one of their own for each element. The alive
 * counter of Counted shows when objects are really destroyed, so each test must bring it back to
 * 0.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Map.h"
#include "engine/Node.h"
#include "engine/Vector.h"
#include "support/EngineHarness.h"

namespace {

struct Counted : engine::Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};

TEST(RefTest, CountsAndAutoreleaseDrainsAtFrameEnd) {
    support::EngineHarness h;
    h.runScene();
    auto* obj = engine::createObject<Counted>();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    obj->retain();
    EXPECT_EQ(obj->getReferenceCount(), 2u);
    h.step(); // the pool gives back the maker's reference
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    obj->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RefTest, FailedInitDeletesAndAnswersNull) {
    struct Failing : Counted {
        // The object is already constructed when init fails, so createObject must delete it as
        // well as return null.
        bool init() { return false; }
    };
    EXPECT_EQ(engine::createObject<Failing>(), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(ContainersTest, VectorAndMapRetainWhatTheyHold) {
    auto* a = new Counted();
    auto* b = new Counted();
    {
        engine::Vector<Counted*> v;
        v.pushBack(a);
        v.insert(0, b);
        EXPECT_EQ(v.at(0), b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        engine::Vector<Counted*> copy = v;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_TRUE(v.eraseObject(a));
        EXPECT_FALSE(v.eraseObject(a));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        engine::Map<std::string, Counted*> m;
        m.insert("b", b);
        m.insert("b", b); // replacing with itself keeps one reference for the map
        // The four are the maker, v, copy and the map; erasing a from v left the copy's elements
        // alone.
        EXPECT_EQ(b->getReferenceCount(), 4u);
    }
    // Leaving the scope destroyed the containers, and each gave back its references.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
