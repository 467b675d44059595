/*
 * Checks the 8192-byte access image that BankCompiler builds from an optional parameter file and
 * an optional access-rule file. compile writes only the files it is given into a fresh temporary
 * home but always passes both paths, so a missing file exercises the compiler's defaults. The
 * settings fill the first 88 bytes, with the uplink and downlink counts at 80 and 82. Uplink rule
 * records of 12 bytes start at 1024 and downlink records at 4096. Each case names an offset and
 * the bytes expected there as spaced hex, and multi-byte numbers are little-endian.
 */
#include "image/BankCompiler.h"

#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Status and both images from one Compile_Banks run; the images are read whatever the status.
struct Compiled {
    Status status;
    QByteArray parameter;
    QByteArray access;
};

Compiled compile(const std::optional<Elements> &parGen, const std::optional<QByteArray> &rules) {
    // A new TempHome per call keeps cases from seeing each other's files.
    TempHome home;
    if (parGen)
        home.write(QStringLiteral("ParGen.xml"), parGenXml(*parGen));
    if (rules)
        home.write(QStringLiteral("LoRaWAN_SetAccess.xml"), *rules);
    BankCompiler compiler;
    Compiled c;
    c.status = compiler.Compile_Banks(home.file(QStringLiteral("ParGen.xml")),
                                      home.file(QStringLiteral("LoRaWAN_SetAccess.xml")));
    c.parameter = compiler.parameterImage();
    c.access = compiler.accessImage();
    return c;
}

// Activation texts as the parameter file holds them; the cases below show they must match in full
// to select ABP or OTAA.
const char *kOtaa = "Over-the-Air Activation [OTAA]";
const char *kAbp = "Activation by Personalization [ABP]";
const char *kKey = "000102030405060708090A0B0C0D0E0F";
// Sixteen zero bytes, for a key the activation method leaves clear: ABP writes the device address
// and session keys but no application key, and OTAA writes the reverse.
const char *kZero16 = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// One expectation: the inputs, an offset into the access image and the bytes there; only as many
// bytes as the text gives are compared.
struct ByteCase {
    const char *name;
    std::optional<Elements> parGen;
    std::optional<QByteArray> rules;
    int offset;
    const char *bytes;
};

// uplink fills only the uplink list of the rule file, downlink only the downlink list, and bare is
// a row with no attributes, so every field takes its default.
QByteArray uplink(const QList<Row> &rows) {
    return ruleXml(rows);
}
QByteArray downlink(const QList<Row> &rows) {
    return ruleXml(QList<Row>(), rows);
}
Row bare() {
    return {};
}

TEST(AccessBank, SettingsAndRecordBytes) {
    // With no parameter file the data rate is 6 and the sub-band 0, but an empty parameter file
    // gives 0 and 1, so a missing file and a missing element fall back differently. The spaces
    // around variable show the port mode value is trimmed.
    const Elements variable = elements({{"LoRa_FPort", " variable "}});
    // Worked values: payload 300 is 0x12C, so one byte keeps 2C; interval 100000 is 0x186A0,
    // written A0 86 01 00; start byte 70000 is 0x11170 and keeps 70 11. In a record, StartByte
    // sits at 0, NumByte at 2, flag bits at 4 (Y, N, Y gives 05), FPort at 5 and Time from 8. So
    // 10, 20 and 60 give 0A 00, 14 00 and 3C, and a bare row gets FPort 2 and Time 30.
    const ByteCase cases[] = {
        // Defaults.
        {"no files: band, network, activation, data rate 6", std::nullopt, std::nullopt, 0,
         "00 00 00 06"},
        {"no files: ADR, type, payload 1, fixed ports, interval 1", std::nullopt, std::nullopt, 64,
         "00 00 01 00 01 00 00 00"},
        {"no files: table addresses and zero counts", std::nullopt, std::nullopt, 72,
         "00 04 08 00 00 10 08 00 00 00 00 00"},
        {"no files: sub-band 0, link check 5", std::nullopt, std::nullopt, 84, "00 05 00 00"},
        // With a parameter file, missing elements take the fallbacks of the reading.
        {"root only: data rate 0", Elements{}, std::nullopt, 3, "00"},
        {"root only: sub-band 1, link check 5", Elements{}, std::nullopt, 84, "01 05"},
        // Conversions.
        {"band us915-hybrid", elements({{"LoRa_RF_Band", "us915-hybrid"}}), std::nullopt, 0, "09"},
        {"band EU868 trimmed", elements({{"LoRa_RF_Band", "\tEU868 "}}), std::nullopt, 0, "05"},
        {"band outside the list", elements({{"LoRa_RF_Band", "EU433"}}), std::nullopt, 0, "00"},
        {"network public", elements({{"LoRa_Network_Type", "Public"}}), std::nullopt, 1, "01"},
        {"network private", elements({{"LoRa_Network_Type", "Private"}}), std::nullopt, 1, "00"},
        {"activation OTAA", elements({{"LoRa_Activation_Method", kOtaa}}), std::nullopt, 2, "01"},
        {"activation ABP", elements({{"LoRa_Activation_Method", kAbp}}), std::nullopt, 2, "00"},
        {"data rate before the dash",
         elements({{"LoRa_DataRate", "3  - LoRa: SF9/125kHz 1760 [bit/s]"}}), std::nullopt, 3,
         "03"},
        {"data rate with TAB", elements({{"LoRa_DataRate", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"}}),
         std::nullopt, 3, "06"},
        {"data rate without dash", elements({{"LoRa_DataRate", "3"}}), std::nullopt, 3, "00"},
        {"confirmed", elements({{"LoRa_Transmission_Type", "Confirmed"}}), std::nullopt, 65, "01"},
        {"confirmed compared exactly", elements({{"LoRa_Transmission_Type", "confirmed"}}),
         std::nullopt, 65, "00"},
        {"payload 51", elements({{"LoRa_Payload_Size", "51"}}), std::nullopt, 66, "33"},
        {"payload 300 keeps its low byte", elements({{"LoRa_Payload_Size", "300"}}), std::nullopt,
         66, "2C"},
        {"port mode variable", variable, std::nullopt, 67, "01"},
        {"transmit interval", elements({{"LoRa_Transmit_Interval", "100000"}}), std::nullopt, 68,
         "A0 86 01 00"},
        {"sub-band and link check",
         elements({{"LoRa_Frequency_SubBand", "2"}, {"LoRa_LNCHECK", "60"}}), std::nullopt, 84,
         "02 3C"},
        // Hex texts.
        {"device address padded on the left", elements({{"LoRa_Device_Address", "1A2B"}}),
         std::nullopt, 4, "00 00 1A 2B"},
        {"JoinEUI in text order", elements({{"LoRa_JoinEUI", "0102030405060708"}}), std::nullopt, 8,
         "01 02 03 04 05 06 07 08"},
        {"odd-length hex pads one digit", elements({{"LoRa_JoinEUI", "abc"}}), std::nullopt, 8,
         "00 00 00 00 00 00 0A BC"},
        {"non-hex pair gives 0", elements({{"LoRa_JoinEUI", "11ZZ33"}}), std::nullopt, 13,
         "11 00 33"},
        {"ABP: session keys",
         elements({{"LoRa_Activation_Method", kAbp},
                   {"LoRa_Network_Session_Key", kKey},
                   {"LoRa_Application_Session_Key", kKey}}),
         std::nullopt, 16, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
        {"ABP: application key stays zero",
         elements({{"LoRa_Activation_Method", kAbp}, {"LoRa_Application_Key", kKey}}), std::nullopt,
         48, kZero16},
        {"OTAA: application key",
         elements({{"LoRa_Activation_Method", kOtaa}, {"LoRa_Application_Key", kKey}}),
         std::nullopt, 48, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
        {"OTAA: device address stays zero",
         elements({{"LoRa_Activation_Method", kOtaa}, {"LoRa_Device_Address", "11223344"}}),
         std::nullopt, 4, "00 00 00 00"},
        {"OTAA: session keys stay zero",
         elements({{"LoRa_Activation_Method", kOtaa},
                   {"LoRa_Network_Session_Key", kKey},
                   {"LoRa_Application_Session_Key", kKey}}),
         std::nullopt, 16,
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 00 00"},
        // Rule records.
        {"uplink record", std::nullopt,
         uplink({uplinkRow("Y", "10", "20", "Y", "N", "Y", "60", "7")}), 1024,
         "0A 00 14 00 05 02 00 00 3C 00 00 00"},
        {"row without attributes", std::nullopt, uplink({bare()}), 1024,
         "00 00 00 00 00 02 00 00 1E 00 00 00"},
        {"uplink count with a disabled row", std::nullopt,
         uplink({uplinkRow("Y", "1", "1"), uplinkRow("N", "2", "2"), uplinkRow("Y", "3", "3")}), 80,
         "02 00"},
        {"the third row takes record 1", std::nullopt,
         uplink({uplinkRow("Y", "1", "1"), uplinkRow("N", "2", "2"), uplinkRow("Y", "3", "3")}),
         1036, "03 00 03 00"},
        {"records after the count are zero", std::nullopt,
         uplink({uplinkRow("Y", "1", "1"), uplinkRow("N", "2", "2"), uplinkRow("Y", "3", "3")}),
         1048, "00 00 00 00 00 00 00 00 00 00 00 00"},
        {"Enable trimmed and upper-cased", std::nullopt, uplink({uplinkRow(" y ", "5", "1")}), 1024,
         "05"},
        {"Enable other than Y skips", std::nullopt, uplink({uplinkRow("X", "5", "1")}), 80,
         "00 00"},
        {"OnChange y sets bit 0", std::nullopt, uplink({uplinkRow("Y", "0", "0", "y")}), 1028,
         "01"},
        {"OnChange ' Y' is not trimmed", std::nullopt, uplink({uplinkRow("Y", "0", "0", " Y")}),
         1028, "00"},
        {"OnCMD sets bit 1", std::nullopt, uplink({uplinkRow("Y", "0", "0", "N", "Y")}), 1028,
         "02"},
        {"start byte keeps its low 16 bits", std::nullopt, uplink({uplinkRow("Y", "70000", "1")}),
         1024, "70 11"},
        {"fixed ports: FPort ignored", std::nullopt,
         uplink({uplinkRow("Y", "0", "0", "N", "N", "N", "30", "15")}), 1029, "02"},
        {"variable ports: FPort 15", variable,
         uplink({uplinkRow("Y", "0", "0", "N", "N", "N", "30", "15")}), 1029, "0F"},
        {"variable ports: empty FPort gives 2", variable,
         uplink({uplinkRow("Y", "0", "0", "N", "N", "N", "30", "")}), 1029, "02"},
        {"downlink record: no triggers, no time", variable,
         downlink({{{QStringLiteral("StartByte"), QStringLiteral("8")},
                    {QStringLiteral("NumByte"), QStringLiteral("4")},
                    {QStringLiteral("OnChange"), QStringLiteral("Y")},
                    {QStringLiteral("Time"), QStringLiteral("60")},
                    {QStringLiteral("FPort"), QStringLiteral("9")}}}),
         4096, "08 00 04 00 00 09 00 00 00 00 00 00"},
        {"downlink count", std::nullopt,
         downlink(
             {downlinkRow("Y", "0", "1"), downlinkRow("N", "0", "1"), downlinkRow("Y", "0", "1")}),
         82, "02 00"},
        {"rule file without lists: empty tables", std::nullopt, ruleXml(std::nullopt, std::nullopt),
         72, "00 04 08 00 00 10 08 00 00 00 00 00"},
        {"comment in a list is not a rule", std::nullopt,
         QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><!--note--><row "
                    "StartByte=\"4\"/></LoRaWAN_Uplink>"
                    "</LoRaWAN_Set_Access>"),
         1024, "04 00"},
    };
    // ASSERT on the status and the size stops a case before slicing a failed or short image. hexOf
    // on both sides makes a mismatch print as readable hex.
    for (const ByteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Compiled compiled = compile(c.parGen, c.rules);
        ASSERT_TRUE(compiled.status.ok()) << compiled.status.error().toStdString();
        ASSERT_EQ(compiled.access.size(), 8192);
        const QByteArray expected = hexBytes(c.bytes);
        EXPECT_EQ(hexOf(slice(compiled.access, c.offset, int(expected.size()))), hexOf(expected));
    }
}

// Without rules, every byte from 88 to the end is zero, because the empty tables hold no records.
TEST(AccessBank, EverythingPastTheSettingsIsZeroWithoutRules) {
    const Compiled compiled = compile(std::nullopt, std::nullopt);
    ASSERT_EQ(compiled.access.size(), 8192);
    EXPECT_EQ(compiled.access.mid(88), QByteArray(8192 - 88, '\0'));
}

// 256 enabled rows per list fill both tables exactly: 1024 + 256 × 12 = 4096, where the downlink
// table starts, and 4096 + 256 × 12 = 7168, after which the last 1024 bytes stay zero.
TEST(AccessBank, FullTablesFillEveryRecordAndNothingElse) {
    QList<Row> up;
    QList<Row> down;
    for (int i = 0; i < 256; ++i) {
        up << uplinkRow(QStringLiteral("Y"), QString::number(i), QStringLiteral("1"));
        down << downlinkRow(QStringLiteral("Y"), QString::number(i), QStringLiteral("1"));
    }
    // A 257th uplink row is disabled, so it adds no record and the count stays 256.
    up << uplinkRow(QStringLiteral("N"), QStringLiteral("9"),
                    QStringLiteral("9")); // disabled: no record
    const Compiled compiled = compile(std::nullopt, ruleXml(up, down));
    ASSERT_TRUE(compiled.status.ok()) << compiled.status.error().toStdString();
    // Both counts are 256, written 00 01 in little-endian order.
    EXPECT_EQ(hexOf(slice(compiled.access, 80, 4)), "00 01 00 01");
    // Record 255 of each table holds start byte 255, written FF 00.
    EXPECT_EQ(hexOf(slice(compiled.access, 1024 + 255 * 12, 2)), "FF 00");
    EXPECT_EQ(hexOf(slice(compiled.access, 4096 + 255 * 12, 2)), "FF 00");
    // The gap between the settings and the uplink table stays zero.
    EXPECT_EQ(compiled.access.mid(88, 1024 - 88), QByteArray(1024 - 88, '\0'));
    EXPECT_EQ(compiled.access.mid(7168), QByteArray(1024, '\0'));
}

// hexTextToBytes takes the text and a byte width and right-aligns the digits, so 1A2B fills the
// last two of four bytes and the odd-length abc is read as 0abc. Empty text gives that many zeros,
// and mixed case is accepted.
TEST(AccessBank, HexConversion) {
    EXPECT_EQ(hexTextToBytes(QString(), 4), QByteArray(4, '\0'));
    EXPECT_EQ(hexTextToBytes(QStringLiteral("aBcD"), 2), hexBytes("AB CD"));
    EXPECT_EQ(hexTextToBytes(QStringLiteral("12345678"), 4), hexBytes("12 34 56 78"));
    // Nine digits need five bytes, more than the width of 4, so no value is returned.
    EXPECT_FALSE(hexTextToBytes(QStringLiteral("123456789"), 4).has_value());
    // The text splits into the pairs "+1" and " 2", neither of them hex, so each becomes 00.
    EXPECT_EQ(hexTextToBytes(QStringLiteral("+1 2"), 2), hexBytes("00 00"));
}

} // namespace
} // namespace lf::test
