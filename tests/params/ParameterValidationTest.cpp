/*
 * Checks checkParameters, which runs the validation rules over a ParameterSet in a fixed order. It
 * returns one ParameterFault per failing value, with a string-table index, the message built from
 * that table and the field to point at. Each case changes default-constructed parameters and
 * compares the reported indices, in order, with the expected list. DNS octets are checked only
 * while DNS is enabled and gateway octets only while the gateway is enabled, while address and
 * mask octets are always checked.
 */
#include "params/ParameterValidation.h"
#include "lang/LanguageFile.h"

#include <functional>

#include <gtest/gtest.h>

namespace lf {
namespace {

struct ValidationCase {
    const char *name;
    std::function<void(ParameterSet &)> change; // applied to the defaults
    QList<int> textIndices;                     // the messages, in report order
};

const ValidationCase kCases[] = {
    {"defaults pass", [](ParameterSet &) {}, {}},
    // 1, 2: DNS octets, only while DNS is enabled
    {"DNS disabled: bad octets pass",
     [](ParameterSet &p) {
         // With DNS disabled none of these octets is looked at.
         p.primaryDns = {"300", "", "x", "-1"};
         p.secondaryDns[3] = "256";
     },
     {}},
    {"DNS enabled: 0 and 255 pass",
     [](ParameterSet &p) {
         p.enableDns = true;
         // "+7" and "08" count as numbers in range, so a plus sign and leading zeros are allowed.
         p.primaryDns = {"0", "255", "+7", "08"};
     },
     {}},
    {"DNS enabled: each bad octet has its own message",
     [](ParameterSet &p) {
         p.enableDns = true;
         p.primaryDns = {"300", "1", "", "-1"};
         // Primary octet i reports 2925 + i and secondary octet i reports 2929 + i. Primary octets
         // 0, 2 and 3 give 2925, 2927 and 2928; secondary octets 1 and 3 give 2930 and 2932.
         p.secondaryDns = {"1", "256", "1", "a"};
     },
     {2925, 2927, 2928, 2930, 2932}},
    {"a blank around an octet makes it no number",
     [](ParameterSet &p) {
         p.enableDns = true;
         // A leading blank makes the octet no number, giving 2929 for secondary octet 0.
         p.secondaryDns[0] = " 8";
     },
     {2929}},
    // 3 to 8: LoRaWAN lists and payload
    {"no band: band, data rate and payload fail",
     [](ParameterSet &p) { p.selectBand(-1); },
     {493, 495, 497}},
    {"no network type", [](ParameterSet &p) { p.networkType = -1; }, {494}},
    {"no transmission type", [](ParameterSet &p) { p.transmissionType = -1; }, {496}},
    {"no activation method", [](ParameterSet &p) { p.activationMethod = -1; }, {499}},
    {"payload 1 and the maximum pass", [](ParameterSet &p) { p.payloadSize = "1"; }, {}},
    {"payload 0 fails", [](ParameterSet &p) { p.payloadSize = "0"; }, {497}},
    {"payload above the maximum fails", [](ParameterSet &p) { p.payloadSize = "231"; }, {497}},
    {"no port field or sub-band is not checked",
     [](ParameterSet &p) {
         // Neither list is validated, so no selection passes.
         p.fPort = -1;
         p.frequencySubBand = -1;
     },
     {}},
    // 9: link check
    {"link check 5 passes", [](ParameterSet &p) { p.linkCheck = "5"; }, {}},
    {"link check 60 passes", [](ParameterSet &p) { p.linkCheck = "60"; }, {}},
    {"link check 4 fails", [](ParameterSet &p) { p.linkCheck = "4"; }, {2935}},
    {"link check 61 fails", [](ParameterSet &p) { p.linkCheck = "61"; }, {2935}},
    {"link check in hexadecimal fails", [](ParameterSet &p) { p.linkCheck = "1E"; }, {2935}},
    // 10, 11: address and mask, always
    {"empty IP octet fails", [](ParameterSet &p) { p.ipAddress[0] = ""; }, {465}},
    {"IP and mask octets 0 and 255 pass",
     [](ParameterSet &p) {
         // 0 and 255 are the inclusive bounds for address and mask octets alike.
         p.ipAddress = {"0", "255", "0", "255"};
         p.subnetMask = {"255", "255", "255", "255"};
     },
     {}},
    {"every IP and mask octet on its own",
     [](ParameterSet &p) {
         p.ipAddress = {"1", "256", "1", "-1"};
         // Address octet i reports 465 + i and mask octet i reports 469 + i, so "256" and "-1"
         // give 466 and 468, and "x" and "1000" give 469 and 472.
         p.subnetMask = {"x", "1", "1", "1000"};
     },
     {466, 468, 469, 472}},
    // 12: gateway only while enabled
    {"gateway disabled: 999 passes",
     [](ParameterSet &p) {
         p.gateway = {"999", "", "", ""};
     },
     {}},
    {"gateway enabled: each bad octet",
     [](ParameterSet &p) {
         p.gatewayEnabled = true;
         // Gateway octet i reports 473 + i: 999 at 0 and the empty octet at 3 give 473 and 476,
         // while 0 and 255 pass.
         p.gateway = {"999", "0", "255", ""};
     },
     {473, 476}},
    // 13: two stop bits only without parity
    {"2 stop bits with ODD",
     [](ParameterSet &p) {
         // In these cases stopBits 1 is the two-stop-bit choice; parity 1 (odd) clashes with it.
         p.stopBits = 1;
         p.parity = 1;
     },
     {750}},
    {"2 stop bits with EVEN",
     [](ParameterSet &p) {
         p.stopBits = 1;
         p.parity = 2;
     },
     {750}},
    {"2 stop bits with NONE", [](ParameterSet &p) { p.stopBits = 1; }, {}},
    {"2 stop bits without a parity selected",
     [](ParameterSet &p) {
         p.stopBits = 1;
         // Having no parity selected is not refused; only odd and even clash.
         p.parity = -1;
     },
     {}},
    {"every rule failing reports in rule order",
     [](ParameterSet &p) {
         // The faults come in rule order, not in the order they are set here: DNS first, then the
         // LoRaWAN indices 494 to 499 in ascending order, link check, address, mask, gateway and
         // stop bits.
         p.stopBits = 1;
         p.parity = 1;
         p.gatewayEnabled = true;
         p.gateway[1] = "x";
         p.subnetMask[2] = "";
         p.ipAddress[3] = "256";
         p.linkCheck = "";
         p.activationMethod = -1;
         p.payloadSize = "500";
         p.transmissionType = -1;
         p.networkType = -1;
         p.secondaryDns[0] = "-3";
         p.primaryDns[1] = "999";
         p.enableDns = true;
     },
     {2926, 2929, 494, 496, 497, 499, 2935, 468, 471, 474, 750}},
};

TEST(ParameterValidation, RulesInOrderWithTheirBoundaries) {
    StringTable strings;
    Load_Default_Texts(strings);
    for (const ValidationCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ParameterSet p;
        // Every case starts from a new default-constructed set, so no change carries over.
        c.change(p);
        QList<int> indices;
        for (const ParameterFault &fault : checkParameters(p, strings))
            indices << fault.textIndex;
        EXPECT_EQ(indices, c.textIndices);
    }
}

TEST(ParameterValidation, MessagesComeFromTheTableWithTheMaximum) {
    StringTable strings;
    Load_Default_Texts(strings);
    ParameterSet p;
    p.enableDns = true;
    p.primaryDns[0] = "300";
    p.payloadSize = "231";
    p.stopBits = 1;
    p.parity = 1;
    QStringList messages;
    QList<ParameterField> fields;
    for (const ParameterFault &fault : checkParameters(p, strings)) {
        messages << fault.message;
        fields << fault.field;
    }
    // The messages are the table texts with their limits filled in; the payload maximum 230 comes
    // from the default band and data rate.
    EXPECT_EQ(messages, QStringList({"Error Primary DNS!! DNS 1 must be between 0 and 255",
                                     "Error LoRa!! Payload Size must be between 1 and 230",
                                     "Error Serial!! Two Stop Bits can be selected only with "
                                     "None Parity"}));
    EXPECT_EQ(fields,
              QList<ParameterField>({ParameterField::PrimaryDns, ParameterField::PayloadSize,
                                     ParameterField::StopBits}));

    // US915 at its first data rate: the maximum is 11.
    p = ParameterSet();
    p.selectBand(5);
    p.payloadSize = "12";
    // The replacement puts %d where the maximum goes; US915's first data rate allows 11, so "12"
    // is one over and the only fault.
    strings.replace(497, "Nutzlast 1 bis %d");
    ASSERT_EQ(checkParameters(p, strings).size(), 1);
    EXPECT_EQ(checkParameters(p, strings).first().message, "Nutzlast 1 bis 11");
}

} // namespace
} // namespace lf
