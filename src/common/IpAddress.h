#pragma once

#include <QString>

namespace lf {

// Splits a dotted IPv4 address into its four parts, each trimmed and kept as
// typed (leading zeros stay). True when there are four parts and each is a
// whole number 0..255. The parts found before a failure are still handed out;
// callers use them only when the result is true.
bool Split_IP_Address(const QString &address, QString &ip1, QString &ip2, QString &ip3,
                      QString &ip4);

} // namespace lf
