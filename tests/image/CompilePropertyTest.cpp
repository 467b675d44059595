/*
 * Feeds randomly built ParGen.xml and rule files, which may be absent or full of bad and odd
 * values, straight to BankCompiler without the check step. Every run must compile and write banks
 * of 2048 and 8192 bytes. bank1's last four bytes must hold, little-endian, the sum of its first
 * 2044 bytes. Both banks must also decode back with no unnamed non-zero bytes and with as many
 * rules as there are enabled rows. The fixed seed makes all 150 runs repeat exactly. Generator
 * draws the numbers and texts, and rows() builds the rule lists while counting their enabled rows.
 */
#include "image/BankCompiler.h"
#include "image/BankDecoder.h"

#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <random>

namespace lf::test {
namespace {

// Parameter elements, each written with a 75% chance and a random value from text().
const char *const kElements[] = {"Eth_Conn_Device_Name",
                                 "Eth_Conn_DHCP_Cable",
                                 "Eth_Conn_DHCP_WiFi",
                                 "Eth_Conn_Enable_DNS",
                                 "Eth_Conn_Primary_DNS1",
                                 "Eth_Conn_Primary_DNS2",
                                 "Eth_Conn_Primary_DNS3",
                                 "Eth_Conn_Primary_DNS4",
                                 "Eth_Conn_Secondary_DNS1",
                                 "Eth_Conn_Secondary_DNS2",
                                 "Eth_Conn_Secondary_DNS3",
                                 "Eth_Conn_Secondary_DNS4",
                                 "LoRa_RF_Band",
                                 "LoRa_Network_Type",
                                 "LoRa_Adaptive_DataRate",
                                 "LoRa_DataRate",
                                 "LoRa_Transmission_Type",
                                 "LoRa_Payload_Size",
                                 "LoRa_Activation_Method",
                                 "LoRa_FPort",
                                 "LoRa_Frequency_SubBand",
                                 "LoRa_LNCHECK",
                                 "LoRa_Transmit_Interval",
                                 "Ethernet_IP1",
                                 "Ethernet_IP2",
                                 "Ethernet_IP3",
                                 "Ethernet_IP4",
                                 "Ethernet_SM1",
                                 "Ethernet_SM2",
                                 "Ethernet_SM3",
                                 "Ethernet_SM4",
                                 "Ethernet_GAT1",
                                 "Ethernet_GAT2",
                                 "Ethernet_GAT3",
                                 "Ethernet_GAT4",
                                 "Ethernet_EN_GAT",
                                 "SERIAL_SERIAL",
                                 "SERIAL_BAUDRATE",
                                 "SERIAL_PARITY",
                                 "SERIAL_STOPBITS"};
// Hex elements paired with their digit limits. hex() never draws more digits than the limit, so
// over-long keys never reach the compiler.
const std::pair<const char *, int> kHexElements[] = {{"LoRa_Device_Address", 8},
                                                     {"LoRa_JoinEUI", 16},
                                                     {"LoRa_Network_Session_Key", 32},
                                                     {"LoRa_Application_Session_Key", 32},
                                                     {"LoRa_Application_Key", 32}};
// A mix of valid values, out-of-range and negative numbers, blanks, mixed letter case, a long name
// and non-ASCII text.
const char *const kTexts[] = {"",
                              "0",
                              "1",
                              "7",
                              "255",
                              "300",
                              "-1",
                              "65537",
                              "x",
                              " 1",
                              "Y",
                              "y ",
                              "EU868",
                              "us915-hybrid",
                              "Public",
                              "Variable",
                              "Confirmed",
                              "Over-the-Air Activation [OTAA]",
                              "3  - LoRa: SF9/125kHz 1760 [bit/s]",
                              "gateway-with-a-rather-long-device-name",
                              "naïve ☃"};

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}
    // Uniform over 0 to n-1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }
    // In 30% of draws it gives a number from -1000 to 198999, because below(200000) gives 0 to
    // 199999 before the offset.
    QString text() {
        if (chance(30))
            return QString::number(below(200000) - 1000);
        return QString::fromUtf8(kTexts[below(int(std::size(kTexts)))]);
    }
    QString hex(int maxDigits) {
        // Includes 'g' and a space, which are not hex digits. The size minus one leaves out the
        // terminating null, so 24 characters can be drawn.
        static const char digits[] = "0123456789abcdefABCDEFg ";
        QString s;
        for (int i = below(maxDigits + 1); i > 0; --i)
            s += QLatin1Char(digits[below(int(sizeof digits - 1))]);
        return s;
    }
    // The attribute is left out of the row in 15% of draws.
    std::optional<QString> attribute() { return chance(15) ? std::nullopt : std::optional(text()); }

private:
    std::mt19937 m_random;
};

// The test's own rule for what counts as enabled. A row with no Enable attribute is enabled,
// otherwise only "Y" after trimming and uppercasing is.
bool isEnabled(const Row &row) {
    for (const auto &[name, value] : row) {
        if (name == QLatin1String("Enable"))
            return value.trimmed().toUpper() == QLatin1String("Y");
    }
    return true;
}

QList<Row> rows(Generator &g, bool uplink, int &enabled) {
    static const char *const uplinkAttributes[] = {"StartByte", "NumByte", "OnChange", "OnCMD",
                                                   "OnTimer",   "Time",    "FPort",    "Mnemonic"};
    static const char *const downlinkAttributes[] = {"StartByte", "NumByte", "FPort", "Mnemonic"};
    QList<Row> list;
    enabled = 0;
    // From 0 to 256 rows, never 257, so the compiler's limit of 256 enabled rules is never
    // reached.
    for (int i = g.below(257); i > 0; --i) {
        Row row;
        // About 10% of rows get no Enable attribute at all.
        if (!g.chance(10)) {
            static const char *const enables[] = {"Y", "N", " y ", "n", "Y "};
            row << std::pair{QStringLiteral("Enable"), QString::fromLatin1(enables[g.below(5)])};
        }
        // The const reference binds a temporary vector, which lives until the end of the loop
        // body.
        const auto &names = uplink ? std::vector<const char *>(std::begin(uplinkAttributes),
                                                               std::end(uplinkAttributes))
                                   : std::vector<const char *>(std::begin(downlinkAttributes),
                                                               std::end(downlinkAttributes));
        for (const char *name : names) {
            if (const std::optional<QString> value = g.attribute())
                row << std::pair{QString::fromLatin1(name), *value};
        }
        enabled += isEnabled(row);
        list << row;
    }
    return list;
}

TEST(CompileProperty, BanksAlwaysHaveTheirSizeAndAValidChecksum) {
    // A fixed seed, so that a failing run can be reproduced by its run number.
    Generator g(20261212);
    for (int run = 0; run < 150; ++run) {
        SCOPED_TRACE(run);
        TempHome home;
        // In 15% of runs there is no ParGen.xml, and at 629 likewise no rule file. Compilation
        // must succeed either way.
        if (g.chance(85)) {
            Elements elements;
            for (const char *name : kElements) {
                if (g.chance(75))
                    elements << std::pair{QString::fromLatin1(name), g.text()};
            }
            for (const auto &[name, digits] : kHexElements) {
                if (g.chance(75))
                    elements << std::pair{QString::fromLatin1(name), g.hex(digits)};
            }
            home.write(QStringLiteral("ParGen.xml"), parGenXml(elements));
        }
        int enabledUp = 0;
        int enabledDown = 0;
        if (g.chance(85)) {
            const QList<Row> up = rows(g, true, enabledUp);
            const QList<Row> down = rows(g, false, enabledDown);
            home.write(QStringLiteral("LoRaWAN_SetAccess.xml"), ruleXml(up, down));
        }

        BankCompiler compiler;
        const Status compiled =
            compiler.Compile_Banks(home.file(QStringLiteral("ParGen.xml")),
                                   home.file(QStringLiteral("LoRaWAN_SetAccess.xml")));
        ASSERT_TRUE(compiled.ok()) << compiled.error().toStdString();
        ASSERT_TRUE(compiler.writeBankFiles(home.file(QStringLiteral("bin"))).ok());
        EXPECT_EQ(QFileInfo(home.file(QStringLiteral("bin/bank1.bin"))).size(), 2048);
        EXPECT_EQ(QFileInfo(home.file(QStringLiteral("bin/bank2.bin"))).size(), 8192);

        const QByteArray bank1 = home.read(QStringLiteral("bin/bank1.bin"));
        // Sums bytes 0 to 2043 as unsigned values and compares the result with the four bytes
        // after them read low byte first.
        std::uint32_t sum = 0;
        for (int i = 0; i < 2044; ++i)
            sum += std::uint8_t(bank1[i]);
        const auto *stored = reinterpret_cast<const std::uint8_t *>(bank1.constData() + 2044);
        EXPECT_EQ(sum,
                  std::uint32_t(stored[0] | stored[1] << 8 | stored[2] << 16 | stored[3] << 24));

        // The decoder reads back what the compiler wrote.
        const Result<DecodedBank> decoded1 = decodeBank(bank1);
        ASSERT_TRUE(decoded1.ok());
        EXPECT_TRUE(decoded1->checksumMatches());
        EXPECT_EQ(decoded1->unnamedNonZeroBytes, 0);
        const Result<DecodedBank> decoded2 = decodeBank(home.read(QStringLiteral("bin/bank2.bin")));
        ASSERT_TRUE(decoded2.ok());
        // Disabled rows must not reach the bank, so each list decodes to exactly the count of
        // enabled rows.
        EXPECT_EQ(decoded2->uplink.size(), enabledUp);
        EXPECT_EQ(decoded2->downlink.size(), enabledDown);
        EXPECT_EQ(decoded2->unnamedNonZeroBytes, 0);
    }
}

} // namespace
} // namespace lf::test
