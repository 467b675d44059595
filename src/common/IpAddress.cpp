#include "common/IpAddress.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"

namespace lf {

bool Split_IP_Address(const QString &address, QString &ip1, QString &ip2, QString &ip3,
                      QString &ip4) {
    QString *const parts[4] = {&ip1, &ip2, &ip3, &ip4};
    for (QString *part : parts)
        part->clear();

    QString rest = trimControl(address);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return false;
        *parts[i] = trimControl(rest.left(dot));
        rest = trimControl(rest.mid(dot + 1));
    }
    // The fourth part is whatever is left, dots included: "1.2.3.4.5" fails
    // because "4.5" is not a whole number.
    ip4 = rest;

    bool valid = true;
    for (const QString *part : parts) {
        // Not a whole number counts as out of range.
        const int value = decimalOr(*part, 1000);
        valid = valid && value >= 0 && value <= 255;
    }
    return valid;
}

namespace {

// Only digits: Split_IP_Address also takes a sign ("+1"), which an updater
// or a resolver might read otherwise.
bool isOctet(const QString &part) {
    if (part.isEmpty())
        return false;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return decimalOr(part, 256) <= 255;
}

} // namespace

Result<quint32> readDeviceAddress(const QString &text) {
    const QString address = trimControl(text);
    if (address.isEmpty())
        return Result<quint32>::failure(toolMessage(ToolMessage::AddressMissing));
    const QStringList parts = address.split(u'.');
    if (parts.size() != 4)
        return Result<quint32>::failure(toolMessage(ToolMessage::AddressNotFourNumbers, {address}));
    quint32 value = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = trimControl(parts[i]);
        if (!isOctet(part))
            return Result<quint32>::failure(
                toolMessage(ToolMessage::AddressPartNotANumber, {address, argument(i + 1), part}));
        value = (value << 8) | quint32(decimalOr(part, 0));
    }
    return value;
}

QString dottedAddress(quint32 address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

} // namespace lf
