#pragma once

#include "params/ParameterSet.h"

namespace lf::test {

// A parameter set with every value other than its default, all of them
// passing the checks: what a round trip through a file or a window must keep.
inline ParameterSet everyParameterChanged() {
    ParameterSet p;
    p.deviceName = "gw-7";
    p.dhcpCable = true;
    p.enableDns = true;
    p.primaryDns = {"1", "1", "1", "1"};
    p.secondaryDns = {"9", "9", "9", "9"};
    p.selectBand(1);
    p.dataRate = 7;
    p.recomputePayload();
    p.networkType = 1;
    p.adaptiveDataRate = true;
    p.transmissionType = 1;
    p.activationMethod = 1;
    p.deviceAddress = "01AB";
    p.joinEui = "0011223344556677";
    p.networkSessionKey = "AA";
    p.applicationSessionKey = "BB";
    p.applicationKey = "CC";
    p.fPort = 1;
    p.frequencySubBand = 2;
    p.linkCheck = "30";
    p.ipAddress = {"10", "1", "2", "3"};
    p.subnetMask = {"255", "255", "0", "0"};
    p.gateway = {"10", "1", "0", "254"};
    p.gatewayEnabled = true;
    p.serialInterface = 1;
    p.baudRate = 3;
    p.parity = 2;
    p.stopBits = 0;
    return p;
}

} // namespace lf::test
