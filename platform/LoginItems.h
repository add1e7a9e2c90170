#pragma once

namespace kavo {

// Whether the program starts with the user's session. Main thread only.
class LoginItems {
public:
    enum class Status { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

    virtual ~LoginItems() = default;

    virtual Status status() const = 0;
    // Both throw std::system_error (or std::runtime_error) with the
    // desktop's own error text when they cannot do it.
    virtual void registerApp() = 0;
    virtual void unregisterApp() = 0;
};

} // namespace kavo
