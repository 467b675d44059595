#pragma once

#include "platform/HttpGetter.h"

#include <QNetworkAccessManager>
#include <QPointer>

#include <memory>

class QNetworkReply;

namespace lf {

// HttpGetter over QNetworkAccessManager: no proxy, whatever the application
// or the system sets, and a cookie jar that keeps nothing, so that one answer
// never shapes the next request. Getters may share a manager: each owns its
// reply, and the manager runs their requests side by side.
class NetworkHttpGetter : public HttpGetter {
public:
    NetworkHttpGetter();
    explicit NetworkHttpGetter(std::shared_ptr<QNetworkAccessManager> manager);
    ~NetworkHttpGetter() override;

    void get(const QUrl &url, const QByteArray &accept,
             std::function<void(const HttpAnswer &answer)> done) override;
    void cancel() override;
    bool isRunning() const override;

private:
    void finish(quint64 request);

    std::shared_ptr<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    std::function<void(const HttpAnswer &)> m_done;
    // Tells a reply's late delivery from that of the request now running.
    quint64 m_request = 0;
    // Receives the replies' signals; goes with the getter, so that a late
    // signal never reaches a getter that is gone.
    QObject m_receiver;
};

// A manager set up as the getters need it: no proxy, no cookies.
std::shared_ptr<QNetworkAccessManager> makeNetworkManager();

} // namespace lf
