#include "platform/posix/PosixPinger.h"

#include "common/IpAddress.h"
#include "common/ToolMessages.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lf {

namespace {

// Enough for any IPv4 datagram, so that no reply is cut short.
constexpr std::size_t kLargestDatagram = 65535;
// A raw socket sees every ICMP message of the host; one poll() reads at most
// this many, so that a flood cannot hold the caller.
constexpr int kMostReadsAtOnce = 256;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool refusedForPermission(int error) {
    return error == EACCES || error == EPERM;
}

// The errors that mean the way is not offered here, as opposed to a shortage
// (EMFILE, ENOBUFS...) that the next send() may not meet.
bool notOffered(int error) {
    return refusedForPermission(error) || error == EPROTONOSUPPORT || error == EAFNOSUPPORT ||
           error == ESOCKTNOSUPPORT;
}

// A non-blocking ICMP socket of the given type, or -1 with errno set.
int openIcmpSocket(int type) {
    const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
        ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

PosixPinger::Options PosixPinger::defaultOptions() {
    return Options{{Way::DatagramSocket, Way::RawSocket, Way::PingProgram}, {}};
}

PosixPinger::PosixPinger() : PosixPinger(defaultOptions()) {}

PosixPinger::PosixPinger(Options options)
    : m_options(std::move(options)),
      // The raw socket sees the replies meant for every program of the host;
      // an identifier of its own tells this pinger's apart.
      m_identifier(quint16(QRandomGenerator::global()->generate())) {}

PosixPinger::~PosixPinger() {
    endProgram();
    if (m_socket >= 0)
        ::close(m_socket);
}

Status PosixPinger::send(const QString &host, const QByteArray &data) {
    forgetRequest();
    // Names are refused rather than resolved: a lookup blocks its caller for
    // as long as the name server takes, and the caller is a window.
    const Result<quint32> address = readDeviceAddress(host);
    if (!address)
        return Status::failure(address.error());
    if (!m_way) {
        if (!m_unavailable.isEmpty())
            return Status::failure(m_unavailable);
        if (Status picked = pickWay(); !picked)
            return picked;
    }
    // A new number for every request, so that a late reply to an earlier one
    // is not taken for this one.
    ++m_sequence;
    if (*m_way == Way::PingProgram)
        return startProgram(address.value(), data.size());
    return sendEcho(address.value(), data);
}

std::optional<int> PosixPinger::poll() {
    if (!m_answer && m_way) {
        if (*m_way == Way::PingProgram)
            pollProgram();
        else
            pollSocket();
    }
    return m_answer;
}

Status PosixPinger::pickWay() {
    QStringList refusals;
    for (const Way way : m_options.ways) {
        if (way == Way::PingProgram) {
            const QString program =
                QStandardPaths::findExecutable(QStringLiteral("ping"), m_options.programFolders);
            if (!program.isEmpty()) {
                m_program = program;
                m_way = way;
                return {};
            }
            const QString where = m_options.programFolders.isEmpty()
                                      ? QStringLiteral("PATH")
                                      : QDir::toNativeSeparators(
                                            m_options.programFolders.join(QDir::listSeparator()));
            refusals << toolMessage(ToolMessage::PingNoProgram, {where});
            continue;
        }

        const bool datagram = way == Way::DatagramSocket;
        const int fd = openIcmpSocket(datagram ? SOCK_DGRAM : SOCK_RAW);
        if (fd >= 0) {
            m_socket = fd;
            m_buffer.resize(kLargestDatagram);
            m_way = way;
            return {};
        }
        const int error = errno;
        if (!notOffered(error))
            return Status::failure(
                toolMessage(ToolMessage::PingSocketNotOpened, {systemReason(error)}));
        if (refusedForPermission(error))
            refusals << toolMessage(datagram ? ToolMessage::PingDatagramRefused
                                             : ToolMessage::PingRawRefused);
        else
            refusals << toolMessage(ToolMessage::PingSocketsMissing,
                                    {toolMessage(datagram ? ToolMessage::PingDatagramSockets
                                                          : ToolMessage::PingRawSockets),
                                     systemReason(error)});
    }
    m_unavailable =
        toolMessage(ToolMessage::PingUnavailable, {refusals.join(QStringLiteral("; "))});
    return Status::failure(m_unavailable);
}

Status PosixPinger::sendEcho(quint32 address, const QByteArray &data) {
    // Whatever waits in the socket came before this request and cannot be its
    // reply; a raw socket left alone fills up with the host's ICMP traffic and
    // would drop the reply.
    drainSocket();

    // The datagram socket puts its own identifier in place of this one.
    const QByteArray packet = icmp::echoRequest(m_identifier, m_sequence, data);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    ssize_t sent;
    do {
        sent = ::sendto(m_socket, packet.constData(), std::size_t(packet.size()), 0,
                        reinterpret_cast<const sockaddr *>(&to), sizeof to);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
        return Status::failure(
            toolMessage(ToolMessage::PingNotSent, {dottedAddress(address), systemReason(errno)}));

    icmp::ExpectedReply expected{address, m_sequence, std::nullopt};
    if (*m_way == Way::RawSocket)
        expected.identifier = m_identifier;
    m_expected = expected;
    return {};
}

Status PosixPinger::startProgram(quint32 address, qsizetype dataSize) {
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    // Numeric output, one echo, a wait of one second (the caller gives up
    // sooner and sends anew, which ends this run).
    m_process->setArguments({QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
                             QStringLiteral("-W"), QStringLiteral("1"), QStringLiteral("-s"),
                             QString::number(dataSize), dottedAddress(address)});
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    if (m_process->state() == QProcess::NotRunning) {
        const QString reason = m_process->errorString();
        m_process.reset();
        return Status::failure(toolMessage(ToolMessage::PingNotStarted, {m_program, reason}));
    }
    m_programDataSize = dataSize;
    return {};
}

void PosixPinger::pollSocket() {
    if (!m_expected)
        return;
    const icmp::Framing framing =
        *m_way == Way::RawSocket ? icmp::Framing::WithIpHeader : icmp::Framing::IcmpOnly;
    for (int i = 0; i < kMostReadsAtOnce; ++i) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size = ::recvfrom(m_socket, m_buffer.data(), m_buffer.size(), 0,
                                        reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (size < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // An error the socket reports (an ICMP error to an earlier
            // request) is cleared by reading it; what follows may be the reply.
            continue;
        }
        if (from.sin_family != AF_INET)
            continue;
        const std::optional<int> dataSize =
            icmp::echoReplyDataSize(QByteArrayView(m_buffer.data(), size), framing,
                                    ntohl(from.sin_addr.s_addr), *m_expected);
        if (dataSize) {
            m_answer = dataSize;
            m_expected.reset();
            return;
        }
    }
}

void PosixPinger::pollProgram() {
    if (!m_process)
        return;
    // Looks without waiting, also where no event loop runs.
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(0);
    if (m_process->state() != QProcess::NotRunning)
        return;
    if (m_process->error() != QProcess::FailedToStart &&
        m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0)
        m_answer = int(m_programDataSize);
    m_process.reset();
}

void PosixPinger::drainSocket() {
    for (int i = 0; i < kMostReadsAtOnce; ++i) {
        const ssize_t size = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
    }
}

void PosixPinger::forgetRequest() {
    m_expected.reset();
    m_answer.reset();
    endProgram();
}

void PosixPinger::endProgram() {
    if (!m_process)
        return;
    // A run still waiting for an earlier request; killed, it ends at once.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished();
    }
    m_process.reset();
}

} // namespace lf

namespace lf {

std::unique_ptr<Pinger> makeSystemPinger() {
    return std::make_unique<PosixPinger>();
}

} // namespace lf
