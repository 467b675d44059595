#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace lf::test {

// A small HTTP/1.1 server on 127.0.0.1 for one test: it keeps every request
// it receives and answers each one as `answer` says at that moment, closing
// the connection after the answer.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        // Further header lines, without their line end.
        QList<QByteArray> headers;
        // Takes the request and never answers.
        bool silent = false;
        // Answers this long after the request came (a slow service).
        int delayMs = 0;
    };

    LocalHttpServer();
    quint16 port() const { return m_server.serverPort(); }
    // http://127.0.0.1:<port>
    QString origin() const;
    QUrl url(const QString &pathAndQuery) const;

    Answer answer;
    QList<Request> requests;
    int connections = 0;
    int closedConnections = 0;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    // What each connection has sent of its request so far.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A port of 127.0.0.1 on which nothing listens: a connection is refused at
// once.
quint16 refusedLocalPort();

// Runs the event loop until condition holds or limitMs has passed; whether
// it holds.
bool spinUntil(const std::function<bool()> &condition, int limitMs = 5000);
// Runs the event loop for ms milliseconds.
void spinFor(int ms);

} // namespace lf::test
