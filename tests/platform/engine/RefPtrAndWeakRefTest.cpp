/*
 * Checks the owning pointer RefPtr and the watching handle WeakRef against the same reference
 * counts. A RefPtr adds a reference to an object the pool also holds, but takes over the first one
 * from makeRef; a WeakRef adds none and turns null when its object is destroyed. Builds with
 * asserts on also check that misuse ends the process with a message.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/WeakRef.h"
#include "process/Assert.h"
#include "support/EngineHarness.h"

namespace {

struct Counted : engine::Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};

struct Derived : Counted {};

TEST(RefPtrTest, OwnsCreatedAndAdoptedObjectsAndGivesThemBack) {
    support::EngineHarness h;
    h.runScene();
    {
        engine::RefPtr<Counted> held = engine::createObject<Counted>(); // retained over the pool's reference
        EXPECT_EQ(held->getReferenceCount(), 2u);
        h.step();
        EXPECT_EQ(held->getReferenceCount(), 1u);

        engine::RefPtr<Counted> adopted = engine::makeRef<Counted>();
        EXPECT_EQ(adopted->getReferenceCount(), 1u);

        engine::RefPtr<Counted> copy = held;
        EXPECT_EQ(held->getReferenceCount(), 2u);
        // A move passes the reference on, so the count stays 2 and copy is left null.
        engine::RefPtr<Counted> moved = std::move(copy);
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(held->getReferenceCount(), 2u);

        moved.reset(moved.get()); // the same object again: retained before the old reference goes
        moved = moved;
        EXPECT_EQ(held->getReferenceCount(), 2u);
        moved = adopted; // gives back its hold on the first
        EXPECT_EQ(held->getReferenceCount(), 1u);
        EXPECT_EQ(adopted->getReferenceCount(), 2u);

        engine::RefPtr<Counted> base = engine::makeRef<Derived>();
        EXPECT_EQ(base->getReferenceCount(), 1u);
        Counted* borrowed = base; // borrowing converts without a reference
        EXPECT_EQ(borrowed->getReferenceCount(), 1u);
        // The objects alive are those of held, adopted and base; moved shares adopted's and copy
        // is empty.
        EXPECT_EQ(Counted::alive, 3);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(WeakRefTest, AnswersNullOnceItsObjectIsGone) {
    engine::RefPtr<Counted> owner = engine::makeRef<Counted>();
    engine::WeakRef<Counted> weak = owner;
    engine::WeakRef<Counted> copy = weak;
    engine::WeakRef<Counted> later;
    later = copy;
    EXPECT_EQ(weak.get(), owner.get());
    EXPECT_EQ(owner->getReferenceCount(), 1u); // watching keeps nothing alive
    {
        engine::RefPtr<Counted> locked = weak.lock();
        // From here locked is the only owner, so the object dies with the inner scope.
        owner.reset();
        EXPECT_EQ(Counted::alive, 1); // the lock holds it
        EXPECT_TRUE(weak);
    }
    EXPECT_EQ(Counted::alive, 0);
    for (const auto* handle : {&weak, &copy, &later}) {
        EXPECT_EQ(handle->get(), nullptr);
        EXPECT_FALSE(*handle);
        EXPECT_TRUE(handle->expired());
        EXPECT_EQ(handle->lock().get(), nullptr);
    }
    engine::WeakRef<Counted> empty;
    EXPECT_EQ(empty.get(), nullptr);
    // A handle that never watched anything is null but not expired, which tells it from one whose
    // object has gone.
    EXPECT_FALSE(empty.expired());
}

TEST(WeakRefTest, NodeRemovedFromItsParentGoesAtTheEndOfTheFrame) {
    support::EngineHarness h;
    auto* scene = h.runScene();
    auto* node = engine::Node::create();
    scene->addChild(node);
    engine::WeakRef<engine::Node> weak = node;
    // This step gives back the pool's first reference, so afterwards only the scene keeps the
    // node.
    h.step();
    EXPECT_EQ(weak.get(), node);
    node->removeFromParent();
    EXPECT_EQ(weak.get(), node); // still alive until the pool drains
    h.step();
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(WeakRefTest, HandleTakenWhileItsObjectIsBeingDestroyedIsAlreadyNull) {
    struct Watcher : Counted {
        engine::WeakRef<Counted>* out = nullptr;
        // Derived destructors run before base ones, so this takes a handle while the Ref part
        // still exists but the last reference has already gone.
        ~Watcher() override { *out = this; }
    };
    engine::WeakRef<Counted> seen;
    auto* watcher = new Watcher();
    watcher->out = &seen;
    watcher->release();
    EXPECT_EQ(seen.get(), nullptr);
}

#ifndef NDEBUG
using AssertDeathTest = ::testing::Test;

TEST_F(AssertDeathTest, CatchesMisuseOfReferencesAndHandles) {
    // The threadsafe style runs the test binary afresh for each death check instead of only
    // forking, which matters as one of them starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct ReleasesItself : engine::Ref {
        ~ReleasesItself() override { release(); }
    };
    EXPECT_DEATH((new ReleasesItself())->release(), "release of an object that holds no reference");

    engine::WeakRef<Counted> weak;
    {
        engine::RefPtr<Counted> owner = engine::makeRef<Counted>();
        weak = owner;
    }
    // The arrow checks the handle before init is reached; the owner died with the scope above.
    EXPECT_DEATH(weak->init(), "weak handle used after its object went");

    EXPECT_TRUE(engine::isMainThread());
    // The thread is started inside the statement, so it runs only in the child process that is
    // expected to die.
    EXPECT_DEATH(std::thread([] { QUORLIND_ASSERT_MAIN_THREAD("the test object"); }).join(),
                 "the test object is main-thread only");
}
#endif

} // namespace
