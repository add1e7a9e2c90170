/*
 * Writes, reads and removes one desktop entry file, `file_`, for autostart at login. entryText()
 * builds the entry from the name, command and appId, with execValue() applying the Exec quoting
 * and keyFileString() the key-file escapes on top; registerApp() makes the folder and hands that
 * text to replaceFile. status() parses the file with GLib's GKeyFile and reads the Hidden and
 * X-GNOME-Autostart-enabled flags, and unregisterApp() unlinks the file.
 */
#include "platform/linux/gio/XdgAutostartLoginItems.h"

#include "platform/linux/posix/ReplaceFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace kavo {

namespace {

// Group looked up by status(); entryText() writes the same header as a literal.
constexpr const char* entryGroup = "Desktop Entry";

// The generic category makes what() carry the OS's text for `error` after `what`.
[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}


// An argument with any of these must be quoted (desktop entry, "The Exec key").
bool needsQuotes(std::string_view argument) {
    // An empty argument is quoted so it stays a word of its own, written as "" rather than
    // vanishing between two spaces.
    return argument.empty() ||
           argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

// A string value of the key file: backslash, line breaks and tabs escaped,
// and a leading space kept.
std::string keyFileString(std::string_view text) {
    // Only a space at index 0 becomes \s; later spaces stay literal, so " a\tb" becomes "\sa"
    // followed by a literal backslash and t, then b.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}


} // namespace

// The environment is read once, here, so a later change to XDG_CONFIG_HOME or HOME does not move
// the file.
XdgAutostartLoginItems::XdgAutostartLoginItems(std::string appId, std::vector<std::string> command,
                                               std::string name)
    : XdgAutostartLoginItems(std::move(appId), std::move(command), std::move(name),
                             standardFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) {}

// file_ is built from folder_ and appId_, so those two must stay declared before file_ for this
// initialiser order to hold.
XdgAutostartLoginItems::XdgAutostartLoginItems(std::string appId, std::vector<std::string> command,
                                               std::string name, std::filesystem::path folder)
    : appId_(std::move(appId))
    , command_(std::move(command))
    , name_(std::move(name))
    , folder_(std::move(folder))
    , file_(folder_ / (appId_ + ".desktop")) {}

// The folder is whatever configHome yields for these two values, with "autostart" appended.
std::filesystem::path XdgAutostartLoginItems::standardFolder(const char* xdgConfigHome,
                                                             const char* home) {
    return configHome(xdgConfigHome, home) / "autostart";
}

// Example: {"/usr/bin/app", "50% on"} gives /usr/bin/app "50%% on", and the argument a"b gives
// "a\"b", whose backslash keyFileString then doubles.
std::string XdgAutostartLoginItems::execValue(const std::vector<std::string>& command) {
    std::string line;
    for (const std::string& argument : command) {
        if (!line.empty()) line += ' ';
        const bool quoted = needsQuotes(argument);
        if (quoted) line += '"';
        for (const char c : argument) {
            // `%` is doubled in every argument, quoted or not.
            if (c == '%')
                line += "%%";
            else if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
                (line += '\\') += c;
            else
                line += c;
        }
        if (quoted) line += '"';
    }
    // The key file's own escapes come on top of the Exec quoting.
    return keyFileString(line);
}

// The entry is rewritten whole on each register, so any key a user added to it is lost.
std::string XdgAutostartLoginItems::entryText() const {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + keyFileString(name_) + "\n";
    text += "Exec=" + execValue(command_) + "\n";
    text += "Icon=" + keyFileString(appId_) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

LoginItems::Status XdgAutostartLoginItems::status() const {
    // Every path reaches g_key_file_free below, since nothing returns early.
    GKeyFile* entry = g_key_file_new();
    // A file that is missing, fails to parse or lacks the [Desktop Entry] group counts as
    // notRegistered.
    bool enabled = g_key_file_load_from_file(entry, file_.c_str(), G_KEY_FILE_NONE, nullptr) &&
                   g_key_file_has_group(entry, entryGroup);
    // A missing or malformed flag counts as not set.
    if (enabled && g_key_file_get_boolean(entry, entryGroup, "Hidden", nullptr)) enabled = false;
    // A key whose value is not a boolean leaves the entry enabled; only a readable false turns it
    // off.
    if (enabled && g_key_file_has_key(entry, entryGroup, "X-GNOME-Autostart-enabled", nullptr)) {
        GError* error = nullptr;
        const gboolean on =
            g_key_file_get_boolean(entry, entryGroup, "X-GNOME-Autostart-enabled", &error);
        if (error)
            g_error_free(error);
        else if (!on)
            enabled = false;
    }
    g_key_file_free(entry);
    return enabled ? Status::enabled : Status::notRegistered;
}

// The folder must exist before replaceFile can put the file into it.
void XdgAutostartLoginItems::registerApp() {
    if (const int failed = makeFolders(folder_))
        throwErrno(failed, "cannot make the folder " + folder_.string());
    const std::string what = "cannot write " + file_.string();
    if (const int failed = replaceFile(file_, entryText(), 0644)) throwErrno(failed, what);
}

void XdgAutostartLoginItems::unregisterApp() {
    // ENOENT is not an error, so unregistering an entry that is already gone succeeds.
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT)
        throwErrno(errno, "cannot remove " + file_.string());
}

} // namespace kavo
