#pragma once

#include "core/AppLanguage.h"
#include "core/AppRelease.h"
#include "platform/AppInfo.h"
#include "platform/HttpSessionTimeouts.h"
#include "platform/Lifetime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kavo {

class Desktop;
class Dialogs;
class HttpClient;
class MainQueue;
class SystemVersion;
struct HttpResponse;

// Asks the update site whether a newer release exists, on request only,
// and tells the user in a question: a failure, up to date, a release that
// needs a newer system, or a release ready to download — with a button
// that opens the site's download page. Keeps nothing between checks. Main
// thread only.
class UpdateController {
public:
    // The session the checks speak through: the wiring builds an
    // HttpClient of its own with these.
    static constexpr HttpSessionTimeouts sessionTimeouts{10, 15};
    // The update file is a few hundred bytes; anything over this is not it.
    static constexpr std::size_t bodyLimit = 16'384;
    static constexpr long maxRedirects = 5;

    struct Services {
        MainQueue& queue;
        // Built with sessionTimeouts; shared with the request in flight,
        // which may outlive this controller.
        std::shared_ptr<HttpClient> http;
        Dialogs& dialogs;
        Desktop& desktop;
        const SystemVersion& system;
    };

    UpdateController(Services services, AppInfo app, AppLanguage language = AppLanguage::current());
    ~UpdateController();
    UpdateController(const UpdateController&) = delete;
    UpdateController& operator=(const UpdateController&) = delete;

    // Told whenever `checking` changes.
    std::function<void(bool)> onCheckingChanged;

    // This build has an update site; without one there is nothing to check
    // and the views offer no check.
    bool isAvailable() const { return !app_.updateHost.empty(); }
    // The update site's host name, for the views ("Opdateringer fra …").
    const std::string& host() const { return app_.updateHost; }
    // The running version and build the releases are compared with.
    const std::string& version() const { return app_.version; }
    std::int64_t build() const { return app_.build; }
    // A check is in flight.
    bool checking() const { return checking_; }

    // Starts a check and returns at once; the outcome comes as a question
    // to the user. Does nothing while a check is in flight or when this
    // build has no update site.
    void check();

    // "https://" + host + "/updates.json" and "https://" + host + "/#download".
    std::string fileURL() const;
    std::string downloadURL() const;

private:
    void finished(const std::optional<HttpResponse>& reply);
    std::optional<AppRelease> accepted(const std::optional<HttpResponse>& reply) const;
    void setChecking(bool checking);
    void tell(const std::string& message, const std::string& informativeText);
    void offer(const AppRelease& release);

    Services services_;
    AppInfo app_;
    AppLanguage language_;
    bool checking_ = false;
    Lifetime lifetime_;
};

} // namespace kavo
