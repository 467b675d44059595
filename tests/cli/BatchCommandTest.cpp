#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    ProcessResult run(const QStringList &more = {}, bool withOut = true) const {
        QStringList arguments{"batch", home.file("Template"), home.file("devices.csv")};
        if (withOut)
            arguments << "--out" << home.file("PROJECTS");
        return runCli(arguments + more);
    }
    // Everything at the top of the home, hidden entries and dangling links too.
    QStringList entries() const {
        return QDir(home.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name);
    }
    QStringList projects(const QString &folder = "PROJECTS") const {
        return QDir(home.file(folder))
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
    EXPECT_TRUE(lines[3].startsWith("keys written to ")) << lines[3].toStdString();
    EXPECT_EQ(batch.projects(), QStringList({"North"}));
    // The keys of the created row, and only those: the file matches the
    // configurations on disk.
    const QList<QByteArray> keys = batch.home.read("keys.csv").split('\n');
    ASSERT_EQ(keys.size(), 3) << batch.home.read("keys.csv").toStdString();
    EXPECT_EQ(keys[0], "name,Ethernet_IP4,LoRa_Application_Key\r");
    EXPECT_TRUE(keys[1].startsWith("North,21,")) << keys[1].toStdString();
    const QByteArray key = keys[1].mid(9, 32);
    EXPECT_TRUE(batch.home.read("PROJECTS/North/ParGen.xml").contains(key));
    EXPECT_EQ(batch.entries(),
              QStringList({"MASTER", "PROJECTS", "Template", "devices.csv", "keys.csv"}));
}

// The keys file and every file of a configuration that carries keys
// (ParGen.xml, bank2.bin) are the owner's alone; the others follow the
// umask.
TEST(CliBatch, FilesWithKeysAreTheOwnersAlone) {
    const struct {
        unsigned umask;
        const char *ordinaryMode;
    } cases[] = {{022, "0644"}, {002, "0664"}};
    for (const auto &c : cases) {
        const ScopedUmask mask(c.umask);
        Batch batch;
        batch.home.write("Template/LoRaWAN_SetAccess.xml", ruleXml(QList<Row>{}));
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
// cannot be written, no configuration is made, no folder is left behind (not
// even the PROJECTS_DIR the run would have made) and nothing says "written".
TEST(CliBatch, KeysThatCannotBeWrittenStopTheBatchAndLeaveNothing) {
    struct Case {
        const char *what;
        const char *keys; // under the home
        const char *reason;
    } const cases[] = {
        {"a missing folder", "no such folder/keys.csv", "No such file or directory"},
        {"a file where its folder should be", "devices.csv/keys.csv", "Not a directory"},
        {"a name too long", "k%1.csv", "name too long (305 bytes, the limit is 255)"},
        {"a folder in the way", "Template", "already exists and is never replaced"},
        {"a link to nowhere", "dangling", "already exists and is never replaced"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Batch batch;
        batch.devices("name,LoRa_Application_Key\nNorth,generate\n");
        ASSERT_TRUE(QFile::link(batch.home.file("nowhere"), batch.home.file("dangling")));
        const QStringList before = batch.entries();
        QString keysName = QString::fromLatin1(c.keys);
        keysName.replace(QLatin1String("%1"), QString(300, 'k'));
        const QString keys = batch.home.file(keysName);
        const ProcessResult result = batch.run(
            {"--out", batch.home.file("new/PROJECTS"), "--keys-out", keys}, /*withOut=*/false);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.reason)) << result.err.toStdString();
        EXPECT_FALSE(result.out.contains("written")) << result.out.toStdString();
        EXPECT_EQ(batch.entries(), before);
    }
}

// The rows are on the disk before the summary calls them created: a sync
// that fails (the final one of what was written, or the one of the renames
// into PROJECTS) fails every row, and leaves neither a configuration nor a
// work folder that the next run would have to clear.
TEST(CliBatch, ASyncThatFailsCreatesNothing) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (const QString why = killAtRenameUnavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    struct Case {
        const char *what;
        const char *calls;
    } const cases[] = {
        {"the sync of what was written", "syncfs"},
        {"the sync of the renames", "fsync,fdatasync"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Batch batch;
        batch.devices("name,Ethernet_IP4\nNorth,21\nSouth,22\n");
        QDir().mkpath(batch.home.file("PROJECTS"));
        const ProcessResult result = runProgram(
            strace,
            straceSanitizerOptions() +
                QStringList{"-f", "-o", "/dev/null", "-e",
                            QStringLiteral("inject=%1:error=EIO").arg(QLatin1String(c.calls)),
                            QStringLiteral(LF_CLI_PATH), "batch", batch.home.file("Template"),
                            batch.home.file("devices.csv"), "--out", batch.home.file("PROJECTS")});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        const QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << result.out.toStdString();
        for (const QString &line : lines) {
            EXPECT_TRUE(line.contains("not created: ") && line.contains("Input/output error"))
                << line.toStdString();
        }
        EXPECT_EQ(batch.projects(), QStringList());
        // Unhindered, the next run creates both.
        const ProcessResult next = batch.run();
        EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
        EXPECT_EQ(batch.projects(), QStringList({"North", "South"}));
    }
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

// Hostile tables: a cell that cannot be taken whole refuses the whole batch
// before anything is written, naming its row and column; a name that could be
// mistaken for another or for the tool's own files refuses its row as Step 1
// refuses it.
TEST(CliBatch, HostileTablesAreRefused) {
    const QString notValid = "not created: Error! Name project is not valid";
    struct Case {
        const char *what;
        QByteArray csv;
        int exitCode;
        QString message;  // on standard error for exit 2, else the row's line
        QStringList made; // the folders under PROJECTS afterwards
    } const cases[] = {
        {"a byte that is not UTF-8 at a cell's end",
         "name,Ethernet_IP4\nPump\xE9,21\n",
         2,
         "row 2, column 1 (name) is not UTF-8 text",
         {}},
        {"not UTF-8 in another column",
         "name,Eth_Conn_Device_Name\nA,ok\nB,Hall\xC3\n",
         2,
         "row 3, column 2 (Eth_Conn_Device_Name) is not UTF-8 text",
         {}},
        {"a NUL in a name",
         QByteArray("name\na\0b\n", 9),
         2,
         "row 2, column 1 (name) holds the control character 0x00",
         {}},
        {"a NUL at a value's end",
         QByteArray("name,Eth_Conn_Device_Name\nA,Hall\0\n", 33),
         2,
         "row 2, column 2 (Eth_Conn_Device_Name) holds the control character 0x00",
         {}},
        {"a work folder's name",
         "name\n.batch-0123456789AB\n",
         1,
         "row 2 \".batch-0123456789AB\": " + notValid,
         {}},
        {"a hidden name", "name\n.Pump\n", 1, "row 2 \".Pump\": " + notValid, {}},
        {"a blank name", "name\n\" \"\n", 1, "row 2 \" \": " + notValid, {}},
        {"a blank at the end", "name\nTEST\nTEST \n", 1, "row 3 \"TEST \": " + notValid, {"TEST"}},
        {"a blank at the start", "name\n\" TEST\"\n", 1, "row 2 \" TEST\": " + notValid, {}},
        {"a dot at the end", "name\nTEST.\n", 1, "row 2 \"TEST.\": " + notValid, {}},
        {"a formula is a name like any other",
         "name\n=1+2\n",
         0,
         "row 2 \"=1+2\": created, compiled",
         {"=1+2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Batch batch;
        batch.devices(c.csv);
        const ProcessResult result = batch.run();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(result.err.contains(c.message.toUtf8())) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(
                QDir::toNativeSeparators(batch.home.file("devices.csv")).toUtf8()))
                << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
            EXPECT_FALSE(QFileInfo::exists(batch.home.file("PROJECTS")));
        } else {
            EXPECT_TRUE(QString::fromUtf8(result.out).split('\n').contains(c.message))
                << result.out.toStdString();
            EXPECT_EQ(batch.projects(), c.made);
        }
    }
}

// A keys file is opened in a spreadsheet program: a cell it would run stays
// text there (a leading apostrophe), and batch reads the file back to the
// same names, so the keys file of one run can be the table of another.
TEST(CliBatch, FormulaCellsInTheKeysFileStayTextAndReadBackTheSame) {
    Batch batch;
    batch.devices("name,Eth_Conn_Device_Name,LoRa_Application_Key\n"
                  "=SUM(1),\"=HYPERLINK(\"\"http://127.0.0.1\"\")\",generate\n"
                  "+Pump,\"\tcmd\",generate\n"
                  "-Pump,@here,generate\n"
                  "@Pump,'=kept,generate\n"
                  "'abc,plain,generate\n");
    const ProcessResult first = batch.run({"--keys-out", batch.home.file("keys.csv")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString() << first.out.toStdString();
    const QStringList names{"'abc", "+Pump", "-Pump", "=SUM(1)", "@Pump"};
    EXPECT_EQ(batch.projects(), names);
    const QList<QByteArray> keys = batch.home.read("keys.csv").split('\n');
    ASSERT_EQ(keys.size(), 7);
    EXPECT_TRUE(keys[1].startsWith("'=SUM(1),\"'=HYPERLINK(\"\"http://127.0.0.1\"\")\","))
        << keys[1].toStdString();
    EXPECT_TRUE(keys[2].startsWith("'+Pump,'\tcmd,")) << keys[2].toStdString();
    EXPECT_TRUE(keys[3].startsWith("'-Pump,'@here,")) << keys[3].toStdString();
    // "'=kept" was read as the text "=kept", and is written so again.
    EXPECT_TRUE(keys[4].startsWith("'@Pump,'=kept,")) << keys[4].toStdString();
    EXPECT_TRUE(keys[5].startsWith("'abc,plain,")) << keys[5].toStdString();
    // What the configurations hold is the cell as it was.
    EXPECT_TRUE(batch.home.read("PROJECTS/+Pump/ParGen.xml").contains("\tcmd<"));
    EXPECT_TRUE(batch.home.read("PROJECTS/@Pump/ParGen.xml").contains(">=kept<"));

    // The keys file as the table of another batch: the same names and keys.
    const ProcessResult again =
        runCli({"batch", batch.home.file("Template"), batch.home.file("keys.csv"), "--out",
                batch.home.file("AGAIN"), "--keys-out", batch.home.file("again.csv")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(batch.projects("AGAIN"), names);
    EXPECT_EQ(batch.home.read("again.csv"), batch.home.read("keys.csv"));
    for (const QString &name : names) {
        EXPECT_EQ(batch.home.read("AGAIN/" + name + "/ParGen.xml"),
                  batch.home.read("PROJECTS/" + name + "/ParGen.xml"))
            << name.toStdString();
    }
}

// A second run of the same table creates nothing and never touches the keys
// file of the first: named again, it is refused before anything is written;
// with another keys file, every row is refused as already there and no keys
// file is published.
TEST(CliBatch, ASecondRunLeavesTheFirstRunsKeysAlone) {
    Batch batch;
    batch.devices("name,LoRa_Application_Key\nNorth,generate\nSouth,generate\n");
    ASSERT_EQ(batch.run({"--keys-out", batch.home.file("keys.csv")}).exitCode, 0);
    const QByteArray keys = batch.home.read("keys.csv");
    const QByteArray north = batch.home.read("PROJECTS/North/ParGen.xml");
    const QStringList entries = batch.entries();

    const ProcessResult same = batch.run({"--keys-out", batch.home.file("keys.csv")});
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_TRUE(same.err.contains("keys.csv\" already exists and is never replaced"))
        << same.err.toStdString();
    EXPECT_TRUE(same.out.isEmpty()) << same.out.toStdString();

    const ProcessResult other = batch.run({"--keys-out", batch.home.file("other.csv")});
    EXPECT_EQ(other.exitCode, 1);
    const QStringList lines = QString::fromUtf8(other.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << other.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("row 2 \"North\": not created: Error! Name project is not "
                                    "valid because directory already exists"));
    EXPECT_EQ(lines[2], "no keys file written: no configuration was created");

    EXPECT_EQ(batch.home.read("keys.csv"), keys);
    EXPECT_EQ(batch.home.read("PROJECTS/North/ParGen.xml"), north);
    EXPECT_EQ(batch.entries(), entries);
    EXPECT_EQ(batch.projects(), QStringList({"North", "South"}));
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
