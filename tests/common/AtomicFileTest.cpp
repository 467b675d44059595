/*
 * Exercises the helpers of common/AtomicFile.h on real files in a TempHome. readWholeFile and
 * regularFileSize take only regular files within a byte limit, and fileIsPresent tells a missing
 * file from one it cannot check. writeFileAtomically and writeFilesAtomically replace their
 * targets whole, keep the target's mode, write through links, undo a half-done pair and clear
 * stale temporaries named with .lftmp. and six more characters. makeWorkFolder and
 * removeStaleWorkFolders manage hidden work folders under a parent. Errors are compared with
 * reasonOf for the errno, and the full-disk test needs the small disk of FileFaults.
 */
#include "common/AtomicFile.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {
namespace {

using test::reasonOf;

using test::TempHome;

TEST(AtomicFile, ReadersTakeOnlyRegularFilesWithinTheirLimit) {
    TempHome home;
    home.makeFolder("folder");
    // A folder, a FIFO, /dev/zero and a link to it are all not regular files, so each must be
    // refused, the FIFO without blocking.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.file("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", home.file("zero.xml")));
    home.write("small.txt", QByteArray(101, 'x'));
    {
        // Sparse: one byte over the limit costs no disk.
        QFile huge(home.file("huge.xml"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(kReadLimit + 1));
    }
    struct Case {
        QString path;
        qint64 limit;
        QString reason;
    } cases[] = {
        {home.file("folder"), kReadLimit, "it is a folder"},
        // A FIFO with no writer would block an open for ever.
        {home.file("fifo"), kReadLimit, "it is not a regular file"},
        {"/dev/zero", kReadLimit, "it is not a regular file"},
        {home.file("zero.xml"), kReadLimit, "it is not a regular file"},
        {home.file("huge.xml"), kReadLimit,
         QString("it holds %1 bytes, more than the %2 bytes").arg(kReadLimit + 1).arg(kReadLimit)},
        {home.file("small.txt"), 100, "it holds 101 bytes, more than the 100 bytes"},
        {home.file("missing.xml"), kReadLimit, reasonOf(ENOENT)},
    };
    for (const Case &c : cases) {
        // Every refusal starts with Cannot read "path": and then gives the reason of its case.
        const Result<QByteArray> read = readWholeFile(c.path, c.limit);
        ASSERT_FALSE(read.ok()) << c.path.toStdString();
        EXPECT_TRUE(read.error().startsWith(QString("Cannot read \"%1\": ").arg(c.path)))
            << read.error().toStdString();
        EXPECT_TRUE(read.error().contains(c.reason)) << read.error().toStdString();
    }
    // The limit is inclusive: 101 bytes pass a limit of 101 but failed one of 100 above.
    EXPECT_EQ(readWholeFile(home.file("small.txt"), 101).value(), QByteArray(101, 'x'));
    // regularFileSize takes no limit, so the sparse file reports kReadLimit + 1 bytes; a FIFO
    // still fails.
    EXPECT_EQ(regularFileSize(home.file("huge.xml")).value(), kReadLimit + 1);
    EXPECT_FALSE(regularFileSize(home.file("fifo")).ok());
}

TEST(AtomicFile, OnlyAMissingFileIsAbsent) {
    // A folder of mode 0 would not stop root, so the test runs as an ordinary user.
    LF_AS_A_USER;
    TempHome home;
    home.write("conf/ParGen.xml", "<Par_Gen/>");
    EXPECT_EQ(fileIsPresent(home.file("conf/ParGen.xml")).value(), true);
    EXPECT_EQ(fileIsPresent(home.file("conf/LoRaWAN_SetAccess.xml")).value(), false);
    // A path through a regular file (ENOTDIR) also counts as absent, not as an error.
    EXPECT_EQ(fileIsPresent(home.file("conf/ParGen.xml/Linkforger.xml")).value(), false);

    const QByteArray folder = QFile::encodeName(home.file("conf"));
    // With the folder at mode 0 no entry can be looked up, so an existing file and a missing one
    // both give EACCES rather than a yes or no.
    ASSERT_EQ(::chmod(folder.constData(), 0), 0);
    for (const char *name : {"conf/ParGen.xml", "conf/LoRaWAN_SetAccess.xml"}) {
        const Result<bool> present = fileIsPresent(home.file(name));
        ASSERT_FALSE(present.ok()) << name;
        EXPECT_EQ(present.error(),
                  QString("Cannot read \"%1\": %2").arg(home.file(name), reasonOf(EACCES)));
    }
    ::chmod(folder.constData(), 0700);
}

TEST(AtomicFile, ASaveRemovesStaleTemporariesOfItsOwnNamingOnly) {
    TempHome home;
    // Stale names are a target name, then .lftmp., then six letters or digits; the kept names each
    // break one part of that.
    const QStringList stale{"bank1.bin.lftmp.Ab12Cd", "ParGen.xml.lftmp.zzzzzz"};
    const QStringList kept{
        "bank1.bin.backup",         // the user's, QSaveFile's pattern but not ours
        "bank1.bin.lftmp.toolong7", // too long for ours
        "bank1.bin.lftmp.ab-12c",   // not ours either
        ".lftmp.abcdef",            // no name before the mark
        "bank2.bin.lftmp.HeLd01",   // a save of another process is writing it
    };
    for (const QString &name : stale + kept)
        home.write(name, "x");
    // A folder and a symlink with a matching name are kept: only plain files are removed.
    home.makeFolder("notes.lftmp.abc123");
    ASSERT_TRUE(QFile::link(home.file("bank1.bin.backup"), home.file("link.lftmp.abcdef")));
    const int held = ::open(QFile::encodeName(home.file("bank2.bin.lftmp.HeLd01")).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock marks this temporary as in use by another save, so the clearing must skip
    // it; the lock is released only after the save.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Saving bank1.bin also clears the stale temporary of ParGen.xml, so the clearing covers the
    // whole folder, not only its own target.
    ASSERT_TRUE(writeFileAtomically(home.file("bank1.bin"), "new").ok());

    ::close(held);
    for (const QString &name : stale)
        EXPECT_FALSE(QFileInfo::exists(home.file(name))) << name.toStdString();
    for (const QString &name : kept + QStringList{"notes.lftmp.abc123", "link.lftmp.abcdef"})
        EXPECT_TRUE(QFileInfo::exists(home.file(name))) << name.toStdString();
    EXPECT_EQ(home.read("bank1.bin"), "new");
}

TEST(AtomicFile, WorkFoldersAreHeldWhileTheyLiveAndStaleOnesRemoved) {
    TempHome home;
    const QString parent = home.file("PROJECTS");
    // A work folder left by a killed process, holding a file and a subfolder, which must be
    // removed whole.
    home.write("PROJECTS/.work-0123456789AB/ParGen.xml", "a killed process's");
    home.makeFolder("PROJECTS/.work-0123456789AB/bin");
    // Matching names are the prefix and twelve digits or upper-case letters; these folders differ
    // in case, length or prefix and stay.
    const QStringList kept{
        ".work-0123456789ab", // not of our digits
        ".work-0123456789A",  // too short
        ".other-0123456789AB",
        "Pump",
    };
    for (const QString &name : kept)
        home.makeFolder("PROJECTS/" + name);
    // A file with a matching name is no work folder and is left.
    home.write("PROJECTS/.work-FFFFFFFFFFFF", "a file, not a folder");

    Result<WorkFolder> held = makeWorkFolder(parent, ".work-");
    ASSERT_TRUE(held.ok()) << held.error().toStdString();
    EXPECT_TRUE(QFileInfo(held->path()).isDir());
    // The new folder gets the same permissions as a folder made plainly beside it.
    EXPECT_EQ(QFileInfo(held->path()).permissions(),
              QFileInfo(home.file("PROJECTS/Pump")).permissions());
    home.write("PROJECTS/" + QFileInfo(held->path()).fileName() + "/ParGen.xml", "in progress");

    // The held folder and its contents survive while the killed process's folder goes.
    removeStaleWorkFolders(parent, ".work-");

    EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS/.work-0123456789AB")));
    EXPECT_TRUE(QFileInfo::exists(held->path() + "/ParGen.xml"));
    for (const QString &name : kept + QStringList{".work-FFFFFFFFFFFF"})
        EXPECT_TRUE(QFileInfo::exists(home.file("PROJECTS/" + name))) << name.toStdString();

    // Renamed into place, it stays; left where it was made, it goes.
    const QString placed = home.file("PROJECTS/Placed");
    ASSERT_TRUE(QDir().rename(held->path(), placed));
    // Replacing held with a failure drops the WorkFolder; after the rename nothing is left at its
    // old path, and Placed keeps its contents.
    held = Result<WorkFolder>::failure("released");
    EXPECT_TRUE(QFileInfo::exists(placed + "/ParGen.xml"));
    {
        // Dropped at the end of this block without a rename, its folder is removed with its
        // contents.
        const Result<WorkFolder> dropped = makeWorkFolder(parent, ".work-");
        ASSERT_TRUE(dropped.ok());
        home.write("PROJECTS/" + QFileInfo(dropped->path()).fileName() + "/x", "x");
    }
    // Dirs only, so the file .work-FFFFFFFFFFFF is not listed; the lower-case decoy is all that is
    // left.
    EXPECT_EQ(QDir(parent).entryList({".work-????????????"}, QDir::Dirs | QDir::Hidden),
              QStringList{".work-0123456789ab"});

    // A missing parent fails with an error naming the path and ENOENT.
    const Result<WorkFolder> nowhere = makeWorkFolder(home.file("missing"), ".work-");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().indexOf("missing"), -1) << nowhere.error().toStdString();
    EXPECT_NE(nowhere.error().indexOf(reasonOf(ENOENT)), -1) << nowhere.error().toStdString();
}

TEST(AtomicFile, APairIsReplacedTogetherOrNotAtAll) {
    TempHome home;
    const auto pair = [&home](const QByteArray &first, const QByteArray &second) {
        return writeFilesAtomically(
            {{home.file("bank1.bin"), first}, {home.file("bank2.bin"), second}},
            Durability::Rebuildable);
    };
    ASSERT_TRUE(pair("old 1", "old 2").ok());
    ASSERT_TRUE(pair("new 1", "new 2").ok());
    EXPECT_EQ(home.read("bank1.bin"), "new 1");
    EXPECT_EQ(home.read("bank2.bin"), "new 2");

    // The second rename fails (a folder holds the name): the first file gets
    // its old content back, or vanishes again when there was none.
    struct Case {
        const char *name;
        std::optional<QByteArray> firstBefore;
    } cases[] = {{"replaced", QByteArray("old 1")}, {"created", std::nullopt}};
    // Each case gets a fresh folder so the failed save starts from known contents.
    for (const Case &c : cases) {
        TempHome folder;
        if (c.firstBefore)
            folder.write("bank1.bin", *c.firstBefore);
        // Writing a file inside bank2.bin makes bank2.bin a folder, so replacing it fails with
        // EISDIR.
        folder.write("bank2.bin/keep", "a folder in the way");
        const Status failed = writeFilesAtomically(
            {{folder.file("bank1.bin"), "new 1"}, {folder.file("bank2.bin"), "new 2"}},
            Durability::Rebuildable);
        ASSERT_FALSE(failed.ok()) << c.name;
        EXPECT_EQ(
            failed.error(),
            QString("Cannot write \"%1\": %2").arg(folder.file("bank2.bin"), reasonOf(EISDIR)))
            << c.name;
        // After the rollback the first file exists only if it existed before, and then with its
        // old content.
        EXPECT_EQ(QFileInfo::exists(folder.file("bank1.bin")), bool(c.firstBefore)) << c.name;
        if (c.firstBefore) {
            EXPECT_EQ(folder.read("bank1.bin"), *c.firstBefore) << c.name;
        }
        // The rollback leaves no temporary behind.
        EXPECT_EQ(test::temporariesIn(folder.path()), QStringList()) << c.name;
    }
}

TEST(AtomicFile, KeepsPermissionsAndWritesThroughALink) {
    TempHome home;
    home.write("real/ParGen.xml", "old");
    // Owner read and write plus group read is mode 0640, which the end of the test checks.
    ASSERT_TRUE(QFile::setPermissions(home.file("real/ParGen.xml"), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ReadGroup));
    home.makeFolder("conf");
    ASSERT_TRUE(QFile::link(home.file("real/ParGen.xml"), home.file("conf/ParGen.xml")));

    // Saving through the link replaces the target: the link stays a link and the real file gets
    // the new data and keeps its mode.
    ASSERT_TRUE(writeFileAtomically(home.file("conf/ParGen.xml"), "new").ok());
    EXPECT_TRUE(QFileInfo(home.file("conf/ParGen.xml")).isSymLink());
    EXPECT_EQ(home.read("real/ParGen.xml"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file("real/ParGen.xml")).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// On a full disk nothing is replaced, whatever the size of the data and
// however durable the save, and the message says where and why.
TEST(AtomicFile, AFullDiskLeavesEveryOldFileWhole) {
    LF_ON_SMALL_DISK(64);
    const QDir disk(test::smallDiskFolder());
    const QString single = disk.filePath("Linkforger.xml");
    const QString first = disk.filePath("bank1.bin");
    const QString second = disk.filePath("bank2.bin");
    ASSERT_TRUE(writeFileAtomically(single, "<old/>").ok());
    ASSERT_TRUE(
        writeFilesAtomically({{first, "old 1"}, {second, "old 2"}}, Durability::Rebuildable).ok());
    // The old files are written before the disk is filled; before is the snapshot every failed
    // save is compared with.
    test::fillDisk(disk.path());
    const QMap<QString, QByteArray> before = test::folderContents(disk.path());

    const QString noSpace = reasonOf(ENOSPC);
    // Even a 10-byte save must fail, so fillDisk has to leave no room for one.
    for (const qsizetype size : {qsizetype(10), qsizetype(20000), qsizetype(200000)}) {
        for (const Durability durability : {Durability::Synced, Durability::Rebuildable}) {
            const QByteArray data(size, 'n');
            const Status one = writeFileAtomically(single, data, durability);
            ASSERT_FALSE(one.ok()) << size;
            EXPECT_EQ(one.error(), QString("Cannot write \"%1\": %2").arg(single, noSpace));
            const Status two = writeFilesAtomically({{first, data}, {second, data}}, durability);
            ASSERT_FALSE(two.ok()) << size;
            // The pair's message is checked only for ENOSPC, not for which file it names.
            EXPECT_TRUE(two.error().contains(noSpace)) << two.error().toStdString();
            // After each attempt every file is as before and no temporary is left.
            EXPECT_EQ(test::folderContents(disk.path()), before) << size;
            EXPECT_EQ(test::temporariesIn(disk.path()), QStringList()) << size;
        }
    }
}

} // namespace
} // namespace lf
