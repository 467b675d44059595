// The command line's writes replace regular files only: every command that
// writes a file, onto every kind of node, is refused as a failed write is
// (exit code 2, the path and the reason), and the node stays. "-" names
// standard output where the drawing may go there.

#include "support/core/ExportFiles.h"
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A configuration that compiles, and a CSV table of one row.
void writeTemplate(const TempHome &home) {
    home.write("Plant/ParGen.xml", parGenXml({{"LoRa_Payload_Size", "51"},
                                              {"LoRa_RF_Band", "EU868"},
                                              {"Eth_Conn_Device_Name", "line"}}));
    home.write("Plant/LoRaWAN_SetAccess.xml", ruleXml({uplinkRow("Y", "10", "20")}));
    home.write("devices.csv", "name\nPump 1\n");
}

struct Writer {
    const char *name;
    const char *target; // under the home
    QStringList (*arguments)(const TempHome &home);
    // A keys file is never replaced, whatever is in its place.
    bool refusesAnythingThere = false;
};

const Writer kWriters[] = {
    {"map --svg", "map.svg",
     [](const TempHome &h) {
         return QStringList{"map", h.file("Plant"), "--svg", h.file("map.svg")};
     }},
    {"batch --keys-out", "keys.csv",
     [](const TempHome &h) {
         return QStringList{"batch",     h.file("Plant"), h.file("devices.csv"), "--out",
                            h.file("B"), "--keys-out",    h.file("keys.csv")};
     },
     true},
    {"updater-file", "Ethernet_Update.xml",
     [](const TempHome &h) {
         return QStringList{"updater-file", h.file("Plant"), "--ip",
                            "127.0.0.1",    "--home",        h.path()};
     }},
    {"compile, its own bin", "Plant/bin/bank1.bin",
     [](const TempHome &h) {
         return QStringList{"compile", h.file("Plant")};
     }},
    {"compile --out, the second bank", "out/bank2.bin",
     [](const TempHome &h) {
         return QStringList{"compile", h.file("Plant"), "--out", h.file("out")};
     }},
    {"export --out", "fleet.csv",
     [](const TempHome &h) {
         makeConfiguration(h.file("E"), "North", exportableParameters(true), "70B3D57ED0000001");
         return QStringList{"export",  h.file("E"), "--format",
                            "tts-csv", "--out",     h.file("fleet.csv")};
     }},
};

TEST(RegularFileTargets, EveryWriteOfTheCommandLineLeavesANodeAlone) {
    int skipped = 0;
    for (const NodeCase &node : nodeCases()) {
        for (const Writer &writer : kWriters) {
            SCOPED_TRACE(std::string(writer.name) + " onto " + node.name);
            TempHome home;
            writeTemplate(home);
            const QString target = home.file(QString::fromLatin1(writer.target));
            if (const QString cannot = makeNode(node.kind, target); !cannot.isEmpty()) {
                ++skipped;
                continue;
            }
            const ProcessResult result = runCli(writer.arguments(home), withTimeout(20000));
            EXPECT_EQ(result.exitCode, 2);
            const QString expected =
                writer.refusesAnythingThere
                    ? QString("\"%1\" already exists and is never replaced; name a file that "
                              "does not exist yet\n")
                          .arg(QDir::toNativeSeparators(target))
                    : QString("Cannot write \"%1\": it is not a regular file\n")
                          .arg(QDir::toNativeSeparators(nodeNamed(node.kind, target)));
            EXPECT_EQ(QString::fromUtf8(result.err), "linkforger-cli: " + expected);
            EXPECT_TRUE(isStillNode(node.kind, target));
            // Neither bank of a pair was put in place.
            EXPECT_FALSE(QFileInfo::exists(home.file("out/bank1.bin")));
            EXPECT_FALSE(QFileInfo::exists(home.file("Plant/bin/bank2.bin")));
            // No configuration was made whose keys were not kept.
            EXPECT_FALSE(QFileInfo::exists(home.file("B/Pump 1")));
        }
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need device nodes, which only root can make";
}

TEST(RegularFileTargets, DashDrawsTheMapOnStandardOutput) {
    TempHome home;
    writeTemplate(home);
    const ProcessResult toFile = runCli({"map", home.file("Plant"), "--svg", home.file("m.svg")});
    ASSERT_EQ(toFile.exitCode, 0);
    const ProcessResult toOutput = runCli({"map", home.file("Plant"), "--svg", "-"});
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_EQ(toOutput.err, QByteArray());
    // The drawing alone, byte for byte the file's, and no file named "-".
    EXPECT_EQ(toOutput.out, home.read("m.svg"));
    EXPECT_FALSE(QFileInfo::exists("-"));

    const ProcessResult withJson = runCli({"map", home.file("Plant"), "--svg", "-", "--json"});
    // Standard output then carries the refusal as the JSON document alone.
    EXPECT_EQ(withJson.exitCode, 2);
    EXPECT_TRUE(withJson.out.startsWith('{')) << withJson.out.toStdString();
    EXPECT_TRUE(withJson.out.contains("cannot both be written to standard output"));
    EXPECT_EQ(
        withJson.err,
        QByteArray(
            "linkforger-cli: --svg - and --json cannot both be written to standard output\n"));

    // Keys are kept in a file: standard output carries the rows' lines.
    const ProcessResult keys = runCli({"batch", home.file("Plant"), home.file("devices.csv"),
                                       "--out", home.file("B"), "--keys-out", "-"});
    EXPECT_EQ(keys.exitCode, 2);
    EXPECT_EQ(keys.out, QByteArray());
    EXPECT_EQ(
        keys.err,
        QByteArray("linkforger-cli: --keys-out - is refused: the keys are kept in a file, and "
                   "standard output carries the rows' lines\n"));
    EXPECT_FALSE(QFileInfo::exists(home.file("B")));
}

} // namespace
} // namespace lf::test
