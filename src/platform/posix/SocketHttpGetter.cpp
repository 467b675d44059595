// The version check's GET over a socket of its own: plain HTTP/1.1 with
// "Connection: close", no proxy, no cookies, no redirects, and every part of
// it (resolving, connecting, sending, reading) on a thread of its own within
// one deadline and the answer's byte bounds. The thread that asked receives
// the answer through its event loop and does nothing else for it.

#include "platform/HttpAnswerReader.h"
#include "platform/HttpGetter.h"
#include "platform/posix/Descriptor.h"

#include "common/ToolMessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace lf {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the worker needs of a request, taken from the URL on the asking
// thread.
struct Request {
    std::string host;
    std::string port;
    QByteArray bytes; // the request as sent
    HttpLimits limits;
};

// An answer on its way to the getter's thread. The event is all the worker
// hands over: Qt owns it from the post on and deletes it on that thread.
class AnswerEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    AnswerEvent(quint64 request, HttpAnswer answer)
        : QEvent(type()), request(request), answer(std::move(answer)) {}
    const quint64 request;
    const HttpAnswer answer;
};

// Receives the answers on the getter's thread.
class AnswerReceiver : public QObject {
public:
    explicit AnswerReceiver(std::function<void(quint64, const HttpAnswer &)> deliver)
        : m_deliver(std::move(deliver)) {}

protected:
    void customEvent(QEvent *event) override {
        if (event->type() == AnswerEvent::type()) {
            const auto *answer = static_cast<AnswerEvent *>(event);
            m_deliver(answer->request, answer->answer);
        }
    }

private:
    std::function<void(quint64, const HttpAnswer &)> m_deliver;
};

// One request's state, shared by the getter and its worker thread; the last
// of the two to let go closes the wake-up pipe.
struct Exchange {
    std::mutex mutex;
    // Where the answer goes; null once the getter has abandoned the request.
    QObject *receiver = nullptr;
    std::atomic<bool> abandoned{false};
    // Written once when the request is abandoned, so that a waiting poll()
    // returns at once.
    posix::Descriptor wakeRead;
    posix::Descriptor wakeWrite;

    void abandon() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            receiver = nullptr;
        }
        abandoned = true;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite.get(), &byte, 1);
    }
};

// How a wait for a socket ended.
enum class Wait { Ready, TimedOut, Abandoned };

class Deadline {
public:
    explicit Deadline(int limitMs)
        : m_end(SteadyClock::now() + std::chrono::milliseconds(limitMs)) {}
    // Milliseconds left, rounded up so that poll() never wakes just short of
    // the end; 0 once it has passed.
    int remainingMs() const {
        const auto left = m_end - SteadyClock::now();
        if (left <= SteadyClock::duration::zero())
            return 0;
        return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

private:
    SteadyClock::time_point m_end;
};

Wait waitFor(int fd, short events, const Exchange &exchange, const Deadline &deadline) {
    for (;;) {
        if (exchange.abandoned)
            return Wait::Abandoned;
        const int left = deadline.remainingMs();
        if (left == 0)
            return Wait::TimedOut;
        pollfd fds[2] = {{fd, events, 0}, {exchange.wakeRead.get(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, left);
        if (ready < 0 && errno != EINTR)
            return Wait::Ready; // the next call on the socket tells why
        if (fds[1].revents != 0)
            return Wait::Abandoned;
        if (ready > 0)
            return Wait::Ready;
    }
}

QString timedOut(const HttpLimits &limits) {
    return toolMessage(ToolMessage::VersionCheckTimedOut,
                       {QString::number(limits.totalMs / 1000.0)});
}

// A connected socket to one of the host's addresses, or why there is none.
posix::Descriptor connectTo(const Request &request, const Exchange &exchange,
                            const Deadline &deadline, QString &failure) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const int resolved = ::getaddrinfo(request.host.c_str(), request.port.c_str(), &hints, &found);
    if (resolved != 0) {
        const QString reason = resolved == EAI_SYSTEM
                                   ? posix::systemReason(errno)
                                   : QString::fromLocal8Bit(::gai_strerror(resolved));
        failure = toolMessage(ToolMessage::HttpHostNotFound,
                              {QString::fromStdString(request.host), reason});
        return posix::Descriptor();
    }
    const std::unique_ptr<addrinfo, void (*)(addrinfo *)> addresses(found, ::freeaddrinfo);
    failure = toolMessage(ToolMessage::HttpNoAnswer);
    for (const addrinfo *address = found; address; address = address->ai_next) {
        posix::Descriptor socket(::socket(address->ai_family,
                                          address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                          address->ai_protocol));
        if (!socket.valid()) {
            failure = posix::systemReason(errno);
            continue;
        }
        if (::connect(socket.get(), address->ai_addr, address->ai_addrlen) == 0)
            return socket;
        if (errno != EINPROGRESS) {
            failure = posix::systemReason(errno);
            continue;
        }
        switch (waitFor(socket.get(), POLLOUT, exchange, deadline)) {
        case Wait::Abandoned:
            return posix::Descriptor();
        case Wait::TimedOut:
            failure = timedOut(request.limits);
            return posix::Descriptor();
        case Wait::Ready:
            break;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
        if (error == 0)
            return socket;
        failure = posix::systemReason(error);
    }
    return posix::Descriptor();
}

// The whole exchange, bounded; blocks only this thread.
HttpAnswer fetch(const Request &request, const Exchange &exchange) {
    const Deadline deadline(request.limits.totalMs);
    QString failure;
    const posix::Descriptor socket = connectTo(request, exchange, deadline, failure);
    if (!socket.valid())
        return {{}, failure};

    for (qsizetype sent = 0; sent < request.bytes.size();) {
        switch (waitFor(socket.get(), POLLOUT, exchange, deadline)) {
        case Wait::Abandoned:
            return {};
        case Wait::TimedOut:
            return {{}, timedOut(request.limits)};
        case Wait::Ready:
            break;
        }
        const ssize_t written = ::send(socket.get(), request.bytes.constData() + sent,
                                       size_t(request.bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return {{}, posix::systemReason(errno)};
        sent += std::max<ssize_t>(written, 0);
    }

    // Read a piece at a time: the reader refuses the answer once it passes
    // a bound, so no more than a bound and one piece is ever held.
    HttpAnswerReader reader(request.limits);
    char piece[4096];
    while (reader.state() == HttpAnswerReader::State::Reading) {
        switch (waitFor(socket.get(), POLLIN, exchange, deadline)) {
        case Wait::Abandoned:
            return {};
        case Wait::TimedOut:
            return {{}, timedOut(request.limits)};
        case Wait::Ready:
            break;
        }
        const ssize_t got = ::recv(socket.get(), piece, sizeof piece, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got < 0)
            return {{}, posix::systemReason(errno)};
        if (got == 0)
            reader.takeEnd();
        else
            reader.take(QByteArrayView(piece, got));
    }
    return reader.answer();
}

// The request's bytes and where it goes, or an empty host when the URL is
// no http:// address.
Request requestFor(const QUrl &url, const QByteArray &accept, const HttpLimits &limits) {
    Request request;
    request.limits = limits;
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty())
        return request;
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    const int port = url.port(80);
    request.host = host.toStdString();
    request.port = std::to_string(port);
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray hostHeader = host.contains(':') ? '[' + host + ']' : host;
    if (port != 80)
        hostHeader += ':' + QByteArray::number(port);
    request.bytes = "GET " + target + " HTTP/1.1\r\nHost: " + hostHeader + "\r\n";
    if (!accept.isEmpty())
        request.bytes += "Accept: " + accept + "\r\n";
    request.bytes += "Connection: close\r\n\r\n";
    return request;
}

class SocketHttpGetter : public HttpGetter {
public:
    ~SocketHttpGetter() override { cancel(); }

    void get(const QUrl &url, const QByteArray &accept, const HttpLimits &limits,
             std::function<void(const HttpAnswer &)> done) override {
        cancel();
        // Never empty while running: isRunning() reads it.
        m_done = done ? std::move(done) : [](const HttpAnswer &) {};
        const quint64 id = ++m_request;
        Request request = requestFor(url, accept, limits);
        if (request.host.empty())
            return answerLater(
                id, {{}, toolMessage(ToolMessage::HttpAddressUnusable, {url.toString()})});
        auto exchange = std::make_shared<Exchange>();
        int wake[2];
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
            return answerLater(id, {{}, posix::systemReason(errno)});
        exchange->wakeRead = posix::Descriptor(wake[0]);
        exchange->wakeWrite = posix::Descriptor(wake[1]);
        exchange->receiver = &m_receiver;
        try {
            std::thread([exchange, request = std::move(request), id] {
                HttpAnswer answer = fetch(request, *exchange);
                // Under the lock: the getter cannot be going while the answer
                // is posted to it, and a posted answer goes with its receiver.
                const std::lock_guard<std::mutex> lock(exchange->mutex);
                if (exchange->receiver)
                    QCoreApplication::postEvent(exchange->receiver,
                                                new AnswerEvent(id, std::move(answer)));
            }).detach();
        } catch (const std::system_error &error) {
            return answerLater(id, {{}, QString::fromLocal8Bit(error.what())});
        }
        m_exchange = std::move(exchange);
    }

    void cancel() override {
        ++m_request;
        m_done = nullptr;
        // A worker still resolving a name ends on its own; it only ever
        // delivers to a receiver that is still there.
        if (const std::shared_ptr<Exchange> exchange = std::exchange(m_exchange, nullptr))
            exchange->abandon();
    }

    bool isRunning() const override { return bool(m_done); }

private:
    void answerLater(quint64 id, const HttpAnswer &answer) {
        QCoreApplication::postEvent(&m_receiver, new AnswerEvent(id, answer));
    }

    void finish(quint64 id, const HttpAnswer &answer) {
        if (id != m_request)
            return;
        m_exchange = nullptr;
        // Taken out first: the callback may start the next request.
        const std::function<void(const HttpAnswer &)> done = std::exchange(m_done, nullptr);
        if (done)
            done(answer);
    }

    std::function<void(const HttpAnswer &)> m_done;
    std::shared_ptr<Exchange> m_exchange;
    // Tells a late answer from that of the request now running.
    quint64 m_request = 0;
    // Receives the answers on the getter's thread; goes with the getter, and
    // an answer posted to it goes with it.
    AnswerReceiver m_receiver{[this](quint64 id, const HttpAnswer &answer) { finish(id, answer); }};
};

class SocketHttpClient : public HttpClient {
public:
    std::unique_ptr<HttpGetter> newGetter() override {
        return std::make_unique<SocketHttpGetter>();
    }
};

} // namespace

std::unique_ptr<HttpClient> makeNetworkHttpClient() {
    return std::make_unique<SocketHttpClient>();
}

} // namespace lf
