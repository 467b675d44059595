#include "platform/NetworkHttpGetter.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace lf {

namespace {

// Sends no cookie and keeps none.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

bool isSuccess(const QNetworkReply &reply) {
    if (reply.error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    return code >= 200 && code <= 299;
}

} // namespace

NetworkHttpGetter::NetworkHttpGetter() {
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_manager.setCookieJar(new NoCookieJar(&m_manager));
}

NetworkHttpGetter::~NetworkHttpGetter() {
    cancel();
}

void NetworkHttpGetter::get(const QUrl &url, const QByteArray &accept,
                            std::function<void(const QString &)> done) {
    cancel();
    QNetworkRequest request(url);
    if (!accept.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Accept"), accept);
    // Never empty while running: isRunning() reads it.
    m_done = done ? std::move(done) : [](const QString &) {};
    const quint64 id = ++m_request;
    m_reply = m_manager.get(request);
    // Queued, so that the answer comes from the event loop even when the
    // manager gives up on the request at once (a URL it cannot use).
    QObject::connect(
        m_reply, &QNetworkReply::finished, &m_manager, [this, id] { finish(id); },
        Qt::QueuedConnection);
}

void NetworkHttpGetter::cancel() {
    ++m_request;
    m_done = nullptr;
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
}

bool NetworkHttpGetter::isRunning() const {
    return bool(m_done);
}

void NetworkHttpGetter::finish(quint64 request) {
    if (request != m_request || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    const QString answer = isSuccess(*reply) ? QString::fromUtf8(reply->readAll()) : QString();
    reply->deleteLater();
    // Taken out first: the callback may start the next request.
    const std::function<void(const QString &)> done = std::exchange(m_done, nullptr);
    if (done)
        done(answer);
}

std::unique_ptr<HttpGetter> makeNetworkHttpGetter() {
    return std::make_unique<NetworkHttpGetter>();
}

} // namespace lf
