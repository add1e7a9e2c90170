// The autostart login item on a real file system, its entry read back by
// GLib's own desktop-file parsers.
#include "platform/linux/gio/XdgAutostartLoginItems.h"

#include "tests/support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace kavo {
namespace {

using ::testing::HasSubstr;
using testsupport::permissions;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;
using Status = LoginItems::Status;
namespace fs = std::filesystem;

constexpr const char* appId = "dk.quorrel.kavovoice";

// The command GLib would run for the Exec value of the entry at `file`.
std::vector<std::string> commandOf(const fs::path& file) {
    // If the file cannot be loaded as a key file, argv stays empty, so a missing or broken entry
    // compares unequal to any expected command.
    GKeyFile* keys = g_key_file_new();
    std::vector<std::string> argv;
    if (g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(keys, "Desktop Entry", "Exec", nullptr);
        // Field codes aside, the Exec quoting is the shell's double quoting.
        // A lone % would start a field code, which the entry must not have.
        std::string line;
        bool fieldCode = false;
        // A doubled %% becomes one % in line: for "100%%/kavo", line gets "100%/kavo". A lone %
        // marks a field code, which leaves argv empty, so the comparison fails.
        for (const char* c = exec; c && *c; ++c) {
            line += *c;
            if (*c == '%' && c[1] == '%')
                ++c;
            else if (*c == '%')
                fieldCode = true;
        }
        // parsed starts null, so g_strfreev gets null when parsing is skipped or fails, and
        // g_strfreev treats null as nothing to free.
        gchar** parsed = nullptr;
        if (!fieldCode && g_shell_parse_argv(line.c_str(), nullptr, &parsed, nullptr))
            for (gchar** a = parsed; *a; ++a)
                argv.emplace_back(*a);
        g_strfreev(parsed);
        g_free(exec);
    }
    g_key_file_free(keys);
    return argv;
}

// Registering writes one entry that GIO accepts, and unregistering deletes it. The program path
// holds a space, so the Exec line has to quote it.
TEST(XdgAutostartLoginItems, RegisterEnablesAndUnregisterRemoves) {
    TempFolder temp;
    // GIO only takes entries whose program exists.
    const std::string program = (temp.path() / "kavo flow" / "kavo-flow").string();
    writeFile(program, "#!/bin/sh\n");
    // The program has to be executable as well as present, or GIO rejects the entry further down.
    fs::permissions(program, fs::perms(0755));
    const fs::path folder = temp.path() / "config" / "autostart";
    XdgAutostartLoginItems items(appId, {program, "--hidden"}, "kavo flow", folder);
    const fs::path file = folder / "dk.quorrel.kavovoice.desktop";
    EXPECT_EQ(items.file(), file);
    EXPECT_EQ(items.status(), Status::notRegistered);

    // The folder config/autostart does not exist yet, so registerApp has to create the missing
    // folders before writing the entry.
    items.registerApp();
    EXPECT_EQ(items.status(), Status::enabled);
    EXPECT_EQ(permissions(file), 0644u);
    EXPECT_EQ(commandOf(file), (std::vector<std::string>{program, "--hidden"}));
    const std::string text = readFile(file);
    EXPECT_THAT(text, HasSubstr("Exec=\"" + program + "\" --hidden\n"));
    EXPECT_THAT(text, HasSubstr("X-GNOME-Autostart-enabled=true\n"));
    // rfind from position 0 only matches a prefix, so this checks that the text starts with the
    // group header.
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);

    // GIO takes it as a valid application entry, which includes finding the
    // program of the unquoted Exec.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(file.c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(g_app_info_get_name(G_APP_INFO(info)), "kavo flow");
    gchar* icon = g_desktop_app_info_get_string(info, "Icon");
    EXPECT_STREQ(icon, appId);
    g_free(icon);
    g_object_unref(info);

    // Registering again rewrites the one entry.
    items.registerApp();
    // The second registration writes to the same path, so the folder still holds exactly one file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    items.unregisterApp();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(items.status(), Status::notRegistered);
    EXPECT_NO_THROW(items.unregisterApp()) << "already absent is fine";
}

// Each command must come back unchanged through the Exec quoting and GLib's parser. The cases
// cover a space, shell and quote characters, a literal % (which must be doubled), a tab, and an
// empty argument that must stay its own element.
TEST(XdgAutostartLoginItems, AwkwardCommandsSurviveTheExecQuoting) {
    const std::vector<std::vector<std::string>> commands = {
        {"/usr/bin/kavo-flow", "--hidden"},
        {"/home/a b/kavo", "--hidden"},
        {"/home/$HOME/\"q\"/`x`/back\\slash/kavo", "--hidden"},
        {"/tmp/100%/kavo;&|<>~*?#()'", "--hidden"},
        {"/tmp/tab\there/kavo", "", "--hidden"},
    };
    TempFolder temp;
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        // Every iteration uses the same folder and id, so each registration overwrites the
        // previous entry.
        XdgAutostartLoginItems items(appId, command, "kavo flow", temp.path());
        items.registerApp();
        EXPECT_EQ(commandOf(items.file()), command);
        EXPECT_EQ(items.status(), Status::enabled);
    }
}

// status() judges only the file's contents. Hidden=true or an Autostart flag of false turns the
// entry off, while a flag that is not a boolean still counts as on. A missing [Desktop Entry]
// group, an unparsable file or an empty file all count as not registered.
TEST(XdgAutostartLoginItems, EntriesSwitchedOffOrBrokenAreNotRegistered) {
    struct Case {
        const char* what;
        std::string text;
        Status status;
    };
    const std::string head = "[Desktop Entry]\nType=Application\nName=kavo flow\nExec=/bin/true\n";
    const std::vector<Case> cases = {
        {"plain", head, Status::enabled},
        {"hidden", head + "Hidden=true\n", Status::notRegistered},
        {"not hidden", head + "Hidden=false\n", Status::enabled},
        {"switched off", head + "X-GNOME-Autostart-enabled=false\n", Status::notRegistered},
        {"switched on", head + "X-GNOME-Autostart-enabled=true\n", Status::enabled},
        {"flag not a boolean", head + "X-GNOME-Autostart-enabled=maybe\n", Status::enabled},
        {"another group", "[Something Else]\nName=x\n", Status::notRegistered},
        {"not a key file", "this is not a desktop entry", Status::notRegistered},
        {"empty", "", Status::notRegistered},
    };
    TempFolder temp;
    const XdgAutostartLoginItems items(appId, {"/bin/true"}, "kavo flow", temp.path());
    for (const auto& c : cases) {
        // The entry is written straight over items.file(), so status() reads whatever text the
        // case supplies.
        writeFile(items.file(), c.text);
        EXPECT_EQ(items.status(), c.status) << c.what;
    }
}

// A plain file named config blocks the folder, so registering and unregistering both fail with
// ENOTDIR. The message must carry the system's text for that error.
TEST(XdgAutostartLoginItems, FailuresThrowWithTheSystemsText) {
    TempFolder temp;
    // A plain file where the config folder should be.
    writeFile(temp.path() / "config", "in the way");
    XdgAutostartLoginItems items(appId, {"/bin/true"}, "kavo flow",
                                 temp.path() / "config" / "autostart");
    EXPECT_EQ(items.status(), Status::notRegistered);
    for (auto operation :
         {&XdgAutostartLoginItems::registerApp, &XdgAutostartLoginItems::unregisterApp}) {
        try {
            (items.*operation)();
            // This line runs only when the operation returned normally instead of throwing.
            ADD_FAILURE() << "did not throw";
        } catch (const std::system_error& failure) {
            EXPECT_EQ(failure.code(), std::errc::not_a_directory);
            EXPECT_THAT(failure.what(), HasSubstr(std::strerror(ENOTDIR)));
        }
    }
    // A failed operation leaves the blocking file's contents as they were.
    EXPECT_EQ(readFile(temp.path() / "config"), "in the way");
}

// An absolute config home gets autostart appended to it. An empty or relative one falls back to
// home/.config/autostart.
TEST(XdgAutostartLoginItems, TheEntryGoesIntoTheXdgConfigHome) {
    EXPECT_EQ(XdgAutostartLoginItems::standardFolder("/cfg", "/home/u"),
              fs::path("/cfg/autostart"));
    EXPECT_EQ(XdgAutostartLoginItems::standardFolder("", "/home/u"),
              fs::path("/home/u/.config/autostart"));
    EXPECT_EQ(XdgAutostartLoginItems::standardFolder("rel", "/home/u"),
              fs::path("/home/u/.config/autostart"));

    // The constructor without a folder takes its place from XDG_CONFIG_HOME, so the test needs
    // that variable set.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(configHome, nullptr);
    XdgAutostartLoginItems items(appId, {"/usr/bin/kavo-flow", "--hidden"}, "kavo flow");
    EXPECT_EQ(items.file(), fs::path(configHome) / "autostart" / "dk.quorrel.kavovoice.desktop");
    items.registerApp();
    EXPECT_EQ(items.status(), Status::enabled);
    items.unregisterApp();
    EXPECT_FALSE(fs::exists(items.file()));
}

} // namespace
} // namespace kavo
