#include "service/Keychain.h"

#include "service/UnicodeText.h"
#include "service/VoiceError.h"

#include <utility>

namespace kavo {

Keychain::Keychain(std::shared_ptr<SecretStore> store, MainQueue& queue)
    : store_(std::move(store))
    , queue_(queue)
    , item_{std::string(service), std::string(account)} {}

bool Keychain::containsKey() const {
    // Asks for the item only, not its value, so a locked keyring that holds
    // the key still counts as having it (reading it is what needs unlocking).
    const SecretStatus found = store_->exists(item_);
    switch (found.kind) {
    case SecretStatus::Kind::success:
        return true;
    case SecretStatus::Kind::notFound:
        return false;
    case SecretStatus::Kind::failed:
        break;
    }
    throw VoiceError::keyringRead(found.code, found.description);
}

std::optional<std::string> Keychain::load(SecretStore& store, const SecretItem& item) {
    SecretLookup found = store.lookup(item);
    switch (found.status.kind) {
    case SecretStatus::Kind::success:
        // A value we cannot read as text is reported like the platform's
        // "success, but no usable data": status 0.
        if (!UnicodeText::isValidUtf8(found.value)) throw VoiceError::keyringRead(0);
        return std::move(found.value);
    case SecretStatus::Kind::notFound:
        return std::nullopt;
    case SecretStatus::Kind::failed:
        break;
    }
    throw VoiceError::keyringRead(found.status.code, found.status.description);
}

std::optional<std::string> Keychain::load() const {
    return load(*store_, item_);
}

void Keychain::loadAsync(Completion<std::optional<std::string>> done) const {
    queue_.background([store = store_, item = item_, &queue = queue_, done = std::move(done)] {
        auto outcome =
            Result<std::optional<std::string>>::capture([&] { return load(*store, item); });
        queue.post([done, outcome = std::move(outcome)] { done(outcome); });
    });
}

void Keychain::save(std::string_view key) const {
    const SecretStatus status = store_->store(item_, key, label);
    if (status.kind != SecretStatus::Kind::success) throw VoiceError::keyringSave(status.code);
}

void Keychain::deleteKey() const {
    const SecretStatus status = store_->remove(item_);
    if (status.kind == SecretStatus::Kind::failed) throw VoiceError::keyringDelete(status.code);
}

} // namespace kavo
