#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace lf::icmp {

// ICMP echo messages (IPv4) as bytes, apart from any socket, so that building
// and matching can be checked on crafted packets.

constexpr int kHeaderSize = 8;
constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;

// The Internet checksum: the ones' complement of the ones' complement sum of
// the 16-bit words, an odd last byte padded with zero. Over a whole message
// whose checksum field is filled in, it is 0.
quint16 checksum(QByteArrayView bytes);

// An echo request carrying data, checksum filled in.
QByteArray echoRequest(quint16 identifier, quint16 sequence, QByteArrayView data);

// What a socket hands to the reader: an ICMP datagram socket gives the ICMP
// message alone, a raw socket the whole IP datagram.
enum class Framing { IcmpOnly, WithIpHeader };

// The reply a request waits for. Addresses are in host byte order.
struct ExpectedReply {
    quint32 source = 0;
    quint16 sequence = 0;
    // Unset where the kernel chose the identifier and hands a socket only the
    // replies carrying it (the ICMP datagram socket).
    std::optional<quint16> identifier;
};

// The number of data bytes when packet, received from the address from, is
// the echo reply expected; otherwise nothing. Anything else a socket may
// deliver (another program's reply, a late reply to an earlier request, the
// request itself as a raw socket sees it on loopback, a damaged or short
// packet) gives nothing.
std::optional<int> echoReplyDataSize(QByteArrayView packet, Framing framing, quint32 from,
                                     const ExpectedReply &expected);

} // namespace lf::icmp
