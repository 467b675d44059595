#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lf::test {
namespace {

// An application folder with the firmware image, a template configuration
// and a CSV file of devices.
struct Batch {
    TempHome home;
    Batch() {
        home.write("MASTER/SimQ8N31.sim", "image");
        home.write("Template/ParGen.xml",
                   parGenXml({{"LoRa_Activation_Method", "Over-the-Air Activation [OTAA]"}}));
    }
    void devices(const QByteArray &csv) const { home.write("devices.csv", csv); }
    ProcessResult run(const QStringList &more = {}) const {
        return runCli(QStringList{"batch", home.file("Template"), home.file("devices.csv"), "--out",
                                  home.file("PROJECTS")} +
                      more);
    }
    QStringList projects() const {
        return QDir(home.file("PROJECTS"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST(CliBatch, OneLinePerRowAndKeysWrittenBack) {
    Batch batch;
    batch.devices("name,Ethernet_IP4,LoRa_Application_Key\r\n"
                  "North,21,generate\r\n"
                  "South,300,generate\r\n"
                  "north,23,00\r\n");
    const ProcessResult result = batch.run({"--keys-out", batch.home.file("keys.csv")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    const QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << result.out.toStdString();
    EXPECT_EQ(lines[0], "row 2 \"North\": created, compiled");
    EXPECT_EQ(lines[1], "row 3 \"South\": not created, 1 fault: Error Ethernet!! IP Address 4 "
                        "must be between 0 and 255");
    EXPECT_EQ(lines[2], "row 4 \"north\": not created: Error! Name project is not valid because "
                        "directory already exists (the same name as row 2)");
    EXPECT_TRUE(lines[3].startsWith("keys written to "));
    EXPECT_EQ(batch.projects(), QStringList({"North"}));
    const QList<QByteArray> keys = batch.home.read("keys.csv").split('\n');
    ASSERT_EQ(keys.size(), 5);
    EXPECT_TRUE(keys[1].startsWith("North,21,")) << keys[1].toStdString();
    const QByteArray key = keys[1].mid(9, 32);
    EXPECT_TRUE(batch.home.read("PROJECTS/North/ParGen.xml").contains(key));
    EXPECT_NE(keys[2].mid(10, 32), key);
}

// The keys file and every file of a configuration that carries keys
// (ParGen.xml, bank2.bin) are the owner's alone, a keys file that an older
// version left readable by everyone included; the others follow the umask.
TEST(CliBatch, FilesWithKeysAreTheOwnersAlone) {
    const struct {
        unsigned umask;
        const char *ordinaryMode;
    } cases[] = {{022, "0644"}, {002, "0664"}};
    for (const auto &c : cases) {
        const ScopedUmask mask(c.umask);
        Batch batch;
        batch.home.write("Template/LoRaWAN_SetAccess.xml", ruleXml(QList<Row>{}));
        batch.home.write("keys.csv", "an older version's keys");
        ASSERT_EQ(::chmod(QFile::encodeName(batch.home.file("keys.csv")).constData(), 0644), 0);
        batch.devices("name,LoRa_Application_Key\nNorth,generate\nSouth,generate\n");
        const ProcessResult result = batch.run({"--keys-out", batch.home.file("keys.csv")});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(modeOf(batch.home.file("keys.csv")), "0600") << c.umask;
        ASSERT_EQ(batch.projects(), QStringList({"North", "South"}));
        for (const QString &project : batch.projects()) {
            const QDir folder(batch.home.file("PROJECTS/" + project));
            EXPECT_EQ(modeOf(folder.filePath("ParGen.xml")), "0600") << c.umask;
            EXPECT_EQ(modeOf(folder.filePath("bin/bank2.bin")), "0600") << c.umask;
            EXPECT_EQ(modeOf(folder.filePath("bin/bank1.bin")), c.ordinaryMode) << c.umask;
            EXPECT_EQ(modeOf(folder.filePath("LoRaWAN_SetAccess.xml")), c.ordinaryMode) << c.umask;
        }
    }
}

// The keys are kept before any device can receive them: when the keys file
// cannot be written, no configuration is made and nothing says "written".
TEST(CliBatch, KeysThatCannotBeWrittenStopTheBatch) {
    Batch batch;
    batch.devices("name,LoRa_Application_Key\nNorth,generate\n");
    const QString keys = batch.home.file("no such folder/keys.csv");
    const ProcessResult result = batch.run({"--keys-out", keys});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("Cannot write")) << result.err.toStdString();
    EXPECT_FALSE(result.out.contains("written")) << result.out.toStdString();
    EXPECT_TRUE(batch.projects().isEmpty()) << batch.projects().join(' ').toStdString();
}

TEST(CliBatch, RefusedBeforeAnythingIsWritten) {
    struct Case {
        QByteArray csv;
        QStringList more;
        const char *message;
    } cases[] = {
        {"name,Ethernet_IP9\nA,1\n", {}, "the column \"Ethernet_IP9\" is neither"},
        {"name,LoRa_Application_Key\nA,generate\n", {}, "give --keys-out FILE"},
        {"name\nA\n", {"--update"}, "--update needs a column device_ip"},
        {"name\nA\n", {"--keep-going"}, "--keep-going goes with --update"},
        {"name\n\"A\n", {}, "is not a well-formed CSV file"},
    };
    for (const Case &c : cases) {
        Batch batch;
        batch.devices(c.csv);
        const ProcessResult result = batch.run(c.more);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(batch.home.file("PROJECTS"))) << c.message;
    }
}

#ifndef Q_OS_WIN
TEST(CliBatch, UpdatesAgainstTheLoopback) {
    for (const bool keepGoing : {false, true}) {
        Batch batch;
        writeStandInUpdater(batch.home.path());
        batch.devices("name,device_ip\n"
                      "A,127.0.0.1\n"
                      "B,not an address\n"
                      "C,127.0.0.1\n"
                      "D,\n");
        QStringList more{"--update", "--option", "2", "--home", batch.home.path()};
        if (keepGoing)
            more << "--keep-going";
        const ProcessResult result = batch.run(more);
        if (result.err.contains("No ping can be sent") || result.err.contains("no way to send"))
            GTEST_SKIP() << "this machine sends no ICMP echo: " << result.err.toStdString();
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        const QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << result.out.toStdString();
        EXPECT_EQ(lines[0], "row 2 \"A\": created, compiled, updated");
        EXPECT_TRUE(lines[1].startsWith("row 3 \"B\": created, compiled, not updated: Error!!! "
                                        "Check the Ip Address"))
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], keepGoing ? QString("row 4 \"C\": created, compiled, updated")
                                      : QString("row 4 \"C\": created, compiled, not updated: the "
                                                "update of row 3 failed (--keep-going goes on)"));
        EXPECT_EQ(lines[3], "row 5 \"D\": created, compiled, not updated: no device_ip");
        EXPECT_TRUE(result.err.contains("row 2: Pinging 127.0.0.1 ..."))
            << result.err.toStdString();
        EXPECT_TRUE(
            batch.home.read("PROJECTS/A/update.log").contains("\t127.0.0.1\tConfiguration\t"));
        EXPECT_EQ(QFileInfo::exists(batch.home.file("PROJECTS/C/update.log")), keepGoing);
    }
}
#endif

} // namespace
} // namespace lf::test
