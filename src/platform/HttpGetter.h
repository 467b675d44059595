#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace lf {

// One plain HTTP GET at a time, answered later through a callback, so that
// no window waits for a server.
class HttpGetter {
public:
    virtual ~HttpGetter() = default;

    // Starts a GET of url with this Accept header, without cookies or proxy;
    // a request still running is cancelled first (its callback is not
    // called). done receives the body of a successful answer, or an empty
    // text for any failure: no connection, an error status, a cancelled
    // request. done is always called later, from the event loop, never from
    // inside get().
    virtual void get(const QUrl &url, const QByteArray &accept,
                     std::function<void(const QString &answer)> done) = 0;
    // Abandons the running request; its callback is not called.
    virtual void cancel() = 0;
    virtual bool isRunning() const = 0;
};

// The real getter over QNetworkAccessManager.
std::unique_ptr<HttpGetter> makeNetworkHttpGetter();

} // namespace lf
