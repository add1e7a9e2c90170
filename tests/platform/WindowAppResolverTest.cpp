/*
 * Tests that resolveWindowApp picks a desktop entry for a window from clues in a fixed order: a
 * GTK application id, then a KDE desktop file name or path, then a launch record path, then
 * WM_CLASS. The tests also check launchedDesktopFile, which pulls the launch record out of a
 * process environment. WindowAppFacts is listed as {GTK id, KDE desktop file, launch record,
 * WindowClass{instance, className}}. The installed entries stand for the desktop's own list in
 * precedence order, so within one clue the earlier entry wins.
 */
#include "platform/linux/x11/WindowAppResolver.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo {
namespace {

// Builds the path as folder + id + ".desktop", for example
// /usr/share/applications/debian-xterm.desktop. A launch record must equal this path exactly to
// select the entry.
DesktopEntryFacts entry(std::string id, std::string name, std::string startupWMClass = "",
                        std::string program = "", std::string folder = "/usr/share/applications/") {
    std::string path = folder + id + ".desktop";
    return {std::move(id), std::move(path), std::move(name), std::move(startupWMClass),
            std::move(program)};
}

// In precedence order, as the desktop lists them.
const std::vector<DesktopEntryFacts>& installed() {
    // Built once and shared by every test. ReturnsTheWholeEntry relies on My.apparatus sitting at
    // index 8, so inserting entries above it shifts that index.
    static const std::vector<DesktopEntryFacts> entries = {
        entry("org.gnome.TextEditor", "Text Editor", "", "gnome-text-editor"),
        entry("org.kde.dolphin", "Dolphin", "", "dolphin"),
        entry("debian-xterm", "XTerm", "XTerm", "xterm"),
        entry("dev.kavo.Notes", "Notes", "kavo-notes", "kavo-notes"),
        entry("google-chrome", "Google Chrome", "Google-chrome",
              "/opt/google/chrome/google-chrome"),
        entry("chrome-abcdef-Default", "Mail", "crx_abcdef", "/opt/google/chrome/google-chrome"),
        entry("firefox-esr", "Firefox ESR", "", "firefox-esr"),
        entry("org.gnome.Nautilus", "Files", "", "nautilus"),
        entry("My.apparatus", "My.apparatus", "", "apparatus"),
        // Shares its last dotted segment with the one above.
        entry("com.example.Nautilus", "Other Files", "", "/usr/libexec/other-files"),
    };
    return entries;
}

TEST(WindowAppResolver, TakesTheMostTrustedClueThatNamesAnInstalledApp) {
    struct Case {
        const char* label;
        WindowAppFacts window;
        std::optional<std::string> expected;
    };
    // This class is the fallback clue in several cases. It resolves to debian-xterm through that
    // entry's StartupWMClass "XTerm", which shows that the stronger clue in front of it was
    // rejected.
    const WindowClass xterm{"xterm", "XTerm"};
    // For WM_CLASS alone the cases pin these orders. Exact StartupWMClass matches come before
    // case-insensitive ones, and the instance is tried before the class name. A full id equal to
    // the instance beats a shared last dotted segment, whose first entry in precedence order wins.
    // After those come the Name as written and the base name of the Exec program.
    const std::vector<Case> cases = {
        {"GTK id beats everything else",
         {"org.gnome.TextEditor", "org.kde.dolphin", "/usr/share/applications/debian-xterm.desktop",
          xterm},
         "org.gnome.TextEditor"},
        {"KDE desktop file, with or without suffix",
         {{}, "org.kde.dolphin.desktop", {}, xterm},
         "org.kde.dolphin"},
        {"KDE desktop file given as path",
         {{}, "/usr/share/applications/org.kde.dolphin.desktop", {}, {}},
         "org.kde.dolphin"},
        {"uninstalled GTK id falls through to the launch record",
         {"org.example.Gone", {}, "/usr/share/applications/dev.kavo.Notes.desktop", xterm},
         "dev.kavo.Notes"},
        {"launch record of a file outside the installed ones falls through",
         {{}, {}, "/tmp/elsewhere/dev.kavo.Notes.desktop", xterm},
         "debian-xterm"},
        {"empty property says nothing", {"", {}, {}, xterm}, "debian-xterm"},
        {"StartupWMClass matches the class name",
         {{}, {}, {}, WindowClass{"xterm", "XTerm"}},
         "debian-xterm"},
        {"a class of its own beats the program's default class",
         {{}, {}, {}, WindowClass{"xterm", "kavo-notes"}},
         "dev.kavo.Notes"},
        {"StartupWMClass ignores case when nothing matches exactly",
         {{}, {}, {}, WindowClass{"KAVO-NOTES", "Whatever"}},
         "dev.kavo.Notes"},
        {"instance before class: a web app is not its browser",
         {{}, {}, {}, WindowClass{"crx_abcdef", "Google-chrome"}},
         "chrome-abcdef-Default"},
        {"the browser itself by its StartupWMClass",
         {{}, {}, {}, WindowClass{"google-chrome", "Google-chrome"}},
         "google-chrome"},
        {"id equals the class name in another case",
         {{}, {}, {}, WindowClass{"Navigator", "Firefox-esr"}},
         "firefox-esr"},
        {"full id equal to the instance beats a shared tail",
         {{}, {}, {}, WindowClass{"org.gnome.Nautilus", "Nautilus"}},
         "org.gnome.Nautilus"},
        {"last dotted segment of an id, first in precedence",
         {{}, {}, {}, WindowClass{"nautilus", "Nautilus"}},
         "org.gnome.Nautilus"},
        {"desktop Name as it is, dots included",
         {{}, {}, {}, WindowClass{"apparatus-bin", "my.apparatus"}},
         "My.apparatus"},
        {"Exec program equals the instance",
         {{}, {}, {}, WindowClass{"gnome-text-editor", "Gnome-text-editor"}},
         "org.gnome.TextEditor"},
        {"Exec program is compared by base name",
         {{}, {}, {}, WindowClass{"other-files", "Unknown"}},
         "com.example.Nautilus"},
        {"nothing matches", {{}, {}, {}, WindowClass{"qt-fixture", "Qt-fixture"}}, std::nullopt},
        {"empty WM_CLASS matches no empty field", {{}, {}, {}, WindowClass{"", ""}}, std::nullopt},
        {"no facts at all", {}, std::nullopt},
    };
    // Only the id is compared here. A missing result maps to nullopt, so "nothing matches" cases
    // compare equal to an absent expectation.
    for (const Case& c : cases) {
        const auto found = resolveWindowApp(c.window, installed());
        EXPECT_EQ(found ? std::optional<std::string>(found->id) : std::nullopt, c.expected)
            << c.label;
    }
}

TEST(WindowAppResolver, ReturnsTheWholeEntryWithItsNameUntouched) {
    const auto found = resolveWindowApp({"My.apparatus", {}, {}, {}}, installed());
    ASSERT_TRUE(found);
    // The whole struct must match, path and program included, not just the id.
    EXPECT_EQ(*found, installed()[8]);
    EXPECT_EQ(found->name, "My.apparatus");
}

TEST(WindowAppResolver, FirstEntryInPrecedenceOrderWinsWithinOneClue) {
    // Two entries share one id, with the user's folder listed first, as a local copy shadows the
    // system one.
    const std::vector<DesktopEntryFacts> shadowed = {
        entry("dev.kavo.Fixture", "Fixture (user)", "fixture", "",
              "/home/u/.local/share/applications/"),
        entry("dev.kavo.Fixture", "Fixture", "fixture"),
    };
    const auto byClass =
        resolveWindowApp({{}, {}, {}, WindowClass{"fixture", "Fixture"}}, shadowed);
    ASSERT_TRUE(byClass);
    EXPECT_EQ(byClass->name, "Fixture (user)");
    // A launch record names one file exactly, even the shadowed one.
    const auto byPath = resolveWindowApp(
        {{}, {}, "/usr/share/applications/dev.kavo.Fixture.desktop", {}}, shadowed);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->name, "Fixture");
}

TEST(WindowAppResolver, LaunchRecordCountsOnlyForTheLaunchedProcessItself) {
    using namespace std::string_literals;
    struct Case {
        const char* label;
        std::string environment;
        long pid;
        std::optional<std::string> expected;
    };
    const std::string file =
        "GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/debian-xterm.desktop"s;
    // The s suffix keeps each literal a std::string with its embedded NULs. Joining plain literals
    // would end each at its first NUL and lose the variables that follow. The record counts only
    // when GIO_LAUNCHED_DESKTOP_FILE_PID equals the window's pid in full, in either order, with or
    // without a final NUL. A pid of 0 never matches.
    const std::vector<Case> cases = {
        {"launched process", "HOME=/h\0"s + file + "\0GIO_LAUNCHED_DESKTOP_FILE_PID=4242\0"s, 4242,
         "/usr/share/applications/debian-xterm.desktop"},
        {"pid first, no trailing NUL", "GIO_LAUNCHED_DESKTOP_FILE_PID=4242\0"s + file, 4242,
         "/usr/share/applications/debian-xterm.desktop"},
        {"a child that inherited it", file + "\0GIO_LAUNCHED_DESKTOP_FILE_PID=4242\0"s, 4243,
         std::nullopt},
        {"pid that merely starts the same", file + "\0GIO_LAUNCHED_DESKTOP_FILE_PID=42420\0"s, 4242,
         std::nullopt},
        {"no pid recorded", file + "\0"s, 4242, std::nullopt},
        {"unknown window pid", file + "\0GIO_LAUNCHED_DESKTOP_FILE_PID=0\0"s, 0, std::nullopt},
        {"no record", "PATH=/bin\0"s, 4242, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launchedDesktopFile(c.environment, c.pid), c.expected) << c.label;
}

} // namespace
} // namespace kavo
