/*
 * Runs the fixed sequence of parameter checks and collects one fault for each check, or each
 * octet, that fails. checkParameters passes every condition to a local Checker. The Checker turns
 * a failure into a ParameterFault holding the field, the octet, the string-table index and the
 * message looked up in the StringTable it refers to. Faults come back in the order the checks ran,
 * so the first entry belongs to the earliest failing check.
 */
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

    // A failing check keeps the table's message unchanged; only payload substitutes a value into
    // its message.
    void require(bool passes, ParameterField field, int textIndex, int octet = 0) {
        if (!passes)
            m_faults.append({field, octet, textIndex, m_strings.text(textIndex)});
    }

    // Each octet on its own, with consecutive messages from firstTextIndex.
    void octets(const Octets &values, ParameterField field, int firstTextIndex) {
        for (int i = 0; i < 4; ++i) {
            const int value = numberOrMinusOne(values[std::size_t(i)]);
            // Octet i reports message firstTextIndex + i, so a third octet of 300 records octet 2
            // with message firstTextIndex + 2.
            require(value >= 0 && value <= 255, field, firstTextIndex + i, i);
        }
    }

    void payload(const QString &text, int maximum, int textIndex) {
        const int value = numberOrMinusOne(text);
        // A maximum of 0 leaves no valid value, so every payload then fails.
        if (value >= 1 && value <= maximum)
            return;
        QString message = m_strings.text(textIndex);
        // Every "%d" in the message is replaced by the maximum, so a limit of 51 reads as 51.
        message.replace(QLatin1String("%d"), QString::number(maximum));
        m_faults.append({ParameterField::PayloadSize, 0, textIndex, message});
    }

    QList<ParameterFault> faults() const { return m_faults; }

private:
    // Held by reference, so the StringTable must outlive the Checker, as it does within
    // checkParameters.
    const StringTable &m_strings;
    QList<ParameterFault> m_faults;
};

} // namespace

QList<ParameterFault> checkParameters(const ParameterSet &p, const StringTable &strings) {
    namespace T = txt::parameterWindow;
    using F = ParameterField;
    Checker check(strings);
    // DNS and gateway addresses only matter while they are in use.
    if (p.enableDns) {
        check.octets(p.primaryDns, F::PrimaryDns, T::kPrimaryDnsFirstFault);
        check.octets(p.secondaryDns, F::SecondaryDns, T::kSecondaryDnsFirstFault);
    }
    // Only the band text passes through trimControl before the emptiness test.
    check.require(!trimControl(p.rfBandText()).isEmpty(), F::RfBand, T::kRfBandEmpty);
    check.require(!p.networkTypeText().isEmpty(), F::NetworkType, T::kNetworkTypeEmpty);
    check.require(!p.dataRateText().isEmpty(), F::DataRate, T::kDataRateEmpty);
    check.require(!p.transmissionTypeText().isEmpty(), F::TransmissionType,
                  T::kTransmissionTypeEmpty);
    check.payload(p.payloadSize, p.maxPayload(), T::kPayloadSizeRange);
    check.require(!p.activationMethodText().isEmpty(), F::ActivationMethod,
                  T::kActivationMethodEmpty);
    const int linkCheck = numberOrMinusOne(p.linkCheck);
    // Accepts 5 to 60 inclusive, so 4 and 61 both fail.
    check.require(linkCheck >= 5 && linkCheck <= 60, F::LinkCheck, T::kLinkCheckRange);
    check.octets(p.ipAddress, F::IpAddress, T::kIpFirstFault);
    check.octets(p.subnetMask, F::SubnetMask, T::kSubnetMaskFirstFault);
    if (p.gatewayEnabled)
        check.octets(p.gateway, F::Gateway, T::kGatewayFirstFault);
    // Fails only when both stop bits and parity are above zero.
    check.require(!(p.stopBits > 0 && p.parity > 0), F::StopBits, T::kStopBitsWithParity);
    return check.faults();
}

} // namespace lf
