/*
 * Tests Lifetime::guard, which wraps a callback so that it runs only while the Lifetime that made
 * it exists and has not been reset.
 */
#include "platform/Lifetime.h"
#include "platform/fake/FakeMainQueue.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavo {
namespace {

struct Owner {
    Lifetime lifetime;
    int calls = 0;
};

TEST(Lifetime, GuardedCallbackDoesNothingOnceTheOwnerIsGone) {
    FakeMainQueue queue;
    auto owner = std::make_unique<Owner>();
    int* calls = &owner->calls;
    int seenAfterDeath = 0;
    queue.after(1.0, owner->lifetime.guard([calls] { ++*calls; }));
    queue.after(2.0, owner->lifetime.guard([&seenAfterDeath] { ++seenAfterDeath; }));
    queue.advance(1.0);
    EXPECT_EQ(owner->calls, 1);
    // Destroying the owner ends its Lifetime, so the timer still due at 2 seconds fires into a
    // no-op.
    owner.reset();
    queue.advance(5.0);
    EXPECT_EQ(seenAfterDeath, 0);
}

TEST(Lifetime, GuardPassesArgumentsThrough) {
    Lifetime lifetime;
    int sum = 0;
    auto add = lifetime.guard([&sum](int a, int b) { sum = a + b; });
    add(2, 3);
    EXPECT_EQ(sum, 5);
    lifetime.reset();
    add(10, 10);
    EXPECT_EQ(sum, 5);
}

} // namespace
} // namespace kavo
