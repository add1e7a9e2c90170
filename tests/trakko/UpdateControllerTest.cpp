// The update check over a scripted update site: what each reply ends in,
// the texts in both languages, one check at a time, and the download page.
#include "trakko/UpdateController.h"

#include "platform/HttpError.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeSystemVersion.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

// The update host given to every controller made here; replies are compared against it and the
// texts name it.
const std::string host = "updates.kavo.test";

// A release file: version, build, minimum system and Danish notes.
std::string releaseFile(const std::string& version = "1.3.0", int build = 120, int minimum = 13,
                        const std::string& notes = "Rettelser.") {
    // Joined by plain concatenation with no escaping, so the notes and version passed in must not
    // contain quotes or backslashes.
    return R"({"version":")" + version + R"(","build":)" + std::to_string(build) +
           R"(,"minimumMacOS":)" + std::to_string(minimum) + R"(,"notes":")" + notes + R"("})";
}

// The file padded with white space after the object to `size` bytes.
std::string padded(std::string file, std::size_t size) {
    // resize pads with spaces when `size` is above the length and truncates below it; the callers
    // only pass sizes above the file's length.
    file.resize(size, ' ');
    return file;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A reply from `replyHost` over `scheme`, as the transport reports it.
HttpResponse reply(long status, std::string body, std::string scheme = "https",
                   std::string replyHost = host) {
    // URL, scheme and host are set side by side, so a case can hand the controller a host or
    // scheme of its own, or leave both empty.
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    response.url = scheme + "://" + replyHost + "/updates.json";
    response.urlScheme = std::move(scheme);
    response.urlHost = std::move(replyHost);
    return response;
}

class UpdateControllerTest : public ::testing::Test {
protected:
    // The installed version is 1.2.9, build 99, which every comparison below is made against; an
    // empty update host makes the controller unavailable.
    std::unique_ptr<UpdateController> make(AppLanguage language = AppLanguage::danish,
                                           std::string updateHost = host) {
        return std::make_unique<UpdateController>(
            UpdateController::Services{queue, http, dialogs, desktop, system},
            AppInfo{"1.2.9", 99, std::move(updateHost)}, language);
    }

    // Answers every request with `response`, or fails it in transport when none.
    void answer(std::optional<HttpResponse> response) {
        // The lambda holds its own copy of the optional, so every request gets the same reply, or
        // a connection error when there is none.
        http->respondWith([response](const HttpRequest&) -> HttpResponse {
            if (!response) throw HttpError(HttpError::Kind::cannotConnect, "no route");
            return *response;
        });
    }

    // One check to its end; the one question it asked, if it asked one.
    std::optional<FakeDialogs::Question> checkOnce(UpdateController& controller) {
        // Counts questions from before the check, so an alert left from an earlier check is never
        // mistaken for this one.
        const std::size_t before = dialogs.questions.size();
        controller.check();
        // Runs both the background request and its reply on the main queue to completion before
        // the alerts are inspected.
        queue.runUntilIdle();
        // No question, or more than one, counts as no answer at all.
        if (dialogs.questions.size() != before + 1) return std::nullopt;
        return dialogs.questions.back();
    }

    FakeMainQueue queue;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeSystemVersion system;
};

// One controller serves every case in turn, which also shows that a finished check allows the next
// one.
TEST_F(UpdateControllerTest, EachReplyEndsInItsAlert) {
    const std::string failure = "Kunne ikke søge efter opdateringer";
    const std::string upToDate = "kavo flow er opdateret";
    const std::string tooOld = "En nyere version findes";
    const std::string ready = "kavo flow 1.3.0 er klar";
    struct Case {
        const char* name;
        std::optional<HttpResponse> response; // none: no reply at all
        std::string message;
        std::optional<std::int64_t> systemMajor = std::nullopt;
    };
    // A reply counts only with status 200, over https, from our host in any letter case, with a
    // body of at most 16,384 bytes and well-formed fields: a three-part version, a build above 0,
    // a minimum of at least 13 and notes present. Notes are counted in characters, not code
    // points. A release is offered when its version is higher, or when the version is equal and
    // the build larger; an older version with a larger build is not offered.
    const std::vector<Case> cases = {
        {"transport error", std::nullopt, failure},
        {"200 with a newer release", reply(200, releaseFile()), ready},
        {"204", reply(204, releaseFile()), failure},
        {"304", reply(304, releaseFile()), failure},
        {"500", reply(500, releaseFile()), failure},
        {"redirected to another host", reply(200, releaseFile(), "https", "evil.example"), failure},
        {"redirected to plain http", reply(200, releaseFile(), "http"), failure},
        // What the transport reads out of https://updates.kavo.test@evil.example/.
        {"user name that looks like the host", reply(200, releaseFile(), "https", "evil.example"),
         failure},
        {"host that starts like ours", reply(200, releaseFile(), "https", host + ".evil.example"),
         failure},
        {"unreadable final URL", reply(200, releaseFile(), "", ""), failure},
        {"our host in capitals", reply(200, releaseFile(), "https", "UPDATES.Kavo.TEST"), ready},
        {"body of 16,384 bytes", reply(200, padded(releaseFile(), 16'384)), ready},
        {"body of 16,385 bytes", reply(200, padded(releaseFile(), 16'385)), failure},
        {"not JSON", reply(200, "<html>moved</html>"), failure},
        {"no notes", reply(200, R"({"version":"1.3.0","build":120,"minimumMacOS":13})"), failure},
        {"two-piece version", reply(200, releaseFile("1.3")), failure},
        {"build 0", reply(200, releaseFile("1.3.0", 0)), failure},
        {"minimum system 12", reply(200, releaseFile("1.3.0", 120, 12)), failure},
        {"2,001 accented letters",
         reply(200, releaseFile("1.3.0", 120, 13, repeated("e\u0301", 2001))), failure},
        // Each syllable is one character of two code points: a count of
        // code points would refuse them.
        {"1,500 Devanagari syllables",
         reply(200, releaseFile("1.3.0", 120, 13, repeated("\u0915\u093F", 1500))), ready},
        {"same version and build", reply(200, releaseFile("1.2.9", 99)), upToDate},
        {"older version, larger build", reply(200, releaseFile("1.2.8", 500)), upToDate},
        {"same version, larger build", reply(200, releaseFile("1.2.9", 100)),
         "kavo flow 1.2.9 er klar"},
        {"system without a version", reply(200, releaseFile()), ready, std::nullopt},
        {"system at the minimum", reply(200, releaseFile()), ready, 13},
        {"system below the minimum", reply(200, releaseFile()), tooOld, 12},
    };
    auto controller = make();
    for (const auto& k : cases) {
        answer(k.response);
        system.major = k.systemMajor;
        const auto question = checkOnce(*controller);
        ASSERT_TRUE(question) << k.name;
        EXPECT_EQ(question->message, k.message) << k.name;
        // Only the release-ready alerts offer a second button, the download one.
        const bool offersDownload = k.message == ready || k.message == "kavo flow 1.2.9 er klar";
        EXPECT_EQ(question->buttons.size(), offersDownload ? 2u : 1u) << k.name;
    }
}

// One GET to a fixed path on the update host; the https-only flag, the redirect limit, the body
// cap matching the 16,384-byte case above and the timeouts are all passed on to the transport.
TEST_F(UpdateControllerTest, TheRequestAsksTheUpdateHostOverHttpsOnly) {
    auto controller = make();
    controller->check();
    queue.runUntilIdle();
    ASSERT_EQ(http->sent().size(), 1u);
    const HttpRequest request = http->sent().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "https://updates.kavo.test/updates.json");
    EXPECT_TRUE(request.httpsOnly);
    EXPECT_TRUE(request.followRedirects);
    EXPECT_EQ(request.maxRedirects, 5);
    EXPECT_EQ(request.bodyLimit, 16'384u);
    EXPECT_EQ(request.timeout, 10);
    EXPECT_EQ(UpdateController::sessionTimeouts, (HttpSessionTimeouts{10, 15}));
}

TEST_F(UpdateControllerTest, TheAlertsReadInBothLanguages) {
    // A minimum of 14 means a system at 13 gets the too-old alert, whose text names the new
    // version and the minimum and carries no notes.
    const std::string withEnglish =
        R"({"version":"1.3.0","build":120,"minimumMacOS":14,"notes":"Hurtigere.","notesEnglish":"Faster."})";
    struct Case {
        AppLanguage language;
        std::optional<HttpResponse> response;
        std::optional<std::int64_t> systemMajor;
        std::string message;
        std::string informativeText;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {AppLanguage::danish,
         std::nullopt,
         std::nullopt,
         "Kunne ikke søge efter opdateringer",
         "updates.kavo.test kunne ikke nås eller svarede ikke med gyldige versionsoplysninger. "
         "Prøv igen senere.",
         {"OK"}},
        {AppLanguage::english,
         std::nullopt,
         std::nullopt,
         "Could not check for updates",
         "updates.kavo.test could not be reached or did not return valid release information. "
         "Try again later.",
         {"OK"}},
        {AppLanguage::danish,
         reply(200, releaseFile("1.2.9", 99)),
         std::nullopt,
         "kavo flow er opdateret",
         "Du har den nyeste version: 1.2.9.",
         {"OK"}},
        {AppLanguage::english,
         reply(200, releaseFile("1.2.9", 99)),
         std::nullopt,
         "kavo flow is up to date",
         "You have the latest version: 1.2.9.",
         {"OK"}},
        {AppLanguage::danish,
         reply(200, withEnglish),
         13,
         "En nyere version findes",
         "kavo flow 1.3.0 kræver macOS 14 eller nyere. Du har version 1.2.9.",
         {"OK"}},
        {AppLanguage::english,
         reply(200, withEnglish),
         13,
         "A newer version is available",
         "kavo flow 1.3.0 requires macOS 14 or later. You have version 1.2.9.",
         {"OK"}},
        {AppLanguage::danish,
         reply(200, withEnglish),
         std::nullopt,
         "kavo flow 1.3.0 er klar",
         "Du har version 1.2.9.\n\nHurtigere.\n\nHent den nye version fra updates.kavo.test. "
         "Afslut kavo flow, og installer den nye version. Dine indstillinger bevares.",
         {"Åbn downloadsiden", "Senere"}},
        {AppLanguage::english,
         reply(200, withEnglish),
         std::nullopt,
         "kavo flow 1.3.0 is ready",
         "You have version 1.2.9.\n\nFaster.\n\nDownload the new version from updates.kavo.test. "
         "Quit kavo flow and install the new version. Your settings are preserved.",
         {"Open download page", "Later"}},
        // English without English notes shows the Danish ones.
        {AppLanguage::english,
         reply(200, releaseFile()),
         std::nullopt,
         "kavo flow 1.3.0 is ready",
         "You have version 1.2.9.\n\nRettelser.\n\nDownload the new version from "
         "updates.kavo.test. Quit kavo flow and install the new version. Your settings are "
         "preserved.",
         {"Open download page", "Later"}},
    };
    for (const auto& k : cases) {
        // A new controller for each case, since the language is fixed when the controller is made.
        auto controller = make(k.language);
        answer(k.response);
        system.major = k.systemMajor;
        const auto question = checkOnce(*controller);
        ASSERT_TRUE(question) << k.message;
        EXPECT_EQ(question->message, k.message);
        EXPECT_EQ(question->informativeText, k.informativeText) << k.message;
        EXPECT_EQ(question->buttons, k.buttons) << k.message;
    }
}

// `checking` holds from the start of a check until its reply, is false again
// before the alert, and a second check meanwhile sends nothing.
TEST_F(UpdateControllerTest, OneCheckAtATime) {
    auto controller = make();
    answer(reply(200, releaseFile("1.2.9", 99)));
    // Each entry pairs the new checking state with how many alerts had been shown by then; the
    // expected list shows both changes come before the alert.
    std::vector<std::pair<bool, std::size_t>> changes; // state, questions asked by then
    controller->onCheckingChanged = [&](bool checking) {
        changes.emplace_back(checking, dialogs.questions.size());
    };
    // Holding the background queue keeps the first request pending, so the second check arrives
    // while the first is still running.
    queue.holdBackground(true);
    controller->check();
    controller->check();
    EXPECT_TRUE(controller->checking());
    queue.holdBackground(false);
    queue.runUntilIdle();
    EXPECT_FALSE(controller->checking());
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_EQ(changes, (std::vector<std::pair<bool, std::size_t>>{{true, 0}, {false, 0}}));
    EXPECT_EQ(dialogs.questions.size(), 1u);

    controller->check();
    queue.runUntilIdle();
    EXPECT_EQ(http->sent().size(), 2u) << "a finished check allows the next";
}

// The request is still sent after the controller is destroyed, but its reply shows no alert, so
// the reply path must not depend on the destroyed controller.
TEST_F(UpdateControllerTest, AReplyAfterTheControllerIsGoneDoesNothing) {
    auto controller = make();
    answer(reply(200, releaseFile()));
    queue.holdBackground(true);
    controller->check();
    controller.reset();
    queue.holdBackground(false);
    queue.runUntilIdle();
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(dialogs.questions.empty());
}

// Button 0 opens the download anchor on the update host; button 1, or a dismissed alert (nullopt),
// opens nothing.
TEST_F(UpdateControllerTest, OnlyTheFirstButtonOpensTheDownloadPage) {
    struct Case {
        std::optional<std::size_t> chosen;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {0, {"https://updates.kavo.test/#download"}},
        {1, {}},
        {std::nullopt, {}},
    };
    for (const auto& k : cases) {
        auto controller = make();
        desktop.openedURLs.clear();
        answer(reply(200, releaseFile()));
        ASSERT_TRUE(checkOnce(*controller));
        // Answers the most recent question, the one this check asked.
        dialogs.answer(k.chosen, dialogs.questions.size() - 1);
        EXPECT_EQ(desktop.openedURLs, k.opened) << k.chosen.value_or(99);
    }

    // Answered once the controller is gone: nothing opens.
    auto controller = make();
    desktop.openedURLs.clear();
    ASSERT_TRUE(checkOnce(*controller));
    // Destroyed before the answer, so answering the still-open alert must not open anything.
    controller.reset();
    dialogs.answer(0, dialogs.questions.size() - 1);
    EXPECT_TRUE(desktop.openedURLs.empty());
}

// With an empty update host, check sends nothing, never changes the checking state and asks
// nothing.
TEST_F(UpdateControllerTest, WithoutAnUpdateSiteThereIsNothingToCheck) {
    auto controller = make(AppLanguage::danish, "");
    bool changed = false;
    controller->onCheckingChanged = [&](bool) { changed = true; };
    EXPECT_FALSE(controller->isAvailable());
    controller->check();
    queue.runUntilIdle();
    EXPECT_TRUE(http->sent().empty());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(dialogs.questions.empty());
    // The same services with the normal host do report an update site.
    EXPECT_TRUE(make()->isAvailable());
}

} // namespace
} // namespace kavo
