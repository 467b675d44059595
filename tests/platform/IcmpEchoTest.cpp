// The POSIX pinger is not built on Windows.
#ifndef _WIN32

#include "platform/posix/IcmpEcho.h"
#include "support/core/Printers.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace lf::icmp {
namespace {

// The request's bytes must equal the expected ones, compared in hex, and the checksum over the
// whole finished request must come to 0.
TEST(IcmpEcho, RequestsAreLaidOutInNetworkOrderWithTheirChecksum) {
    // The first packet was sent over loopback and answered by the kernel,
    // which checks the checksum; the others cover no data and the carry fold.
    struct Case {
        quint16 identifier;
        quint16 sequence;
        QByteArray data;
        QByteArray expected;
    } cases[] = {
        {0x1234, 7, "hello", QByteArray::fromHex("0800a1f21234000768656c6c6f")},
        {0, 0, "", QByteArray::fromHex("0800f7ff00000000")},
        {0xffff, 0xffff, "\xff\xff\xff", QByteArray::fromHex("0800f8feffffffffffffff")},
    };
    for (const Case &c : cases) {
        const QByteArray request = echoRequest(c.identifier, c.sequence, c.data);
        // Both sides are turned into hex, so a mismatch prints readably. The data labels the case.
        EXPECT_EQ(request.toHex(), c.expected.toHex()) << c.data.toHex().constData();
        // A checksum of 0 over the whole request is what the receiving side checks, so a wrong sum
        // shows here even when the layout test passes.
        EXPECT_EQ(checksum(request), 0) << c.data.toHex().constData();
    }
}

constexpr quint32 kHost = 0x7f000001;  // 127.0.0.1
constexpr quint32 kOther = 0x7f000002; // 127.0.0.2
// The identifier and sequence of the expected raw reply. reply() uses them by default, and kSeq -
// 1 = 16 is the late reply to the request before.
constexpr quint16 kId = 0x4242;
constexpr quint16 kSeq = 17;

// An ICMP message of any type, checksum filled in.
QByteArray message(quint8 type, quint16 identifier, quint16 sequence, const QByteArray &data) {
    // The request gives the layout of identifier, sequence and data. Only the type and the
    // checksum are rewritten below.
    QByteArray bytes = echoRequest(identifier, sequence, data);
    bytes[0] = char(type);
    // The checksum field is zeroed first, so the old sum does not enter the new one.
    bytes[2] = bytes[3] = 0;
    // The new checksum is written big-endian at offset 2.
    qToBigEndian<quint16>(checksum(bytes), bytes.data() + 2);
    return bytes;
}

// Defaults that match the raw expected reply, so each case changes a single field.
QByteArray reply(const QByteArray &data = "hello", quint16 identifier = kId,
                 quint16 sequence = kSeq) {
    return message(kEchoReply, identifier, sequence, data);
}

// The IPv4 header a raw socket hands out in front of the message; optionWords
// 32-bit words of options make it longer than the usual 20 bytes.
QByteArray withIpHeader(const QByteArray &icmpMessage, int optionWords = 0, quint8 version = 4) {
    // 20 bytes plus 4 per option word: optionWords 2 makes a 28-byte header.
    QByteArray header(20 + 4 * optionWords, '\0');
    // The version goes in the high four bits and the header length, counted in 32-bit words, in
    // the low four: 5 + 2 = 7 words is 28 bytes.
    header[0] = char((version << 4) | (5 + optionWords));
    // The total length at offset 2 counts header and message together.
    qToBigEndian<quint16>(quint16(header.size() + icmpMessage.size()), header.data() + 2);
    header[8] = 64; // time to live
    header[9] = 1;  // ICMP
    // The source address at offset 12 and, below, the destination at offset 16, both kHost.
    qToBigEndian<quint32>(kHost, header.data() + 12);
    qToBigEndian<quint32>(kHost, header.data() + 16);
    return header + icmpMessage;
}

// Raw sockets deliver the IP header and must match the identifier. Datagram sockets deliver the
// ICMP message alone, and any identifier is taken. The result is the reply's data size, or nullopt
// when the packet is not the expected reply.
TEST(IcmpEcho, OnlyTheExpectedReplyIsTaken) {
    // By position: sender, sequence, identifier.
    const ExpectedReply raw{kHost, kSeq, kId};
    // The datagram socket's identifier is the kernel's: any is taken.
    const ExpectedReply datagram{kHost, kSeq, std::nullopt};
    // The last data byte is changed after the checksum was computed, so the checksum no longer
    // fits.
    QByteArray damaged = withIpHeader(reply());
    damaged[damaged.size() - 1] = 'X';

    // In "header longer than the packet", 0x4f claims 15 words, 60 bytes, where only 21 exist. In
    // "header length below 20", 0x44 claims 4 words, 16 bytes. "hello!" under identifier 0x0101
    // gives 6.
    struct Case {
        const char *what;
        QByteArray packet;
        Framing framing;
        quint32 from;
        ExpectedReply expected;
        std::optional<int> dataSize;
    } cases[] = {
        {"raw: the reply", withIpHeader(reply()), Framing::WithIpHeader, kHost, raw, 5},
        {"raw: IP options before it", withIpHeader(reply(), 2), Framing::WithIpHeader, kHost, raw,
         5},
        {"raw: no data", withIpHeader(reply("")), Framing::WithIpHeader, kHost, raw, 0},
        {"raw: late reply to the request before", withIpHeader(reply("hello", kId, kSeq - 1)),
         Framing::WithIpHeader, kHost, raw, std::nullopt},
        {"raw: another program's reply", withIpHeader(reply("hello", kId + 1)),
         Framing::WithIpHeader, kHost, raw, std::nullopt},
        {"raw: from another host", withIpHeader(reply()), Framing::WithIpHeader, kOther, raw,
         std::nullopt},
        {"raw: the request itself, seen on loopback",
         withIpHeader(message(kEchoRequest, kId, kSeq, "hello")), Framing::WithIpHeader, kHost, raw,
         std::nullopt},
        {"raw: damaged", damaged, Framing::WithIpHeader, kHost, raw, std::nullopt},
        {"raw: cut short", withIpHeader(reply()).left(20 + 7), Framing::WithIpHeader, kHost, raw,
         std::nullopt},
        {"raw: header longer than the packet", withIpHeader(reply()).left(20) + char(0x4f),
         Framing::WithIpHeader, kHost, raw, std::nullopt},
        {"raw: not IPv4", withIpHeader(reply(), 0, 6), Framing::WithIpHeader, kHost, raw,
         std::nullopt},
        {"raw: header length below 20", QByteArray(1, char(0x44)) + withIpHeader(reply()).mid(1),
         Framing::WithIpHeader, kHost, raw, std::nullopt},
        {"datagram: the reply, kernel's identifier", reply("hello!", 0x0101), Framing::IcmpOnly,
         kHost, datagram, 6},
        {"datagram: late reply to the request before", reply("hello", kId, kSeq - 1),
         Framing::IcmpOnly, kHost, datagram, std::nullopt},
        {"datagram: from another host", reply(), Framing::IcmpOnly, kOther, datagram, std::nullopt},
        {"datagram: an error message, not a reply", message(3, kId, kSeq, "hello"),
         Framing::IcmpOnly, kHost, datagram, std::nullopt},
        {"datagram: cut short", reply().left(7), Framing::IcmpOnly, kHost, datagram, std::nullopt},
        {"datagram: an IP header where none belongs", withIpHeader(reply()), Framing::IcmpOnly,
         kHost, datagram, std::nullopt},
    };
    // Packet, framing, the address it came from and the expected reply. The result must equal the
    // case's data size, or nullopt.
    for (const Case &c : cases)
        EXPECT_EQ(echoReplyDataSize(c.packet, c.framing, c.from, c.expected), c.dataSize) << c.what;
}

} // namespace
} // namespace lf::icmp

#endif
