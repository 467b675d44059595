/*
 * Checks Check_Config_LoraWAN, which decides whether every uplink rule's NumByte fits the payload
 * size in ParGen.xml, reading both files from a temporary home. Each table case writes only the
 * files it names and expects a pass or a fail. A well-formed check returns ok, and only unreadable
 * XML becomes an error that names the file and the line. The last test goes through
 * loadProjectDocuments and firstPayloadMisfit to see which rule is reported and how its message
 * reads.
 */
#include "image/PayloadCheck.h"

#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// The two optionals tell an absent file apart from an empty one; passes is the expected value of a
// successful check.
struct PayloadCase {
    const char *name;
    std::optional<Elements> parGen;  // nullopt: no ParGen.xml
    std::optional<QByteArray> rules; // nullopt: no rule file
    bool passes;
};

// Builds ParGen content holding only LoRa_Payload_Size, kept as text so that non-numeric sizes can
// be tried.
Elements payload(const QString &size) {
    return {{QStringLiteral("LoRa_Payload_Size"), size}};
}

// Rules go into the uplink list. Downlink rows are added only by cases that must show those rows
// are ignored.
QByteArray uplinkOnly(const QList<Row> &rows, const QList<Row> &downlink = {}) {
    return ruleXml(rows, downlink);
}

// A rule row with StartByte fixed at 0. Passing nullopt leaves out the NumByte attribute so its
// absence can be tested.
Row row(const char *enable, std::optional<const char *> numByte) {
    Row r{{QStringLiteral("Enable"), QLatin1String(enable)},
          {QStringLiteral("StartByte"), QStringLiteral("0")}};
    if (numByte)
        r << std::pair{QStringLiteral("NumByte"), QString::fromLatin1(*numByte)};
    return r;
}

// With payload size 51 the limit is 51 - 2 = 49, so NumByte 49 passes and 50 fails. With no
// ParGen.xml, or with a size that is absent or does not parse (such as "230 " with its trailing
// blank), the size counts as 0. The limit is then -2, so even NumByte 0 fails. "y", " Y " and an
// absent Enable are checked like "Y", while "N" and "YES" are skipped. A rule without NumByte
// fails, so the passing comment case shows the comment node was not read as a rule.
TEST(PayloadCheck, BoundariesOfTheUplinkRules) {
    const PayloadCase cases[] = {
        {"NumByte = P - 2 passes", payload("51"), uplinkOnly({row("Y", "49")}), true},
        {"NumByte = P - 1 fails", payload("51"), uplinkOnly({row("Y", "50")}), false},
        {"NumByte 0 passes", payload("51"), uplinkOnly({row("Y", "0")}), true},
        {"negative NumByte fails", payload("51"), uplinkOnly({row("Y", "-1")}), false},
        {"missing NumByte fails", payload("51"), uplinkOnly({row("Y", std::nullopt)}), false},
        {"non-numeric NumByte fails", payload("51"), uplinkOnly({row("Y", "4a")}), false},
        {"a later rule fails the check", payload("51"),
         uplinkOnly({row("Y", "1"), row("Y", "2"), row("Y", "50")}), false},
        {"disabled rule is ignored", payload("51"), uplinkOnly({row("N", "999")}), true},
        // Every rule that the compiler takes is checked.
        {"Enable in lower case is checked", payload("51"), uplinkOnly({row("y", "999")}), false},
        {"Enable with blanks is checked", payload("51"), uplinkOnly({row(" Y ", "999")}), false},
        {"rule without Enable is checked", payload("51"),
         uplinkOnly({{{QStringLiteral("NumByte"), QStringLiteral("999")}}}), false},
        {"rule without Enable that fits passes", payload("51"),
         uplinkOnly({{{QStringLiteral("NumByte"), QStringLiteral("49")}}}), true},
        {"Enable other than Y is skipped", payload("51"), uplinkOnly({row("YES", "999")}), true},
        {"downlink rules are not checked", payload("51"),
         uplinkOnly({}, {downlinkRow("Y", "0", "999")}), true},
        {"no ParGen.xml: NumByte 0 fails", std::nullopt, uplinkOnly({row("Y", "0")}), false},
        {"no ParGen.xml: disabled rule passes", std::nullopt, uplinkOnly({row("N", "0")}), true},
        {"payload element missing counts as 0", Elements{}, uplinkOnly({row("Y", "0")}), false},
        {"payload text not a number counts as 0", payload("230 "), uplinkOnly({row("Y", "0")}),
         false},
        {"no rule file passes", payload("51"), std::nullopt, true},
        {"no files at all pass", std::nullopt, std::nullopt, true},
        {"rule file without an uplink list passes", std::nullopt,
         ruleXml(std::nullopt, QList<Row>{downlinkRow("Y", "0", "5")}), true},
        {"comment inside the list is not a rule", payload("51"),
         QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><!--x--><row Enable=\"Y\" NumByte=\"1\"/>"
                    "</LoRaWAN_Uplink></LoRaWAN_Set_Access>"),
         true},
    };
    for (const PayloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        if (c.parGen)
            home.write(QStringLiteral("ParGen.xml"), parGenXml(*c.parGen));
        if (c.rules)
            home.write(QStringLiteral("LoRaWAN_SetAccess.xml"), *c.rules);
        const Result<bool> result =
            Check_Config_LoraWAN(home.file(QStringLiteral("ParGen.xml")),
                                 home.file(QStringLiteral("LoRaWAN_SetAccess.xml")));
        // Every case here has readable files, so the check itself must succeed; only its value
        // varies.
        ASSERT_TRUE(result.ok()) << result.error().toStdString();
        EXPECT_EQ(result.value(), c.passes);
    }
}

TEST(PayloadCheck, MalformedFileIsAnErrorNamingPathAndLine) {
    for (const char *broken : {"ParGen.xml", "LoRaWAN_SetAccess.xml"}) {
        SCOPED_TRACE(broken);
        TempHome home;
        home.write(QStringLiteral("ParGen.xml"), parGenXml(payload("51")));
        home.write(QStringLiteral("LoRaWAN_SetAccess.xml"), ruleXml(QList<Row>{row("Y", "1")}));
        // Overwrites one of the two valid files just written. The closing tag on the third line
        // does not match <open>, so parsing stops there.
        home.write(QLatin1String(broken), "<Root>\n<open>\n</Root>");
        const Result<bool> result =
            Check_Config_LoraWAN(home.file(QStringLiteral("ParGen.xml")),
                                 home.file(QStringLiteral("LoRaWAN_SetAccess.xml")));
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().contains(QLatin1String(broken)));
        EXPECT_TRUE(result.error().contains(QStringLiteral("line 3")));
    }
}

TEST(PayloadCheck, TheFirstMisfitIsNamedAsTheGridNumbersIt) {
    TempHome home;
    home.write("ParGen.xml", parGenXml(payload("51")));
    // A disabled row counts in the numbering; a comment is no row.
    home.write("LoRaWAN_SetAccess.xml",
               "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"N\" NumByte=\"99\"/>"
               "<!-- note --><row Enable=\"Y\" NumByte=\"10\"/><row NumByte=\"x\"/>"
               "<row NumByte=\"70\"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>");
    const Result<ProjectDocuments> documents =
        loadProjectDocuments(home.file("ParGen.xml"), home.file("LoRaWAN_SetAccess.xml"));
    ASSERT_TRUE(documents.ok());
    // The rows are N (99), a comment, Y (10), "x" and 70. The reported number 2 falls on the "x"
    // row when the disabled row is counted and numbering starts from 0; the comment takes no
    // number. The 70 row would also fail, but only the first misfit is returned.
    const std::optional<PayloadMisfit> misfit = firstPayloadMisfit(documents.value());
    ASSERT_TRUE(misfit.has_value());
    // The limit in the message is 51 - 2 = 49.
    EXPECT_EQ(payloadMisfitMessage(*misfit), "Uplink rule 2: Num. Byte \"x\", the limit is 49.");
    // The overload that takes documents already loaded returns a plain bool.
    EXPECT_FALSE(Check_Config_LoraWAN(documents.value()));
}

} // namespace
} // namespace lf::test
