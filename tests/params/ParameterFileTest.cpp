/*
 * Checks reading and writing ParGen.xml. saveParameterFile writes a Par_Gen root holding
 * forty-four text elements in a fixed order, followed by a version comment. loadParameterFile and
 * parseParameterFile turn such a file, or its bytes, back into a ParameterSet, and a missing file
 * gives the defaults. The read cases pin down how loose input is taken: list items match their
 * text ignoring case, unmatched texts leave no selection, flags need exactly 1, plain texts are
 * kept as stored and the payload size is recomputed. Each read case is then saved again and its
 * written elements compared, so reading and writing are checked together.
 */
#include "params/ParameterFile.h"
#include "common/XmlDocument.h"
#include "params/RegionalRules.h"
#include "support/core/Fakes.h"
#include "support/core/Parameters.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::TempHome;

using Elements = QList<QPair<QString, QString>>;

// What ParGen.xml holds for a configuration confirmed without changes.
const Elements kDefaultFile = {
    {"Eth_Conn_Device_Name", ""},
    {"Eth_Conn_DHCP_Cable", "0"},
    {"Eth_Conn_DHCP_WiFi", "0"},
    {"Eth_Conn_Enable_DNS", "0"},
    {"Eth_Conn_Primary_DNS1", "8"},
    {"Eth_Conn_Primary_DNS2", "8"},
    {"Eth_Conn_Primary_DNS3", "8"},
    {"Eth_Conn_Primary_DNS4", "8"},
    {"Eth_Conn_Secondary_DNS1", "8"},
    {"Eth_Conn_Secondary_DNS2", "8"},
    {"Eth_Conn_Secondary_DNS3", "4"},
    {"Eth_Conn_Secondary_DNS4", "4"},
    {"LoRa_RF_Band", "AS923"},
    {"LoRa_Network_Type", "Private"},
    {"LoRa_Adaptive_DataRate", "0"},
    {"LoRa_DataRate", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"},
    {"LoRa_Transmission_Type", "Unconfirmed"},
    {"LoRa_Payload_Size", "230"},
    {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
    {"LoRa_Device_Address", ""},
    {"LoRa_JoinEUI", ""},
    {"LoRa_Network_Session_Key", ""},
    {"LoRa_Application_Session_Key", ""},
    {"LoRa_Application_Key", ""},
    {"LoRa_FPort", "Fixed"},
    {"LoRa_Frequency_SubBand", "1"},
    {"LoRa_LNCHECK", "5"},
    {"Ethernet_IP1", "192"},
    {"Ethernet_IP2", "168"},
    {"Ethernet_IP3", "0"},
    {"Ethernet_IP4", "10"},
    {"Ethernet_SM1", "255"},
    {"Ethernet_SM2", "255"},
    {"Ethernet_SM3", "255"},
    {"Ethernet_SM4", "0"},
    {"Ethernet_GAT1", "192"},
    {"Ethernet_GAT2", "168"},
    {"Ethernet_GAT3", "0"},
    {"Ethernet_GAT4", "1"},
    {"Ethernet_EN_GAT", "0"},
    {"SERIAL_SERIAL", "0"},
    {"SERIAL_BAUDRATE", "7"},
    {"SERIAL_PARITY", "0"},
    {"SERIAL_STOPBITS", "0"},
};

// The structure of a written ParGen.xml: the root with no attributes first,
// then the version comment, nothing else; the root's children as pairs.
Elements writtenElements(const QByteArray &bytes) {
    // A parse failure is reported here and an empty list is returned, so the caller's comparison
    // fails instead of walking a broken document.
    const Result<XmlDocument> document = XmlDocument::parse(bytes, "ParGen.xml");
    EXPECT_TRUE(document.ok()) << document.error().toStdString();
    if (!document)
        return {};
    const xml::Node root = document->root();
    EXPECT_TRUE(root.isElement());
    EXPECT_EQ(root.name(), "Par_Gen");
    EXPECT_EQ(root.attributeCount(), 0);
    // The version comment must be the root's next sibling and the last node of the document.
    EXPECT_TRUE(root.nextSibling().isComment());
    EXPECT_EQ(root.nextSibling().commentText(), "SW_VERSION = 1.000");
    EXPECT_TRUE(root.nextSibling().nextSibling().isNull());
    Elements elements;
    for (xml::Node n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        EXPECT_TRUE(n.isElement());
        EXPECT_EQ(n.attributeCount(), 0);
        // An element whose text cannot be taken shows as "*", a value that no expected list holds.
        elements.append({n.name(), xml::elementText(n).value_or("*")});
    }
    return elements;
}

QByteArray parGen(const QByteArray &children) {
    // Children go in with no whitespace between them, so the only text nodes are those a case
    // writes on purpose.
    return "<Par_Gen>" + children + "</Par_Gen>";
}

TEST(ParameterFile, DefaultsAreWrittenAsTheFortyFourElementsInOrder) {
    TempHome home;
    const QString path = home.file("ParGen.xml");
    ASSERT_TRUE(saveParameterFile(defaultParameters(), path));
    const QByteArray bytes = home.read("ParGen.xml");
    // An empty value is written as a self-closing element, and elements follow one another with no
    // line breaks.
    EXPECT_TRUE(bytes.startsWith("<Par_Gen><Eth_Conn_Device_Name/><Eth_Conn_DHCP_Cable>0<"))
        << bytes.left(80).toStdString();
    // The TAB of the data rate goes into the file as a TAB.
    EXPECT_TRUE(
        bytes.contains("<LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>"));
    EXPECT_EQ(writtenElements(bytes), kDefaultFile);

    const Result<ParameterSet> reread = loadParameterFile(path);
    ASSERT_TRUE(reread) << reread.error().toStdString();
    // The round trip compares the whole set, so every field that is written must also be read.
    EXPECT_EQ(reread.value(), defaultParameters());
}

TEST(ParameterFile, MissingFileGivesTheDefaults) {
    TempHome home;
    const Result<ParameterSet> loaded = loadParameterFile(home.file("ParGen.xml"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value(), defaultParameters());
    // The default data rate text carries a TAB after its number, and the payload is that rate's
    // maximum, 230.
    EXPECT_EQ(loaded->dataRateText(), "6\t- LoRa: SF7/250kHz 11000 [bit/s]");
    EXPECT_EQ(loaded->payloadSize, "230");
}

TEST(ParameterFile, EveryValueSurvivesSaveAndLoad) {
    TempHome home;
    ParameterSet p = test::everyParameterChanged();
    // Texts the file must escape, values the checks would refuse and the
    // longest key survive as well.
    p.deviceName = " gate & <way> 7 ";
    // Octets are kept as text, so values the checks would refuse, such as "x", "300" and "-4", are
    // written and read back unchanged.
    p.primaryDns = {"1", "2", "3", "x"};
    p.secondaryDns = {"", "300", "-4", "0"};
    p.selectBand(6);
    p.dataRate = 5;
    // Band 6 at data rate 5 recomputes the payload to "33", which the reread at the end must
    // reproduce.
    p.recomputePayload();
    p.applicationKey = "0123456789ABCDEF0123456789ABCDEF";
    p.frequencySubBand = 7;
    p.linkCheck = "A";
    p.gateway = {"999", "", "1", "2"};
    p.baudRate = 0;
    p.stopBits = 1;
    ASSERT_TRUE(saveParameterFile(p, home.file("ParGen.xml")));
    const Result<ParameterSet> reread = loadParameterFile(home.file("ParGen.xml"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread.value(), p);
    EXPECT_EQ(reread->payloadSize, "33");
}

// The file is loaded and compared with a default-constructed set changed by expected, then saved
// again; only the writtenBack elements are compared by value.
struct ReadCase {
    const char *name;
    QByteArray file;
    std::function<void(ParameterSet &)> expected; // applied to the defaults
    Elements writtenBack;                         // elements to find on the next save
};

// The defaults as read from a file that has every element missing.
void allMissing(ParameterSet &p) {
    // Selecting band 0 resets the data rate to the band's first item. Against the defaults, a save
    // then writes "0\t- LoRa: SF12/125kHz 250 [bit/s]" and payload 59 in place of 230, and the
    // band still reads AS923.
    p.selectBand(0);
}

// Element names must match case exactly, and an element holding other elements reads as missing;
// the last case therefore writes back the defaults AS923 and 192.
const ReadCase kReadCases[] = {
    {"another band's data-rate text gives the first item of the band",
     parGen("<LoRa_RF_Band>US915</LoRa_RF_Band>"
            "<LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"),
     [](ParameterSet &p) { p.selectBand(5); },
     {{"LoRa_DataRate", "0  -\tLoRa: SF10/125kHz 980 [bit/s]"}, {"LoRa_Payload_Size", "11"}}},
    {"the US915 spelling does not match in US915-Hybrid",
     parGen("<LoRa_RF_Band>US915-Hybrid</LoRa_RF_Band>"
            "<LoRa_DataRate>3  -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"),
     [](ParameterSet &p) { p.selectBand(6); },
     {{"LoRa_DataRate", "0  - LoRa: SF10/125kHz 980 [bit/s]"}}},
    {"data rate matched ignoring case, written in the item's own case",
     parGen("<LoRa_RF_Band>au915</LoRa_RF_Band>"
            "<LoRa_DataRate>8  - LORA: sf12/500KHZ 980 [BIT/S]</LoRa_DataRate>"),
     [](ParameterSet &p) {
         // "au915" matches AU915 ignoring case, and the upper-cased rate text matches the item at
         // index 7, whose own text begins with 8; that rate gives payload 33.
         p.selectBand(1);
         p.dataRate = 7;
         p.recomputePayload();
     },
     {{"LoRa_RF_Band", "AU915"},
      {"LoRa_DataRate", "8  - LoRa: SF12/500kHz 980 [bit/s]"},
      {"LoRa_Payload_Size", "33"}}},
    {"a leading comment hides every element",
     "<!-- saved by hand --><Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>"
     "<Ethernet_IP1>10</Ethernet_IP1></Par_Gen>",
     allMissing,
     {{"LoRa_DataRate", "0\t- LoRa: SF12/125kHz 250 [bit/s]"}, {"LoRa_Payload_Size", "59"}}},
    {"a leading declaration is no node: the values are read",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band>"
     "<SERIAL_BAUDRATE>3</SERIAL_BAUDRATE></Par_Gen>",
     [](ParameterSet &p) {
         // The declaration before the root is skipped, so EU868 and baud rate 3 are read, unlike
         // the leading comment in the case above, which hides every element.
         p.selectBand(2);
         p.baudRate = 3;
     },
     {{"LoRa_RF_Band", "EU868"}, {"SERIAL_BAUDRATE", "3"}}},
    {"a name of blanks only reads back as written",
     parGen("<Eth_Conn_Device_Name>  \t </Eth_Conn_Device_Name>"),
     [](ParameterSet &p) {
         // Blanks and the TAB are kept, not trimmed, and written back the same way.
         allMissing(p);
         p.deviceName = "  \t ";
     },
     {{"Eth_Conn_Device_Name", "  \t "}}},
    {"the first of two band elements counts",
     parGen("<LoRa_RF_Band>KR920</LoRa_RF_Band><LoRa_RF_Band>AU915</LoRa_RF_Band>"
            "<LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"),
     [](ParameterSet &p) {
         // Only the first band element is read, KR920 at index 3; its list holds the given rate
         // text at index 5, giving payload 222, and the second band element is ignored.
         p.selectBand(3);
         p.dataRate = 5;
         p.recomputePayload();
     },
     {{"LoRa_RF_Band", "KR920"}, {"LoRa_Payload_Size", "222"}}},
    {"network type PUBLIC selects Public",
     parGen("<LoRa_Network_Type>PUBLIC</LoRa_Network_Type>"),
     [](ParameterSet &p) {
         // The text is matched ignoring case and selects item 1, Public.
         allMissing(p);
         p.networkType = 1;
     },
     {{"LoRa_Network_Type", "Public"}}},
    {"item texts that match nothing leave the lists without a selection",
     parGen("<LoRa_RF_Band>EU433</LoRa_RF_Band><LoRa_Network_Type> Public</LoRa_Network_Type>"
            "<LoRa_Transmission_Type>Unconfirmed </LoRa_Transmission_Type>"
            "<LoRa_Activation_Method>OTAA</LoRa_Activation_Method>"
            "<LoRa_FPort>variable</LoRa_FPort><LoRa_Frequency_SubBand>9</LoRa_Frequency_SubBand>"),
     [](ParameterSet &p) {
         // Nothing is trimmed before matching, so " Public" and "Unconfirmed " become -1, as do
         // EU433, OTAA and sub-band 9. With no band, the data rate is written empty and the
         // payload as 0. Only "variable" matches, ignoring case, and is written back as
         // "Variable".
         p.selectBand(-1);
         p.networkType = -1;
         p.transmissionType = -1;
         p.activationMethod = -1;
         p.fPort = 1;
         p.frequencySubBand = -1;
     },
     {{"LoRa_RF_Band", ""},
      {"LoRa_DataRate", ""},
      {"LoRa_Payload_Size", "0"},
      {"LoRa_Activation_Method", ""},
      {"LoRa_FPort", "Variable"},
      {"LoRa_Frequency_SubBand", ""}}},
    {"serial indices: out of range is no selection, not a number the default",
     parGen("<SERIAL_SERIAL>2</SERIAL_SERIAL><SERIAL_BAUDRATE>fast</SERIAL_BAUDRATE>"
            "<SERIAL_PARITY>-1</SERIAL_PARITY><SERIAL_STOPBITS>1</SERIAL_STOPBITS>"),
     [](ParameterSet &p) {
         // "2" is a number outside the interface list and becomes -1, "-1" stays -1, while "fast"
         // is no number, so the baud rate keeps its default 7.
         allMissing(p);
         p.serialInterface = -1;
         p.parity = -1;
         p.stopBits = 1;
     },
     {{"SERIAL_SERIAL", "-1"},
      {"SERIAL_BAUDRATE", "7"},
      {"SERIAL_PARITY", "-1"},
      {"SERIAL_STOPBITS", "1"}}},
    {"flags are set only by exactly 1; Wi-Fi DHCP never",
     parGen("<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
            "<Eth_Conn_Enable_DNS>true</Eth_Conn_Enable_DNS>"
            "<LoRa_Adaptive_DataRate> 1</LoRa_Adaptive_DataRate>"
            "<Ethernet_EN_GAT>1</Ethernet_EN_GAT>"),
     [](ParameterSet &p) {
         // Only the exact text 1 sets a flag: "true" and " 1" leave DNS and adaptive data rate
         // off, and Wi-Fi DHCP stays 0 even though the file holds 1.
         allMissing(p);
         p.dhcpCable = true;
         p.gatewayEnabled = true;
     },
     {{"Eth_Conn_DHCP_WiFi", "0"}, {"Eth_Conn_Enable_DNS", "0"}}},
    {"texts are kept as stored; the stored payload is replaced",
     parGen("<Eth_Conn_Device_Name>Line 3 gate</Eth_Conn_Device_Name>"
            "<Ethernet_IP4>010</Ethernet_IP4><Ethernet_SM1></Ethernet_SM1>"
            "<LoRa_LNCHECK>+7</LoRa_LNCHECK><LoRa_Payload_Size>12</LoRa_Payload_Size>"
            "<LoRa_JoinEUI>abcd</LoRa_JoinEUI>"),
     [](ParameterSet &p) {
         // Octets, link check and JoinEUI are taken as raw text, so "010", "", "+7" and "abcd"
         // come back unchanged; the stored payload 12 is dropped and recomputed as 59.
         allMissing(p);
         p.deviceName = "Line 3 gate";
         p.ipAddress[3] = "010";
         p.subnetMask[0] = "";
         p.linkCheck = "+7";
         p.joinEui = "abcd";
     },
     {{"Ethernet_IP4", "010"}, {"LoRa_Payload_Size", "59"}, {"LoRa_JoinEUI", "abcd"}}},
    {"element names are case-sensitive; an element holding elements is missing",
     parGen("<lora_rf_band>EU868</lora_rf_band>"
            "<Ethernet_IP1><v>10</v></Ethernet_IP1>"),
     allMissing,
     {{"LoRa_RF_Band", "AS923"}, {"Ethernet_IP1", "192"}}},
};

TEST(ParameterFile, ReadingAsTheWindowDoes) {
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh TempHome, so no file from one case reaches the next.
        TempHome home;
        home.write("ParGen.xml", c.file);
        const Result<ParameterSet> loaded = loadParameterFile(home.file("ParGen.xml"));
        ASSERT_TRUE(loaded) << loaded.error().toStdString();
        ParameterSet expected;
        c.expected(expected);
        EXPECT_EQ(loaded.value(), expected);

        ASSERT_TRUE(saveParameterFile(loaded.value(), home.file("saved.xml")));
        const Elements written = writtenElements(home.read("saved.xml"));
        // A save writes all forty-four elements whatever was read, even when the file held none of
        // them.
        ASSERT_EQ(written.size(), kDefaultFile.size());
        for (const auto &[name, text] : c.writtenBack) {
            const auto it = std::find_if(written.begin(), written.end(),
                                         [&](const auto &e) { return e.first == name; });
            ASSERT_NE(it, written.end()) << name.toStdString();
            EXPECT_EQ(it->second.toStdString(), text.toStdString()) << name.toStdString();
        }
    }
}

TEST(ParameterFile, MalformedFileFailsWithPathReasonAndLine) {
    TempHome home;
    home.write("ParGen.xml", "<Par_Gen>\n<LoRa_RF_Band>AU915</LoRa_RF_Band>\n<Ethernet_IP1>10\n");
    const Result<ParameterSet> loaded = loadParameterFile(home.file("ParGen.xml"));
    ASSERT_FALSE(loaded);
    // The path must appear with native separators.
    EXPECT_TRUE(loaded.error().contains(QDir::toNativeSeparators(home.file("ParGen.xml"))))
        << loaded.error().toStdString();
    EXPECT_TRUE(loaded.error().contains("line 4")) << loaded.error().toStdString();
}

// The bytes twin (what the fuzz target reads) is the file's reading.
TEST(ParameterFile, BytesReadExactlyAsTheFile) {
    TempHome home;
    // One well-formed and one truncated input, so both the values and the error texts must agree.
    for (const QByteArray &bytes : {QByteArray("<Par_Gen><LoRa_RF_Band>US915</LoRa_RF_Band>"
                                               "<Ethernet_IP1>10</Ethernet_IP1></Par_Gen>"),
                                    QByteArray("<Par_Gen>\n<Ethernet_IP1>10\n")}) {
        home.write("ParGen.xml", bytes);
        const Result<ParameterSet> fromFile = loadParameterFile(home.file("ParGen.xml"));
        // The same path is given, so an error from the bytes must name it exactly as loading the
        // file does.
        const Result<ParameterSet> fromBytes = parseParameterFile(bytes, home.file("ParGen.xml"));
        ASSERT_EQ(fromBytes.ok(), fromFile.ok()) << bytes.toStdString();
        if (fromFile)
            EXPECT_EQ(fromBytes.value(), fromFile.value());
        else
            EXPECT_EQ(fromBytes.error(), fromFile.error());
    }
}

} // namespace
} // namespace lf
