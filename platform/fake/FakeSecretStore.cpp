/*
 * Every operation takes the mutex, then answers with the status scripted for that operation if one
 * is set, and otherwise checks the items map, keyed by service and account, against the locked
 * flag. The helpers put, value and label read and write the map directly and ignore both scripts
 * and the lock.
 */
#include "platform/fake/FakeSecretStore.h"

namespace kavo {

namespace {
SecretStatus lockedStatus() {
    return SecretStatus::failed(FakeSecretStore::lockedCode, "The keyring is locked");
}
} // namespace

std::optional<SecretStatus> FakeSecretStore::scripted(Operation operation) const {
    auto it = scripts_.find(operation);
    if (it == scripts_.end()) return std::nullopt;
    return it->second;
}

SecretLookup FakeSecretStore::lookup(const SecretItem& item) {
    std::lock_guard lock(mutex_);
    // A script wins over everything, including a missing item or the lock.
    if (auto status = scripted(Operation::lookup)) return {*status, {}};
    auto it = items_.find(keyOf(item));
    // Missing is checked before locked, so a locked store still reports notFound for absent items.
    if (it == items_.end()) return {SecretStatus::notFound(), {}};
    if (locked_) return {lockedStatus(), {}};
    return {SecretStatus::success(), it->second.value};
}

SecretStatus FakeSecretStore::exists(const SecretItem& item) {
    std::lock_guard lock(mutex_);
    if (auto status = scripted(Operation::exists)) return *status;
    // The lock is not consulted here.
    return items_.contains(keyOf(item)) ? SecretStatus::success() : SecretStatus::notFound();
}

SecretStatus FakeSecretStore::store(const SecretItem& item, std::string_view value,
                                    std::string_view label) {
    std::lock_guard lock(mutex_);
    if (auto status = scripted(Operation::store)) return *status;
    if (locked_) return lockedStatus();
    // try_emplace keeps the label of an existing item, so only its value is replaced; only a new
    // key counts towards created().
    auto [it, inserted] = items_.try_emplace(keyOf(item), Entry{{}, std::string(label)});
    it->second.value = std::string(value);
    if (inserted) ++created_;
    return SecretStatus::success();
}

SecretStatus FakeSecretStore::remove(const SecretItem& item) {
    std::lock_guard lock(mutex_);
    if (auto status = scripted(Operation::remove)) return *status;
    auto it = items_.find(keyOf(item));
    // Removing an absent item succeeds even when locked.
    if (it == items_.end()) return SecretStatus::success();
    if (locked_) return lockedStatus();
    items_.erase(it);
    return SecretStatus::success();
}

void FakeSecretStore::script(Operation operation, SecretStatus status) {
    std::lock_guard lock(mutex_);
    // A later script for the same operation replaces the earlier one.
    scripts_[operation] = std::move(status);
}

void FakeSecretStore::clearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

void FakeSecretStore::setLocked(bool locked) {
    std::lock_guard lock(mutex_);
    locked_ = locked;
}

void FakeSecretStore::put(const SecretItem& item, std::string value, std::string label) {
    std::lock_guard lock(mutex_);
    // Replaces any existing entry, label included, and is not counted by created().
    items_[keyOf(item)] = Entry{std::move(value), std::move(label)};
}

std::optional<std::string> FakeSecretStore::value(const SecretItem& item) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(keyOf(item));
    if (it == items_.end()) return std::nullopt;
    return it->second.value;
}

std::optional<std::string> FakeSecretStore::label(const SecretItem& item) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(keyOf(item));
    if (it == items_.end()) return std::nullopt;
    return it->second.label;
}

int FakeSecretStore::created() const {
    std::lock_guard lock(mutex_);
    return created_;
}

} // namespace kavo
