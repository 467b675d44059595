/*
 * Runs the compile and inspect commands of the command-line program against a configuration folder
 * "Plant" inside a temporary home. writeValidProject gives that folder a parameter file and a rule
 * file that compile accepts. The tests then check four things about compile and inspect. They
 * check the two bank files compile writes: their sizes, their folder and their permission modes.
 * They check that every refused project leaves no bin folder. They check that inspect decodes
 * compiled banks as text or JSON. Last, they check the exit status inspect gives for damaged,
 * short, missing or folder inputs.
 */
#include "support/core/Fakes.h"
#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lf::test {
namespace {

// A configuration folder "Plant" under a temporary home.
struct Config {
    TempHome home;
    QString dir() const { return home.file(QStringLiteral("Plant")); }
    void write(const QString &name, const QByteArray &bytes) const {
        home.write(QStringLiteral("Plant/") + name, bytes);
    }
    // The refusal tests use this to show that compile wrote nothing.
    bool binExists() const { return QFileInfo::exists(home.file(QStringLiteral("Plant/bin"))); }
};

// Payload size 51 allows 49 bytes per uplink rule (see the refusal case with 50). The one enabled
// row asks for 20, so the project compiles. Later checks on inspect's output look for its device
// name "line-3", its band EU868 and its time 60.
void writeValidProject(const Config &config) {
    config.write(QStringLiteral("ParGen.xml"),
                 parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")},
                            {QStringLiteral("LoRa_RF_Band"), QStringLiteral("EU868")},
                            {QStringLiteral("Eth_Conn_Device_Name"), QStringLiteral("line-3")}}));
    config.write(QStringLiteral("LoRaWAN_SetAccess.xml"),
                 ruleXml({uplinkRow(QStringLiteral("Y"), QStringLiteral("10"), QStringLiteral("20"),
                                    QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"),
                                    QStringLiteral("60"))}));
}

TEST(CliCompile, WritesBothBanksIntoBin) {
    Config config;
    writeValidProject(config);
    // Without --out, compile writes into the bin folder of the configuration.
    const ProcessResult result = runCli({QStringLiteral("compile"), config.dir()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Each bank has a fixed size: 2048 bytes for bank1, 8192 for bank2.
    EXPECT_EQ(config.home.read(QStringLiteral("Plant/bin/bank1.bin")).size(), 2048);
    EXPECT_EQ(config.home.read(QStringLiteral("Plant/bin/bank2.bin")).size(), 8192);
    // The report on standard output names the written path with native separators.
    EXPECT_TRUE(QString::fromUtf8(result.out)
                    .contains(QDir::toNativeSeparators(
                        config.home.file(QStringLiteral("Plant/bin/bank2.bin")))));
}

// bank2.bin carries the keys: the owner's alone, also where an older version
// wrote it readable by everyone. bank1.bin is an ordinary file.
TEST(CliCompile, TheBankWithTheKeysIsTheOwnersAlone) {
    // Umask 022, so a newly created file gets 0644 unless compile narrows it.
    const ScopedUmask mask(022);
    const struct {
        const char *name;
        int oldBank1; // -1: no banks yet
        int oldBank2;
        const char *bank1;
    } cases[] = {{"new", -1, -1, "0644"}, {"replaced", 0640, 0644, "0640"}};
    for (const auto &c : cases) {
        Config config;
        writeValidProject(config);
        // -1 means no bank files are written before compiling.
        if (c.oldBank1 >= 0) {
            config.write(QStringLiteral("bin/bank1.bin"), "old");
            config.write(QStringLiteral("bin/bank2.bin"), "old");
            ASSERT_EQ(::chmod(QFile::encodeName(config.dir() + "/bin/bank1.bin").constData(),
                              mode_t(c.oldBank1)),
                      0);
            ASSERT_EQ(::chmod(QFile::encodeName(config.dir() + "/bin/bank2.bin").constData(),
                              mode_t(c.oldBank2)),
                      0);
        }
        const ProcessResult result = runCli({QStringLiteral("compile"), config.dir()});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(modeOf(config.dir() + "/bin/bank2.bin"), "0600") << c.name;
        EXPECT_EQ(modeOf(config.dir() + "/bin/bank1.bin"), c.bank1) << c.name;
        // 8192 bytes, not the 3 bytes of "old", shows the file was replaced and not just given a
        // new mode.
        EXPECT_EQ(config.home.read(QStringLiteral("Plant/bin/bank2.bin")).size(), 8192) << c.name;
    }
}

TEST(CliCompile, OutOptionChoosesTheFolder) {
    Config config;
    writeValidProject(config);
    // A nested folder that does not exist yet. The size check on bank1.bin below needs compile to
    // create it.
    const QString out = config.home.file(QStringLiteral("elsewhere/banks"));
    const ProcessResult result =
        runCli({QStringLiteral("compile"), config.dir(), QStringLiteral("--out"), out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QFileInfo(QDir(out).filePath(QStringLiteral("bank1.bin"))).size(), 2048);
    // With --out, no bin folder appears inside the configuration.
    EXPECT_FALSE(config.binExists());
}

struct RefusalCase {
    const char *name;
    const char *parGen; // nullptr: no file
    QByteArray rules;   // empty: no file
    int exitCode;
    // A substring that standard error must contain.
    const char *errorPart;
};

TEST(CliCompile, RefusalsWriteNothing) {
    // 257 downlink rows, more than compile accepts; the message names that count.
    QList<Row> tooMany;
    for (int i = 0; i < 257; ++i)
        tooMany << downlinkRow(QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("1"));
    // Hostile rule files: nesting far beyond any real file, and an entity
    // that a document type would define.
    const QByteArray deep = "<LoRaWAN_Set_Access>" + QByteArray("<x>").repeated(100000) +
                            QByteArray("</x>").repeated(100000) + "</LoRaWAN_Set_Access>";
    // Exit 1 where the parameters or rules are faulty; exit 2 where a file is malformed or
    // refused, or a value is too long for its field. In "parameter faults", the LoRa line comes
    // before the Ethernet line, even though the file gives Ethernet_IP4 first.
    const RefusalCase cases[] = {
        {"payload check fails", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>",
         ruleXml({uplinkRow(QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("50"))}), 1,
         "Error in configuration, Num. Byte not conformed with Max Payload Size\n"
         "linkforger-cli: Uplink rule 0: Num. Byte \"50\", the limit is 49.\n"},
        {"no ParGen.xml and an enabled rule", nullptr,
         ruleXml({uplinkRow(QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("0"))}), 1,
         "Num. Byte not conformed"},
        {"malformed ParGen.xml", "<Par_Gen>\n<x>\n</Par_Gen>", QByteArray(), 2, "ParGen.xml"},
        {"malformed rule file", nullptr, "<LoRaWAN_Set_Access>", 2, "LoRaWAN_SetAccess.xml"},
        {"rule file nested 100000 levels", nullptr, deep, 2,
         "LoRaWAN_SetAccess.xml\" is refused: elements nested deeper than 32 levels (line 1,"},
        {"rule file with a DOCTYPE", nullptr,
         "<!DOCTYPE LoRaWAN_Set_Access [<!ENTITY y SYSTEM \"file:///etc/hostname\">]>\n"
         "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"&y;\"/></LoRaWAN_Uplink>"
         "</LoRaWAN_Set_Access>",
         2, "is refused: a document type declaration (DOCTYPE) is not accepted (line 1,"},
        // The faults of `check`, every one on a line of its own.
        {"no ParGen.xml", nullptr, QByteArray(), 1,
         "ParGen.xml is missing: the device would get no communication parameters. Set them in "
         "Step 2 (\"Set Communication\") and save them with OK first.\n"},
        {"parameter faults",
         "<Par_Gen><Ethernet_IP4>300</Ethernet_IP4><LoRa_LNCHECK>61</LoRa_LNCHECK></Par_Gen>",
         QByteArray(), 1,
         "Error LoRa!! LNCHECK must be between 5 and 60 minutes\n"
         "linkforger-cli: Error Ethernet!! IP Address 4 must be between 0 and 255\n"},
        {"too many downlink rules", "<Par_Gen/>", ruleXml(QList<Row>(), tooMany), 1,
         "LoRaWAN Downlink: the file holds 257 rows"},
        {"key longer than its field",
         "<Par_Gen><LoRa_JoinEUI>00112233445566778</LoRa_JoinEUI></Par_Gen>", QByteArray(), 2,
         "LoRa_JoinEUI"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        // The folder exists in every case, so each refusal comes from what is in the folder and
        // not from a missing folder.
        config.home.makeFolder(QStringLiteral("Plant"));
        if (c.parGen)
            config.write(QStringLiteral("ParGen.xml"), c.parGen);
        if (!c.rules.isEmpty())
            config.write(QStringLiteral("LoRaWAN_SetAccess.xml"), c.rules);
        const ProcessResult result = runCli({QStringLiteral("compile"), config.dir()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.errorPart)) << result.err.toStdString();
        EXPECT_FALSE(config.binExists());
    }
}

TEST(CliCompile, UnusableArguments) {
    TempHome home;
    // A folder that does not exist: a usage error, exit 2, and compile must not create the folder.
    const QStringList missing = {QStringLiteral("compile"), home.file(QStringLiteral("nope"))};
    EXPECT_EQ(runCli(missing).exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("nope"))));
    EXPECT_EQ(runCli({QStringLiteral("compile")}).exitCode, 2);
    // --out with no value is a usage error, exit 2, whatever the folder holds.
    EXPECT_EQ(runCli({QStringLiteral("compile"), home.path(), QStringLiteral("--out")}).exitCode,
              2);
}

TEST(CliInspect, DecodesCompiledBanks) {
    Config config;
    writeValidProject(config);
    // The banks inspected below come from compiling the valid project.
    ASSERT_EQ(runCli({QStringLiteral("compile"), config.dir()}).exitCode, 0);
    const QString bank1 = config.home.file(QStringLiteral("Plant/bin/bank1.bin"));
    const QString bank2 = config.home.file(QStringLiteral("Plant/bin/bank2.bin"));

    const ProcessResult text1 = runCli({QStringLiteral("inspect"), bank1});
    ASSERT_EQ(text1.exitCode, 0) << text1.err.toStdString();
    // bank1's text shows the device name in quotes and the word "matches".
    EXPECT_TRUE(text1.out.contains("\"line-3\"")) << text1.out.toStdString();
    EXPECT_TRUE(text1.out.contains("matches"));

    const ProcessResult text2 = runCli({QStringLiteral("inspect"), bank2});
    ASSERT_EQ(text2.exitCode, 0) << text2.err.toStdString();
    // bank2's text shows the band in parentheses and a comma-joined list for the uplink row.
    EXPECT_TRUE(text2.out.contains("(EU868)")) << text2.out.toStdString();
    EXPECT_TRUE(text2.out.contains("on_change,on_timer"));

    const ProcessResult json = runCli({QStringLiteral("inspect"), bank2, QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    // The JSON names the bank "access". Its fields array is searched by name for uplink_count,
    // which is 1 for the one row written. The first uplink entry's time is 60, as in
    // writeValidProject.
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(object[QLatin1String("bank")].toString(), QStringLiteral("access"));
    QJsonObject uplinkCount;
    for (const QJsonValue &field : object[QLatin1String("fields")].toArray()) {
        if (field[QLatin1String("name")] == QLatin1String("uplink_count"))
            uplinkCount = field.toObject();
    }
    EXPECT_EQ(uplinkCount[QLatin1String("value")].toInt(), 1);
    EXPECT_EQ(object[QLatin1String("uplink")][0][QLatin1String("time")].toInt(), 60);
}

TEST(CliInspect, FaultsAndUnreadableFiles) {
    Config config;
    writeValidProject(config);
    ASSERT_EQ(runCli({QStringLiteral("compile"), config.dir()}).exitCode, 0);
    QByteArray damaged = config.home.read(QStringLiteral("Plant/bin/bank1.bin"));
    // Flips one bit near the end of the 2048-byte bank1, so the content no longer matches; inspect
    // reports a checksum fault with exit 1.
    damaged[2044] = char(damaged[2044] ^ 1);
    config.home.write(QStringLiteral("damaged.bin"), damaged);
    // 100 zero bytes, shorter than either bank. Inspect decodes it and reports a fault with exit
    // 1.
    config.home.write(QStringLiteral("short.bin"), QByteArray(100, '\0'));

    const ProcessResult bad =
        runCli({QStringLiteral("inspect"), config.home.file(QStringLiteral("damaged.bin"))});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("checksum")) << bad.err.toStdString();
    const ProcessResult badJson =
        runCli({QStringLiteral("inspect"), config.home.file(QStringLiteral("damaged.bin")),
                QStringLiteral("--json")});
    EXPECT_EQ(badJson.exitCode, 1);
    const QJsonObject badObject = QJsonDocument::fromJson(badJson.out).object();
    // Default true, so a missing key fails the check instead of passing it.
    EXPECT_FALSE(badObject[QLatin1String("checksum")][QLatin1String("matches")].toBool(true));
    EXPECT_FALSE(badObject[QLatin1String("ok")].toBool(true));
    EXPECT_TRUE(badObject[QLatin1String("errors")][0][QLatin1String("message")].toString().contains(
        QLatin1String("checksum")))
        << badJson.out.toStdString();
    EXPECT_EQ(
        runCli({QStringLiteral("inspect"), config.home.file(QStringLiteral("short.bin"))}).exitCode,
        1);
    // A file that cannot be read, or a folder given as a file, exits 2. Exit 1 is kept for faults
    // found in a file's content.
    EXPECT_EQ(runCli({QStringLiteral("inspect"), config.home.file(QStringLiteral("missing.bin"))})
                  .exitCode,
              2);
    EXPECT_EQ(runCli({QStringLiteral("inspect"), config.dir()}).exitCode, 2); // a folder
}

} // namespace
} // namespace lf::test
