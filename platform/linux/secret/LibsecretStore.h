#pragma once

#include "platform/SecretStore.h"

#include <chrono>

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
//
// Each call, all its D-Bus round trips together, ends within `deadline`: a
// keyring that hangs (a stopped daemon would otherwise cost GDBus's 25 s per
// round trip) is the failure timedOutCode, "The keyring did not answer within
// 3 s". That holds for a prompt too: when there is no default collection yet,
// store lets the service create one, which may ask the user for a password.
// At the deadline we stop waiting for that prompt and the item is not stored;
// libsecret asks the service to dismiss the prompt, but gnome-keyring leaves
// it on screen, and answering it later creates the collection only.
class LibsecretStore final : public SecretStore {
public:
    // libsecret's SECRET_ERROR_IS_LOCKED.
    static constexpr long lockedCode = 2;
    // GIO's G_IO_ERROR_TIMED_OUT: the deadline passed.
    static constexpr long timedOutCode = 24;

    explicit LibsecretStore(std::chrono::milliseconds deadline = std::chrono::seconds(3));

    SecretLookup lookup(const SecretItem& item) override;
    SecretStatus exists(const SecretItem& item) override;
    SecretStatus store(const SecretItem& item, std::string_view value,
                       std::string_view label) override;
    SecretStatus remove(const SecretItem& item) override;

private:
    std::chrono::milliseconds deadline_;
};

} // namespace kavo
