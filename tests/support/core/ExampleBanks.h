#pragma once

#include "image/BankCompiler.h"
#include "support/core/Fakes.h"
#include "support/core/ProjectFiles.h"

#include <gtest/gtest.h>

namespace lf::test {

// Compiles one small configuration into compiler: device "gw-7", EU868, device
// address 1A2B, variable ports, IP 192.168.0.77; one uplink rule (start 10,
// 20 bytes, on change and on timer, 60 s, port 9) and one downlink rule
// (start 5, 6 bytes).
inline void compileExampleBanks(BankCompiler &compiler) {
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
    ASSERT_TRUE(compiler
                    .Compile_Banks(home.file(QStringLiteral("ParGen.xml")),
                                   home.file(QStringLiteral("LoRaWAN_SetAccess.xml")))
                    .ok());
}

} // namespace lf::test
