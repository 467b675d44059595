#pragma once

#include "platform/HttpGetter.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

namespace lf {

// HttpGetter over QNetworkAccessManager: no proxy, whatever the application
// or the system sets, and a cookie jar that keeps nothing, so that one answer
// never shapes the next request.
class NetworkHttpGetter : public HttpGetter {
public:
    NetworkHttpGetter();
    ~NetworkHttpGetter() override;

    void get(const QUrl &url, const QByteArray &accept,
             std::function<void(const QString &answer)> done) override;
    void cancel() override;
    bool isRunning() const override;

private:
    void finish(quint64 request);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::function<void(const QString &)> m_done;
    // Tells a reply's late delivery from that of the request now running.
    quint64 m_request = 0;
};

} // namespace lf
