#include "support/core/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace lf::test {

namespace {

// Only the statuses the tests use get their own phrase; any other still yields a well-formed
// status line, e.g. 418 gives "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// The request in head (up to the blank line), or nothing when it is no
// request line with headers.
std::optional<LocalHttpServer::Request> parseRequest(const QByteArray &head) {
    const QList<QByteArray> lines = head.split('\n');
    // The request line must split on single spaces into exactly three parts, e.g. "GET /v?x=1
    // HTTP/1.1"; two or four parts reject the whole head.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3)
        return std::nullopt;
    LocalHttpServer::Request request{first[0], first[1], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines without a name; a repeated header name replaces the earlier value
        // in the hash.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(),
                                   line.mid(colon + 1).trimmed());
    }
    return request;
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0))
        << m_server.errorString().toStdString();
    // One newConnection signal may stand for several pending sockets, so all of them are drained
    // here.
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString LocalHttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const {
    return QUrl(origin() + pathAndQuery);
}

void LocalHttpServer::serve(QTcpSocket *socket) {
    ++connections;
    // Parenting to the server means a socket still open is deleted along with the server.
    socket->setParent(this);
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        ++closedConnections;
        m_buffers.remove(socket);
        socket->deleteLater();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        QByteArray &received = m_buffers[socket];
        received += socket->readAll();
        // The head may arrive over several reads, so nothing happens until the blank line is
        // present; the buffer is then cleared, so bytes after the head are not kept.
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const std::optional<Request> request = parseRequest(received.left(end));
        received.clear();
        if (!request) {
            socket->abort();
            return;
        }
        requests << *request;
        if (answer.silent)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                           reasonPhrase(answer.status) + "\r\n";
        for (const QByteArray &header : answer.headers)
            reply += header + "\r\n";
        // A 204 reply carries neither Content-Length nor a body.
        if (answer.status != 204)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Content-Type: text/html\r\nConnection: close\r\n\r\n";
        if (answer.status != 204)
            reply += answer.body;
        const auto send = [socket, reply] {
            socket->write(reply);
            socket->disconnectFromHost();
        };
        // With socket as the timer's context, the delayed send is dropped if the socket is deleted
        // first.
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, Qt::PreciseTimer, socket, send);
        else
            send();
    });
}

quint16 refusedLocalPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Polls condition between 5 ms turns of a nested event loop so that signals and timers run; the
// condition is tested before the limit, so one that already holds returns true even with limitMs
// 0.
bool spinUntil(const std::function<bool()> &condition, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void spinFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace lf::test
