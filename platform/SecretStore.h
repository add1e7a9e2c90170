#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kavo {

// Names one item of the secret store by its attributes.
struct SecretItem {
    std::string service;
    std::string account;

    bool operator==(const SecretItem&) const = default;
};

// What one operation on the store came to. A failure carries the store's
// own error number and its own words for it.
struct SecretStatus {
    enum class Kind { success, notFound, failed };

    Kind kind = Kind::success;
    long code = 0;
    std::string description;

    static SecretStatus success() { return {}; }
    static SecretStatus notFound() { return {Kind::notFound, 0, {}}; }
    static SecretStatus failed(long code, std::string description) {
        return {Kind::failed, code, std::move(description)};
    }

    bool operator==(const SecretStatus&) const = default;
};

// The value of an item, or why there is none.
struct SecretLookup {
    SecretStatus status;
    std::string value; // the stored bytes, when status is success

    bool operator==(const SecretLookup&) const = default;
};

// A store of secrets such as the desktop's keyring. Every call blocks (the
// store may be a separate process that asks the user something): callers
// run it through MainQueue::background. Safe to call from several threads.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The item's value; notFound when there is no such item. An item the
    // store holds but cannot open now (a locked keyring) is a failure, never
    // notFound.
    virtual SecretLookup lookup(const SecretItem& item) = 0;
    // Whether the store holds the item, locked or not: success or notFound.
    // Reads no secret and unlocks nothing, so a locked keyring still answers.
    virtual SecretStatus exists(const SecretItem& item) = 0;
    // Replaces the value of the existing item in place, or creates the item
    // in the store's default place, with `label` as its name in the store's
    // own user interface. Gives success or a failure.
    virtual SecretStatus store(const SecretItem& item, std::string_view value,
                               std::string_view label) = 0;
    // Deletes the item. A missing item is success.
    virtual SecretStatus remove(const SecretItem& item) = 0;
};

} // namespace kavo
