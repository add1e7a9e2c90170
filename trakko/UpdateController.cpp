/*
 * Checks for updates only when asked and reports the outcome in a dialog. check() sends an HTTPS
 * request for the update file on a background queue, and the reply is posted back to the main
 * queue through a lifetime_ guard. finished() then clears the checking flag and judges the reply
 * with accepted(). It tells the user one of four things: failure, up to date, a release that needs
 * a newer system, or an offer whose button opens downloadURL(). The only state kept between calls
 * is checking_.
 */
#include "trakko/UpdateController.h"

#include "core/Json.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"
#include "platform/MainQueue.h"
#include "platform/SystemVersion.h"
#include "service/PlatformWording.h"
#include "service/UnicodeText.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo {

namespace {

// Folds only A–Z to lowercase, so any other byte, including non-ASCII, must match exactly.
// "Example.ORG" equals "example.org"; strings of different lengths fail at once.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

UpdateController::UpdateController(Services services, AppInfo app, AppLanguage language)
    : services_(std::move(services))
    , app_(std::move(app))
    , language_(language) {}

// Resetting the lifetime ends the guards handed out by check() and offer(), so a late reply or
// dialog answer does not call into this object.
UpdateController::~UpdateController() {
    lifetime_.reset();
}

std::string UpdateController::fileURL() const {
    return "https://" + app_.updateHost + "/updates.json";
}

std::string UpdateController::downloadURL() const {
    return "https://" + app_.updateHost + "/#download";
}

void UpdateController::check() {
    // checking_ is cleared only in finished(), so further calls are ignored until the reply has
    // been handled.
    if (checking_ || !isAvailable()) return;
    // Set before sending, so the views hear onCheckingChanged(true) before any outcome.
    setChecking(true);

    HttpRequest request;
    request.url = fileURL();
    request.timeout = sessionTimeouts.request;
    request.followRedirects = true;
    request.maxRedirects = maxRedirects;
    request.httpsOnly = true;
    // The limit is applied twice: here by the transport, and again in accepted() against the body
    // actually received.
    request.bodyLimit = bodyLimit;

    // The request holds the client and the queue, never this controller: a
    // reply that comes back after it is gone is dropped on the main thread.
    auto done =
        lifetime_.guard([this](const std::optional<HttpResponse>& reply) { finished(reply); });
    // The job copies the shared client pointer and holds the queue by reference; it captures
    // neither this nor its members.
    services_.queue.background([http = services_.http, &queue = services_.queue,
                                request = std::move(request), done = std::move(done)]() mutable {
        std::optional<HttpResponse> reply;
        try {
            // If send throws, reply stays empty, and accepted() rejects an empty reply first.
            reply = http->send(request);
        } catch (const std::exception&) {
            // Every transport failure ends in the same alert; none is told apart.
        }
        // Back on the main queue, done runs finished() unless the guard has been reset since.
        queue.post([done = std::move(done), reply = std::move(reply)]() mutable { done(reply); });
    });
}

void UpdateController::setChecking(bool checking) {
    checking_ = checking;
    if (onCheckingChanged) onCheckingChanged(checking);
}

void UpdateController::finished(const std::optional<HttpResponse>& reply) {
    // Cleared before any dialog, so the views show idle and a new check may start while the
    // question is up.
    setChecking(false);
    const std::optional<AppRelease> release = accepted(reply);
    if (!release) {
        tell(language_.pick("Kunne ikke søge efter opdateringer", "Could not check for updates"),
             app_.updateHost +
                 language_.pick(
                     " kunne ikke nås eller svarede ikke med gyldige versionsoplysninger. Prøv "
                     "igen senere.",
                     " could not be reached or did not return valid release information. Try "
                     "again later."));
        return;
    }
    // The release is compared with both the running version and the build.
    if (!release->isNewer(app_.version, app_.build)) {
        tell(language_.pick("kavo flow er opdateret", "kavo flow is up to date"),
             language_.pick("Du har den nyeste version: ", "You have the latest version: ") +
                 app_.version + ".");
        return;
    }
    // If the system version is unknown, the minimum-system test is skipped and the release is
    // offered.
    const std::optional<std::int64_t> system = services_.system.majorVersion();
    // For example, on system 12 with minimumMacOS 13, the user is told the release needs macOS 13
    // or later instead of being offered it.
    if (system && *system < release->minimumMacOS) {
        const std::string minimum = std::to_string(release->minimumMacOS);
        tell(language_.pick("En nyere version findes", "A newer version is available"),
             "kavo flow " + release->version +
                 language_.pick(" kræver macOS " + minimum + " eller nyere. Du har version ",
                                " requires macOS " + minimum + " or later. You have version ") +
                 app_.version + ".");
        return;
    }
    offer(*release);
}

// The reply's judgement, in order: a reply at all, status 200 exactly, from
// https on the update host itself (after any redirects), within the body
// limit (the transport already refuses more), a release record, and a sane
// release.
std::optional<AppRelease>
UpdateController::accepted(const std::optional<HttpResponse>& reply) const {
    // Any status other than exactly 200, including other 2xx codes, counts as failure.
    if (!reply || reply->statusCode != 200) return std::nullopt;
    // urlScheme and urlHost describe the final URL, so a redirect to any other host or to plain
    // http is refused.
    if (reply->urlScheme != "https" || !equalIgnoringAsciiCase(reply->urlHost, app_.updateHost))
        return std::nullopt;
    if (reply->body.size() > bodyLimit) return std::nullopt;
    AppRelease release;
    try {
        // Malformed or mistyped JSON throws, and that ends as the failure alert.
        release = decodeJson<AppRelease>(reply->body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Notes are counted in user-perceived characters, exactly.
    if (!release.isValid(&UnicodeText::characterCount)) return std::nullopt;
    return release;
}

void UpdateController::tell(const std::string& message, const std::string& informativeText) {
    // One "OK" button and a callback that ignores the answer make this a plain notice.
    services_.dialogs.ask(message, informativeText, {"OK"}, [](std::optional<std::size_t>) {});
}

void UpdateController::offer(const AppRelease& release) {
    // The notes are taken in the user's language and set between the version line and the download
    // line.
    const std::string& notes = release.localizedNotes(language_);
    const std::string text =
        language_.pick("Du har version ", "You have version ") + app_.version + ".\n\n" + notes +
        "\n\n" + language_.pick("Hent den nye version fra ", "Download the new version from ") +
        app_.updateHost + ". " +
        language_.pick(PlatformWording::updateQuitAndInstall,
                       PlatformWording::updateQuitAndInstallEnglish) +
        " " + language_.pick("Dine indstillinger bevares.", "Your settings are preserved.");
    // The download page is always the update host's own; nothing in the
    // reply chooses where the browser goes.
    services_.dialogs.ask("kavo flow " + release.version + language_.pick(" er klar", " is ready"),
                          text,
                          {language_.pick("Åbn downloadsiden", "Open download page"),
                           language_.pick("Senere", "Later")},
                          lifetime_.guard([this](std::optional<std::size_t> chosen) {
                              // Index 0 is "Open download page". "Later" (1) or no choice (an
                              // empty optional, which never equals 0) does nothing.
                              if (chosen == 0u) services_.desktop.openURL(downloadURL());
                          }));
}

} // namespace kavo
