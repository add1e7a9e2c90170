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

// A handler the desktop knows as the default for the test's link scheme and
// for folders: it writes what it was handed to a file, read back with
// handed(). It is put in place once, before GIO first reads the folders:
// GIO learns of a desktop file written later only when its worker thread
// gets round to the change, so a handler set up just before a launch could
// be missed on a busy machine.
class CatchingHandler : public ::testing::Environment {
public:
    static constexpr const char* linkScheme = "x-scheme-handler/kavo-test";
    static constexpr const char* folders = "inode/directory";

    // In the harness's private folders, at the same place in every process:
    // a death test's child sets up the same handler again.
    void SetUp() override {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* configHome = std::getenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(dataHome && configHome) << "run under scripts/desktop-harness";
        folder_ = fs::path(dataHome) / "kavo-catcher";
        const fs::path script = folder_ / "catch";
        writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + received().string() + "'\n");
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
        writeFile(fs::path(dataHome) / "applications" / "kavo-catcher.desktop",
                  "[Desktop Entry]\nType=Application\nName=Catcher\nNoDisplay=true\n"
                  "Exec=" +
                      script.string() + " %u\nMimeType=" + linkScheme + ";" + folders + ";\n");
        writeFile(fs::path(configHome) / "mimeapps.list",
                  std::string("[Default Applications]\n") + linkScheme + "=kavo-catcher.desktop\n" +
                      folders + "=kavo-catcher.desktop\n");
    }

    // Forgets what the handler was handed before.
    static void clear() { fs::remove(received()); }
    // What the handler was handed, once it is `expected` or after 10 s.
    static std::string handed(const std::string& expected) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (readFile(received()) != expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readFile(received());
    }

private:
    static fs::path received() { return folder_ / "received"; }
    static inline fs::path folder_;
};

[[maybe_unused]] ::testing::Environment* const catchingHandler =
    ::testing::AddGlobalTestEnvironment(new CatchingHandler);

TEST(GioDesktop, OpensLinksWithTheDefaultHandlerOfTheirScheme) {
    CatchingHandler::clear();
    GioDesktop desktop;
    const std::string url = "kavo-test://side/om?sprog=da&x=1";
    ASSERT_TRUE(desktop.openURL(url));
    EXPECT_EQ(CatchingHandler::handed(url), url) << "the handler got the link as it was";

    EXPECT_FALSE(desktop.openURL("kavo-nobody-handles-this://x"));
}

// A folder's name may hold spaces, Danish letters and per cent signs; the
// file manager is handed that folder exactly.
TEST(GioDesktop, OpensAFolderWithTheFileManager) {
    CatchingHandler::clear();
    testsupport::TempFolder data;
    const fs::path folder = data.path() / "mine data æ 100%";
    fs::create_directories(folder);
    GioDesktop desktop;
    ASSERT_TRUE(desktop.openFolder(folder.string()));
    // GIO hands a handler of local files the path itself; a handler of
    // URIs only would get the escaped file URI.
    const std::string handed = CatchingHandler::handed(folder.string());
    EXPECT_TRUE(handed == folder.string() ||
                handed == "file://" + data.path().string() + "/mine%20data%20%C3%A6%20100%25")
        << handed;
}

} // namespace
} // namespace kavo
