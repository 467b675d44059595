#pragma once

// The configurations the benchmarks measure, written as text so that their
// bytes never depend on the XML layer under measurement: every parameter set
// (ABP keys, DNS, gateway, variable ports) and a chosen number of rules per
// list, optionally padded with comments as hand-edited files are.

#include "lang/LanguageFile.h"
#include "platform/FileWriting.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <utility>

namespace lf::bench {

// Bands and data rates (as the parameter window lists them, TABs and double
// blanks included) that fleet benchmarks give their rows in turn, so that the
// payload size, and with it each row's check, differs from row to row.
struct BenchRadio {
    const char *band;
    const char *dataRate;
};
inline constexpr BenchRadio kBenchRadios[] = {
    {"AS923", "6\t- LoRa: SF7/250kHz 11000 [bit/s]"},
    {"EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"},
    {"AS923", "4\t- LoRa: SF8/125kHz 3125 [bit/s]"},
    {"AU915", "13 - LoRa: SF7/500kHz 21900 [bit/s]"},
    {"US915", "3  -\tLoRa: SF7/125kHz 5470 [bit/s]"},
    {"EU868", "4 -\tLoRa: SF8/125kHz 3125 [bit/s]"},
    {"EU868", "3 -\tLoRa: SF9/125kHz 1760 [bit/s]"},
};

inline QByteArray parameterFileText(int paddingComments, bool variablePorts = true) {
    static const std::pair<const char *, const char *> elements[] = {
        {"Eth_Conn_Device_Name", "plant-gateway-line-3-north-hall"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "8"},
        {"Eth_Conn_Primary_DNS2", "8"},
        {"Eth_Conn_Primary_DNS3", "8"},
        {"Eth_Conn_Primary_DNS4", "8"},
        {"Eth_Conn_Secondary_DNS1", "8"},
        {"Eth_Conn_Secondary_DNS2", "8"},
        {"Eth_Conn_Secondary_DNS3", "4"},
        {"Eth_Conn_Secondary_DNS4", "4"},
        {"LoRa_RF_Band", "EU868"},
        {"LoRa_Network_Type", "Public"},
        {"LoRa_Adaptive_DataRate", "1"},
        {"LoRa_DataRate", "5\t- LoRa: SF7/125kHz  5470 [bit/s]"},
        {"LoRa_Transmission_Type", "Confirmed"},
        {"LoRa_Payload_Size", "242"},
        {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
        {"LoRa_Device_Address", "260B1A2B"},
        {"LoRa_JoinEUI", "70B3D57ED0001234"},
        {"LoRa_Network_Session_Key", "2B7E151628AED2A6ABF7158809CF4F3C"},
        {"LoRa_Application_Session_Key", "3C4FCF098815F7ABA6D2AE2816157E2B"},
        {"LoRa_Application_Key", "000102030405060708090A0B0C0D0E0F"},
        {"LoRa_FPort", "Variable"},
        {"LoRa_Frequency_SubBand", "2"},
        {"LoRa_LNCHECK", "15"},
        {"Ethernet_IP1", "10"},
        {"Ethernet_IP2", "20"},
        {"Ethernet_IP3", "30"},
        {"Ethernet_IP4", "40"},
        {"Ethernet_SM1", "255"},
        {"Ethernet_SM2", "255"},
        {"Ethernet_SM3", "0"},
        {"Ethernet_SM4", "0"},
        {"Ethernet_GAT1", "10"},
        {"Ethernet_GAT2", "20"},
        {"Ethernet_GAT3", "0"},
        {"Ethernet_GAT4", "1"},
        {"Ethernet_EN_GAT", "1"},
        {"SERIAL_SERIAL", "1"},
        {"SERIAL_BAUDRATE", "5"},
        {"SERIAL_PARITY", "2"},
        {"SERIAL_STOPBITS", "0"},
    };
    QByteArray text = "<Par_Gen>\n";
    // The comments stand before the values, where a lookup by walking the
    // root's children meets all of them.
    for (int i = 0; i < paddingComments; ++i)
        text += "<!-- note " + QByteArray::number(i) + " -->\n";
    for (auto [name, value] : elements) {
        if (!variablePorts && QByteArray(name) == "LoRa_FPort")
            value = "Fixed";
        text += QByteArray("<") + name + '>' + value + "</" + name + ">\n";
    }
    text += "</Par_Gen>\n<!--SW_VERSION = 1.000-->\n";
    return text;
}

// rules rows in each list; paddingComments comments spread over the lists.
inline QByteArray ruleFileText(int rules, int paddingComments) {
    QByteArray text = "<LoRaWAN_Set_Access>";
    const auto pad = [&](int count) {
        for (int i = 0; i < count; ++i)
            text += "<!-- note " + QByteArray::number(i) + " -->";
    };
    text += "<LoRaWAN_Uplink>";
    pad(paddingComments / 2);
    for (int i = 0; i < rules; ++i)
        text += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" OnChange=\"Y\" "
                               "OnCMD=\"%3\" OnTimer=\"Y\" Time=\"%4\" FPort=\"%5\" "
                               "Mnemonic=\"Uplink rule %6\"/>")
                    .arg(i * 6)
                    .arg(1 + i % 240)
                    .arg(i % 2 ? "Y" : "N")
                    .arg(30 + i)
                    .arg(1 + i % 223)
                    .arg(i)
                    .toUtf8();
    text += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    pad(paddingComments - paddingComments / 2);
    for (int i = 0; i < rules; ++i)
        text += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"%2\" FPort=\"%3\" "
                               "Mnemonic=\"Downlink rule %4\"/>")
                    .arg(i * 6)
                    .arg(1 + i % 240)
                    .arg(1 + i % 223)
                    .arg(i)
                    .toUtf8();
    text += "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    return text;
}

// A translation of every entry, as the strings command writes it; text holds
// %1 for the entry's number.
inline QByteArray fullLanguageFile(const QString &text) {
    QByteArray bytes;
    for (int i = 0; i < StringTable::kSize; ++i)
        bytes += languageLine(i, text.arg(i)).toUtf8() + "\r\n";
    return bytes;
}

// Writes ParGen.xml and LoRaWAN_SetAccess.xml into folder (made when missing).
// Variable ports leave room for 223 rules per list in the rule window, fixed
// ones for 256.
inline bool writeConfiguration(const QString &folder, int rules, int paddingComments = 0,
                               bool variablePorts = true) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    const std::pair<QString, QByteArray> files[] = {
        {QStringLiteral("ParGen.xml"), parameterFileText(paddingComments, variablePorts)},
        {QStringLiteral("LoRaWAN_SetAccess.xml"), ruleFileText(rules, paddingComments)},
    };
    for (const auto &[name, bytes] : files) {
        if (!writeFileAtomically(dir.filePath(name), bytes, Durability::Rebuildable))
            return false;
    }
    return true;
}

} // namespace lf::bench
