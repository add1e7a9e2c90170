#include "service/LocalFiles.h"

#include "service/FileDescriptor.h"
#include "service/FileError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kavo {

namespace fs = std::filesystem;

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;

[[noreturn]] void throwErrno(int error, const fs::path& path) {
    throw std::system_error(error, std::generic_category(), path.string());
}

[[noreturn]] void throwError(std::error_code error, const fs::path& path) {
    throw std::system_error(error, path.string());
}

// Opens one of our own folders without following a link: a linked folder is
// refused, because narrowing its mode or deleting files in it would act on
// whatever the link points to. `missingIsFine` gives a closed descriptor for
// a folder that does not exist.
FileDescriptor openOwnFolder(const fs::path& folder, bool missingIsFine = false) {
    FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (opened.get() >= 0) return opened;
    const int error = errno;
    if (error == ENOENT && missingIsFine) return opened;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        throwError(FileError::linkedFolder, folder);
    throwErrno(error, folder);
}

// Creates the folder if needed and narrows an existing one to owner-only.
void ensureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    if (ec) throw std::system_error(ec, folder.parent_path().string());
    // Created owner-only from the start, so there is no moment with wider
    // permissions.
    if (::mkdir(folder.c_str(), folderMode) != 0 && errno != EEXIST) throwErrno(errno, folder);
    FileDescriptor opened = openOwnFolder(folder);
    struct stat info {};
    if (::fstat(opened.get(), &info) != 0) throwErrno(errno, folder);
    if ((info.st_mode & 07777) != folderMode && ::fchmod(opened.get(), folderMode) != 0)
        throwErrno(errno, folder);
}

// The temporary file an atomic write of `name` goes through: "." + name +
// "." + six characters that mkostemp picks from letters and digits.
constexpr std::string_view temporarySuffix = ".XXXXXX";

std::string temporaryPattern(const std::string& name) {
    return "." + name + std::string(temporarySuffix);
}

bool isTemporaryOf(std::string_view entry, std::string_view name) {
    const std::size_t prefix = 1 + name.size() + 1;
    if (entry.size() != prefix + temporarySuffix.size() - 1) return false;
    if (entry.front() != '.' || entry.substr(1, name.size()) != name || entry[prefix - 1] != '.')
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix), entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Writes every byte; 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

LocalFiles::LocalFiles(fs::path applicationSupport)
    : applicationSupport_(std::move(applicationSupport)) {}

fs::path LocalFiles::applicationSupportFor(const char* xdgDataHome, const char* home) {
    // Relative values are invalid for XDG variables and are ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return fs::path(xdgDataHome);
    fs::path homeFolder;
    if (home && home[0] != '\0') {
        homeFolder = home;
    } else {
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir)
            homeFolder = found->pw_dir;
        else
            homeFolder = "/";
    }
    return homeFolder / ".local" / "share";
}

fs::path LocalFiles::defaultApplicationSupport() {
    return applicationSupportFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

fs::path LocalFiles::dataFolder() const {
    return applicationSupport_ / "Kavo voice";
}

fs::path LocalFiles::audio() const {
    return dataFolder() / "Audio";
}

void LocalFiles::prepare() const {
    ensureFolder(dataFolder());
    ensureFolder(audio());
    // Excluding the folder from backups has no standard on Linux (backup
    // tools each keep their own exclusion lists), so nothing is marked.
}

std::optional<std::string> LocalFiles::readText(const std::string& name) const {
    const fs::path path = dataFolder() / name;
    std::error_code error;
    FileDescriptor file = FileDescriptor::openRegular(path, error);
    if (error == std::errc::no_such_file_or_directory) return std::nullopt;
    if (error) throwError(error, path);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throwErrno(errno, path);
    if (static_cast<std::uintmax_t>(info.st_size) > jsonByteLimit) throwErrno(EFBIG, path);
    std::string text;
    // Read one byte past the limit, in case the file grew since the check.
    if (int readError = file.appendTo(text, jsonByteLimit + 1)) throwErrno(readError, path);
    if (text.size() > jsonByteLimit) throwErrno(EFBIG, path);
    return text;
}

void LocalFiles::writeText(std::string_view bytes, const std::string& name) const {
    prepare();
    const fs::path folder = dataFolder();
    const fs::path target = folder / name;
    // The temporary file sits in the same folder, so the rename that replaces
    // the target is atomic.
    std::string pattern = (folder / temporaryPattern(name)).string();
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0) throwErrno(errno, target);
    const fs::path temporary = pattern;

    auto fail = [&](int error) {
        if (file.get() >= 0) file.close();
        ::unlink(temporary.c_str());
        throwErrno(error, target);
    };

    if (::fchmod(file.get(), fileMode) != 0) fail(errno);
    if (int error = writeAll(file.get(), bytes)) fail(error);
    if (::fsync(file.get()) != 0) fail(errno);
    if (file.close() != 0) fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);

    // Make the rename itself durable. The data is already safe in either
    // file, so a failure here is not reported.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) ::fsync(directory.get());
}

int LocalFiles::removeLeftoverTemporaries(std::initializer_list<std::string_view> names) const {
    FileDescriptor folder = openOwnFolder(dataFolder(), true);
    if (folder.get() < 0) return 0;
    const int scanned = ::dup(folder.get());
    if (scanned < 0) return 0;
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(scanned));
    if (!dir) {
        ::close(scanned);
        return 0;
    }
    // Entries are collected first: unlinking while readdir walks the folder
    // may skip or repeat entries.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        if (std::any_of(names.begin(), names.end(),
                        [&](std::string_view name) { return isTemporaryOf(entryName, name); }))
            leftovers.emplace_back(entryName);
    }
    int removed = 0;
    for (const auto& leftover : leftovers) {
        struct stat info {};
        // Only plain files of that name: anything else was not written by us.
        if (::fstatat(folder.get(), leftover.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        if (::unlinkat(folder.get(), leftover.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

void LocalFiles::removeAudio(std::string_view name) const {
    const auto file = audioURL(name);
    if (!file) return;
    FileDescriptor folder = openOwnFolder(audio(), true);
    if (folder.get() < 0) return;
    if (::unlinkat(folder.get(), file->filename().c_str(), 0) != 0 && errno != ENOENT)
        throwErrno(errno, *file);
}

void LocalFiles::importAudio(const fs::path& source, std::string_view name) const {
    const auto target = audioURL(name);
    if (!target) throwErrno(EINVAL, audio() / fs::path(std::string(name)));
    prepare();
    std::error_code openError;
    FileDescriptor input = FileDescriptor::openRegular(source, openError);
    if (openError) throwError(openError, source);
    FileDescriptor folder = openOwnFolder(audio());
    FileDescriptor output(::openat(folder.get(), target->filename().c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fileMode));
    if (output.get() < 0) throwErrno(errno, *target);
    auto fail = [&](int error) {
        output.close();
        ::unlinkat(folder.get(), target->filename().c_str(), 0);
        throwErrno(error, *target);
    };
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(input.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        if (n == 0) break;
        if (int error = writeAll(output.get(), {chunk, static_cast<std::size_t>(n)})) fail(error);
    }
    if (output.close() != 0) fail(errno);
}

std::optional<fs::path> LocalFiles::audioURL(std::string_view name) const {
    if (name.empty() || name.front() == '.') return std::nullopt;
    if (name.find('/') != std::string_view::npos) return std::nullopt;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    return audio() / fs::path(std::string(name));
}

} // namespace kavo
