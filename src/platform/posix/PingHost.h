#pragma once

#include "common/Result.h"

#include <QString>
#include <QtGlobal>

namespace lf {

// What a host text given to the pinger is, before anything is resolved.
// Addresses are in host byte order.
struct PingHost {
    enum class Kind { Address, Name, Invalid };
    Kind kind = Kind::Invalid;
    quint32 address = 0; // Address
    QString text;        // Name: the name to resolve; Invalid: why the text is refused
};

// A dotted IPv4 address as the address fields take it (four whole numbers
// 0..255, leading zeros read as decimal) is an address. A text that looks
// numeric but is not such an address ("1.2.3", "256.1.1.1", "127.1",
// "0x7f.0.0.1") is refused rather than handed to a resolver, which would read
// it in the lenient ways of inet_aton or look it up as a name. Anything else
// made of host-name labels is a name.
PingHost readPingHost(const QString &text);

// The IPv4 address to ping. Names are resolved, which blocks; addresses never
// reach the resolver. Fails with a message for the user.
Result<quint32> pingAddress(const QString &host);

// "a.b.c.d"
QString dottedAddress(quint32 address);

} // namespace lf
