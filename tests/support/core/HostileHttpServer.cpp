/*
 * Serves one misbehaving HTTP peer on loopback from a thread of its own. The constructor binds a
 * listener to a port the system picks, makes a stop pipe and starts run(), which accepts one
 * client at a time and hands it to serve(). serve() reads the request head, keeps the first one,
 * then sends what the behaviour's kind asks for through send(). Every wait in the thread also
 * watches the stop pipe's read end, so the destructor's one byte ends whichever wait is current.
 * The counters are atomics that the thread writes and the test reads.
 */
#include "support/core/HostileHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lf::test {

namespace {

// Enough of any request the tool sends; a longer one is cut here.
constexpr qsizetype kRequestLimit = 64 * 1024;

} // namespace

// Port 0 lets bind choose a free port, and getsockname reads it back afterwards. Failures are
// EXPECTs, so the test is marked failed but construction goes on.
HostileHttpServer::HostileHttpServer(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_GE(m_listener, 0) << std::strerror(errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0)
        << std::strerror(errno);
    EXPECT_EQ(::listen(m_listener, 8), 0) << std::strerror(errno);
    socklen_t size = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
    m_port = ntohs(address.sin_port);
    EXPECT_EQ(::pipe2(m_stop, O_CLOEXEC), 0);
    m_thread = std::thread([this] { run(); });
}

// The byte's value is irrelevant: it makes the pipe readable, and every poll in the thread watches
// it. The descriptors are closed only after join, so the thread never polls a closed one.
HostileHttpServer::~HostileHttpServer() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stop[1], &byte, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

QString HostileHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// m_requestKept is stored after m_firstRequest is written, so a caller that sees false gets an
// empty array rather than a partly stored request.
QByteArray HostileHttpServer::firstRequest() const {
    return m_requestKept ? m_firstRequest : QByteArray();
}

// The revents start at 0, so a poll interrupted by EINTR leaves both at 0 and loops again. A stop
// is checked before the listener, so it wins when both are ready.
void HostileHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents == 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_connections;
        serve(client);
        ::close(client);
    }
}

// Sends can be partial: sent advances by what the system took, and m_bytesSent adds the same.
// MSG_NOSIGNAL turns a vanished client into an error, which is counted, instead of SIGPIPE.
bool HostileHttpServer::send(int client, const char *bytes, qsizetype size) {
    for (qsizetype sent = 0; sent < size;) {
        pollfd fds[2] = {{client, POLLOUT, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[1].revents != 0)
            return false;
        const ssize_t written = ::send(client, bytes + sent, size_t(size - sent), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            ++m_closedByClient;
            return false;
        }
        sent += written;
        m_bytesSent += written;
    }
    return true;
}

void HostileHttpServer::serve(int client) {
    QByteArray request;
    // The loop reads until the blank line ending the head is buffered or 64 KiB has arrived. A
    // close, error or stop before then ends the connection with nothing sent.
    while (!request.contains("\r\n\r\n") && request.size() < kRequestLimit) {
        pollfd fds[2] = {{client, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        char piece[4096];
        const ssize_t got = ::recv(client, piece, sizeof piece, 0);
        if (got <= 0)
            return;
        request.append(piece, got);
    }
    // Only the first connection's request is kept.
    if (!m_requestKept) {
        m_firstRequest = request;
        m_requestKept = true;
    }

    const Behaviour &b = m_behaviour;
    // The same 64 KiB buffer serves every kind that streams filler.
    const QByteArray block(64 * 1024, 'x');
    switch (b.kind) {
    case Kind::Answer:
        send(client, b.answer.constData(), b.answer.size());
        return;
    case Kind::LongBody: {
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(b.bodyBytes) + "\r\n\r\n";
        if (!send(client, head.constData(), head.size()))
            return;
        // With bodyBytes 100000, this sends 65536 bytes and then 34464, and left drops below zero.
        for (qint64 left = b.bodyBytes; left > 0; left -= block.size())
            if (!send(client, block.constData(), std::min<qint64>(left, block.size())))
                return;
        return;
    }
    case Kind::EndlessBody: {
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
        if (!send(client, head.constData(), head.size()))
            return;
        while (send(client, block.constData(), block.size())) {
        }
        return;
    }
    case Kind::EndlessChunked: {
        const QByteArray head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        // The hex size 10000 is 65536, the block's length. No terminating zero-size chunk is ever
        // sent.
        const QByteArray chunk = "10000\r\n" + block + "\r\n";
        if (!send(client, head.constData(), head.size()))
            return;
        while (send(client, chunk.constData(), chunk.size())) {
        }
        return;
    }
    case Kind::SlowDrip:
        for (qsizetype i = 0;; ++i) {
            // Past the end of answer, 'V' is sent forever.
            const char byte = i < b.answer.size() ? b.answer[i] : 'V';
            if (!send(client, &byte, 1))
                return;
            pollfd fds[2] = {{client, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            // Waits the drip's interval, and notices meanwhile a client that
            // went away or a server that stops.
            if (::poll(fds, 2, b.dripMs) > 0) {
                if (fds[1].revents != 0)
                    return;
                char ignored[256];
                if (::recv(client, ignored, sizeof ignored, MSG_DONTWAIT) <= 0) {
                    ++m_closedByClient;
                    return;
                }
            }
        }
    case Kind::EndlessHeaders: {
        const QByteArray head = "HTTP/1.1 200 OK\r\n";
        if (!send(client, head.constData(), head.size()))
            return;
        QByteArray lines;
        // Builds filler lines of a little over 100 bytes each until they reach 64 KiB, then
        // resends that batch without ever sending the blank line that ends a head.
        for (int i = 0; lines.size() < block.size(); ++i)
            lines += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(100, 'h') + "\r\n";
        while (send(client, lines.constData(), lines.size())) {
        }
        return;
    }
    }
}

} // namespace lf::test
