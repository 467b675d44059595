/*
 * Sorts a host text given to the pinger into an IPv4 address, a name to resolve, or a refusal
 * carrying a message, and turns names into addresses. pingAddress reads the text with readPingHost
 * first, so only texts of Kind Name ever reach the blocking QHostInfo lookup, and it takes the
 * first IPv4 address that lookup returns. dottedAddress prints an address back in dotted form.
 */
#include "platform/posix/PingHost.h"

#include "common/IpAddress.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QStringList>

#include <arpa/inet.h>

namespace lf {

namespace {

constexpr qsizetype kLongestName = 253;
constexpr qsizetype kLongestLabel = 63;

// Any character at or below space counts as a blank, control characters included; a text made only
// of these, digits and dots, which Split_IP_Address did not take, is refused as a malformed
// address.
bool onlyDigitsDotsAndBlanks(const QString &text) {
    for (const QChar c : text) {
        if (!(c.isDigit() || c == u'.' || c.unicode() <= u' '))
            return false;
    }
    return true;
}

bool readByInetAton(const QString &text) {
    in_addr ignored{};
    return ::inet_aton(text.toUtf8().constData(), &ignored) != 0;
}

// A single trailing dot is dropped first; then every dot-separated label must hold 1 to 63
// letters, digits, hyphens or underscores and the whole at most 253, so "a..b" fails on its empty
// label.
bool isHostName(QString text) {
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty() || text.size() > kLongestName)
        return false;
    for (const QString &label : text.split(u'.')) {
        if (label.isEmpty() || label.size() > kLongestLabel)
            return false;
        for (const QChar c : label) {
            if (!(c.isLetterOrNumber() || c == u'-' || c == u'_'))
                return false;
        }
    }
    return true;
}

PingHost invalid(QString reason) {
    return PingHost{PingHost::Kind::Invalid, 0, std::move(reason)};
}

} // namespace

PingHost readPingHost(const QString &text) {
    const QString host = trimControl(text);
    if (host.isEmpty())
        return invalid(toolMessage(ToolMessage::PingNoHost));

    QString octets[4];
    if (Split_IP_Address(host, octets[0], octets[1], octets[2], octets[3])) {
        quint32 address = 0;
        for (const QString &octet : octets)
            address = (address << 8) | quint32(decimalOr(octet, 0));
        return PingHost{PingHost::Kind::Address, address, QString()};
    }
    if (onlyDigitsDotsAndBlanks(host) || readByInetAton(host) || !isHostName(host))
        return invalid(toolMessage(ToolMessage::PingNotAHost, {host}));
    return PingHost{PingHost::Kind::Name, 0, host};
}

Result<quint32> pingAddress(const QString &host) {
    const PingHost read = readPingHost(host);
    switch (read.kind) {
    case PingHost::Kind::Address:
        return read.address;
    case PingHost::Kind::Invalid:
        return Result<quint32>::failure(read.text);
    case PingHost::Kind::Name:
        break;
    }
    const QHostInfo info = QHostInfo::fromName(read.text);
    if (info.error() != QHostInfo::NoError)
        return Result<quint32>::failure(
            toolMessage(ToolMessage::PingCannotResolve, {read.text, info.errorString()}));
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toIPv4Address();
    }
    return Result<quint32>::failure(toolMessage(ToolMessage::PingNoIpv4Address, {read.text}));
}

QString dottedAddress(quint32 address) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

} // namespace lf
