/*
 * Checks the 2048-byte parameter image that BankCompiler builds from ParGen.xml. Each case
 * compiles in a fresh temporary home and compares a slice of the image at a fixed offset with
 * expected hex bytes. Multi-byte numbers are stored little-endian, so 250000 (0x0003D090) reads
 * "90 D0 03 00" and the checksum 3466 (0x0D8A) reads "8A 0D 00 00". The cases separate three
 * states: no file at all, a file with only the root element where every element falls back, and
 * files that set single elements. Two more tests show that a compile carries nothing over from an
 * earlier one and that a leading comment node hides the whole document.
 */
#include "image/BankCompiler.h"

#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Compiles with the given ParGen.xml (nullopt: none) and no rule file.
QByteArray compileParameterBank(const std::optional<Elements> &parGen) {
    // Each call gets its own temporary home, so no case sees files written by another. The rule
    // file is never written, so its path always names an absent file.
    TempHome home;
    if (parGen)
        home.write(QStringLiteral("ParGen.xml"), parGenXml(*parGen));
    BankCompiler compiler;
    // A failed compile is only a non-fatal expectation here, so the image is still returned and
    // the caller's size assertion reports what follows.
    const Status s = compiler.Compile_Banks(home.file(QStringLiteral("ParGen.xml")),
                                            home.file(QStringLiteral("LoRaWAN_SetAccess.xml")));
    EXPECT_TRUE(s.ok()) << s.error().toStdString();
    return compiler.parameterImage();
}

// One expectation: the bytes at offset, written as space-separated hex, must appear in the image
// compiled from parGen.
struct ByteCase {
    const char *name;
    std::optional<Elements> parGen;
    int offset;
    const char *bytes;
};

TEST(ParameterBank, FieldBytes) {
    const Elements rootOnly;
    // With no file, the IP defaults differ from the fallbacks used when the file exists (02 CD
    // against 00 0A in the last two octets). A baud index outside the table, 9 or -1, stores 9600
    // like index 3 (0x2580, "80 25 00 00"). Text that is not a number stores 115200, the same as
    // no element. In the 40-character name, byte 1330 is the 31st character, '4' (26 letters and
    // "0123" come first), and 1331 holds the terminating zero.
    const ByteCase cases[] = {
        // Without a parameter file: the defaults, the load address and the checksum.
        {"no file: fixed 250000", std::nullopt, 0,
         "90 D0 03 00 90 D0 03 00 00 00 00 00 80 25 00 00"},
        {"no file: IP, mask, gateway", std::nullopt, 40,
         "C0 A8 02 CD FF FF FF 00 FF FF FF FF 10 27 11 27 11 27"},
        {"no file: baud and fixed 420 stay zero", std::nullopt, 400, "00 00 00 00"},
        {"no file: 420 to 435 zero", std::nullopt, 420,
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"no file: eight data-bit bytes", std::nullopt, 436, "08 08 08 08 08 08 08 08"},
        {"no file: load address", std::nullopt, 1628, "00 00 08 00"},
        {"no file: no version text", std::nullopt, 1644, "00 00 00 00 00 00 00 00"},
        {"no file: checksum 3466", std::nullopt, 2044, "8A 0D 00 00"},
        // Root only: every fallback.
        {"root only: IP, mask, gateway", rootOnly, 40, "C0 A8 00 0A FF FF FF 00 FF FF FF FF"},
        {"root only: RS485, flag 0", rootOnly, 97, "00"},
        {"root only: baud 115200", rootOnly, 400, "00 C2 01 00"},
        {"root only: 19200, parity, 429, stop bits, 435", rootOnly, 420,
         "00 4B 00 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"root only: version text", rootOnly, 1644, "31 2E 30 30 30 00 00 00"},
        {"root only: no DHCP, no DNS", rootOnly, 1256, "00 00"},
        {"root only: DNS zero", rootOnly, 1340, "00 00 00 00"},
        // Gateway.
        {"gateway enabled",
         elements({{"Ethernet_EN_GAT", "1"},
                   {"Ethernet_GAT1", "10"},
                   {"Ethernet_GAT2", "0"},
                   {"Ethernet_GAT3", "0"},
                   {"Ethernet_GAT4", "254"}}),
         48, "0A 00 00 FE"},
        {"gateway enabled, octets missing", elements({{"Ethernet_EN_GAT", "1"}}), 48,
         "C0 A8 00 01"},
        {"gateway disabled",
         elements({{"Ethernet_EN_GAT", "0"}, {"Ethernet_GAT1", "10"}, {"Ethernet_GAT4", "254"}}),
         48, "FF FF FF FF"},
        {"gateway flag not exactly 1",
         elements({{"Ethernet_EN_GAT", " 1"}, {"Ethernet_GAT1", "10"}}), 48, "FF FF FF FF"},
        // Serial line.
        {"baud index 3", elements({{"SERIAL_BAUDRATE", "3"}}), 400, "80 25 00 00"},
        {"baud index 9 outside the table", elements({{"SERIAL_BAUDRATE", "9"}}), 400,
         "80 25 00 00"},
        {"baud index -1 outside the table", elements({{"SERIAL_BAUDRATE", "-1"}}), 400,
         "80 25 00 00"},
        {"baud index not a number", elements({{"SERIAL_BAUDRATE", "x"}}), 400, "00 C2 01 00"},
        {"stop bits 1 stored as 2", elements({{"SERIAL_STOPBITS", "1"}}), 430, "02"},
        {"stop bits 0", elements({{"SERIAL_STOPBITS", "0"}}), 430, "00"},
        {"RS232 sets the flag", elements({{"SERIAL_SERIAL", "0"}}), 97, "01"},
        {"RS485 clears the flag", elements({{"SERIAL_SERIAL", "1"}}), 97, "00"},
        {"parity 2", elements({{"SERIAL_PARITY", "2"}}), 424, "02"},
        {"parity 258 keeps the low byte", elements({{"SERIAL_PARITY", "258"}}), 424, "02"},
        // Field widths: 300 in a byte stores 44, -1 stores 255.
        {"IP octets stored in a byte", elements({{"Ethernet_IP1", "300"}, {"Ethernet_IP2", "-1"}}),
         40, "2C FF 00 0A"},
        // DHCP and DNS.
        {"DHCP cable and WiFi",
         elements({{"Eth_Conn_DHCP_Cable", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}}), 1256, "03 00"},
        {"DHCP WiFi only", elements({{"Eth_Conn_DHCP_WiFi", "1"}}), 1256, "02 00"},
        {"DHCP flag compared exactly", elements({{"Eth_Conn_DHCP_Cable", "1 "}}), 1256, "00 00"},
        {"DNS disabled leaves zero",
         elements({{"Eth_Conn_Enable_DNS", "0"}, {"Eth_Conn_Primary_DNS1", "1"}}), 1420,
         "00 00 00 00"},
        {"DNS enabled: secondary fallbacks", elements({{"Eth_Conn_Enable_DNS", "1"}}), 1340,
         "08 08 04 04"},
        {"DNS enabled: primary fallbacks", elements({{"Eth_Conn_Enable_DNS", "1"}}), 1420,
         "08 08 08 08"},
        {"DNS enabled: primary octets",
         elements({{"Eth_Conn_Enable_DNS", "1"},
                   {"Eth_Conn_Primary_DNS1", "1"},
                   {"Eth_Conn_Primary_DNS2", "2"},
                   {"Eth_Conn_Primary_DNS3", "3"},
                   {"Eth_Conn_Primary_DNS4", "4"}}),
         1420, "01 02 03 04"},
        // Device name: at most 31 characters, then zero.
        {"device name", elements({{"Eth_Conn_Device_Name", "gw-1"}}), 1300, "67 77 2D 31 00"},
        {"device name of 40 characters keeps 31",
         elements({{"Eth_Conn_Device_Name", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"}}), 1330,
         "34 00 00"},
    };
    for (const ByteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bank = compileParameterBank(c.parGen);
        // A size of 2048 makes offset 2044 the final four bytes, where the checksum sits.
        ASSERT_EQ(bank.size(), 2048);
        const QByteArray expected = hexBytes(c.bytes);
        // Comparing hex text rather than raw arrays makes a failing case print both byte runs as
        // readable text.
        EXPECT_EQ(hexOf(slice(bank, c.offset, int(expected.size()))), hexOf(expected));
    }
}

// Compiles a file that sets the name, DNS, gateway and serial flag, then an absent file with the
// same compiler. The second image must equal one from a fresh compiler, so no field set by the
// first compile survives.
TEST(ParameterBank, CompileStartsFromDefaultsEveryTime) {
    TempHome full;
    full.write(QStringLiteral("ParGen.xml"), parGenXml(elements({{"Eth_Conn_Device_Name", "name"},
                                                                 {"Eth_Conn_Enable_DNS", "1"},
                                                                 {"Ethernet_EN_GAT", "1"},
                                                                 {"SERIAL_SERIAL", "0"}})));
    // Nothing is written into this home, so its ParGen.xml path names an absent file.
    TempHome empty;
    BankCompiler compiler;
    ASSERT_TRUE(compiler.Compile_Banks(full.file(QStringLiteral("ParGen.xml")), QString()).ok());
    ASSERT_TRUE(compiler.Compile_Banks(empty.file(QStringLiteral("ParGen.xml")), QString()).ok());
    EXPECT_EQ(compiler.parameterImage(), compileParameterBank(std::nullopt));
}

TEST(ParameterBank, DocumentWhoseFirstNodeIsACommentReadsAsEmpty) {
    // Every reader takes the first node as the root: nothing is found, the
    // fallbacks apply (and the file still counts as present).
    TempHome home;
    home.write(QStringLiteral("ParGen.xml"),
               "<!--x--><Par_Gen><Ethernet_IP1>10</Ethernet_IP1></Par_Gen>");
    BankCompiler compiler;
    ASSERT_TRUE(compiler.Compile_Banks(home.file(QStringLiteral("ParGen.xml")), QString()).ok());
    // The IP reads as the root-only fallback rather than the element's 10, and not as the no-file
    // default C0 A8 02 CD.
    EXPECT_EQ(hexOf(slice(compiler.parameterImage(), 40, 4)), "C0 A8 00 0A");
    // The first version-text byte is present, as in the root-only case; this shows the file still
    // counted as present.
    EXPECT_EQ(hexOf(slice(compiler.parameterImage(), 1644, 1)), "31");
}

} // namespace
} // namespace lf::test
