/*
 * Runs the command-line program's check command on a temporary folder holding ParGen.xml and
 * LoRaWAN_SetAccess.xml, then compares its exit code and printed lines. The helpers build rule
 * files from uplink rows, and check() trims the key warnings and blank lines from standard output
 * before any comparison. The tests show that parameter faults come before rule faults and uplink
 * faults before downlink ones, with warnings after all faults. Faults give exit 1, warnings alone
 * give exit 0, and a rule file that cannot be read gives exit 2 with its path and line.
 */
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::runCli;
using test::TempHome;

// Without the warnings about the fixtures' empty keys: another test's subject.
test::ProcessResult check(const QString &folder) {
    test::ProcessResult result = runCli(QStringList{"check", folder});
    QByteArray kept;
    // Splitting on '\n' leaves an empty last piece after the final newline; it and any blank line
    // are dropped, and each kept line gets its newline back, so expected texts end every line, the
    // last included, with exactly one '\n'.
    for (const QByteArray &line : result.out.split('\n')) {
        const bool keyWarning = line.startsWith("warning: ") && line.contains("hexadecimal");
        if (!line.isEmpty() && !keyWarning)
            kept += line + '\n';
    }
    result.out = kept;
    return result;
}

// The port defaults to "1" and every other attribute is fixed, so rows differ only in start, count
// and port.
QByteArray uplinkRow(const char *start, const char *count, const char *port = "1") {
    return QByteArray("<row Enable=\"Y\" StartByte=\"") + start + "\" NumByte=\"" + count +
           "\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"" + port +
           "\" Mnemonic=\"\"/>";
}

// With no downlink rows the downlink element is still written, empty.
QByteArray ruleFile(const QByteArray &uplink, const QByteArray &downlink = {}) {
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" +
           downlink + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

TEST(CheckRuleTables, RuleFaultsFollowTheParameterFaultsOnePerLine) {
    TempHome home;
    home.write("Plant/ParGen.xml", "<Par_Gen><LoRa_LNCHECK>61</LoRa_LNCHECK>"
                                   "<LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                   "<LoRa_FPort>VARIABLE</LoRa_FPort></Par_Gen>");
    // The second uplink row breaks three rules and the downlink row has port 0. Faults count rows
    // from 1 and warnings count rules from 0, so the same row is "row 2" and "rule 1". Its bytes
    // 1537 to 1586 are 1537 + 50 - 1.
    home.write("Plant/LoRaWAN_SetAccess.xml",
               ruleFile(uplinkRow("0", "49") + uplinkRow("1537", "50", "224"),
                        "<row StartByte=\"3\" NumByte=\"2\" FPort=\"0\"/>"));
    // Kept to show at the end that check leaves the rule file byte for byte as it was.
    const QByteArray before = home.read("Plant/LoRaWAN_SetAccess.xml");
    const auto result = check(home.file("Plant"));
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.out, "Error LoRa!! LNCHECK must be between 5 and 60 minutes\n"
                          "Error row 2!! [LoraWAN Uplink] Start Byte must be between 0 and 1536\n"
                          "Error row 2!! [LoraWAN Uplink] Number Byte must be between 0 and 49\n"
                          "Error row 2!! [LoraWAN Uplink] FPort must be between 1 and 223\n"
                          "Error row 1!! [LoraWAN Downlink] FPort must be between 1 and 223\n"
                          "warning: LoRaWAN Uplink: rule 1 reaches past byte 1536, the buffer's "
                          "last (bytes 1537 to 1586)\n");
    EXPECT_EQ(home.read("Plant/LoRaWAN_SetAccess.xml"), before);
}

TEST(CheckRuleTables, ValidRulesPassAndPortsAreCheckedOnlyWhenVariable) {
    TempHome home;
    home.write("Plant/ParGen.xml", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                   "<LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
    home.write("Plant/LoRaWAN_SetAccess.xml",
               ruleFile(uplinkRow("1527", "10", "0") + uplinkRow("1536", "0", "0")));
    const auto result = check(home.file("Plant"));
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(result.out, "");

    // Overlaps and bytes past the buffer's end are warnings: printed, never
    // counted as faults.
    home.write("Plant/LoRaWAN_SetAccess.xml",
               ruleFile(uplinkRow("1536", "49", "0") + uplinkRow("1500", "40", "0")));
    // Rule 0 spans 1536 to 1584 and rule 1 spans 1500 to 1539, so they share 1536 to 1539, and
    // each reaches past 1536 by the part printed.
    const auto warned = check(home.file("Plant"));
    EXPECT_EQ(warned.exitCode, 0) << warned.err.toStdString();
    EXPECT_EQ(warned.out,
              "warning: LoRaWAN Uplink: bytes 1536 to 1539 are covered by more than one rule: "
              "N 0, 1\n"
              "warning: LoRaWAN Uplink: rule 0 reaches past byte 1536, the buffer's last (bytes "
              "1537 to 1584)\n"
              "warning: LoRaWAN Uplink: rule 1 reaches past byte 1536, the buffer's last (bytes "
              "1537 to 1539)\n");
}

TEST(CheckRuleTables, RowsBeyondTheTableAndMalformedRuleFile) {
    TempHome home;
    home.write("Plant/ParGen.xml", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size>"
                                   "<LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
    QByteArray rows;
    for (int i = 0; i < 256; ++i)
        rows += uplinkRow("0", "1");
    home.write("Plant/LoRaWAN_SetAccess.xml", ruleFile(rows));
    const auto beyond = check(home.file("Plant"));
    EXPECT_EQ(beyond.exitCode, 1);
    // The fault about the number of rows comes first.
    EXPECT_TRUE(beyond.out.startsWith("LoRaWAN Uplink: the file holds 256 rows"))
        << beyond.out.toStdString();
    // The 223 rules that fit all cover byte 0: one warning after the fault.
    EXPECT_EQ(beyond.out.count('\n'), 2);
    EXPECT_TRUE(beyond.out.contains("\nwarning: LoRaWAN Uplink: bytes 0 to 0 are covered by more "
                                    "than one rule: N 0, 1, 2,"))
        << beyond.out.toStdString();

    home.write("Plant/LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n");
    const auto malformed = check(home.file("Plant"));
    // A rule file that cannot be read is exit 2 rather than a fault, with the message on standard
    // error and nothing on standard output.
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_EQ(malformed.out, "");
    const QString message = QString::fromUtf8(malformed.err);
    // The path is compared in the platform's own separators, as the message prints it.
    EXPECT_TRUE(
        message.contains(QDir::toNativeSeparators(home.file("Plant/LoRaWAN_SetAccess.xml"))))
        << message.toStdString();
    EXPECT_TRUE(message.contains("line 3")) << message.toStdString();
}

} // namespace
} // namespace lf
