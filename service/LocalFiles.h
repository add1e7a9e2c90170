#pragma once

#include "core/Json.h"

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

// The dictation side's private folder: "Kavo voice" inside the user's data
// directory, with the recordings in "Audio" inside it. Folders are owner-only
// (700), files owner read/write (600). JSON files are written whole and
// atomically, so a reader (or the next start after a crash) sees either the
// old or the new file, never a half-written one.
//
// The folders must be real folders: a symbolic link in their place is
// refused (FileError::linkedFolder), never followed. Files are read only
// when they are regular files of at most jsonByteLimit bytes.
//
// Failures throw std::system_error (file system) or DecodingError (content);
// what() is the description shown to the user.
class LocalFiles {
public:
    // More than any real history or ledger holds; a larger file is refused
    // rather than read into memory.
    static constexpr std::size_t jsonByteLimit = 64 * 1024 * 1024;

    // `applicationSupport` is the user's data directory (the folder that
    // holds "Kavo voice"); main wiring passes defaultApplicationSupport().
    explicit LocalFiles(std::filesystem::path applicationSupport);

    // $XDG_DATA_HOME when it is set to an absolute path, else
    // $HOME/.local/share (the account's home directory when HOME is unset).
    static std::filesystem::path defaultApplicationSupport();
    // The same rule on given values (null for an unset variable).
    static std::filesystem::path applicationSupportFor(const char* xdgDataHome, const char* home);

    std::filesystem::path dataFolder() const;
    // The "Audio" folder inside the data folder.
    std::filesystem::path audio() const;

    // Creates both folders if needed and narrows them to 700.
    void prepare() const;

    // Removes what atomic writes of the named files left behind when the
    // program died between creating the temporary file and renaming it.
    // Best effort: returns how many were removed.
    int removeLeftoverTemporaries(std::initializer_list<std::string_view> names) const;

    // The named file of the data folder decoded as T, or `fallback` when the
    // file does not exist. Does not create anything.
    template <class T> T read(const std::string& name, T fallback) const {
        auto text = readText(name);
        if (!text) return fallback;
        return decodeJson<T>(*text);
    }

    // Stores `value` as compact JSON under `name` in the data folder.
    template <class T> void write(const T& value, const std::string& name) const {
        Json document = value;
        // Text that is not valid UTF-8 (a window title, say) is written with
        // replacement characters rather than failing every later write.
        writeText(document.dump(-1, ' ', false, Json::error_handler_t::replace), name);
    }

    // The whole file, or none when it does not exist. Anything that is not a
    // regular file (a FIFO, a link to a device) or is larger than
    // jsonByteLimit is refused with std::system_error.
    std::optional<std::string> readText(const std::string& name) const;
    // prepare(), then an atomic replace of the file with `bytes` (mode 600).
    void writeText(std::string_view bytes, const std::string& name) const;

    // Where the audio file a history record names lives, or none when the
    // name is not a plain file name (empty, with a directory part, starting
    // with "." — which covers ".." — or holding a NUL byte). Every access to
    // an audio file goes through here, so a record can never point outside
    // the audio folder.
    std::optional<std::filesystem::path> audioURL(std::string_view name) const;
    // Deletes the named audio file; a missing file or Audio folder, or a
    // name audioURL refuses, is nothing to do. Works inside the Audio folder
    // itself, never through a link in its place.
    void removeAudio(std::string_view name) const;
    // Copies the regular file `source` into the Audio folder as `name`, a
    // new file readable by its owner only from the start. Throws
    // std::system_error; nothing is left behind on failure.
    void importAudio(const std::filesystem::path& source, std::string_view name) const;

private:
    std::filesystem::path applicationSupport_;
};

} // namespace kavo
