/*
 * Checks that a Subscription, built from a callback that ends a watch, runs that callback exactly
 * once. The holder can be the original, a moved-to handle, or a handle replaced by assignment, and
 * the callback runs whether the watch ends by cancel(), by destruction or by replacement.
 */
#include "platform/Subscription.h"

#include <gtest/gtest.h>
#include <utility>

namespace kavo {
namespace {

TEST(Subscription, EndsItsWatchExactlyOnceWhoeverHoldsIt) {
    int ended = 0;
    {
        Subscription first([&] { ++ended; });
        // After the move only the new handle owns the callback, so it alone can end the watch; the
        // moved-from handle reports inactive.
        Subscription moved = std::move(first);
        EXPECT_FALSE(first.isActive());
        EXPECT_TRUE(moved.isActive());
        moved.cancel();
        // A second cancel() on the same handle finds nothing to end, so ended stays at 1.
        moved.cancel();
        EXPECT_EQ(ended, 1);
    }
    EXPECT_EQ(ended, 1) << "a cancelled or moved-from handle ends nothing when dropped";

    int a = 0;
    int b = 0;
    {
        Subscription held([&] { ++a; });
        // Assigning a new handle ends the old watch at once, before the end of the scope, while
        // the new watch runs only when the block closes.
        held = Subscription([&] { ++b; });
        EXPECT_EQ(a, 1) << "replacing a handle ends the watch it held";
        EXPECT_EQ(b, 0);
    }
    EXPECT_EQ(b, 1);
}

} // namespace
} // namespace kavo
