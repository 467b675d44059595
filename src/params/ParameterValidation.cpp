#include "params/ParameterValidation.h"

#include "common/TextUtil.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"

namespace lf {

namespace {

// Text that is not a whole number, an empty field included, counts as -1 and
// so fails every range.
int numberOrMinusOne(const QString &text) {
    return decimalOr(text, -1);
}

class Checker {
public:
    explicit Checker(const StringTable &strings) : m_strings(strings) {}

    void require(bool passes, int step, int textIndex) {
        if (!passes)
            m_faults.append({step, textIndex, m_strings.text(textIndex)});
    }

    // Each octet on its own, with consecutive messages from firstTextIndex.
    void octets(const Octets &values, int step, int firstTextIndex) {
        for (int i = 0; i < 4; ++i) {
            const int value = numberOrMinusOne(values[std::size_t(i)]);
            require(value >= 0 && value <= 255, step, firstTextIndex + i);
        }
    }

    void payload(const QString &text, int maximum, int step, int textIndex) {
        const int value = numberOrMinusOne(text);
        if (value >= 1 && value <= maximum)
            return;
        QString message = m_strings.text(textIndex);
        message.replace(QLatin1String("%d"), QString::number(maximum));
        m_faults.append({step, textIndex, message});
    }

    QList<ParameterFault> faults() const { return m_faults; }

private:
    const StringTable &m_strings;
    QList<ParameterFault> m_faults;
};

} // namespace

QList<ParameterFault> checkParameters(const ParameterSet &p, const StringTable &strings) {
    namespace T = txt::parGen;
    Checker check(strings);
    // DNS and gateway addresses only matter while they are in use.
    if (p.enableDns) {
        check.octets(p.primaryDns, 1, T::kPrimaryDnsFirstFault);
        check.octets(p.secondaryDns, 2, T::kSecondaryDnsFirstFault);
    }
    check.require(!trimControl(p.rfBandText()).isEmpty(), 3, T::kRfBandEmpty);
    check.require(!p.networkTypeText().isEmpty(), 4, T::kNetworkTypeEmpty);
    check.require(!p.dataRateText().isEmpty(), 5, T::kDataRateEmpty);
    check.require(!p.transmissionTypeText().isEmpty(), 6, T::kTransmissionTypeEmpty);
    check.payload(p.payloadSize, p.maxPayload(), 7, T::kPayloadSizeRange);
    check.require(!p.activationMethodText().isEmpty(), 8, T::kActivationMethodEmpty);
    const int linkCheck = numberOrMinusOne(p.linkCheck);
    check.require(linkCheck >= 5 && linkCheck <= 60, 9, T::kLinkCheckRange);
    check.octets(p.ipAddress, 10, T::kIpFirstFault);
    check.octets(p.subnetMask, 11, T::kSubnetMaskFirstFault);
    if (p.gatewayEnabled)
        check.octets(p.gateway, 12, T::kGatewayFirstFault);
    check.require(!(p.stopBits > 0 && p.parity > 0), 13, T::kStopBitsWithParity);
    return check.faults();
}

} // namespace lf
