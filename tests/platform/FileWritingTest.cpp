#include "platform/FileWriting.h"
#include "common/Paths.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {
namespace {

using test::reasonOf;
using test::TempHome;

TEST(FileWriting, ASaveRemovesStaleTemporariesOfItsOwnNamingOnly) {
    TempHome home;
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
    home.makeFolder("notes.lftmp.abc123");
    ASSERT_TRUE(QFile::link(home.file("bank1.bin.backup"), home.file("link.lftmp.abcdef")));
    const int held = ::open(QFile::encodeName(home.file("bank2.bin.lftmp.HeLd01")).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(home.file("bank1.bin"), "new").ok());

    ::close(held);
    for (const QString &name : stale)
        EXPECT_FALSE(QFileInfo::exists(home.file(name))) << name.toStdString();
    for (const QString &name : kept + QStringList{"notes.lftmp.abc123", "link.lftmp.abcdef"})
        EXPECT_TRUE(QFileInfo::exists(home.file(name))) << name.toStdString();
    EXPECT_EQ(home.read("bank1.bin"), "new");
}

TEST(FileWriting, WritesEveryByteAndReportsUnwritablePlaces) {
    TempHome home;
    QByteArray data(100000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    ASSERT_TRUE(writeFileAtomically(home.file("x.bin"), data).ok());
    EXPECT_EQ(home.read("x.bin"), data);
    ASSERT_TRUE(writeFileAtomically(home.file("x.bin"), "short").ok());
    EXPECT_EQ(home.read("x.bin"), QByteArray("short"));

    home.write("file", "I am a file");
    const Status failed = writeFileAtomically(home.file("file/x.bin"), data);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().contains(displayPath(home.file("file/x.bin"))));
    EXPECT_FALSE(failed.error().endsWith("Unknown error")) << failed.error().toStdString();
}

TEST(FileWriting, APairIsReplacedTogetherOrNotAtAll) {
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
    for (const Case &c : cases) {
        TempHome folder;
        if (c.firstBefore)
            folder.write("bank1.bin", *c.firstBefore);
        folder.write("bank2.bin/keep", "a folder in the way");
        const Status failed = writeFilesAtomically(
            {{folder.file("bank1.bin"), "new 1"}, {folder.file("bank2.bin"), "new 2"}},
            Durability::Rebuildable);
        ASSERT_FALSE(failed.ok()) << c.name;
        EXPECT_EQ(
            failed.error(),
            QString("Cannot write \"%1\": %2").arg(folder.file("bank2.bin"), reasonOf(EISDIR)))
            << c.name;
        EXPECT_EQ(QFileInfo::exists(folder.file("bank1.bin")), bool(c.firstBefore)) << c.name;
        if (c.firstBefore) {
            EXPECT_EQ(folder.read("bank1.bin"), *c.firstBefore) << c.name;
        }
        EXPECT_EQ(test::temporariesIn(folder.path()), QStringList()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.file(".lfjournal"))) << c.name;
    }
}

// What a save of a pair killed between its renames leaves: the record naming
// both temporaries, one of them already renamed. The next save of the folder,
// or a reader, puts the rest in place; a save of another file leaves the
// named temporary alone, since it is the only copy of the new pair.
TEST(FileWriting, APairLeftHalfReplacedByAKillIsFinishedByItsNextSaveOrReader) {
    // Built with its NULs (a plain C string would end at the first).
    static constexpr char kRecord[] =
        "linkforger file set\nbank1.bin.lftmp.AAAAAA\0bank2.bin.lftmp.BBBBBB\0";
    const QByteArray record(kRecord, sizeof kRecord - 1);
    const auto leaveHalfReplaced = [&record](const TempHome &home) {
        home.write("bank1.bin", "new 1"); // renamed before the kill
        home.write("bank2.bin", "old 2");
        home.write("bank2.bin.lftmp.BBBBBB", "new 2");
        home.write("bank1.bin.lftmp.CCCCCC", "old 1"); // the copy kept for a failed rename
        home.write(".lfjournal", record);
    };
    struct Case {
        const char *name;
        std::function<Status(const TempHome &)> next;
        QByteArray bank1, bank2;     // after it
        QStringList temporariesLeft; // ditto
    } cases[] = {
        {"a reader",
         [](const TempHome &home) { return finishInterruptedFileSet(home.path()); },
         "new 1",
         "new 2",
         {"bank1.bin.lftmp.CCCCCC"}},
        {"the next save of the pair",
         [](const TempHome &home) {
             return writeFilesAtomically(
                 {{home.file("bank1.bin"), "third 1"}, {home.file("bank2.bin"), "third 2"}},
                 Durability::Rebuildable);
         },
         "third 1",
         "third 2",
         {}},
        {"a save of another file",
         [](const TempHome &home) { return writeFileAtomically(home.file("notes.txt"), "n"); },
         "new 1",
         "old 2",
         {"bank2.bin.lftmp.BBBBBB"}},
    };
    for (const Case &c : cases) {
        TempHome home;
        leaveHalfReplaced(home);
        ASSERT_TRUE(c.next(home).ok()) << c.name;
        EXPECT_EQ(home.read("bank1.bin"), c.bank1) << c.name;
        EXPECT_EQ(home.read("bank2.bin"), c.bank2) << c.name;
        EXPECT_EQ(test::temporariesIn(home.path()), c.temporariesLeft) << c.name;
        // The record stays until the pair is finished, with it.
        EXPECT_EQ(QFileInfo::exists(home.file(".lfjournal")), c.bank2 == "old 2") << c.name;
    }
}

// A file of the record's name that the tool did not write is the user's: it
// stays, and the pair beside it is not replaced. One cut short by a crash of
// the system names nothing and goes.
TEST(FileWriting, ARecordNotWrittenByTheToolIsLeftAlone) {
    struct Case {
        const char *name;
        QByteArray content;
        bool foreign;
    } cases[] = {
        {"the user's notes", "my notes", true},
        {"a record cut short", "linkforger fi", false},
        {"an empty record", "", false},
    };
    for (const Case &c : cases) {
        TempHome home;
        home.write("bank1.bin", "old 1");
        home.write("bank2.bin", "old 2");
        home.write(".lfjournal", c.content);
        const Status saved = writeFilesAtomically(
            {{home.file("bank1.bin"), "new 1"}, {home.file("bank2.bin"), "new 2"}},
            Durability::Rebuildable);
        EXPECT_EQ(finishInterruptedFileSet(home.path()).ok(), !c.foreign) << c.name;
        if (c.foreign) {
            ASSERT_FALSE(saved.ok()) << c.name;
            EXPECT_EQ(saved.error(),
                      QString("\"%1\" is in the way: the tool keeps its record of files replaced "
                              "together under that name. Move it elsewhere.")
                          .arg(home.file(".lfjournal")));
            EXPECT_EQ(home.read(".lfjournal"), c.content) << c.name;
            EXPECT_EQ(home.read("bank1.bin"), "old 1") << c.name;
            EXPECT_EQ(home.read("bank2.bin"), "old 2") << c.name;
        } else {
            EXPECT_TRUE(saved.ok()) << c.name;
            EXPECT_FALSE(QFileInfo::exists(home.file(".lfjournal"))) << c.name;
            EXPECT_EQ(home.read("bank1.bin"), "new 1") << c.name;
            EXPECT_EQ(home.read("bank2.bin"), "new 2") << c.name;
        }
        EXPECT_EQ(test::temporariesIn(home.path()), QStringList()) << c.name;
    }
}

TEST(FileWriting, KeepsPermissionsAndWritesThroughALink) {
    TempHome home;
    home.write("real/ParGen.xml", "old");
    ASSERT_TRUE(QFile::setPermissions(home.file("real/ParGen.xml"), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ReadGroup));
    home.makeFolder("conf");
    ASSERT_TRUE(QFile::link(home.file("real/ParGen.xml"), home.file("conf/ParGen.xml")));

    ASSERT_TRUE(writeFileAtomically(home.file("conf/ParGen.xml"), "new").ok());
    EXPECT_TRUE(QFileInfo(home.file("conf/ParGen.xml")).isSymLink());
    EXPECT_EQ(home.read("real/ParGen.xml"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(home.file("real/ParGen.xml")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A file of keys is for its owner alone: created 0600 (the umask may only make
// it stricter), and a replaced one keeps only the owner's part of its mode, so
// a stricter mode the user set stays and an older version's 0644 is
// tightened. Any other file is created as the umask says and keeps the mode
// of the file it replaces.
TEST(FileWriting, AFileOfKeysIsTheOwnersAlone) {
    constexpr auto ownerOnly = FileAccess::OwnerOnly;
    constexpr auto ordinary = FileAccess::Ordinary;
    struct Case {
        FileAccess access;
        unsigned umask;
        int oldMode; // -1: no file there
        const char *mode;
    } cases[] = {
        {ownerOnly, 022, -1, "0600"},  {ownerOnly, 002, -1, "0600"},
        {ownerOnly, 0, -1, "0600"},    {ownerOnly, 077, -1, "0600"},
        {ownerOnly, 0277, -1, "0400"}, {ownerOnly, 0, 0644, "0600"},
        {ownerOnly, 0, 0640, "0600"},  {ownerOnly, 0, 0666, "0600"},
        {ownerOnly, 0, 0755, "0600"},  {ownerOnly, 022, 0600, "0600"},
        {ownerOnly, 0, 0200, "0200"},  {ordinary, 022, -1, "0644"},
        {ordinary, 002, -1, "0664"},   {ordinary, 077, -1, "0600"},
        {ordinary, 077, 0644, "0644"}, {ordinary, 022, 0604, "0604"},
        {ordinary, 022, 0600, "0600"}, {ordinary, 0, 0755, "0755"},
    };
    for (const Case &c : cases) {
        const std::string name =
            QString("%1 umask %2 old %3")
                .arg(c.access == ownerOnly ? "owner only" : "ordinary")
                .arg(c.umask, 4, 8, QChar('0'))
                .arg(c.oldMode < 0 ? QString("none") : QString::number(c.oldMode, 8))
                .toStdString();
        TempHome home;
        const QString path = home.file("ParGen.xml");
        if (c.oldMode >= 0) {
            home.write("ParGen.xml", "old");
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(c.oldMode)), 0);
        }
        const test::ScopedUmask mask(c.umask);
        ASSERT_TRUE(writeFileAtomically(path, "new", Durability::Synced, c.access).ok()) << name;
        EXPECT_EQ(test::modeOf(path), c.mode) << name;
        EXPECT_EQ(test::readFile(path), "new") << name;
    }
}

// A read-only file is the user's protection: refused, whatever it holds.
TEST(FileWriting, AReadOnlyFileOfKeysIsLeftAlone) {
    LF_AS_A_USER;
    TempHome home;
    home.write("keys.csv", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(home.file("keys.csv")).constData(), 0400), 0);
    const Status refused = writeFileAtomically(home.file("keys.csv"), "new", Durability::Synced,
                                               FileAccess::OwnerOnly);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              QString("Cannot write \"%1\": %2").arg(home.file("keys.csv"), reasonOf(EACCES)));
    EXPECT_EQ(home.read("keys.csv"), "old");
    EXPECT_EQ(test::modeOf(home.file("keys.csv")), "0400");
}

// Each file of a pair has its own access; a file put back after a failed
// rename gets its old mode back, not the one it would have had.
TEST(FileWriting, APairSetsEachFilesModeAndARestoreKeepsTheOldOne) {
    const test::ScopedUmask mask(022);
    TempHome home;
    ASSERT_TRUE(writeFilesAtomically({{home.file("bank1.bin"), "1", FileAccess::Ordinary},
                                      {home.file("bank2.bin"), "2", FileAccess::OwnerOnly}},
                                     Durability::Rebuildable)
                    .ok());
    EXPECT_EQ(test::modeOf(home.file("bank1.bin")), "0644");
    EXPECT_EQ(test::modeOf(home.file("bank2.bin")), "0600");

    home.write("old/keys.bin", "old keys");
    ASSERT_EQ(::chmod(QFile::encodeName(home.file("old/keys.bin")).constData(), 0644), 0);
    home.write("old/bank2.bin/keep", "a folder in the way");
    const Status failed =
        writeFilesAtomically({{home.file("old/keys.bin"), "new keys", FileAccess::OwnerOnly},
                              {home.file("old/bank2.bin"), "2", FileAccess::OwnerOnly}},
                             Durability::Rebuildable);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(home.read("old/keys.bin"), "old keys");
    EXPECT_EQ(test::modeOf(home.file("old/keys.bin")), "0644");
    EXPECT_EQ(test::temporariesIn(home.file("old")), QStringList());
}

// On a full disk nothing is replaced, whatever the size of the data and
// however durable the save, and the message says where and why.
TEST(FileWriting, AFullDiskLeavesEveryOldFileWhole) {
    LF_ON_SMALL_DISK(64);
    const QDir disk(test::smallDiskFolder());
    const QString single = disk.filePath("Linkforger.xml");
    const QString first = disk.filePath("bank1.bin");
    const QString second = disk.filePath("bank2.bin");
    ASSERT_TRUE(writeFileAtomically(single, "<old/>").ok());
    ASSERT_TRUE(
        writeFilesAtomically({{first, "old 1"}, {second, "old 2"}}, Durability::Rebuildable).ok());
    test::fillDisk(disk.path());
    const QMap<QString, QByteArray> before = test::folderContents(disk.path());

    const QString noSpace = reasonOf(ENOSPC);
    for (const qsizetype size : {qsizetype(10), qsizetype(20000), qsizetype(200000)}) {
        for (const Durability durability : {Durability::Synced, Durability::Rebuildable}) {
            const QByteArray data(size, 'n');
            const Status one = writeFileAtomically(single, data, durability);
            ASSERT_FALSE(one.ok()) << size;
            EXPECT_EQ(one.error(), QString("Cannot write \"%1\": %2").arg(single, noSpace));
            const Status two = writeFilesAtomically({{first, data}, {second, data}}, durability);
            ASSERT_FALSE(two.ok()) << size;
            EXPECT_TRUE(two.error().contains(noSpace)) << two.error().toStdString();
            EXPECT_EQ(test::folderContents(disk.path()), before) << size;
            EXPECT_EQ(test::temporariesIn(disk.path()), QStringList()) << size;
        }
    }
}

} // namespace
} // namespace lf
