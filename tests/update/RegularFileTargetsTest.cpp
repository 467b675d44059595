// Every save of the tool's files replaces regular files only: a device node,
// a FIFO, a socket or a link to a device at the target is refused with its
// path and reason, and is still there, untouched, afterwards.

#include "lorawan/RuleFile.h"
#include "params/ParameterFile.h"
#include "platform/FileWriting.h"
#include "session/SettingsFile.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "update/DeviceUpdate.h"
#include "update/UpdaterFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace lf {
namespace {

using test::NodeKind;

struct Writer {
    const char *name;
    // The target's name in the scratch folder.
    const char *target;
    std::function<Status(const QString &folder)> write;
};

QList<Writer> writers() {
    return {
        {"settings file", "Linkforger.xml",
         [](const QString &folder) {
             return writeSettingsFile(QDir(folder).filePath("Linkforger.xml"), Settings{});
         }},
        {"parameter file", "ParGen.xml",
         [](const QString &folder) {
             return saveParameterFile(ParameterSet{}, QDir(folder).filePath("ParGen.xml"));
         }},
        {"rule file", "LoRaWAN_SetAccess.xml",
         [](const QString &folder) {
             return writeRuleFile(QDir(folder).filePath("LoRaWAN_SetAccess.xml"), RuleTables{});
         }},
        {"updater file", "Ethernet_Update.xml",
         [](const QString &folder) {
             UpdaterFileInputs inputs;
             inputs.address = "127.0.0.1";
             inputs.masterFolder = QDir(folder).filePath("MASTER");
             inputs.configurationFolder = folder;
             return saveUpdaterFile(folder, inputs);
         }},
        {"update log", "update.log",
         [](const QString &folder) { return appendUpdateLog(folder, "a line"); }},
        {"the second of a pair", "bank2.bin",
         [](const QString &folder) {
             return writeFilesAtomically({{QDir(folder).filePath("bank1.bin"), "one"},
                                          {QDir(folder).filePath("bank2.bin"), "two"}},
                                         Durability::Rebuildable);
         }},
    };
}

TEST(RegularFileTargets, NoSaveReplacesANodeAndEachSaysWhy) {
    int skipped = 0;
    for (const test::NodeCase &node : test::nodeCases()) {
        for (const Writer &writer : writers()) {
            SCOPED_TRACE(std::string(writer.name) + " onto " + node.name);
            test::TempHome home;
            const QString target = home.file(QString::fromLatin1(writer.target));
            if (const QString cannot = test::makeNode(node.kind, target); !cannot.isEmpty()) {
                ++skipped;
                continue;
            }
            const Status written = writer.write(home.path());
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error(),
                      QString("Cannot write \"%1\": it is not a regular file")
                          .arg(QDir::toNativeSeparators(test::nodeNamed(node.kind, target))));
            EXPECT_TRUE(test::isStillNode(node.kind, target));
            // Nothing else of the save was left or put in place either.
            EXPECT_FALSE(QFileInfo::exists(home.file("bank1.bin")));
            EXPECT_EQ(test::temporariesIn(home.path()), QStringList());
        }
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need device nodes, which only root can make";
}

// A target that is a regular file behind the check is written as before,
// and the check itself tells a folder from the other kinds.
TEST(RegularFileTargets, TheCheckBeforeAWriteNamesWhatIsThere) {
    test::TempHome home;
    home.write("file", "x");
    home.makeFolder("folder");
    ASSERT_EQ(test::makeNode(NodeKind::Fifo, home.file("fifo")), QString());
    EXPECT_TRUE(checkSaveTarget(home.file("file")).ok());
    EXPECT_TRUE(checkSaveTarget(home.file("absent")).ok());
    EXPECT_EQ(checkSaveTarget(home.file("folder")).error(),
              QString("Cannot write \"%1\": it is a folder").arg(home.file("folder")));
    EXPECT_EQ(checkSaveTarget(home.file("fifo")).error(),
              QString("Cannot write \"%1\": it is not a regular file").arg(home.file("fifo")));
}

} // namespace
} // namespace lf
