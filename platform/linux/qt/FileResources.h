#pragma once

#include "platform/Resources.h"

#include <vector>

namespace kavo {

// Resources as plain files, looked up in a list of folders; the first
// folder holding the file wins, so a build tree's copy shadows an
// installed one.
class FileResources final : public Resources {
public:
    explicit FileResources(std::vector<std::filesystem::path> folders);

    // The folders of a running program: `resources/` beside the executable,
    // `../share/kavo-flow/` from it (an installed tree), then `kavo-flow/`
    // under each data folder of `xdgDataDirs` (unset or
    // empty: /usr/local/share:/usr/share). Relative entries are skipped, as
    // the XDG base directories ask.
    static std::vector<std::filesystem::path>
    standardFolders(const std::filesystem::path& executableFolder, const char* xdgDataDirs);

    // standardFolders() for this process: the executable's folder from the
    // QCoreApplication, which must exist, and $XDG_DATA_DIRS.
    static FileResources installed();

    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    std::optional<std::filesystem::path> find(std::string_view name,
                                              std::string_view extension) const override;

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace kavo
