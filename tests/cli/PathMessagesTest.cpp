// Messages about the paths given that say what happened: a folder on the way
// that is a file or may not be searched is named, not "no such folder"; a
// name longer than a file system takes is told with its length, and no
// warning of Qt's reaches standard error.

#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lf::test {
namespace {

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

struct Case {
    QStringList arguments;
    QString err;
};

// Expects exit code 2 and standard error equal to the "linkforger-cli: " prefix plus the message,
// so any extra line, such as a Qt warning, fails; standard output is not checked.
void expectRefused(const Case &c) {
    const ProcessResult result = runCli(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(QString::fromUtf8(result.err), "linkforger-cli: " + c.err)
        << c.arguments.join(' ').toStdString();
}

// "file" is a plain file, so for file/Plant the folder on the way is a file. check words its
// message "cannot be checked", the other commands "cannot be used".
TEST(PathMessages, AFileOnTheWayIsNamed) {
    TempHome home;
    home.write("file", "not a folder");
    const QString inside = home.file("file/Plant");
    const QString onTheWay =
        QString("\"%1\" on its way is not a folder").arg(native(home.file("file")));
    const Case cases[] = {
        {{"check", inside},
         QString("\"%1\" cannot be checked: %2\n").arg(native(inside), onTheWay)},
        {{"compile", inside}, QString("\"%1\" cannot be used: %2\n").arg(native(inside), onTheWay)},
        {{"new", inside, "Pump"},
         QString("\"%1\" cannot be used: %2\n").arg(native(inside), onTheWay)},
    };
    for (const Case &c : cases)
        expectRefused(c);
}

TEST(PathMessages, AFolderThatMayNotBeSearchedIsNamed) {
    LF_AS_A_USER;
    TempHome home;
    home.write("closed/Plant/ParGen.xml", parGenXml({}));
    const QString closed = home.file("closed");
    // Mode 0 removes search permission from closed, so closed/Plant cannot be reached even though
    // it exists; the mode is set back to 0755 after the cases.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    const QString inside = home.file("closed/Plant");
    const QString notSearched =
        QString("the folder \"%1\" on its way may not be searched").arg(native(closed));
    const Case cases[] = {
        {{"check", inside},
         QString("\"%1\" cannot be checked: %2\n").arg(native(inside), notSearched)},
        {{"map", inside}, QString("\"%1\" cannot be used: %2\n").arg(native(inside), notSearched)},
        {{"new", inside, "Pump"},
         QString("\"%1\" cannot be used: %2\n").arg(native(inside), notSearched)},
    };
    for (const Case &c : cases)
        expectRefused(c);
    ::chmod(QFile::encodeName(closed).constData(), 0755);
}

TEST(PathMessages, ANameTooLongIsToldWithItsLength) {
    TempHome home;
    home.write("Plant/ParGen.xml", parGenXml({}));
    home.write("Plant/LoRaWAN_SetAccess.xml", ruleXml(QList<Row>()));
    home.makeFolder("PROJECTS");
    // 300 one-byte letters make 300 bytes, over the limit of 255 that the message states.
    const QString name(300, 'a');
    const QString tooLong = "name too long (300 bytes, the limit is 255)";
    const QString longPath = home.file(name + "/x");
    const Case cases[] = {
        {{"check", home.file(name)}, QString("\"%1\": %2\n").arg(native(home.file(name)), tooLong)},
        {{"compile", home.file("Plant"), "--out", longPath},
         QString("\"%1\": %2\n").arg(native(longPath), tooLong)},
        {{"map", home.file("Plant"), "--svg", longPath},
         QString("\"%1\": %2\n").arg(native(longPath), tooLong)},
        {{"new", home.file("PROJECTS"), name},
         QString("Error! Name project is not valid: %1\n").arg(tooLong)},
        // Two-byte letters count as two.
        {{"new", home.file("PROJECTS"), QString(200, QChar(0xe4))},
         "Error! Name project is not valid: name too long (400 bytes, the limit is 255)\n"},
    };
    for (const Case &c : cases)
        expectRefused(c);
    // None of the refused new runs left anything in PROJECTS.
    EXPECT_EQ(QDir(home.file("PROJECTS")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());

    // A batch row: refused with its reason before Qt is handed the name.
    home.write("devices.csv", ("name\n" + name + "\n").toUtf8());
    // The CSV's one row is the 300-letter name. batch exits with 1 and reports the row as not
    // created on standard output, and standard error must stay empty.
    const ProcessResult batch =
        runCli({"batch", home.file("Plant"), home.file("devices.csv"), "--out", home.file("B")});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(batch.out).contains(
        QString("not created: Error! Name project is not valid: %1").arg(tooLong)))
        << batch.out.toStdString();
    EXPECT_EQ(batch.err, QByteArray());
}

} // namespace
} // namespace lf::test
