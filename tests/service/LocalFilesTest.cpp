/*
 * Tests LocalFiles, which keeps JSON files and an Audio folder in a data folder under a given
 * support directory. prepare creates both folders owner-only and refuses links in their place.
 * write prepares, writes compact JSON to a temporary file and renames it over the target. read and
 * readText accept only regular files within jsonByteLimit. Each test runs in a fresh TempFolder
 * and checks disk state, file modes, and the code and text of any thrown std::system_error.
 */
#include "service/LocalFiles.h"

#include "service/FileError.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace kavo {
namespace {

namespace fs = std::filesystem;
using testsupport::permissions;
using testsupport::readFile;
using testsupport::writeFile;

// Nothing is created under support until a test prepares, writes or creates files itself.
class LocalFilesTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp;
    fs::path support = temp.path() / "share";
    LocalFiles files{support};

    // directory_iterator also lists hidden entries, so comparing this list catches leftover
    // temporary files.
    std::vector<std::string> dataFolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(files.dataFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LocalFilesTest, FoldersLiveUnderTheDataDirectory) {
    EXPECT_EQ(files.dataFolder(), support / "Kavo voice");
    EXPECT_EQ(files.audio(), support / "Kavo voice" / "Audio");
}

TEST_F(LocalFilesTest, PrepareCreatesOwnerOnlyFoldersAndNarrowsWiderOnes) {
    files.prepare();
    EXPECT_EQ(permissions(files.dataFolder()), 0700u);
    EXPECT_EQ(permissions(files.audio()), 0700u);

    // Widening the modes by hand shows that prepare also narrows existing folders back to 0700,
    // not only new ones.
    ASSERT_EQ(::chmod(files.dataFolder().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(files.audio().c_str(), 0777), 0);
    files.prepare();
    EXPECT_EQ(permissions(files.dataFolder()), 0700u);
    EXPECT_EQ(permissions(files.audio()), 0700u);
    // Preparing writes no file.
    EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{"Audio"});
}

TEST_F(LocalFilesTest, PrepareFailsWhenTheDataFolderIsAFile) {
    // A regular file stands where the data folder should be, so creating Audio inside it fails.
    writeFile(files.dataFolder(), "not a folder");
    EXPECT_THROW(files.prepare(), std::system_error);
}

TEST_F(LocalFilesTest, WriteStoresCompactJsonOwnerOnlyAndLeavesNoTemporaryFile) {
    // The keys are given out of order, and the expected text shows insertion order kept with no
    // whitespace.
    Json value = {{"b", 1}, {"a", Json::array({true, nullptr})}};
    files.write(value, "history.json");
    const fs::path file = files.dataFolder() / "history.json";
    EXPECT_EQ(readFile(file), R"({"b":1,"a":[true,null]})");
    EXPECT_EQ(permissions(file), 0600u);
    EXPECT_EQ(permissions(files.audio()), 0700u); // write prepares the folders

    // Rewriting keeps mode 0600, and only the two expected entries remain.
    files.write(Json::array(), "history.json");
    EXPECT_EQ(readFile(file), "[]");
    EXPECT_EQ(permissions(file), 0600u);
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{"Audio", "history.json"}));
}

TEST_F(LocalFilesTest, WriteReplacesAWiderExistingFileWithAnOwnerOnlyOne) {
    const fs::path file = files.dataFolder() / "usage.json";
    writeFile(file, "[1]");
    // The file is widened to 0644; write replaces it instead of writing into it, so it ends up
    // with the new file's 0600.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    files.write(Json::array({2}), "usage.json");
    EXPECT_EQ(readFile(file), "[2]");
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(LocalFilesTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    // The string holds a byte that is not valid UTF-8; the expected text shows the encoded
    // replacement character in its place.
    files.write(Json(std::string("a\xff"
                                 "b")),
                "x.json");
    EXPECT_EQ(readFile(files.dataFolder() / "x.json"), "\"a\xEF\xBF\xBD"
                                                       "b\"");
}

// A write that fails half-way (the file size limit stops it) leaves the old
// file whole and removes its temporary file.
TEST_F(LocalFilesTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryFile) {
    files.write(Json::array({1}), "history.json");
    const std::string before = readFile(files.dataFolder() / "history.json");

    // RLIMIT_FSIZE is lowered to 16 bytes so that writing 4096 characters fails part way. SIGXFSZ
    // is ignored so that exceeding the limit gives a write error instead of ending the process.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        files.write(Json(std::string(4096, 'x')), "history.json");
    } catch (const std::system_error& e) {
        threw = true;
        // The error's text must name the file being written.
        EXPECT_NE(std::string(e.what()).find("history.json"), std::string::npos) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readFile(files.dataFolder() / "history.json"), before);
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{"Audio", "history.json"}));
}

TEST_F(LocalFilesTest, FailedReplaceRemovesTheTemporaryFile) {
    // A folder where the file should be: the final rename fails.
    fs::create_directories(files.dataFolder() / "usage.json" / "inside");
    EXPECT_THROW(files.write(Json::array(), "usage.json"), std::system_error);
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{"Audio", "usage.json"}));
    EXPECT_TRUE(fs::is_directory(files.dataFolder() / "usage.json"));
}

TEST_F(LocalFilesTest, ReadGivesTheFallbackForAMissingFileWithoutCreatingAnything) {
    // The data folder must stay absent after reading a missing file.
    EXPECT_EQ(files.read<std::vector<int>>("history.json", {7}), std::vector<int>{7});
    EXPECT_FALSE(fs::exists(files.dataFolder()));
}

TEST_F(LocalFilesTest, ReadDecodesAnExistingFileAndThrowsOnBrokenContent) {
    writeFile(files.dataFolder() / "a.json", " [ 1 , 2 ] ");
    EXPECT_EQ(files.read<std::vector<int>>("a.json", {}), (std::vector<int>{1, 2}));

    // Truncated JSON, an empty file and JSON of the wrong shape each throw DecodingError instead
    // of yielding the fallback.
    writeFile(files.dataFolder() / "b.json", "[1,");
    EXPECT_THROW(files.read<std::vector<int>>("b.json", {}), DecodingError);
    writeFile(files.dataFolder() / "c.json", "");
    EXPECT_THROW(files.read<std::vector<int>>("c.json", {}), DecodingError);
    writeFile(files.dataFolder() / "d.json", "{}");
    EXPECT_THROW(files.read<std::vector<int>>("d.json", {}), DecodingError);
    // A folder in the file's place cannot be read: an error, not the fallback.
    fs::create_directories(files.dataFolder() / "e.json");
    EXPECT_THROW(files.read<std::vector<int>>("e.json", {}), std::system_error);
}

// A FIFO in a data file's place used to hang the start-up load in open();
// a link to /dev/zero read until memory ran out.
TEST_F(LocalFilesTest, ReadRefusesAnythingButARegularFile) {
    files.prepare();
    const fs::path folder = files.dataFolder();
    // A FIFO, links to character devices and a folder each stand in a data file's place. readText
    // must refuse each one with FileError::notRegularFile.
    ASSERT_EQ(::mkfifo((folder / "history.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "usage.json");
    fs::create_symlink("/dev/urandom", folder / "preferences.json");
    fs::create_directory(folder / "folder.json");
    for (const char* name : {"history.json", "usage.json", "preferences.json", "folder.json"}) {
        try {
            files.readText(name);
            ADD_FAILURE() << name << " was read";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), FileError::notRegularFile) << name;
            // The message is the full path followed by the fixed reason.
            EXPECT_EQ(std::string(e.what()), (folder / name).string() + ": Not a regular file");
        }
    }
    // A link to a regular file is read through.
    writeFile(temp.path() / "elsewhere.json", "[3]");
    fs::create_symlink(temp.path() / "elsewhere.json", folder / "linked.json");
    EXPECT_EQ(files.read<std::vector<int>>("linked.json", {}), std::vector<int>{3});
}

TEST_F(LocalFilesTest, ReadRefusesAFileLargerThanTheLimit) {
    const fs::path file = files.dataFolder() / "history.json";
    writeFile(file, "");
    // A single byte over jsonByteLimit is enough for readText to throw errc::file_too_large.
    fs::resize_file(file, LocalFiles::jsonByteLimit + 1); // sparse: costs no disk
    try {
        files.readText("history.json");
        ADD_FAILURE() << "an oversized file was read";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_too_large);
        EXPECT_NE(std::string(e.what()).find("history.json"), std::string::npos);
    }
}

// A write interrupted between creating its temporary file and the rename
// leaves that file behind; the next start removes exactly those.
TEST_F(LocalFilesTest, RemovesLeftoverTemporariesOfTheNamedFilesOnly) {
    files.prepare();
    const fs::path folder = files.dataFolder();
    // Leftovers are a dot, a named file, a dot and exactly six letters or digits. The kept names
    // differ by one rule each: five or seven characters, a hyphen, a file not in the list, no
    // leading dot, or a three-letter suffix.
    const std::vector<std::string> leftovers = {".history.json.Ab3xZ9", ".usage.json.000000"};
    const std::vector<std::string> kept = {
        "history.json",         ".history.json.Ab3xZ", ".history.json.Ab3xZ9x",
        ".history.json.Ab3-Z9", ".other.json.Ab3xZ9",  "history.json.Ab3xZ9",
        ".linked.json.Ab3xZ9",  ".usage.json.old",
    };
    for (const auto& name : leftovers)
        writeFile(folder / name, "half");
    for (const auto& name : kept)
        writeFile(folder / name, "keep");
    // A folder and a link that match the pattern are left alone, so only regular files are
    // removed. The link points at history.json, whose content must survive.
    fs::create_directory(folder / ".preferences.json.QQQQQQ");
    fs::create_symlink(folder / "history.json", folder / ".preferences.json.LnkLnk");

    // The count returned is the number of removed files: here, the two leftovers.
    EXPECT_EQ(files.removeLeftoverTemporaries({"history.json", "usage.json", "preferences.json"}),
              2);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(),
                    {"Audio", ".preferences.json.QQQQQQ", ".preferences.json.LnkLnk"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dataFolderEntries(), expected);
    EXPECT_EQ(readFile(folder / "history.json"), "keep");
}

// A link in place of one of our folders is refused, never followed: its
// target's mode stays as it was and nothing inside it is deleted.
TEST_F(LocalFilesTest, LinkedFoldersAreRefusedNotFollowed) {
    // A real folder with mode 0755 and a file in it, so following the link would show as a changed
    // mode or a lost file.
    const fs::path target = temp.path() / "target";
    fs::create_directories(target);
    ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
    writeFile(target / "A.m4a", "audio");

    struct Case {
        const char* name;
        fs::path link;
    };
    for (const Case& c : {Case{"data folder", files.dataFolder()}, Case{"Audio", files.audio()}}) {
        SCOPED_TRACE(c.name);
        // Each round starts with no data folder, then puts the link either as the data folder
        // itself or as Audio inside a real data folder.
        fs::remove_all(files.dataFolder());
        fs::create_directories(c.link.parent_path());
        fs::create_symlink(target, c.link);
        try {
            files.prepare();
            ADD_FAILURE() << "a linked folder was accepted";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), FileError::linkedFolder);
            EXPECT_EQ(std::string(e.what()),
                      c.link.string() + ": Is a symbolic link, not a folder of its own");
        }
        // write prepares first, so it fails on the link too.
        EXPECT_THROW(files.write(Json::array(), "history.json"), std::system_error);
        EXPECT_EQ(permissions(target), 0755u);
        if (c.link == files.audio()) {
            EXPECT_THROW(files.removeAudio("A.m4a"), std::system_error);
        }
        EXPECT_EQ(readFile(target / "A.m4a"), "audio");
    }
}

TEST_F(LocalFilesTest, RemoveAudioDeletesOnlyInsideTheAudioFolder) {
    files.prepare();
    writeFile(files.audio() / "A.m4a", "a");
    writeFile(files.dataFolder() / "history.json", "[]");
    files.removeAudio("A.m4a");
    EXPECT_FALSE(fs::exists(files.audio() / "A.m4a"));
    // Missing files and names that are not plain file names do nothing.
    files.removeAudio("A.m4a");
    files.removeAudio("../history.json");
    EXPECT_TRUE(fs::exists(files.dataFolder() / "history.json"));
    // Even with the Audio folder itself gone, removeAudio does not throw.
    fs::remove_all(files.audio());
    files.removeAudio("B.m4a");
}

TEST_F(LocalFilesTest, AudioURLAcceptsOnlyPlainFileNames) {
    EXPECT_EQ(files.audioURL("E621E1F8-C36C-495A-93FC-0C247A3E6E5F.m4a"),
              files.audio() / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.m4a");
    EXPECT_EQ(files.audioURL("name with blanks.m4a"), files.audio() / "name with blanks.m4a");

    // Refused: empty and dot names, any separator, absolute paths, a leading dot, and a name with
    // an embedded NUL. That last string's length is given so that it keeps the bytes after the
    // NUL.
    const std::vector<std::string> refused = {
        "",
        ".",
        "..",
        "../history.json",
        "../../etc/passwd",
        "sub/file.m4a",
        "file.m4a/",
        "/etc/passwd",
        ".hidden.m4a",
        std::string("a.m4a\0/../../x", 14),
    };
    for (const auto& name : refused)
        EXPECT_EQ(files.audioURL(name), std::nullopt) << name;
}

TEST(LocalFilesLocation, FollowsTheXdgDataHomeRule) {
    // The first argument plays XDG_DATA_HOME and the second HOME. An absolute first argument is
    // used as is; otherwise the result is HOME/.local/share.
    EXPECT_EQ(LocalFiles::applicationSupportFor("/data/home", "/home/u"), fs::path("/data/home"));
    EXPECT_EQ(LocalFiles::applicationSupportFor(nullptr, "/home/u"),
              fs::path("/home/u/.local/share"));
    EXPECT_EQ(LocalFiles::applicationSupportFor("", "/home/u"), fs::path("/home/u/.local/share"));
    // A relative XDG_DATA_HOME is invalid and ignored.
    EXPECT_EQ(LocalFiles::applicationSupportFor("rel/dir", "/home/u"),
              fs::path("/home/u/.local/share"));
    // Without HOME, the account's home directory.
    EXPECT_TRUE(LocalFiles::applicationSupportFor(nullptr, nullptr).is_absolute());
}

} // namespace
} // namespace kavo
