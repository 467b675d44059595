#include "platform/NetworkHttpGetter.h"

#include "common/ToolMessages.h"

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

HttpAnswer answerOf(QNetworkReply &reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    if (reply.error() == QNetworkReply::NoError && code >= 200 && code <= 299)
        return {QString::fromUtf8(reply.readAll()), {}};
    // A server that answered is told by its status; one that did not, by
    // the reason the connection failed.
    if (code != 0) {
        const QString phrase =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return {{},
                toolMessage(ToolMessage::HttpErrorStatus,
                            {(QString::number(code) + u' ' + phrase).trimmed()})};
    }
    if (reply.error() == QNetworkReply::NoError || reply.errorString().isEmpty())
        return {{}, toolMessage(ToolMessage::HttpNoAnswer)};
    return {{}, reply.errorString()};
}

} // namespace

std::shared_ptr<QNetworkAccessManager> makeNetworkManager() {
    auto manager = std::make_shared<QNetworkAccessManager>();
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    manager->setCookieJar(new NoCookieJar(manager.get()));
    return manager;
}

NetworkHttpGetter::NetworkHttpGetter() : NetworkHttpGetter(makeNetworkManager()) {}

NetworkHttpGetter::NetworkHttpGetter(std::shared_ptr<QNetworkAccessManager> manager)
    : m_manager(std::move(manager)) {}

NetworkHttpGetter::~NetworkHttpGetter() {
    cancel();
}

void NetworkHttpGetter::get(const QUrl &url, const QByteArray &accept,
                            std::function<void(const HttpAnswer &)> done) {
    cancel();
    QNetworkRequest request(url);
    if (!accept.isEmpty())
        request.setRawHeader(QByteArrayLiteral("Accept"), accept);
    // Never empty while running: isRunning() reads it.
    m_done = done ? std::move(done) : [](const HttpAnswer &) {};
    const quint64 id = ++m_request;
    m_reply = m_manager->get(request);
    // Queued, so that the answer comes from the event loop even when the
    // manager gives up on the request at once (a URL it cannot use).
    QObject::connect(
        m_reply, &QNetworkReply::finished, &m_receiver, [this, id] { finish(id); },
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
    const HttpAnswer answer = answerOf(*reply);
    reply->deleteLater();
    // Taken out first: the callback may start the next request.
    const std::function<void(const HttpAnswer &)> done = std::exchange(m_done, nullptr);
    if (done)
        done(answer);
}

namespace {

// One manager for all its getters, made with the first of them.
class NetworkHttpClient : public HttpClient {
public:
    std::unique_ptr<HttpGetter> newGetter() override {
        if (!m_manager)
            m_manager = makeNetworkManager();
        return std::make_unique<NetworkHttpGetter>(m_manager);
    }

private:
    std::shared_ptr<QNetworkAccessManager> m_manager;
};

} // namespace

std::unique_ptr<HttpClient> makeNetworkHttpClient() {
    return std::make_unique<NetworkHttpClient>();
}

} // namespace lf
