// Bundled files as plain files in an ordered list of folders, the standard
// list of a running program, and that list in the build tree.
#include "platform/linux/qt/FileResources.h"

#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kavo {
namespace {

using Folders = std::vector<std::filesystem::path>;
using testsupport::TempFolder;
using testsupport::writeFile;

// standardFolders takes the install prefix and the XDG_DATA_DIRS value. From /opt/kf it derives
// /opt/kf/resources and /opt/share/kavo-flow, then appends kavo-flow to each data folder.
TEST(FileResourcesTest,
     StandardFoldersAreBesideTheExecutableThenTheInstalledTreeThenTheDataFolders) {
    struct Case {
        const char* xdgDataDirs;
        Folders expected;
    };
    // Unset and empty both fall back to /usr/local/share and /usr/share. A set value replaces that
    // default entirely.
    const std::vector<Case> cases{
        {nullptr,
         {"/opt/kf/resources", "/opt/share/kavo-flow", "/usr/local/share/kavo-flow",
          "/usr/share/kavo-flow"}},
        {"",
         {"/opt/kf/resources", "/opt/share/kavo-flow", "/usr/local/share/kavo-flow",
          "/usr/share/kavo-flow"}},
        {"/data", {"/opt/kf/resources", "/opt/share/kavo-flow", "/data/kavo-flow"}},
        // Empty and relative entries are no folders; a trailing slash is one.
        {":/a/::relative:/b",
         {"/opt/kf/resources", "/opt/share/kavo-flow", "/a/kavo-flow", "/b/kavo-flow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataDirs ? c.xdgDataDirs : "(unset)");
        EXPECT_EQ(FileResources::standardFolders("/opt/kf", c.xdgDataDirs), c.expected);
    }
}

TEST(FileResourcesTest, FindsTheFileInTheFirstFolderThatHasIt) {
    TempFolder root;
    const auto first = root.path() / "first";
    const auto second = root.path() / "second";
    const auto third = root.path() / "third";
    writeFile(second / "Both.m4a", "second");
    writeFile(third / "Both.m4a", "third");
    writeFile(third / "Last.m4a", "third");
    writeFile(third / "Last.wav", "third");
    // A folder named like the file hides nothing behind it.
    std::filesystem::create_directories(first / "Shadowed.m4a");
    writeFile(second / "Shadowed.m4a", "second");
    std::filesystem::create_directories(third / "Folder.m4a");
    // Folders are searched in the order given, and the first one that holds a file of that name
    // wins.
    const FileResources resources({first, second, third});

    struct Case {
        const char* name;
        const char* extension;
        std::optional<std::filesystem::path> expected;
    };
    // Shadowed is found in second because first holds only a folder of that name. Folder exists
    // only as a directory, so it is not found at all. Last.mp3 shows that the extension is part of
    // the match.
    const std::vector<Case> cases{
        {"Both", "m4a", second / "Both.m4a"}, {"Last", "m4a", third / "Last.m4a"},
        {"Last", "wav", third / "Last.wav"},  {"Shadowed", "m4a", second / "Shadowed.m4a"},
        {"Folder", "m4a", std::nullopt},      {"Missing", "m4a", std::nullopt},
        {"Last", "mp3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "." + c.extension);
        EXPECT_EQ(resources.find(c.name, c.extension), c.expected);
    }
}

// A QCoreApplication must exist for installed() and applicationDirPath. argc and argv are static
// so they outlive the application object, as Qt expects.
TEST(FileResourcesTest, TheBuildTreeFindsTheBundledRecording) {
    static int argc = 1;
    static char name[] = "platform_file_resources_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    const FileResources resources = FileResources::installed();
    const auto recording = resources.find("ConnectionTest", "m4a");
    ASSERT_TRUE(recording) << "no resources/ beside "
                           << QCoreApplication::applicationDirPath().toStdString();
    // The recording comes from the first standard folder, the resources folder beside the
    // executable.
    EXPECT_EQ(recording->parent_path(), resources.folders().front());
    // More than 10000 bytes rules out an empty or truncated file.
    EXPECT_GT(std::filesystem::file_size(*recording), 10000u);
}

} // namespace
} // namespace kavo
