/*
 * Builds ICMP echo requests and checks received packets against the reply a request waits for,
 * working on bytes alone. echoRequest writes the header fields, appends the data and fills the
 * checksum field last, computed over the whole packet while that field is still zero.
 * echoReplyDataSize drops an IP header when the framing carries one, then checks the type, code,
 * checksum (raw input only), identifier and sequence in turn.
 */
#include "platform/posix/IcmpEcho.h"

#include <QtEndian>

namespace lf::icmp {

namespace {

constexpr int kIpHeaderMinimum = 20;

quint16 read16(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.data() + at);
}

} // namespace

quint16 checksum(QByteArrayView bytes) {
    quint32 sum = 0;
    qsizetype i = 0;
    // Words are read big-endian and summed; the carries above bit 15 are then folded back in until
    // none remain, so a sum of 0x1fffe folds to 0xffff, whose complement is 0.
    for (; i + 1 < bytes.size(); i += 2)
        sum += read16(bytes, i);
    if (i < bytes.size())
        sum += quint32(quint8(bytes[i])) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, quint16 sequence, QByteArrayView data) {
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(kEchoRequest);
    qToBigEndian<quint16>(identifier, packet.data() + 4);
    qToBigEndian<quint16>(sequence, packet.data() + 6);
    packet.append(data.data(), data.size());
    qToBigEndian<quint16>(checksum(packet), packet.data() + 2);
    return packet;
}

std::optional<int> echoReplyDataSize(QByteArrayView packet, Framing framing, quint32 from,
                                     const ExpectedReply &expected) {
    if (from != expected.source)
        return std::nullopt;

    QByteArrayView message = packet;
    if (framing == Framing::WithIpHeader) {
        if (packet.isEmpty() || quint8(packet[0]) >> 4 != 4)
            return std::nullopt;
        // The low nibble of the first byte counts 32-bit words, so 5 gives 20 bytes; a count under
        // 20 or one reaching past the packet's end is refused.
        const qsizetype headerSize = (quint8(packet[0]) & 0x0f) * 4;
        if (headerSize < kIpHeaderMinimum || headerSize > packet.size())
            return std::nullopt;
        message = packet.sliced(headerSize);
    }
    if (message.size() < kHeaderSize)
        return std::nullopt;
    if (quint8(message[0]) != kEchoReply || message[1] != 0)
        return std::nullopt;
    // A raw socket receives the datagram before the kernel's ICMP code has
    // checked it; the datagram socket only receives checked replies.
    if (framing == Framing::WithIpHeader && checksum(message) != 0)
        return std::nullopt;
    if (expected.identifier && read16(message, 4) != *expected.identifier)
        return std::nullopt;
    if (read16(message, 6) != expected.sequence)
        return std::nullopt;
    return int(message.size() - kHeaderSize);
}

} // namespace lf::icmp
