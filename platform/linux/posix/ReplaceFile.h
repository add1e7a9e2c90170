#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace kavo {

// Replaces `file` with `bytes` in one step: a temporary file beside it with
// `mode`, written and synced, renamed over `file`, then the folder synced so
// the rename lasts. A reader (or the next start after a crash) sees the old
// file or the new one, never a part. 0 on success, else the errno of the
// step that failed; the temporary file is gone either way.
int replaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

// Makes `folder` and its missing parents 0700, as the XDG base directories
// ask for folders they create; an existing one is left as it is. 0 on
// success, else the errno of the step that failed.
int makeFolders(const std::filesystem::path& folder);

// The user's configuration folder: $XDG_CONFIG_HOME when it is set and
// absolute, else ~/.config, the home folder from $HOME or else the account.
std::filesystem::path configHome(const char* xdgConfigHome, const char* home);

} // namespace kavo
