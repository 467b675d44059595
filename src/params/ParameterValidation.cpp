#include "params/ParameterValidation.h"

#include "common/TextUtil.h"
#include "lang/StringTable.h"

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

QList<ParameterFault> Controllo_Dati(const ParameterSet &p, const StringTable &strings) {
    Checker check(strings);
    // DNS and gateway addresses only matter while they are in use.
    if (p.enableDns) {
        check.octets(p.primaryDns, 1, 2925);
        check.octets(p.secondaryDns, 2, 2929);
    }
    check.require(!trimControl(p.rfBandText()).isEmpty(), 3, 493);
    check.require(!p.networkTypeText().isEmpty(), 4, 494);
    check.require(!p.dataRateText().isEmpty(), 5, 495);
    check.require(!p.transmissionTypeText().isEmpty(), 6, 496);
    check.payload(p.payloadSize, p.maxPayload(), 7, 497);
    check.require(!p.activationMethodText().isEmpty(), 8, 499);
    const int linkCheck = numberOrMinusOne(p.linkCheck);
    check.require(linkCheck >= 5 && linkCheck <= 60, 9, 2935);
    check.octets(p.ipAddress, 10, 465);
    check.octets(p.subnetMask, 11, 469);
    if (p.gatewayEnabled)
        check.octets(p.gateway, 12, 473);
    check.require(!(p.stopBits > 0 && p.parity > 0), 13, 750);
    return check.faults();
}

} // namespace lf
