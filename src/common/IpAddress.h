#pragma once

#include "common/Result.h"

#include <QString>
#include <QtGlobal>

namespace lf {

// Splits a dotted IPv4 address into its four parts, each trimmed and kept as
// typed (leading zeros stay). True when there are four parts and each is a
// whole number 0..255. The parts found before a failure are still handed out;
// callers use them only when the result is true.
bool Split_IP_Address(const QString &address, QString &ip1, QString &ip2, QString &ip3,
                      QString &ip4);

// The device address of an update (the window's four fields joined, `update
// --ip`, the batch's device_ip): four parts of decimal digits, each 0..255
// with a dot between them, blanks around a part ignored and leading zeros read
// as decimal. Anything else, a host name included, is refused with the reason
// for the user, so that nothing ever waits for a name server. In host byte
// order.
Result<quint32> readDeviceAddress(const QString &text);

// "a.b.c.d"
QString dottedAddress(quint32 address);

} // namespace lf
