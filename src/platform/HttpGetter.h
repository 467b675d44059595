#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace lf {

// What a GET brought back: the body of a successful (2xx) answer, or why
// there is none.
struct HttpAnswer {
    QString body;
    // Empty on success; otherwise one line: no connection, the error status
    // the server answered, a redirect, an answer past its bounds or its time,
    // a URL no request can reach.
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// How far one GET may go: a server decides what it sends, so a getter stops
// reading at these bounds and answers with a failure instead.
struct HttpLimits {
    // Resolving, connecting, sending and reading the whole answer together.
    int totalMs = 10000;
    // The status line and the headers, line ends included.
    qsizetype headBytes = 16 * 1024;
    // The body as the server meant it (after chunked framing).
    qsizetype bodyBytes = 4 * 1024;
};

// One plain HTTP GET at a time, answered later through a callback, so that
// no window waits for a server.
class HttpGetter {
public:
    virtual ~HttpGetter() = default;

    // Starts a GET of url with this Accept header, without cookies, proxy or
    // redirects, within limits; a request of this getter still running is
    // cancelled first (its callback is not called). done is always called
    // later, from the event loop, never from inside get().
    virtual void get(const QUrl &url, const QByteArray &accept, const HttpLimits &limits,
                     std::function<void(const HttpAnswer &answer)> done) = 0;
    // Abandons the running request; its callback is not called.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;
};

// Makes a getter for each owner of a request: what one owner starts or
// cancels never touches another's request.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpGetter> newGetter() = 0;
};

// The real client: each request is resolved, sent and read on a thread of
// its own (platform/posix/SocketHttpGetter), so that the thread that asked
// only receives the answer.
std::unique_ptr<HttpClient> makeNetworkHttpClient();

} // namespace lf
