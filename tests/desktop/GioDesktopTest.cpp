// The desktop's motion setting from GSettings and its link handlers from GIO.
// The settings live in GLib's memory backend (GSETTINGS_BACKEND=memory, set
// by the test's definition), so the user's own settings are never touched;
// a desktop without GNOME's schemas is played by a child process whose data
// folders hold none. The link handler is a desktop file this test puts in
// the harness's private data folder, made the default in its config folder.
#include "platform/linux/gio/GioDesktop.h"

#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

TEST(GioDesktop, ReduceMotionFollowsGnomesAnimationSetting) {
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "memory");
    GioDesktop desktop;
    EXPECT_FALSE(desktop.reduceMotion()) << "animations are on by default";

    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    ASSERT_TRUE(g_settings_set_boolean(settings, "enable-animations", FALSE));
    EXPECT_TRUE(desktop.reduceMotion());
    ASSERT_TRUE(g_settings_set_boolean(settings, "enable-animations", TRUE));
    EXPECT_FALSE(desktop.reduceMotion());
    g_object_unref(settings);
}

TEST(GioDesktop, WithoutGnomesSchemasNothingAsksForLessMotion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: GLib reads the schema folders once per process.
    EXPECT_EXIT(
        {
            testsupport::TempFolder empty;
            setenv("XDG_DATA_DIRS", empty.path().c_str(), 1);
            setenv("XDG_DATA_HOME", empty.path().c_str(), 1);
            unsetenv("GSETTINGS_SCHEMA_DIR");
            GSettingsSchemaSource* source = g_settings_schema_source_get_default();
            if (source &&
                g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE))
                std::_Exit(2); // the schema is still found: the test proves nothing
            GioDesktop desktop;
            std::_Exit(desktop.reduceMotion() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(GioDesktop, OpensLinksWithTheDefaultHandlerOfTheirScheme) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(dataHome && configHome) << "run under scripts/desktop-harness";
    testsupport::TempFolder folder;
    const fs::path received = folder.path() / "received";
    const fs::path script = folder.path() / "catch-link";
    writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + received.string() + "'\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    writeFile(fs::path(dataHome) / "applications" / "kavo-link-catcher.desktop",
              "[Desktop Entry]\nType=Application\nName=Link catcher\nNoDisplay=true\n"
              "Exec=" +
                  script.string() + " %u\nMimeType=x-scheme-handler/kavo-test;\n");
    writeFile(fs::path(configHome) / "mimeapps.list",
              "[Default Applications]\nx-scheme-handler/kavo-test=kavo-link-catcher.desktop\n");

    GioDesktop desktop;
    const std::string url = "kavo-test://side/om?sprog=da&x=1";
    ASSERT_TRUE(desktop.openURL(url));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (readFile(received) != url && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(readFile(received), url) << "the handler got the link as it was";

    EXPECT_FALSE(desktop.openURL("kavo-nobody-handles-this://x"));
}

} // namespace
} // namespace kavo
