#pragma once

#include "platform/SecretStore.h"

namespace kavo {

// SecretStore over the desktop's Secret Service (GNOME Keyring, KWallet,
// KeePassXC) through libsecret. Items are found by their "service" and
// "account" attributes; new items go into the default collection, their
// value stored as text/plain.
//
// The adapter never asks the user to unlock anything: an item in a locked
// collection, or a locked default collection when an item is to be created,
// is the failure lockedCode. Failures otherwise carry libsecret's own GError
// code and message (no Secret Service on the bus: the D-Bus error "service
// unknown", 2). Each call opens its own connection to the service, so a
// keyring that starts or restarts while we run is found.
class LibsecretStore final : public SecretStore {
public:
    // libsecret's SECRET_ERROR_IS_LOCKED.
    static constexpr long lockedCode = 2;

    SecretLookup lookup(const SecretItem& item) override;
    SecretStatus exists(const SecretItem& item) override;
    SecretStatus store(const SecretItem& item, std::string_view value,
                       std::string_view label) override;
    SecretStatus remove(const SecretItem& item) override;
};

} // namespace kavo
