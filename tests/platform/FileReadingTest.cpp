/*
 * Checks that whole-file reads refuse anything but a regular file within a byte limit. It also
 * checks that presence checks tell a missing file apart from one that cannot be looked up. Each
 * refusal must start with the quoted path and then give the reason.
 */
#include "platform/FileReading.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace lf {
namespace {

using test::reasonOf;
using test::TempHome;

TEST(FileReading, ReadersTakeOnlyRegularFilesWithinTheirLimit) {
    TempHome home;
    home.makeFolder("folder");
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.file("fifo")).constData(), 0644), 0);
    // A link to a character device must be judged by its target, so it is refused like the device
    // itself.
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
        const Result<QByteArray> read = readWholeFile(c.path, c.limit);
        ASSERT_FALSE(read.ok()) << c.path.toStdString();
        EXPECT_TRUE(read.error().startsWith(QString("Cannot read \"%1\": ").arg(c.path)))
            << read.error().toStdString();
        EXPECT_TRUE(read.error().contains(c.reason)) << read.error().toStdString();
    }
    // The limit is inclusive: small.txt holds 101 bytes, so it is refused above at limit 100 but
    // read whole at limit 101.
    EXPECT_EQ(readWholeFile(home.file("small.txt"), 101).value(), QByteArray(101, 'x'));
    // The size is reported with no limit applied, so the sparse file gives kReadLimit + 1, while
    // the FIFO is still refused.
    EXPECT_EQ(regularFileSize(home.file("huge.xml")).value(), kReadLimit + 1);
    EXPECT_FALSE(regularFileSize(home.file("fifo")).ok());
}

TEST(FileReading, OnlyAMissingFileIsAbsent) {
    LF_AS_A_USER;
    TempHome home;
    home.write("conf/ParGen.xml", "<Par_Gen/>");
    EXPECT_EQ(fileIsPresent(home.file("conf/ParGen.xml")).value(), true);
    EXPECT_EQ(fileIsPresent(home.file("conf/LoRaWAN_SetAccess.xml")).value(), false);
    // A path that runs through a regular file counts as absent, not as an error.
    EXPECT_EQ(fileIsPresent(home.file("conf/ParGen.xml/Linkforger.xml")).value(), false);

    const QByteArray folder = QFile::encodeName(home.file("conf"));
    // With the folder's mode at 0, names inside it cannot be looked up, so both the present file
    // and the missing file must fail with EACCES rather than answer true or false.
    ASSERT_EQ(::chmod(folder.constData(), 0), 0);
    for (const char *name : {"conf/ParGen.xml", "conf/LoRaWAN_SetAccess.xml"}) {
        const Result<bool> present = fileIsPresent(home.file(name));
        ASSERT_FALSE(present.ok()) << name;
        EXPECT_EQ(present.error(),
                  QString("Cannot read \"%1\": %2").arg(home.file(name), reasonOf(EACCES)));
    }
    ::chmod(folder.constData(), 0700);
}

} // namespace
} // namespace lf
