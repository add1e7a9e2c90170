#include "service/LocalFiles.h"

#include "service/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

void ensureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    if (ec) throw std::system_error(ec, folder.parent_path().string());
    // Created owner-only from the start, so there is no moment with wider
    // permissions.
    if (::mkdir(folder.c_str(), folderMode) != 0 && errno != EEXIST) throwErrno(errno, folder);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) throwErrno(errno, folder);
    if (!S_ISDIR(info.st_mode)) throwErrno(ENOTDIR, folder);
    // An existing folder with wider permissions is narrowed.
    if (::chmod(folder.c_str(), folderMode) != 0) throwErrno(errno, folder);
}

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
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throwErrno(errno, path);
    }
    std::string text;
    if (int error = file.appendTo(text)) throwErrno(error, path);
    return text;
}

void LocalFiles::writeText(std::string_view bytes, const std::string& name) const {
    prepare();
    const fs::path folder = dataFolder();
    const fs::path target = folder / name;
    // The temporary file sits in the same folder, so the rename that replaces
    // the target is atomic.
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0) throwErrno(errno, target);
    const fs::path temporary = pattern;

    auto fail = [&](int error) {
        if (file.get() >= 0) file.close();
        ::unlink(temporary.c_str());
        throwErrno(error, target);
    };

    if (::fchmod(file.get(), fileMode) != 0) fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0) fail(errno);
    if (file.close() != 0) fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);

    // Make the rename itself durable. The data is already safe in either
    // file, so a failure here is not reported.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) ::fsync(directory.get());
}

std::optional<fs::path> LocalFiles::audioURL(std::string_view name) const {
    if (name.empty() || name.front() == '.') return std::nullopt;
    if (name.find('/') != std::string_view::npos) return std::nullopt;
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    return audio() / fs::path(std::string(name));
}

} // namespace kavo
