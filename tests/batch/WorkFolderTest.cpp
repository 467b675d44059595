#include "batch/WorkFolder.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace lf {
namespace {

using test::reasonOf;
using test::TempHome;

TEST(WorkFolder, WorkFoldersAreHeldWhileTheyLiveAndStaleOnesRemoved) {
    TempHome home;
    const QString parent = home.file("PROJECTS");
    // A killed process's: its marker and the configuration it was building.
    home.write("PROJECTS/.work-0123456789AB/.linkforger-work", "");
    home.write("PROJECTS/.work-0123456789AB/content/ParGen.xml", "a killed process's");
    home.makeFolder("PROJECTS/.work-0123456789AB/content/bin");
    const QStringList kept{
        ".work-0123456789ab", // not of our digits
        ".work-0123456789A",  // too short
        ".other-0123456789AB",
        "Pump",
    };
    for (const QString &name : kept)
        home.makeFolder("PROJECTS/" + name);
    home.write("PROJECTS/.work-FFFFFFFFFFFF", "a file, not a folder");

    Result<WorkFolder> held = makeWorkFolder(parent, ".work-");
    ASSERT_TRUE(held.ok()) << held.error().toStdString();
    EXPECT_TRUE(QFileInfo(held->path() + "/.linkforger-work").isFile());
    EXPECT_EQ(held->content(), held->path() + "/content");
    EXPECT_TRUE(QFileInfo(held->content()).isDir());
    EXPECT_EQ(QFileInfo(held->content()).permissions(),
              QFileInfo(home.file("PROJECTS/Pump")).permissions());
    home.write("PROJECTS/" + QFileInfo(held->path()).fileName() + "/content/ParGen.xml",
               "in progress");

    removeStaleWorkFolders(parent, ".work-");

    EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS/.work-0123456789AB")));
    EXPECT_TRUE(QFileInfo::exists(held->content() + "/ParGen.xml"));
    for (const QString &name : kept + QStringList{".work-FFFFFFFFFFFF"})
        EXPECT_TRUE(QFileInfo::exists(home.file("PROJECTS/" + name))) << name.toStdString();

    // The content renamed into place stays; the work folder goes with the
    // object, and so does one whose content was never placed.
    const QString placed = home.file("PROJECTS/Placed");
    const QString heldPath = held->path();
    ASSERT_TRUE(QDir().rename(held->content(), placed));
    held = Result<WorkFolder>::failure("released");
    EXPECT_TRUE(QFileInfo::exists(placed + "/ParGen.xml"));
    EXPECT_FALSE(QFileInfo::exists(heldPath));
    {
        const Result<WorkFolder> dropped = makeWorkFolder(parent, ".work-");
        ASSERT_TRUE(dropped.ok());
        home.write("PROJECTS/" + QFileInfo(dropped->path()).fileName() + "/content/x", "x");
    }
    EXPECT_EQ(QDir(parent).entryList({".work-????????????"}, QDir::Dirs | QDir::Hidden),
              QStringList{".work-0123456789ab"});

    const Result<WorkFolder> nowhere = makeWorkFolder(home.file("missing"), ".work-");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().indexOf("missing"), -1) << nowhere.error().toStdString();
    EXPECT_NE(nowhere.error().indexOf(reasonOf(ENOENT)), -1) << nowhere.error().toStdString();
}

// A folder of the work folders' name that the tool did not make as one, or
// that holds a configuration, is never removed, whatever else it holds.
TEST(WorkFolder, OnlyFoldersWithTheMarkerAndNoConfigurationAreRemoved) {
    struct Case {
        const char *what;
        QStringList files; // under the folder; a name ending in "/" is a folder
        bool removed;
    } const cases[] = {
        {"marker and content", {".linkforger-work", "content/ParGen.xml"}, true},
        {"marker alone (killed before its content)", {".linkforger-work"}, true},
        {"no marker, content", {"content/ParGen.xml"}, false},
        {"no marker, empty", {}, false},
        {"a configuration (an older version's batch row)", {"ParGen.xml", "bin/"}, false},
        {"a configuration with a marker", {".linkforger-work", "ParGen.xml"}, false},
        {"rules and a marker", {".linkforger-work", "LoRaWAN_SetAccess.xml"}, false},
        {"a marker that is a folder", {".linkforger-work/"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const QString folder = "PROJECTS/.batch-0123456789AB/";
        home.makeFolder(folder);
        for (const QString &file : c.files) {
            if (file.endsWith(u'/'))
                home.makeFolder(folder + file);
            else
                home.write(folder + file, "x");
        }
        removeStaleWorkFolders(home.file("PROJECTS"), ".batch-");
        EXPECT_EQ(QFileInfo::exists(home.file(folder)), !c.removed);
    }
    // A marker that is a link to a file is no marker of ours either.
    TempHome home;
    home.write("elsewhere", "x");
    home.makeFolder("PROJECTS/.batch-0123456789AB");
    ASSERT_TRUE(QFile::link(home.file("elsewhere"),
                            home.file("PROJECTS/.batch-0123456789AB/.linkforger-work")));
    removeStaleWorkFolders(home.file("PROJECTS"), ".batch-");
    EXPECT_TRUE(QFileInfo::exists(home.file("PROJECTS/.batch-0123456789AB")));
}

} // namespace
} // namespace lf
