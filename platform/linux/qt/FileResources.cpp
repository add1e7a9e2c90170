#include "platform/linux/qt/FileResources.h"

#include <QCoreApplication>
#include <QString>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace kavo {

namespace {

constexpr std::string_view defaultDataDirs = "/usr/local/share:/usr/share";

} // namespace

FileResources::FileResources(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

std::vector<std::filesystem::path>
FileResources::standardFolders(const std::filesystem::path& executableFolder,
                               const char* xdgDataDirs) {
    // An installed tree keeps them in ../share/kavo-flow beside bin/, where
    // ever it was installed (a prefix, an unpacked package).
    std::vector<std::filesystem::path> folders{
        executableFolder / "resources",
        (executableFolder / ".." / "share" / "kavo-flow").lexically_normal()};
    std::string_view dirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : defaultDataDirs;
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::filesystem::path dir(dirs.substr(0, colon));
        if (dir.is_absolute()) folders.push_back(dir / "kavo-flow");
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    }
    return folders;
}

FileResources FileResources::installed() {
    const std::filesystem::path executableFolder(
        QCoreApplication::applicationDirPath().toStdString());
    return FileResources(standardFolders(executableFolder, std::getenv("XDG_DATA_DIRS")));
}

std::optional<std::filesystem::path> FileResources::find(std::string_view name,
                                                         std::string_view extension) const {
    std::string file(name);
    file += '.';
    file += extension;
    for (const auto& folder : folders_) {
        std::filesystem::path candidate = folder / file;
        // A folder or a dangling link by that name is not the resource; an
        // unreadable folder on the way is no reason to stop looking.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

} // namespace kavo
