/*
 * Checks the DevEUI helpers. checkedDevEui turns text into sixteen upper-case hexadecimal digits,
 * or refuses it with a message that quotes the input. saveDevEui writes that form plus a newline
 * into a folder's DevEUI file, and readDevEui reads it back. A missing file reads as an empty
 * optional, a value of blanks removes the file, and a refused value leaves the earlier file as it
 * was.
 */
#include "params/DevEuiFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lf {
namespace {

// The file is opened without the text flag, so the bytes land exactly as given; this lets a test
// plant CR LF line ends and leading blanks.
void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(DevEuiFile, TextIsTakenAsSixteenHexDigits) {
    const struct {
        const char *given;
        const char *kept; // empty: refused
    } cases[] = {
        {"70b3d57ed0000001", "70B3D57ED0000001"},
        {"70-B3-D5-7E-D0-00-00-01", "70B3D57ED0000001"},
        {"0x70B3D57ED0000001", "70B3D57ED0000001"},
        {"70B3D57ED000001", ""},   // one digit short
        {"70B3D57ED00000011", ""}, // one too many
        {"70B3D57ED000000G", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        const Result<QString> devEui = checkedDevEui(QString::fromUtf8(c.given));
        // A non-empty expectation marks a case that must be accepted; every refused case must
        // carry the same message with the given text quoted.
        if (*c.kept) {
            ASSERT_TRUE(devEui.ok()) << devEui.error().toStdString();
            EXPECT_EQ(devEui.value(), QString::fromLatin1(c.kept));
        } else {
            ASSERT_FALSE(devEui.ok());
            EXPECT_EQ(devEui.error(), QStringLiteral("The DevEUI must be 16 hexadecimal digits, "
                                                     "not \"%1\".")
                                          .arg(QString::fromUtf8(c.given)));
        }
    }
}

TEST(DevEuiFile, SavedReadAndCleared) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Result<std::optional<QString>> none = readDevEui(folder.path());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().has_value());

    ASSERT_TRUE(saveDevEui(folder.path(), "70:b3:d5:7e:d0:00:00:01").ok());
    QFile file(devEuiFileIn(folder.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "70B3D57ED0000001\n");
    const Result<std::optional<QString>> kept = readDevEui(folder.path());
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.value(), std::optional<QString>("70B3D57ED0000001"));

    // Three digits are refused, and the read below shows the saved value outlived the failed save.
    EXPECT_FALSE(saveDevEui(folder.path(), "123").ok());
    EXPECT_EQ(readDevEui(folder.path()).value(), std::optional<QString>("70B3D57ED0000001"));

    // A value of blanks only counts as clearing the file, not as refused input.
    ASSERT_TRUE(saveDevEui(folder.path(), "  ").ok());
    EXPECT_FALSE(QFile::exists(devEuiFileIn(folder.path())));
    EXPECT_TRUE(saveDevEui(folder.path(), "").ok()); // nothing to remove
}

TEST(DevEuiFile, AFileEditedByHandIsReadOrRefusedWithItsPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = devEuiFileIn(folder.path());
    // Leading blanks and a CR LF end are trimmed on reading, and the lower-case digits come back
    // upper-cased.
    writeBytes(path, "  70b3d57ed0000001\r\n");
    EXPECT_EQ(readDevEui(folder.path()).value(), std::optional<QString>("70B3D57ED0000001"));

    writeBytes(path, "70B3D57ED0000001\n70B3D57ED0000002\n");
    const Result<std::optional<QString>> two = readDevEui(folder.path());
    ASSERT_FALSE(two.ok());
    EXPECT_TRUE(two.error().startsWith(QStringLiteral("Cannot read \"%1\": ").arg(path)))
        << two.error().toStdString();

    QFile::remove(path);
    // A folder in the file's place makes reading fail instead of reading as absent.
    ASSERT_TRUE(QDir(folder.path()).mkdir(kDevEuiFileName));
    EXPECT_FALSE(readDevEui(folder.path()).ok());
}

} // namespace
} // namespace lf
