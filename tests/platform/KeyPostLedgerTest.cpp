/*
 * Tests KeyPostLedger, which records each key event the program posts by key code, direction and
 * time. consume then recognises the matching event when it comes back and crosses it off.
 */
#include "platform/linux/x11/KeyPostLedger.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

TEST(KeyPostLedger, EachPostedKeyMarksOneMatchingEvent) {
    KeyPostLedger ledger;
    ledger.record(37, true, 10.0);
    ledger.record(55, true, 10.0);
    ledger.record(55, false, 10.0);
    ledger.record(37, false, 10.0);

    EXPECT_TRUE(ledger.consume(55, true, 10.1));
    EXPECT_FALSE(ledger.consume(55, true, 10.1)) << "crossed off after one event";
    EXPECT_FALSE(ledger.consume(64, true, 10.1)) << "a key we did not post";
    EXPECT_TRUE(ledger.consume(37, false, 10.1)) << "matched by key and direction, not order";
    EXPECT_TRUE(ledger.consume(37, true, 10.1));
    EXPECT_TRUE(ledger.consume(55, false, 10.1));
    EXPECT_FALSE(ledger.consume(37, true, 10.1));
}

TEST(KeyPostLedger, AKeyNotSeenBackWithinASecondIsForgotten) {
    KeyPostLedger ledger;
    ledger.record(55, true, 10.0);
    // Two presses of the same key are kept as separate entries, each with its own time.
    ledger.record(55, true, 10.5);
    EXPECT_TRUE(ledger.consume(55, true, 11.2)) << "the later one is still live";
    EXPECT_FALSE(ledger.consume(55, true, 11.2)) << "the earlier one expired";

    ledger.record(55, false, 20.0);
    // An entry exactly lifetime seconds old already counts as expired, so the bound is exclusive.
    EXPECT_FALSE(ledger.consume(55, false, 20.0 + KeyPostLedger::lifetime));
}

} // namespace
} // namespace kavo
