#pragma once

#include "platform/Pinger.h"
#include "platform/posix/IcmpEcho.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QProcess;

namespace lf {

// The Pinger of POSIX systems. The first send() picks the way of sending, the
// first of the ways below that the system allows, and keeps it:
//
//   DatagramSocket  an unprivileged ICMP datagram socket, allowed where
//                   net.ipv4.ping_group_range includes one of the user's groups
//   RawSocket       a raw ICMP socket, which needs CAP_NET_RAW
//   PingProgram     the system's ping program, one echo; its exit code 0 means
//                   answered. It carries as many data bytes as asked, but its
//                   own bytes, not the ones given.
//
// Where none is allowed, send() fails, now and on every later call, with one
// line that says why and what an administrator can do; unavailableReason()
// holds the same line for a caller that wants to show it apart.
class PosixPinger final : public Pinger {
public:
    enum class Way { DatagramSocket, RawSocket, PingProgram };

    struct Options {
        // The ways to try, in order.
        QList<Way> ways;
        // The folders searched for the ping program; empty for PATH.
        QStringList programFolders;
    };
    // Every way in the order above; ping is looked for in PATH.
    static Options defaultOptions();

    PosixPinger();
    explicit PosixPinger(Options options);
    ~PosixPinger() override;
    PosixPinger(const PosixPinger &) = delete;
    PosixPinger &operator=(const PosixPinger &) = delete;

    Status send(const QString &host, const QByteArray &data) override;
    std::optional<int> poll() override;

    // The way picked, once a send() has picked one.
    std::optional<Way> way() const { return m_way; }
    // Why no echo can be sent here; empty until a send() has found that out.
    QString unavailableReason() const { return m_unavailable; }

private:
    Status pickWay();
    Status sendEcho(quint32 address, const QByteArray &data);
    Status startProgram(quint32 address, qsizetype dataSize);
    void pollSocket();
    void pollProgram();
    void drainSocket();
    void forgetRequest();
    void endProgram();

    Options m_options;
    std::optional<Way> m_way;
    QString m_unavailable;
    int m_socket = -1;
    QString m_program;
    quint16 m_identifier = 0;
    quint16 m_sequence = 0;
    std::optional<icmp::ExpectedReply> m_expected;
    std::unique_ptr<QProcess> m_process;
    qsizetype m_programDataSize = 0;
    std::optional<int> m_answer;
    std::vector<char> m_buffer;
};

} // namespace lf
