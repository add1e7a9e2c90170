// The dictation session with every real adapter where the desktop lacks
// its services: no X server (Qt draws offscreen), no sound server, no
// system bus. Only the keyring runs. Nothing may crash; the session says
// what is missing in the user's words.
#include "app/DesktopApp.h"
#include "dictation/AppStore.h"
#include "service/PlatformWording.h"
#include "tests/support/LocalOpenAI.h"
#include "tests/support/QtPump.h"
#include "tests/support/TempFolder.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kavo {
namespace {

using namespace std::chrono_literals;
using testsupport::pumpFor;
using testsupport::pumpUntil;

TEST(DictationWithoutDesktop, SaysWhatIsMissingAndLosesNothing) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    static int argc = 1;
    static char name[] = "desktop_dictation_headless_tests";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No sound server: a socket that is not there.
    setenv("PULSE_SERVER", "unix:/nonexistent/kavo-pulse", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kavo-system-bus", 1);
    QApplication application(argc, argv);

    testsupport::TempFolder data;
    testsupport::LocalOpenAI openAI;
    DesktopApp desktop({.applicationSupport = data.path(), .openAIBaseURL = openAI.baseURL()});
    AppStore& session = desktop.session();

    EXPECT_FALSE(session.shortcutReady());
    EXPECT_EQ(session.shortcutIssue(), std::string(PlatformWording::shortcutNeedsX11));
    EXPECT_FALSE(session.accessibilityGranted());
    EXPECT_TRUE(session.store().storageHealthy());

    session.store().saveKey("sk-test-without-desktop");
    ASSERT_TRUE(pumpUntil([&] { return session.store().hasKey(); }, 10s))
        << session.store().apiStatus();

    // The capsule's button still works without the key: the recorder cannot
    // start, and the session says so and stays idle.
    session.toggleRecording();
    pumpFor(200ms);
    EXPECT_EQ(session.phase(), AppStore::Phase::idle);
    EXPECT_EQ(session.store().error(), std::string(PlatformWording::microphoneFailed));
    const auto audio = session.store().files().audio();
    EXPECT_TRUE(!std::filesystem::exists(audio) || std::filesystem::is_empty(audio))
        << "no file left behind";
    EXPECT_TRUE(openAI.received().empty());
}

} // namespace
} // namespace kavo
