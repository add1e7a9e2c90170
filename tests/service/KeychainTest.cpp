/*
 * Exercises Keychain over a FakeSecretStore and a FakeMainQueue, always on one fixed SecretItem.
 * Each test checks both the store's contents and the exact text of any error. Failures are
 * injected by scripting a status for one store operation or by locking the store. The asynchronous
 * tests step the fake queue by hand, so the order of background work and main-queue callbacks can
 * be observed.
 */
#include "service/Keychain.h"

#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeSecretStore.h"
#include "service/VoiceError.h"
#include "tests/support/ThrownText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kavo {
namespace {

using Operation = FakeSecretStore::Operation;

using testsupport::thrownText;

// Members initialise in declaration order, so keychain is built from the store and queue declared
// above it. What a test puts in store is what keychain reads, and runUntilIdle drives keychain's
// async work.
class KeychainTest : public ::testing::Test {
protected:
    FakeMainQueue queue;
    std::shared_ptr<FakeSecretStore> store = std::make_shared<FakeSecretStore>();
    Keychain keychain{store, queue};
    // The first test checks that keychain.item() equals this value, so every direct store access
    // below uses it.
    const SecretItem item{"dk.quorrel.kavovoice", "openai-api-key"};
};

TEST_F(KeychainTest, WorksOnTheOneItemOfTheApplication) {
    EXPECT_EQ(keychain.item(), item);
    EXPECT_FALSE(keychain.containsKey());
    EXPECT_EQ(keychain.load(), std::nullopt);

    keychain.save("sk-first-0123456789abcdef");
    EXPECT_EQ(store->value(item), "sk-first-0123456789abcdef");
    EXPECT_EQ(store->label(item), "kavo flow OpenAI API key");
    EXPECT_TRUE(keychain.containsKey());
    EXPECT_EQ(keychain.load(), "sk-first-0123456789abcdef");

    keychain.save("sk-second-0123456789abcde");
    EXPECT_EQ(keychain.load(), "sk-second-0123456789abcde");
    // created() stays at 1 after two saves, so the second save replaced the value instead of
    // adding a new entry.
    EXPECT_EQ(store->created(), 1);

    keychain.deleteKey();
    EXPECT_EQ(store->value(item), std::nullopt);
    EXPECT_FALSE(keychain.containsKey());
    // Deleting a key that is not there is no error.
    EXPECT_NO_THROW(keychain.deleteKey());
}

TEST_F(KeychainTest, LoadsTextOutsideAsciiButRefusesBytesThatAreNotUtf8) {
    // The value is put straight into the store, bypassing save, to test only what load accepts.
    store->put(item, "sk-\xC3\xA6\xC3\xB8\xC3\xA5-\xF0\x9F\x94\x91");
    EXPECT_EQ(keychain.load(), "sk-\xC3\xA6\xC3\xB8\xC3\xA5-\xF0\x9F\x94\x91");

    // load turns each of these into the read-failure text with code 0 instead of returning the
    // bytes.
    for (const std::string broken : {"sk-\xC3\x28", "sk-\xFF", "sk-\xED\xA0\x80", "sk-\xF0\x9F\x94"}) {
        store->put(item, broken);
        EXPECT_EQ(thrownText([&] { keychain.load(); }), "Nøglering kunne ikke læses (0).") << broken;
        // Whether a key is stored does not depend on its bytes.
        EXPECT_TRUE(keychain.containsKey());
    }
}

// Every failure of the store becomes the operation's own text with the
// store's code in it.
TEST_F(KeychainTest, FailuresOfTheStoreBecomeTheKeyringTexts) {
    struct Case {
        Operation operation;
        long code;
        std::function<void(const Keychain&)> call;
        std::string expected;
    };
    // The store's message is dropped and only its code appears in the text, negative codes
    // included.
    const Case cases[] = {
        {Operation::exists, 2, [](const Keychain& k) { k.containsKey(); },
         "Nøglering kunne ikke læses (2)."},
        {Operation::lookup, -25293, [](const Keychain& k) { k.load(); },
         "Nøglering kunne ikke læses (-25293)."},
        {Operation::store, 4, [](const Keychain& k) { k.save("sk-0123456789abcdefghij"); },
         "Nøglen kunne ikke gemmes i Nøglering (4)."},
        {Operation::remove, 36, [](const Keychain& k) { k.deleteKey(); },
         "Nøglen kunne ikke slettes (36)."},
    };
    store->put(item, "sk-kept-0123456789abcdefg");
    for (const Case& c : cases) {
        // Scripts are cleared each round so that only the current case's operation fails.
        store->clearScripts();
        store->script(c.operation, SecretStatus::failed(c.code, "the store's own words"));
        EXPECT_EQ(thrownText([&] { c.call(keychain); }), c.expected);
    }
    // Nothing was changed by the failed operations.
    EXPECT_EQ(store->value(item), "sk-kept-0123456789abcdefg");
}

TEST_F(KeychainTest, ALockedStoreIsAReadFailureNotAMissingKey) {
    store->put(item, "sk-locked-0123456789abcde");
    // A locked store fails lookup, store and remove with code 2, while exists still succeeds.
    store->setLocked(true);
    // The key is known to be there; only reading it needs the keyring open.
    EXPECT_TRUE(keychain.containsKey());
    EXPECT_EQ(thrownText([&] { keychain.load(); }), "Nøglering kunne ikke læses (2).");
    EXPECT_EQ(thrownText([&] { keychain.save("sk-new-0123456789abcdefgh"); }),
              "Nøglen kunne ikke gemmes i Nøglering (2).");
    EXPECT_EQ(thrownText([&] { keychain.deleteKey(); }), "Nøglen kunne ikke slettes (2).");
}

TEST_F(KeychainTest, AStoreThatReportsNotFoundWhenSavingIsASaveFailure) {
    // notFound from the store operation is not treated as success; save reports it as a save
    // failure with code 0.
    store->script(Operation::store, SecretStatus::notFound());
    EXPECT_EQ(thrownText([&] { keychain.save("sk-0123456789abcdefghij"); }),
              "Nøglen kunne ikke gemmes i Nøglering (0).");
}

using Outcome = std::optional<Result<std::optional<std::string>>>;

TEST_F(KeychainTest, LoadAsyncReadsInTheBackgroundAndAnswersOnTheMainQueue) {
    Outcome outcome;
    // Holding background work lets the test change the store after loadAsync returns but before
    // its read runs.
    queue.holdBackground(true);
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { outcome = std::move(r); });
    queue.runUntilIdle();
    EXPECT_FALSE(outcome);
    // The read happens when the background work runs, not at the call.
    store->put(item, "sk-async-0123456789abcdef");
    queue.holdBackground(false);
    // loadAsync queued exactly one background task.
    EXPECT_EQ(queue.pendingBackground(), 1u);
    // This run does the read and then delivers the result through the main queue to the callback.
    queue.runUntilIdle();
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->ok()) << outcome->errorDescription();
    EXPECT_EQ(outcome->value(), "sk-async-0123456789abcdef");
}

TEST_F(KeychainTest, LoadAsyncHandsBackAMissingKeyAndReadFailures) {
    Outcome missing;
    // A missing key is a successful result holding nullopt, not an error.
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { missing = std::move(r); });
    queue.runUntilIdle();
    ASSERT_TRUE(missing && missing->ok());
    EXPECT_EQ(missing->value(), std::nullopt);

    store->put(item, "sk-\xFF");
    Outcome broken;
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { broken = std::move(r); });
    queue.runUntilIdle();
    ASSERT_TRUE(broken);
    // The read failure is carried inside the Result as a VoiceError instead of being thrown.
    ASSERT_NE(broken->errorAs<VoiceError>(), nullptr);
    EXPECT_EQ(broken->errorDescription(), "Nøglering kunne ikke læses (0).");

    store->script(Operation::lookup, SecretStatus::failed(2, "locked"));
    Outcome failed;
    keychain.loadAsync([&](Result<std::optional<std::string>> r) { failed = std::move(r); });
    queue.runUntilIdle();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->errorDescription(), "Nøglering kunne ikke læses (2).");
}

TEST_F(KeychainTest, LoadAsyncStillAnswersWhenTheKeychainIsGone) {
    store->put(item, "sk-outlives-0123456789abc");
    Outcome outcome;
    {
        // This Keychain is destroyed before the queue runs, so the queued work does not need the
        // object to stay alive to reach the store and the callback.
        Keychain shortLived(store, queue);
        shortLived.loadAsync([&](Result<std::optional<std::string>> r) { outcome = std::move(r); });
    }
    queue.runUntilIdle();
    ASSERT_TRUE(outcome && outcome->ok());
    EXPECT_EQ(outcome->value(), "sk-outlives-0123456789abc");
}

} // namespace
} // namespace kavo
