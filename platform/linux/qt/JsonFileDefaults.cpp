/*
 * Stores settings as one JSON file under the user's configuration folder. The constructor loads
 * the file once into values_. Each entry is a {type, value} pair decoded into a DefaultsValue, and
 * entries that cannot be decoded are kept as raw JSON text in unreadable_ so a save writes them
 * back unchanged. Every set rewrites the whole file through replaceFile, after prepareFolder has
 * made the folder 0700. If the file cannot be read, writesBlocked_ keeps saves from overwriting
 * it. If it reads but has the wrong shape, it is renamed aside and the program starts empty. Reads
 * check stored values first, then registered defaults.
 */
#include "platform/linux/qt/JsonFileDefaults.h"

#include "platform/linux/posix/ReplaceFile.h"

#include "platform/DefaultsReads.h"

#include <QByteArray>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kavo {

namespace {

using Json = nlohmann::json;

// Written as the file's "format" key. When load finds any other value there, it moves the file
// aside.
constexpr int fileFormat = 1;

// JSON cannot hold raw bytes, so data values are stored as base64 text.
std::string base64(const std::string& bytes) {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return raw.toBase64().toStdString();
}

// AbortOnBase64DecodingErrors makes malformed text fail instead of decoding partly. The failure
// makes decode reject the entry, so load keeps it in unreadable_.
std::optional<std::string> fromBase64(const std::string& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return std::string(decoded.decoded.constData(), static_cast<size_t>(decoded.decoded.size()));
}

// JSON has no NaN or infinity, so these become the strings "nan", "inf" and "-inf", which decode
// recognises.
Json encodeDouble(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    return d;
}

// Each alternative gets its own type tag, and decode maps the tag back to the same alternative.
// The last branch base64-encodes the bytes of a data value.
Json encode(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return {{"type", "bool"}, {"value", v}};
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return {{"type", "integer"}, {"value", v}};
            else if constexpr (std::is_same_v<T, double>)
                return {{"type", "double"}, {"value", encodeDouble(v)}};
            else if constexpr (std::is_same_v<T, std::string>)
                return {{"type", "string"}, {"value", v}};
            else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                return {{"type", "strings"}, {"value", v}};
            else
                return {{"type", "data"}, {"value", base64(v.bytes)}};
        },
        value);
}

// Returns nullopt when the tag is unknown or does not fit the value. load then keeps that entry
// verbatim instead of dropping it.
std::optional<DefaultsValue> decode(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto typeAt = entry.find("type");
    const auto valueAt = entry.find("value");
    if (typeAt == entry.end() || valueAt == entry.end() || !typeAt->is_string())
        return std::nullopt;
    const std::string& type = typeAt->get_ref<const std::string&>();
    const Json& v = *valueAt;

    if (type == "bool") {
        if (v.is_boolean()) return DefaultsValue(v.get<bool>());
    } else if (type == "integer") {
        // nlohmann parses non-negative integers as unsigned, so they land here. Values above
        // INT64_MAX, such as 9223372036854775808, are rejected rather than wrapped.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return DefaultsValue(static_cast<std::int64_t>(u));
        } else if (v.is_number_integer()) {
            return DefaultsValue(v.get<std::int64_t>());
        }
    } else if (type == "double") {
        // Any number is accepted, so an integer written by hand, such as 3, reads as 3.0.
        if (v.is_number()) return DefaultsValue(v.get<double>());
        if (v == "nan") return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
        if (v == "inf") return DefaultsValue(std::numeric_limits<double>::infinity());
        if (v == "-inf") return DefaultsValue(-std::numeric_limits<double>::infinity());
    } else if (type == "string") {
        if (v.is_string()) return DefaultsValue(v.get<std::string>());
    } else if (type == "strings") {
        // A single non-string item rejects the whole list.
        if (!v.is_array()) return std::nullopt;
        std::vector<std::string> strings;
        for (const Json& item : v) {
            if (!item.is_string()) return std::nullopt;
            strings.push_back(item.get<std::string>());
        }
        return DefaultsValue(std::move(strings));
    } else if (type == "data") {
        if (!v.is_string()) return std::nullopt;
        if (auto bytes = fromBase64(v.get<std::string>()))
            return DefaultsValue(DefaultsData{*bytes});
    }
    return std::nullopt;
}

// Local time as YYYYMMDD-HHMMSS, 15 characters, which fits the 32-byte buffer. moveAside uses it
// to name the moved file.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}



// The bytes of the file at `path`; the errno of what failed, else 0.
int readWhole(const std::filesystem::path& path, std::string& text) {
    // Reads 16 KiB at a time until end of file. EINTR retries; any other error stops the loop and
    // is returned, with the text read so far left in `text`.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int failed = 0;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = errno;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return failed;
}


} // namespace

// Reads the folder from XDG_CONFIG_HOME and HOME at construction; later changes to the environment
// are not seen.
JsonFileDefaults::JsonFileDefaults(std::string suiteName)
    : JsonFileDefaults(std::move(suiteName),
                       standardFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))) {}

// The file is folder/<suiteName>.json. load runs here, so values are available as soon as the
// object exists.
JsonFileDefaults::JsonFileDefaults(std::string suiteName, std::filesystem::path folder)
    : folder_(std::move(folder))
    , file_(folder_ / (suiteName + ".json")) {
    load();
}

JsonFileDefaults::~JsonFileDefaults() = default;

std::filesystem::path JsonFileDefaults::standardFolder(const char* xdgConfigHome,
                                                       const char* home) {
    return configHome(xdgConfigHome, home) / "kavo-flow";
}

void JsonFileDefaults::load() {
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    // A missing file, or a missing or non-folder parent (ENOENT, ENOTDIR), is treated as a first
    // start. Any other error, such as permission denied, blocks writes so a file that could not be
    // examined is never replaced.
    if (!std::filesystem::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
            std::fprintf(stderr, "kavo flow: cannot look at settings %s (%s); not saving over it\n",
                         file_.c_str(), ec.message().c_str());
            writesBlocked_ = true;
        }
        return;
    }

    std::string text;
    const int failed = readWhole(file_, text);
    if (failed) {
        std::fprintf(stderr, "kavo flow: cannot read settings %s (%s); not saving over it\n",
                     file_.c_str(), std::strerror(failed));
        writesBlocked_ = true;
        return;
    }

    // Parses without exceptions; malformed text yields a discarded value, which the check below
    // catches.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // find is only called on an object. Any other kind uses end() as the "absent" marker, so the
    // condition below covers every case.
    const auto formatAt = document.is_object() ? document.find("format") : document.end();
    const auto valuesAt = document.is_object() ? document.find("values") : document.end();
    // The format must equal fileFormat exactly as a JSON value, so a format of 2 or "1" also moves
    // the file aside.
    if (document.is_discarded() || !document.is_object() || formatAt == document.end() ||
        *formatAt != fileFormat || valuesAt == document.end() || !valuesAt->is_object()) {
        moveAside();
        return;
    }

    // Each entry is decoded on its own, so one bad entry does not cost the others.
    for (const auto& [key, entry] : valuesAt->items()) {
        if (auto value = decode(entry))
            values_.emplace(key, std::move(*value));
        else
            unreadable_.emplace(key, entry.dump());
    }
    if (!unreadable_.empty())
        std::fprintf(stderr,
                     "kavo flow: %zu setting(s) in %s are of an unknown type; ignored, kept in "
                     "the file (first: \"%s\")\n",
                     unreadable_.size(), file_.c_str(), unreadable_.begin()->first.c_str());
}

void JsonFileDefaults::moveAside() {
    // The name is the file's path plus ".unreadable-" and the time stamp.
    const std::string stem = file_.string() + ".unreadable-" + timeStamp();
    std::filesystem::path aside = stem;
    std::error_code ec;
    // symlink_status counts a dangling link as taken. Clashes get -2, -3 and so on until a free
    // name is found.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = stem + "-" + std::to_string(n);
    // If the rename fails, writes are blocked so the unreadable file stays as it is. If it
    // succeeds, the path is free and the next save creates a new file.
    if (::rename(file_.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr,
                     "kavo flow: settings %s are unreadable and cannot be moved aside (%s); "
                     "starting empty, not saving over them\n",
                     file_.c_str(), std::strerror(errno));
        writesBlocked_ = true;
        return;
    }
    std::fprintf(stderr, "kavo flow: settings %s were unreadable; moved to %s, starting empty\n",
                 file_.c_str(), aside.c_str());
}

int JsonFileDefaults::prepareFolder() const {
    if (const int failed = makeFolders(folder_)) return failed;

    // O_NOFOLLOW makes the open fail on a symbolic link. The lstat below tells that case apart
    // from real failures.
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link {};
        if (::lstat(folder_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Someone's deliberate layout (dotfiles kept elsewhere, say): write
            // through it, but leave the permissions of whatever it points at.
            if (!linkedFolderReported_)
                std::fprintf(stderr,
                             "kavo flow: %s is a symbolic link; leaving its permissions alone\n",
                             folder_.c_str());
            // Reported once per object. The flag is changed inside a const method, so it must be
            // mutable.
            linkedFolderReported_ = true;
            return 0;
        }
        return error;
    }
    struct stat info {};
    int failed = 0;
    // Only the permission bits are compared, and chmod runs only when they differ, for example
    // 0755 becomes 0700.
    if (::fstat(fd, &info) != 0)
        failed = errno;
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        failed = errno;
    ::close(fd);
    return failed;
}

void JsonFileDefaults::save() const {
    // Blocked saves change nothing on disk; set has already updated values_ in memory.
    if (writesBlocked_) {
        std::fprintf(stderr,
                     "kavo flow: not saving settings over the unreadable %s; the change lasts "
                     "until the program quits\n",
                     file_.c_str());
        return;
    }

    Json values = Json::object();
    // Unreadable entries go in first and decoded values after, so a key present in both ends up
    // with the decoded value.
    for (const auto& [key, text] : unreadable_)
        values[key] = Json::parse(text);
    for (const auto& [key, value] : values_)
        values[key] = encode(value);
    const Json document = {{"format", fileFormat}, {"values", std::move(values)}};
    // Text that is not UTF-8 cannot be JSON; such bytes are written as U+FFFD.
    const std::string text = document.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";

    auto fail = [&](int error) {
        std::fprintf(stderr, "kavo flow: could not save settings to %s (%s)\n", file_.c_str(),
                     std::strerror(error));
    };
    // fail returns void, so `return fail(...)` both logs the error and leaves save.
    if (const int failed = prepareFolder()) return fail(failed);

    // Mode 0600 leaves the file readable and writable by its owner only.
    if (const int failed = replaceFile(file_, text, 0600)) return fail(failed);
}

// Stored values shadow registered defaults; returns nullptr when neither has the key.
const DefaultsValue* JsonFileDefaults::lookup(const std::string& key) const {
    if (auto it = values_.find(key); it != values_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

// Unlike the typed getters, this looks only at stored values and ignores defaults.
std::optional<DefaultsValue> JsonFileDefaults::value(const std::string& key) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::nullopt;
}

// Dropping an unreadable copy of the key lets the new value replace it in the file. Every set
// saves the whole file at once, and a failed save leaves the value in memory only.
void JsonFileDefaults::set(const std::string& key, DefaultsValue value) {
    unreadable_.erase(key);
    values_[key] = std::move(value);
    save();
}

// A later registration replaces an earlier default for the same key. Defaults are never written to
// the file.
void JsonFileDefaults::registerDefaults(std::map<std::string, DefaultsValue> defaults) {
    for (auto& [key, value] : defaults)
        defaults_[key] = std::move(value);
}

// The typed getters all follow one pattern: lookup, then convert through DefaultsReads. They
// return nullopt when there is no value at all.
std::optional<bool> JsonFileDefaults::boolValue(const std::string& key) const {
    const DefaultsValue* v = lookup(key);
    return v ? DefaultsReads::asBool(*v) : std::nullopt;
}

std::optional<std::int64_t> JsonFileDefaults::integer(const std::string& key) const {
    const DefaultsValue* v = lookup(key);
    return v ? DefaultsReads::asInteger(*v) : std::nullopt;
}

std::optional<std::string> JsonFileDefaults::string(const std::string& key) const {
    const DefaultsValue* v = lookup(key);
    return v ? DefaultsReads::asString(*v) : std::nullopt;
}

std::optional<std::vector<std::string>>
JsonFileDefaults::stringArray(const std::string& key) const {
    const DefaultsValue* v = lookup(key);
    return v ? DefaultsReads::asStringArray(*v) : std::nullopt;
}

std::optional<DefaultsData> JsonFileDefaults::data(const std::string& key) const {
    const DefaultsValue* v = lookup(key);
    return v ? DefaultsReads::asData(*v) : std::nullopt;
}

} // namespace kavo
