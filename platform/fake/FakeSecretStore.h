#pragma once

#include "platform/SecretStore.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace kavo {

// A SecretStore in memory. Tests can script failures per operation and lock
// the store; a locked store behaves like a locked keyring: the items it holds
// cannot be read, replaced or deleted, but whether an item is there can still
// be asked, and missing items are still missing.
class FakeSecretStore final : public SecretStore {
public:
    enum class Operation { lookup, exists, store, remove };

    // The error number a locked store reports (libsecret's "is locked").
    static constexpr long lockedCode = 2;

    SecretLookup lookup(const SecretItem& item) override;
    SecretStatus exists(const SecretItem& item) override;
    SecretStatus store(const SecretItem& item, std::string_view value,
                       std::string_view label) override;
    SecretStatus remove(const SecretItem& item) override;

    // Every later call of `operation` gives `status` (until cleared), whatever
    // the store holds.
    void script(Operation operation, SecretStatus status);
    void clearScripts();
    void setLocked(bool locked);

    // Puts an item straight into the store (any bytes, for instance ones that
    // are not UTF-8).
    void put(const SecretItem& item, std::string value, std::string label = {});
    // What the store holds, without going through lookup.
    std::optional<std::string> value(const SecretItem& item) const;
    std::optional<std::string> label(const SecretItem& item) const;
    // How many items were created (not replaced) by store().
    int created() const;

private:
    struct Entry {
        std::string value;
        std::string label;
    };
    using Key = std::pair<std::string, std::string>;
    static Key keyOf(const SecretItem& item) { return {item.service, item.account}; }
    std::optional<SecretStatus> scripted(Operation operation) const;

    mutable std::mutex mutex_;
    std::map<Key, Entry> items_;
    std::map<Operation, SecretStatus> scripts_;
    bool locked_ = false;
    int created_ = 0;
};

} // namespace kavo
