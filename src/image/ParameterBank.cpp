// The parameter bank (bank 1) of the bank compiler.

#include "image/BankCompiler.h"

#include "image/BankBytes.h"
#include "image/ParGenReading.h"

#include <algorithm>
#include <cstring>

namespace lf {

namespace {

namespace P = bank::param;
using bank::put16;
using bank::put32;
using bank::put8;
using pargenread::isExactly;
using pargenread::numberOr;
using pargenread::textOr;

} // namespace

// Adds every byte before the checksum offset as an unsigned value, wrapping modulo 2^32; the
// checksum field and everything after it lie outside the sum.
std::uint32_t parameterBankChecksum(const std::uint8_t *bank) {
    std::uint32_t sum = 0;
    for (int i = 0; i < P::kChecksum; ++i)
        sum += bank[i];
    return sum;
}

// Zeroes the whole bank, then sets the fixed words, the default addresses and the data-bits run.
// Fill_Parameter_Bank then overwrites the fields that the parameter file governs.
void BankCompiler::Default_Parameter_Bank() {
    std::uint8_t *b = m_parameterBank.data();
    m_parameterBank.fill(0);
    put32(b + P::kFixed0, P::kFixed0Value);
    put32(b + P::kFixed4, P::kFixed4Value);
    put32(b + P::kFixed12, P::kFixed12Value);
    std::copy_n(P::kDefaultIp, P::kAddressSize, b + P::kEthernetIp);
    std::copy_n(P::kDefaultMask, P::kAddressSize, b + P::kSubnetMask);
    std::copy_n(P::kDisabledGateway, P::kAddressSize, b + P::kGateway);
    put16(b + P::kFixed52, P::kFixed52Value);
    put16(b + P::kFixed54, P::kFixed54Value);
    put16(b + P::kFixed56, P::kFixed56Value);
    std::fill_n(b + P::kDataBits, P::kDataBitsCount, P::kDataBitsValue);
}

// Reads each value through the ChildIndex of ParGen.xml. A missing element takes the fallback
// named at its line, so an empty index still yields every field.
void BankCompiler::Fill_Parameter_Bank(const xml::ChildIndex &root) {
    std::uint8_t *b = m_parameterBank.data();

    std::fill_n(b + P::kVersionText, P::kVersionTextSize, 0);
    // Copies all but the last byte of kVersionTextBytes; the field was zeroed just before, so the
    // remainder stays zero.
    std::memcpy(b + P::kVersionText, kVersionTextBytes, sizeof kVersionTextBytes - 1);

    // One byte per character; the last byte stays zero so the name is terminated.
    const QString name = textOr(root, pargen::kDeviceName);
    std::fill_n(b + P::kDeviceName, P::kDeviceNameSize, 0);
    // Only the low byte of each UTF-16 unit is kept, so U+00E9 stores 0xE9 and U+0141 stores 0x41.
    for (qsizetype i = 0; i < std::min<qsizetype>(name.size(), P::kDeviceNameMaxChars); ++i)
        b[P::kDeviceName + i] = std::uint8_t(name.at(i).unicode() & 0xFF);

    std::uint16_t dhcp = 0;
    // Only the exact text "1" sets a bit; " 1" or "true" leaves it clear.
    if (isExactly(root, pargen::kDhcpCable, "1"))
        dhcp |= P::kDhcpCableBit;
    if (isExactly(root, pargen::kDhcpWiFi, "1"))
        dhcp |= P::kDhcpWiFiBit;
    put16(b + P::kDhcpFlags, dhcp);

    std::fill_n(b + P::kSecondaryDns, P::kAddressSize, 0);
    std::fill_n(b + P::kPrimaryDns, P::kAddressSize, 0);
    // Unless DNS is enabled with exactly "1", both DNS addresses stay all zero whatever octets the
    // file holds.
    if (isExactly(root, pargen::kEnableDns, "1")) {
        for (int i = 0; i < 4; ++i) {
            put8(b + P::kSecondaryDns + i,
                 numberOr(root, pargen::kSecondaryDns[i], P::kSecondaryDnsFallback[i]));
            put8(b + P::kPrimaryDns + i,
                 numberOr(root, pargen::kPrimaryDns[i], P::kPrimaryDnsFallback[i]));
        }
    }

    put32(b + P::kFixed420, P::kFixed420Value);
    put8(b + P::kFixed429, P::kFixed429Value);
    put8(b + P::kFixed435, P::kFixed435Value);
    put8(b + P::kDataBits, P::kDataBitsValue);

    const bool gatewayEnabled = isExactly(root, pargen::kGatewayEnabled, "1");
    for (int i = 0; i < 4; ++i) {
        put8(b + P::kEthernetIp + i, numberOr(root, pargen::kIp[i], P::kIpFallback[i]));
        put8(b + P::kSubnetMask + i, numberOr(root, pargen::kSubnetMask[i], P::kMaskFallback[i]));
        // A disabled gateway stores kDisabledGateway, the same octets Default_Parameter_Bank put
        // there, and the file's gateway values are ignored.
        put8(b + P::kGateway + i, gatewayEnabled
                                      ? numberOr(root, pargen::kGateway[i], P::kGatewayFallback[i])
                                      : P::kDisabledGateway[i]);
    }

    // The flag is inverted relative to the text: exactly "0" stores 1, and anything else, a
    // missing element included, stores 0.
    put8(b + P::kSerialFlag, isExactly(root, pargen::kSerialInterface, "0") ? 1 : 0);
    const int baudIndex = numberOr(root, pargen::kBaudRate, P::kBaudIndexFallback);
    // An index outside the table, such as -1 or one past its end, stores kBaudOutsideTable rather
    // than a table entry.
    put32(b + P::kBaudRate, baudIndex >= 0 && baudIndex < int(std::size(P::kBaudTable))
                                ? P::kBaudTable[baudIndex]
                                : P::kBaudOutsideTable);
    put8(b + P::kParity, numberOr(root, pargen::kParity, 0));
    const int stopBits = numberOr(root, pargen::kStopBits, 0);
    // A stop-bits value of 1 is stored as 2; every other value, 0 and 2 included, is stored as
    // read.
    put8(b + P::kStopBits, stopBits == 1 ? 2 : stopBits);
}

void BankCompiler::Image_Parameter_Bank() {
    // The checksum is taken here once, after every field is final, so any later write to the bank
    // would not be reflected in it.
    put32(m_parameterBank.data() + P::kChecksum, parameterBankChecksum(m_parameterBank.data()));
    m_parameterImage = QByteArray(reinterpret_cast<const char *>(m_parameterBank.data()), P::kSize);
}

} // namespace lf
