#pragma once

#include "image/BankCompiler.h"
#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {

// The banks of one small configuration: device "gw-7", EU868, device address
// 1A2B, variable ports, IP 192.168.0.77; one uplink rule (start 10, 20 bytes,
// on change and on timer, 60 s, port 9) and one downlink rule (start 5, 6
// bytes). Also each with one fault that a reader of banks must show.
struct ExampleBanks {
    QByteArray parameter;
    QByteArray access;

    // Byte 100, which no field names, one higher: the checksum no longer matches.
    QByteArray damagedParameter() const {
        QByteArray bytes = parameter;
        bytes[100] = char(bytes[100] + 1);
        return bytes;
    }
    // Uplink record 7, past the count of 1, with start byte 3.
    QByteArray accessWithARecordPastTheCount() const {
        QByteArray bytes = access;
        bytes[1024 + 7 * 12] = 3;
        return bytes;
    }
};

inline ExampleBanks exampleBanks() {
    TempHome home;
    home.write(QStringLiteral("ParGen.xml"),
               parGenXml({{QStringLiteral("Eth_Conn_Device_Name"), QStringLiteral("gw-7")},
                          {QStringLiteral("LoRa_RF_Band"), QStringLiteral("EU868")},
                          {QStringLiteral("LoRa_Device_Address"), QStringLiteral("1A2B")},
                          {QStringLiteral("LoRa_FPort"), QStringLiteral("Variable")},
                          {QStringLiteral("Ethernet_IP4"), QStringLiteral("77")}}));
    home.write(
        QStringLiteral("LoRaWAN_SetAccess.xml"),
        ruleXml({uplinkRow(QStringLiteral("Y"), QStringLiteral("10"), QStringLiteral("20"),
                           QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"),
                           QStringLiteral("60"), QStringLiteral("9"))},
                {downlinkRow(QStringLiteral("Y"), QStringLiteral("5"), QStringLiteral("6"))}));
    BankCompiler compiler;
    EXPECT_TRUE(compiler
                    .Compile_Banks(home.file(QStringLiteral("ParGen.xml")),
                                   home.file(QStringLiteral("LoRaWAN_SetAccess.xml")))
                    .ok());
    return {compiler.parameterImage(), compiler.accessImage()};
}

} // namespace lf::test
