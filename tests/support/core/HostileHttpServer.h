#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace lf::test {

// A version service on 127.0.0.1 that misbehaves as told, served from a
// thread of its own: it keeps sending whatever the test does meanwhile (waits
// in an event loop, runs a program). One connection at a time; each one gets
// the request read and then the behaviour, until the client goes.
class HostileHttpServer {
public:
    enum class Kind {
        // `answer`, sent whole.
        Answer,
        // A 200 with a Content-Length of `bodyBytes`, then as many bytes.
        LongBody,
        // A 200 without a length, then bytes without end.
        EndlessBody,
        // A 200 with chunked framing, then chunks without end.
        EndlessChunked,
        // `answer`, one byte every `dripMs`, then one more byte of body every
        // `dripMs` without end.
        SlowDrip,
        // A 200 status line, then header lines without end.
        EndlessHeaders,
    };
    struct Behaviour {
        Kind kind = Kind::Answer;
        QByteArray answer;
        qint64 bodyBytes = 0;
        int dripMs = 100;
    };

    explicit HostileHttpServer(Behaviour behaviour);
    // Stops sending, closes every socket and waits for the thread.
    ~HostileHttpServer();
    HostileHttpServer(const HostileHttpServer &) = delete;
    HostileHttpServer &operator=(const HostileHttpServer &) = delete;

    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>
    QString origin() const;

    // Connections accepted so far.
    int connections() const { return m_connections; }
    // Connections the client ended (closed or reset) while they were served.
    int closedByClient() const { return m_closedByClient; }
    // Bytes the system took for sending, over all connections.
    qint64 bytesSent() const { return m_bytesSent; }
    // The first request's head, as received.
    QByteArray firstRequest() const;

private:
    void run();
    void serve(int client);
    // Sends all of bytes; false when the client went or the server stops.
    bool send(int client, const char *bytes, qsizetype size);

    Behaviour m_behaviour;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_closedByClient{0};
    std::atomic<qint64> m_bytesSent{0};
    std::atomic<bool> m_requestKept{false};
    QByteArray m_firstRequest;
    std::thread m_thread;
};

} // namespace lf::test
