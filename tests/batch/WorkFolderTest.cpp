#include "batch/WorkFolder.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QDir>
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
    home.write("PROJECTS/.work-0123456789AB/ParGen.xml", "a killed process's");
    home.makeFolder("PROJECTS/.work-0123456789AB/bin");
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
    EXPECT_TRUE(QFileInfo(held->path()).isDir());
    EXPECT_EQ(QFileInfo(held->path()).permissions(),
              QFileInfo(home.file("PROJECTS/Pump")).permissions());
    home.write("PROJECTS/" + QFileInfo(held->path()).fileName() + "/ParGen.xml", "in progress");

    removeStaleWorkFolders(parent, ".work-");

    EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS/.work-0123456789AB")));
    EXPECT_TRUE(QFileInfo::exists(held->path() + "/ParGen.xml"));
    for (const QString &name : kept + QStringList{".work-FFFFFFFFFFFF"})
        EXPECT_TRUE(QFileInfo::exists(home.file("PROJECTS/" + name))) << name.toStdString();

    // Renamed into place, it stays; left where it was made, it goes.
    const QString placed = home.file("PROJECTS/Placed");
    ASSERT_TRUE(QDir().rename(held->path(), placed));
    held = Result<WorkFolder>::failure("released");
    EXPECT_TRUE(QFileInfo::exists(placed + "/ParGen.xml"));
    {
        const Result<WorkFolder> dropped = makeWorkFolder(parent, ".work-");
        ASSERT_TRUE(dropped.ok());
        home.write("PROJECTS/" + QFileInfo(dropped->path()).fileName() + "/x", "x");
    }
    EXPECT_EQ(QDir(parent).entryList({".work-????????????"}, QDir::Dirs | QDir::Hidden),
              QStringList{".work-0123456789ab"});

    const Result<WorkFolder> nowhere = makeWorkFolder(home.file("missing"), ".work-");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().indexOf("missing"), -1) << nowhere.error().toStdString();
    EXPECT_NE(nowhere.error().indexOf(reasonOf(ENOENT)), -1) << nowhere.error().toStdString();
}

} // namespace
} // namespace lf
