/*
 * Provides POSIX helpers for the settings files: replacing a file in one step by writing a
 * temporary file and renaming it over the target, creating a folder chain with mode 0700, and
 * choosing the user's configuration folder. replaceFile and makeFolders report errors as errno
 * values instead of throwing.
 */
#include "platform/linux/posix/ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo {

namespace {

// write may accept fewer bytes than asked, so this loops and retries on EINTR. A zero-byte write
// is turned into EIO so the caller still gets a nonzero errno.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int replaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode) {
    const std::filesystem::path folder = file.parent_path();
    // The temporary file sits in the same folder as `file`, so the rename stays on one file
    // system. mkostemp rewrites the X's in place, which is why the string is mutable.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int failed = 0;
    // Only the errno of the first failing step is kept; close below still runs.
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && !failed) failed = errno;
    if (!failed && ::rename(temporary.c_str(), file.c_str()) != 0) failed = errno;
    if (failed) {
        ::unlink(temporary.c_str());
        return failed;
    }
    // The folder is synced only after a successful rename; a failure here is ignored because the
    // file has already been replaced.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int makeFolders(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    // Only ENOENT leads to recursion. The root, or a path whose parent is itself, stops it.
    if (errno != ENOENT || !folder.has_relative_path() || folder.parent_path() == folder)
        return errno;
    if (const int failed = makeFolders(folder.parent_path())) return failed;
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    return errno;
}

// The first usable source wins. A relative XDG_CONFIG_HOME is ignored, then HOME is tried, then
// the password database, and /.config is the last resort.
std::filesystem::path configHome(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && *xdgConfigHome) {
        const std::filesystem::path folder(xdgConfigHome);
        if (folder.is_absolute()) return folder;
    }
    if (home && *home) return std::filesystem::path(home) / ".config";
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        return std::filesystem::path(account->pw_dir) / ".config";
    return "/.config";
}

} // namespace kavo
