#pragma once

#include "platform/MainQueue.h"
#include "platform/SecretStore.h"
#include "service/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The user's OpenAI API key in the desktop's keyring: one item, service
// "dk.quorrel.kavovoice", account "openai-api-key", its value the key's
// UTF-8 bytes. Failures throw VoiceError with the keyring texts; the number
// in them is the store's own error code.
//
// containsKey, load, save and deleteKey block: call them off the main thread
// or where a short wait is acceptable. loadAsync does the read in the
// background and hands the outcome back on the main thread. The key is never
// kept: each user loads it when needed.
class Keychain {
public:
    static constexpr std::string_view service = "dk.quorrel.kavovoice";
    static constexpr std::string_view account = "openai-api-key";
    // The item's name in the keyring's own user interface.
    static constexpr std::string_view label = "kavo flow OpenAI API key";

    Keychain(std::shared_ptr<SecretStore> store, MainQueue& queue);

    // Is a key stored? Reads no secret: true for a key in a locked keyring.
    bool containsKey() const;
    // The stored key; absent when there is none. A stored value that is not
    // UTF-8 is a read failure with status 0.
    std::optional<std::string> load() const;
    // load() off the main thread; `done` runs on the main thread with the key
    // (absent when none is stored) or the read failure. Only the store and
    // the queue are used after the call, so the Keychain may go first.
    void loadAsync(Completion<std::optional<std::string>> done) const;
    // Replaces the stored key, or stores it when there is none.
    void save(std::string_view key) const;
    // Removes the stored key; removing a key that is not there succeeds.
    // (`delete` is a C++ keyword.)
    void deleteKey() const;

    // The item every operation works on, built once.
    const SecretItem& item() const { return item_; }

private:
    static std::optional<std::string> load(SecretStore& store, const SecretItem& item);

    std::shared_ptr<SecretStore> store_;
    MainQueue& queue_;
    const SecretItem item_;
};

} // namespace kavo
