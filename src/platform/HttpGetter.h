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
    // the server answered, a URL no request can reach.
    QString failure;
    bool ok() const { return failure.isEmpty(); }
};

// One plain HTTP GET at a time, answered later through a callback, so that
// no window waits for a server.
class HttpGetter {
public:
    virtual ~HttpGetter() = default;

    // Starts a GET of url with this Accept header, without cookies or proxy;
    // a request of this getter still running is cancelled first (its callback
    // is not called). done is always called later, from the event loop,
    // never from inside get().
    virtual void get(const QUrl &url, const QByteArray &accept,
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

// The real client over Qt Network's QNetworkAccessManager, made when the
// first getter is asked for.
std::unique_ptr<HttpClient> makeNetworkHttpClient();

} // namespace lf
