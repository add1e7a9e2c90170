// The JSON-file defaults domain on a real file system: what survives a
// second instance, the file's shape and permissions, and what happens to
// files it cannot read or folders it cannot write.
#include "platform/linux/qt/JsonFileDefaults.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kavo {
namespace {

using ::testing::HasSubstr;
using testsupport::permissions;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// Equal as stored values; NaN equals NaN and 0.0 differs from -0.0.
bool sameValue(const DefaultsValue& a, const DefaultsValue& b) {
    // get_if yields null for any alternative other than double, so only a pair of doubles takes
    // the special comparison. Every other pair falls through to the variant's own equality, which
    // is false whenever the alternatives differ.
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y) {
        // Plain == reports NaN unequal to itself, which would fail the round trip of the "not a
        // number" case. Here two NaNs match, and a NaN never matches a number.
        if (std::isnan(*x) || std::isnan(*y)) return std::isnan(*x) && std::isnan(*y);
        // -0.0 == 0.0 is true, so the sign bit is compared as well. Without it, the "negative
        // zero" case would pass even if the file lost the sign.
        return *x == *y && std::signbit(*x) == std::signbit(*y);
    }
    return a == b;
}

// Lists every entry in the folder, files and subfolders alike, in no set order. The tests use it
// to count leftovers and to find a moved-aside file.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// Counts newline characters, so one complete log line gives 1 and a last line without a newline is
// not counted. The tests use it to assert how many messages went to stderr.
int linesOf(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(JsonFileDefaults, EveryTypeSurvivesTheFileExactly) {
    // Each entry probes a boundary. 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly, so it comes back only if integers are kept as integers. The last two keys check
    // that an empty key, and one holding quotes, braces and a newline, survive as JSON keys.
    const std::vector<std::pair<std::string, DefaultsValue>> values = {
        {"on", true},
        {"off", false},
        {"int64 min", int64Min},
        {"int64 max", int64Max},
        {"int64 beyond doubles", std::int64_t{9007199254740993}},
        {"minus one", std::int64_t{-1}},
        {"tenth", 0.1},
        {"negative zero", -0.0},
        {"largest double", std::numeric_limits<double>::max()},
        {"smallest denormal", std::numeric_limits<double>::denorm_min()},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", std::numeric_limits<double>::infinity()},
        {"minus infinity", -std::numeric_limits<double>::infinity()},
        {"whole double", 3.0},
        {"empty string", std::string()},
        {"text", std::string("Grüße \"quoted\"\n\ttab \\ 😀")},
        {"no strings", std::vector<std::string>{}},
        {"strings", std::vector<std::string>{"", "a", "ü"}},
        {"no data", DefaultsData{}},
        {"data with NULs", DefaultsData{std::string("\0\xff\0x\x80", 5)}},
        {"", std::string("empty key")},
        {"ключ \"with\" {json}\n", std::int64_t{7}},
    };
    TempFolder temp;
    // The folder does not exist yet, so the first set() has to create it; its mode is checked
    // below.
    const fs::path folder = temp.path() / "kavo-flow";
    {
        // This instance is destroyed at the end of the block, before the second one opens, so the
        // second sees only what reached the file.
        JsonFileDefaults first("values", folder);
        for (const auto& [key, value] : values)
            first.set(key, value);
        for (const auto& [key, value] : values) {
            const auto read = first.value(key);
            ASSERT_TRUE(read.has_value()) << key;
            EXPECT_TRUE(sameValue(*read, value)) << key;
        }
    }
    JsonFileDefaults second("values", folder);
    for (const auto& [key, value] : values) {
        const auto read = second.value(key);
        ASSERT_TRUE(read.has_value()) << key;
        // Checked separately from sameValue, so that a change of alternative is reported as a type
        // change. An example is the whole double 3.0 coming back as an integer.
        EXPECT_EQ(read->index(), value.index()) << key;
        EXPECT_TRUE(sameValue(*read, value)) << key;
    }

    EXPECT_EQ(second.file(), folder / "values.json");
    EXPECT_EQ(permissions(folder / "values.json"), 0600u);
    EXPECT_EQ(permissions(folder), 0700u);
    // A single file means the write left nothing beside values.json.
    EXPECT_EQ(filesIn(folder).size(), 1u) << "no temporary file left behind";

    // The shape other tools (and later versions) read.
    const Json file = Json::parse(readFile(folder / "values.json"));
    // The file is expected to carry format 1 and a values object whose entries each hold a type
    // tag and a value.
    EXPECT_EQ(file["format"], 1);
    EXPECT_EQ(file["values"]["int64 max"], (Json{{"type", "integer"}, {"value", int64Max}}));
    EXPECT_EQ(file["values"]["on"], (Json{{"type", "bool"}, {"value", true}}));
    EXPECT_EQ(file["values"]["tenth"], (Json{{"type", "double"}, {"value", 0.1}}));
    EXPECT_EQ(file["values"]["strings"], (Json{{"type", "strings"}, {"value", {"", "a", "ü"}}}));
    // Data is expected as base64 text in the value field, so bytes such as NUL and 0xff survive
    // inside a JSON string.
    EXPECT_EQ(file["values"]["data with NULs"], (Json{{"type", "data"}, {"value", "AP8AeIA="}}));
}

TEST(JsonFileDefaults, LaterSetsReplaceEarlierOnesInTheFile) {
    TempFolder temp;
    {
        JsonFileDefaults domain("replace", temp.path());
        domain.set("key", std::string("first"));
        // Changes the same key from string to integer; the reread below expects only the integer.
        domain.set("key", std::int64_t{2});
        domain.set("other", true);
    }
    JsonFileDefaults reread("replace", temp.path());
    EXPECT_EQ(reread.value("key"), DefaultsValue(std::int64_t{2}));
    EXPECT_EQ(reread.value("other"), DefaultsValue(true));
}

TEST(JsonFileDefaults, FolderIsMadePrivateAndAWiderOneIsNarrowed) {
    TempFolder temp;
    // Missing parents are made 0700 as well, as for the XDG config home.
    const fs::path fresh = temp.path() / "config" / "kavo-flow";
    // The temporary domain lives until the end of this statement, so set() has written before the
    // modes are checked.
    JsonFileDefaults("fresh", fresh).set("k", true);
    EXPECT_EQ(permissions(temp.path() / "config"), 0700u);
    EXPECT_EQ(permissions(fresh), 0700u);
    EXPECT_EQ(permissions(fresh / "fresh.json"), 0600u);

    const fs::path wide = temp.path() / "wide";
    fs::create_directory(wide);
    // Starts group- and world-readable, so the checks below show the write narrowing it to 0700.
    fs::permissions(wide, fs::perms(0755));
    JsonFileDefaults("wide", wide).set("k", true);
    EXPECT_EQ(permissions(wide), 0700u);
    EXPECT_EQ(permissions(wide / "wide.json"), 0600u);
}

TEST(JsonFileDefaults, ALinkedFolderIsWrittenThroughButNotNarrowed) {
    TempFolder temp;
    const fs::path real = temp.path() / "dotfiles";
    fs::create_directory(real);
    fs::permissions(real, fs::perms(0755));
    const fs::path link = temp.path() / "kavo-flow";
    // The domain is given the link path, while the permissions are checked on the real folder
    // behind it.
    fs::create_directory_symlink(real, link);

    // Stderr is captured so the test can count the messages logged while two sets write through
    // the link.
    testing::internal::CaptureStderr();
    {
        JsonFileDefaults domain("linked", link);
        domain.set("a", true);
        domain.set("b", false);
    }
    const std::string log = testing::internal::GetCapturedStderr();

    // The real folder keeps 0755 even though the file inside it still gets 0600.
    EXPECT_EQ(permissions(real), 0755u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(permissions(real / "linked.json"), 0600u);
    EXPECT_THAT(log, HasSubstr("symbolic link"));
    // One line for two writes: the link is reported once, not on every set().
    EXPECT_EQ(linesOf(log), 1) << log;
    // A fresh domain read through the link finds the last value written.
    EXPECT_EQ(JsonFileDefaults("linked", link).value("b"), DefaultsValue(false));
}

// Each case writes bytes that must be set aside, whether they are not JSON at all or JSON of the
// wrong shape.
TEST(JsonFileDefaults, AnUnreadableFileIsMovedAsideAndTheDomainStartsEmpty) {
    const std::vector<std::pair<const char*, std::string>> unreadable = {
        {"not JSON", "{\"format\": 1, \"values\": {"},
        {"empty file", ""},
        {"binary", std::string("\0\x01\xfe", 3)},
        {"an array", "[1, 2]"},
        {"a later format", R"({"format": 2, "values": {}})"},
        {"no values", R"({"format": 1})"},
        {"values not an object", R"({"format": 1, "values": [1]})"},
        {"invalid UTF-8", "{\"format\": 1, \"values\": {\"\xff\": 1}}"},
    };
    // The moved-aside name is the original name plus ".unreadable-" and two digit groups of eight
    // and six. Matching digits only keeps the test independent of the clock.
    const std::regex asideName(R"(settings\.json\.unreadable-\d{8}-\d{6})");
    for (const auto& [what, bytes] : unreadable) {
        SCOPED_TRACE(what);
        // A fresh folder for each case, so the single-file count below holds.
        TempFolder temp;
        writeFile(temp.path() / "settings.json", bytes);

        testing::internal::CaptureStderr();
        JsonFileDefaults domain("settings", temp.path());
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(fs::exists(temp.path() / "settings.json"));
        const auto files = filesIn(temp.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(std::regex_match(files[0].filename().string(), asideName)) << files[0];
        // The moved-aside file holds the original bytes unchanged.
        EXPECT_EQ(readFile(files[0]), bytes);
        EXPECT_EQ(linesOf(log), 1) << log;
        // The log line names the moved-aside file.
        EXPECT_THAT(log, HasSubstr(files[0].filename().string()));
        // "format" is a field of the file, not a stored key, so it must not show up as a value.
        EXPECT_EQ(domain.value("format"), std::nullopt);

        // Writing afterwards starts a new file and leaves the old one be.
        domain.set("fresh", true);
        // A second instance reads the new settings.json, so the write did not go to the
        // moved-aside file.
        EXPECT_EQ(JsonFileDefaults("settings", temp.path()).value("fresh"), DefaultsValue(true));
        EXPECT_EQ(readFile(files[0]), bytes);
    }
}

TEST(JsonFileDefaults, AMovedAsideFileIsNeverOverwrittenByTheNext) {
    TempFolder temp;
    writeFile(temp.path() / "twice.json", "first garbage");
    testing::internal::CaptureStderr();
    JsonFileDefaults first("twice", temp.path());
    writeFile(temp.path() / "twice.json", "second garbage");
    // This second instance opens soon after the first moved its file aside, possibly within the
    // same second of the name's stamp. The two files must still both survive.
    JsonFileDefaults second("twice", temp.path());
    // The captured log is discarded; only the files matter here.
    testing::internal::GetCapturedStderr();

    std::vector<std::string> contents;
    for (const auto& file : filesIn(temp.path()))
        contents.push_back(readFile(file));
    // The order is unordered because filesIn gives no set order. Both contents present means
    // neither file was overwritten.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first garbage", "second garbage"));
}

TEST(JsonFileDefaults, IllTypedEntriesAreSkippedAndKeptInTheFile) {
    TempFolder temp;
    // Each entry fails its own check: a wrong value type, a value out of range (2^63 is one past
    // int64 max), an unknown or missing tag, bad base64, a mixed array, or no object at all.
    const Json bad = {
        {"integer as text", {{"type", "integer"}, {"value", "5"}}},
        {"integer too large", {{"type", "integer"}, {"value", 9223372036854775808u}}},
        {"unknown type", {{"type", "colour"}, {"value", "red"}}},
        {"no type", {{"value", true}}},
        {"not base64", {{"type", "data"}, {"value", "!!"}}},
        {"mixed strings", {{"type", "strings"}, {"value", {"a", 1}}}},
        {"bare number", 42},
    };
    Json values = bad;
    values["good"] = {{"type", "integer"}, {"value", -5}};
    // A JSON 1 tagged double must come back as the double 1.0, not as an integer.
    values["also good"] = {{"type", "double"}, {"value", 1}};
    writeFile(temp.path() / "mixed.json", Json{{"format", 1}, {"values", values}}.dump());

    testing::internal::CaptureStderr();
    JsonFileDefaults domain("mixed", temp.path());
    const std::string log = testing::internal::GetCapturedStderr();

    // One log line covers all seven skipped entries together.
    EXPECT_EQ(linesOf(log), 1) << log;
    EXPECT_EQ(domain.value("good"), DefaultsValue(std::int64_t{-5}));
    EXPECT_EQ(domain.value("also good"), DefaultsValue(1.0));
    for (const auto& [key, entry] : bad.items()) {
        EXPECT_EQ(domain.value(key), std::nullopt) << key;
        // integer() is checked too, so a skipped entry is not rescued by a typed read.
        EXPECT_EQ(domain.integer(key), std::nullopt) << key;
    }
    // An entry that cannot be read counts as absent, so its default shows.
    domain.registerDefaults({{"unknown type", std::string("blue")}});
    // The unreadable stored entry counts as absent, so the registered default shows through.
    EXPECT_EQ(domain.string("unknown type"), "blue");

    // The next write keeps what it could not read, for a version that can.
    domain.set("added", true);
    // Overwriting a skipped key replaces its raw entry with a well-typed one.
    domain.set("integer as text", std::int64_t{5});
    const Json file = Json::parse(readFile(temp.path() / "mixed.json"));
    for (const auto& [key, entry] : bad.items()) {
        // Skipped because it was overwritten above.
        if (key == "integer as text") continue;
        EXPECT_EQ(file["values"][key], entry) << key;
    }
    EXPECT_EQ(file["values"]["integer as text"], (Json{{"type", "integer"}, {"value", 5}}));
    EXPECT_EQ(file["values"]["good"], (Json{{"type", "integer"}, {"value", -5}}));
}

TEST(JsonFileDefaults, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
    TempFolder temp;
    // A plain file where the folder should be stops writes even for root.
    const fs::path blocked = temp.path() / "kavo-flow";
    // A regular file stands where the folder should be, so creating the folder fails with ENOTDIR
    // whatever the privileges.
    writeFile(blocked, "in the way");

    testing::internal::CaptureStderr();
    JsonFileDefaults domain("settings", blocked);
    domain.set("volume", 0.5);
    domain.set("name", std::string("kept"));
    const std::string log = testing::internal::GetCapturedStderr();

    // Two lines, one for each set(), each naming the file it could not write.
    EXPECT_EQ(linesOf(log), 2) << log;
    EXPECT_THAT(log, HasSubstr("Not a directory"));
    EXPECT_THAT(log, HasSubstr((blocked / "settings.json").string()));
    EXPECT_EQ(domain.value("volume"), DefaultsValue(0.5));
    EXPECT_EQ(domain.string("name"), "kept");
    // The blocking file is left untouched.
    EXPECT_EQ(readFile(blocked), "in the way");
}

TEST(JsonFileDefaults, AnUnwritableFolderKeepsValuesInMemory) {
    TempFolder temp;
    const fs::path folder = temp.path() / "kavo-flow";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0500));
    // Root can write into a 0500 folder, so the test probes with access() and skips in that case.
    // The mode is restored first so the temp folder can still be removed.
    if (::access(folder.c_str(), W_OK) == 0) {
        fs::permissions(folder, fs::perms(0700));
        GTEST_SKIP() << "running with the power to write into 0500 folders (root)";
    }
    testing::internal::CaptureStderr();
    JsonFileDefaults domain("settings", folder);
    domain.set("count", std::int64_t{3});
    const std::string log = testing::internal::GetCapturedStderr();
    // Restored before the assertions, so a failed expectation still leaves a folder the cleanup
    // can delete.
    fs::permissions(folder, fs::perms(0700));

    EXPECT_EQ(linesOf(log), 1) << log;
    EXPECT_THAT(log, HasSubstr("Permission denied"));
    EXPECT_EQ(domain.integer("count"), 3);
    // The failed write leaves no file behind, temporary or final.
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST(JsonFileDefaults, RegisteredDefaultsReadThroughButAreNeverWritten) {
    TempFolder temp;
    {
        JsonFileDefaults domain("defaults", temp.path());
        domain.registerDefaults(
            {{"sound", true}, {"delay", std::int64_t{300}}, {"lang", std::string("en")}});
        // A later registration of the same key replaces the earlier default, as the 400 below
        // shows.
        domain.registerDefaults({{"delay", std::int64_t{400}}});
        EXPECT_EQ(domain.boolValue("sound"), true);
        EXPECT_EQ(domain.integer("delay"), 400);
        EXPECT_EQ(domain.string("lang"), "en");
        EXPECT_EQ(domain.value("sound"), std::nullopt) << "value() is the stored value only";

        domain.set("sound", false);
        // Stores an integer under a key whose default is a string; the string read just below must
        // then give nothing.
        domain.set("lang", std::int64_t{1});
        EXPECT_EQ(domain.boolValue("sound"), false);
        // A stored value of another type does not fall back to the default.
        EXPECT_EQ(domain.string("lang"), std::nullopt);
    }
    const Json file = Json::parse(readFile(temp.path() / "defaults.json"));
    // Registered defaults never reach the file.
    EXPECT_FALSE(file["values"].contains("delay"));
    JsonFileDefaults reread("defaults", temp.path());
    // The reread registers no defaults, so "delay" is absent.
    EXPECT_EQ(reread.integer("delay"), std::nullopt);
    EXPECT_EQ(reread.boolValue("sound"), false);
}

// Each case gives the bool and integer reads expected of one stored type. Zero is false and any
// other number is true. Doubles truncate toward zero and saturate at the int64 ends, for example
// -2.9 gives -2 and 1e300 gives int64 max. NaN, infinity, strings, arrays and data give nothing.
TEST(JsonFileDefaults, TypedReadsConvertAsEveryDomainDoes) {
    struct Case {
        const char* key;
        DefaultsValue stored;
        std::optional<bool> asBool;
        std::optional<std::int64_t> asInteger;
    };
    const std::vector<Case> cases = {
        {"bool true", true, true, 1},
        {"bool false", false, false, 0},
        {"integer zero", std::int64_t{0}, false, 0},
        {"integer", std::int64_t{-7}, true, -7},
        {"double", 2.9, true, 2},
        {"negative double", -2.9, true, -2},
        {"small double", 0.25, true, 0},
        {"huge double", 1e300, true, int64Max},
        {"huge negative double", -1e300, true, int64Min},
        {"nan", std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
        {"text", std::string("1"), std::nullopt, std::nullopt},
        {"strings", std::vector<std::string>{"1"}, std::nullopt, std::nullopt},
        {"data", DefaultsData{"1"}, std::nullopt, std::nullopt},
    };
    TempFolder temp;
    {
        JsonFileDefaults writer("reads", temp.path());
        // The writer's scope ends before the reader opens, so the file is complete when it is
        // read.
        for (const auto& c : cases)
            writer.set(c.key, c.stored);
    }
    // Read back from the file, so the types are the ones the file kept.
    JsonFileDefaults domain("reads", temp.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(domain.boolValue(c.key), c.asBool);
        EXPECT_EQ(domain.integer(c.key), c.asInteger);
        // Exactly one of the string, array and data reads must answer, and it must be the one
        // matching the stored alternative.
        const bool isString = std::holds_alternative<std::string>(c.stored);
        const bool isStrings = std::holds_alternative<std::vector<std::string>>(c.stored);
        const bool isData = std::holds_alternative<DefaultsData>(c.stored);
        EXPECT_EQ(domain.string(c.key).has_value(), isString);
        EXPECT_EQ(domain.stringArray(c.key).has_value(), isStrings);
        EXPECT_EQ(domain.data(c.key).has_value(), isData);
    }
    EXPECT_EQ(domain.string("text"), "1");
    EXPECT_EQ(domain.stringArray("strings"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(domain.data("data"), DefaultsData{"1"});
}

TEST(JsonFileDefaults, TheFolderFollowsTheXdgConfigHome) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        fs::path folder;
    };
    // An unset, empty or relative XDG_CONFIG_HOME falls back to home/.config; only an absolute
    // path is used.
    const std::vector<Case> cases = {
        {"/cfg", "/home/u", "/cfg/kavo-flow"},
        {nullptr, "/home/u", "/home/u/.config/kavo-flow"},
        {"", "/home/u", "/home/u/.config/kavo-flow"},
        {"relative/cfg", "/home/u", "/home/u/.config/kavo-flow"},
    };
    // standardFolder is handed the values directly, so these cases never touch the process
    // environment.
    for (const auto& c : cases)
        EXPECT_EQ(JsonFileDefaults::standardFolder(c.xdgConfigHome, c.home), c.folder)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");

    // The harness's private config home.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // The harness is expected to set XDG_CONFIG_HOME, so the default-folder domain below writes
    // inside its private config home.
    ASSERT_NE(configHome, nullptr);
    const fs::path file = fs::path(configHome) / "kavo-flow" / "kavo-test-suite.json";
    {
        // With no folder given, the domain resolves the standard folder from the environment.
        JsonFileDefaults domain("kavo-test-suite");
        EXPECT_EQ(domain.file(), file);
        domain.set("here", true);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    // Removed so that later runs start without the file.
    fs::remove(file);
}

} // namespace
} // namespace kavo
