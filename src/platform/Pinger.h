#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace lf {

// One ICMP echo (IPv4) at a time, without blocking: send() puts a request on
// its way and poll() tells whether its reply has come. The caller keeps the
// time and decides when to give up, so the window can paint meanwhile.
class Pinger {
public:
    virtual ~Pinger() = default;

    // Sends one echo request to host (a dotted IPv4 address, as
    // readDeviceAddress takes it; a host name is refused, never resolved)
    // carrying data; a request sent earlier is forgotten. Fails with the
    // reason when host is no such address or no echo can be sent.
    virtual Status send(const QString &host, const QByteArray &data) = 0;

    // The reply to the request sent last, once it has come: the number of
    // data bytes it carried. A reply to another request, from another host or
    // meant for another program is never taken for it.
    virtual std::optional<int> poll() = 0;
};

// The pinger of this operating system.
std::unique_ptr<Pinger> makeSystemPinger();

} // namespace lf
