#pragma once

#include "platform/DefaultsDomain.h"

#include <filesystem>
#include <map>
#include <string>

namespace kavo {

// A defaults domain kept as one JSON file, `<folder>/<suiteName>.json`:
//
//   {"format": 1, "values": {"<key>": {"type": "integer", "value": 42}, ...}}
//
// Each value carries its type ("bool", "integer", "double", "string",
// "strings", "data"), so it reads back as what was written: integers as
// exact 64-bit numbers, doubles with every bit (NaN and the infinities as
// the strings "nan", "inf" and "-inf"), data as base64 of its bytes.
//
// The file is read once, at construction. Every set() writes the whole file
// again through a temporary file that is synced and renamed over it, mode
// 0600, in a folder made (or narrowed to) 0700; a folder that is a symbolic
// link is written through but never chmod-ed. A write that fails leaves one
// line on stderr and the value in memory, where reads still see it.
//
// A file that is not JSON of this shape is moved aside, as
// `<suiteName>.json.unreadable-<YYYYMMDD-HHMMSS>`, with a line on stderr, and
// the domain starts empty; if it cannot be moved, nothing is written over
// it. Single entries of an unknown or wrong type read as absent (one line on
// stderr for them all) but are written back as they were until set again.
//
// Registered defaults live in memory only.
class JsonFileDefaults final : public DefaultsDomain {
public:
    // The domain in `$XDG_CONFIG_HOME/kavo-flow` (unset, empty or relative:
    // `$HOME/.config/kavo-flow`).
    explicit JsonFileDefaults(std::string suiteName);
    JsonFileDefaults(std::string suiteName, std::filesystem::path folder);
    ~JsonFileDefaults() override;
    JsonFileDefaults(const JsonFileDefaults&) = delete;
    JsonFileDefaults& operator=(const JsonFileDefaults&) = delete;

    // `kavo-flow` under the XDG config home of these environment values.
    static std::filesystem::path standardFolder(const char* xdgConfigHome, const char* home);

    const std::filesystem::path& file() const { return file_; }

    std::optional<DefaultsValue> value(const std::string& key) const override;
    void set(const std::string& key, DefaultsValue value) override;
    void registerDefaults(std::map<std::string, DefaultsValue> defaults) override;

    std::optional<bool> boolValue(const std::string& key) const override;
    std::optional<std::int64_t> integer(const std::string& key) const override;
    std::optional<std::string> string(const std::string& key) const override;
    std::optional<std::vector<std::string>> stringArray(const std::string& key) const override;
    std::optional<DefaultsData> data(const std::string& key) const override;

private:
    void load();
    void moveAside();
    void save() const;
    // Makes the folder (and missing parents) 0700, or narrows it to 0700;
    // the errno of what failed, else 0.
    int prepareFolder() const;
    // The stored value, else the registered default.
    const DefaultsValue* lookup(const std::string& key) const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, DefaultsValue> values_;
    std::map<std::string, DefaultsValue> defaults_;
    // Entries this version cannot read, as JSON text, kept for the next write.
    std::map<std::string, std::string> unreadable_;
    // Set when a file we could not read could not be moved aside either.
    bool writesBlocked_ = false;
    mutable bool linkedFolderReported_ = false;
};

} // namespace kavo
