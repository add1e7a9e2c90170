#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kavo {

// One running copy per session: the first process owns the application's
// name on the session bus and answers org.freedesktop.Application's
// Activate there; a later launch finds the name taken and asks the owner to
// show itself instead of starting a second copy. Without a session bus
// every process counts as the first (the data folder's lock still keeps two
// copies off the same files).
class DBusSingleInstance {
public:
    enum class Role {
        first,  // owns the name; `onActivate` runs when another launch asks
        second, // another process owns it
        noBus,  // no session bus to ask
    };

    // `appId` is the application's id ("dk.quorrel.kavovoice"): the bus name,
    // and with dots as slashes the object path. `onActivate` runs on the
    // main thread.
    DBusSingleInstance(const std::string& appId, std::function<void()> onActivate);
    ~DBusSingleInstance();
    DBusSingleInstance(const DBusSingleInstance&) = delete;
    DBusSingleInstance& operator=(const DBusSingleInstance&) = delete;

    Role role() const { return role_; }

    // For a second launch: asks the owner of the name to activate. True when
    // it answered within two seconds without an error; `error` says why not.
    bool activateFirst(std::string& error) const;

private:
    class Object;
    std::string busName_;
    std::string objectPath_;
    Role role_ = Role::noBus;
    std::unique_ptr<Object> object_;
};

} // namespace kavo
