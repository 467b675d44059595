#include "session/VersionCheck.h"

#include "common/BuildInfo.h"
#include "common/TextUtil.h"
#include "platform/HttpGetter.h"

#include <utility>

namespace lf {

namespace {

constexpr char kUrlOverrideVariable[] = "LINKFORGER_UPDATE_URL";

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Points url at the server that LINKFORGER_UPDATE_URL names, if set.
QUrl withUrlOverride(QUrl url) {
    const QString text = qEnvironmentVariable(kUrlOverrideVariable);
    if (text.isEmpty())
        return url;
    const QUrl server(text, QUrl::StrictMode);
    if (!server.isValid() || server.scheme().isEmpty() || server.host().isEmpty())
        return QUrl();
    url.setScheme(server.scheme());
    url.setHost(server.host());
    url.setPort(server.port());
    return url;
}

} // namespace

int versionNumber(const QString &versionText) {
    const qsizetype blank = versionText.indexOf(u' ');
    const QString version = trimControl(blank < 0 ? versionText : versionText.mid(blank + 1));
    if (version.size() < 5)
        return -1;
    // "1.000": the character between the major digit and the minor ones is
    // skipped whatever it is, as the service has always been read.
    int number = 0;
    for (const qsizetype index : {0, 2, 3, 4}) {
        const QChar c = version.at(index);
        if (!isAsciiDigit(c))
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

bool isNewerVersion(const QString &answer, const QString &ownVersion) {
    const QString trimmed = trimControl(answer);
    const QString key = asciiUpper(trimmed);
    // The service's answer for a software it does not know.
    if (key.isEmpty() || key == QLatin1String("VER. 0.000"))
        return false;
    const int offered = versionNumber(trimmed);
    const int own = versionNumber(ownVersion);
    return offered != -1 && own != -1 && offered > own;
}

QUrl versionServiceUrl() {
    return withUrlOverride(QUrl(QStringLiteral("http://") + kWebAddress +
                                QStringLiteral("/home/download/GetversionSW.asp?nomesw=") +
                                kSoftwareCode));
}

QUrl downloadPageUrl() {
    return withUrlOverride(QUrl(QStringLiteral("http://") + kWebAddress +
                                QStringLiteral("/Home/download/download.asp#") + kHardwareCode));
}

VersionCheck::VersionCheck(HttpGetter &getter, int limitMs) : m_getter(getter) {
    m_limit.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early.
    m_limit.setTimerType(Qt::PreciseTimer);
    m_limit.setInterval(limitMs);
    QObject::connect(&m_limit, &QTimer::timeout, this, [this] {
        m_getter.cancel();
        finish(false);
    });
}

VersionCheck::~VersionCheck() {
    if (isRunning())
        m_getter.cancel();
}

void VersionCheck::start(std::function<void(bool newer)> done) {
    cancel();
    // Never empty while running: isRunning() reads it.
    m_done = done ? std::move(done) : [](bool) {};
    m_limit.start();
    m_getter.get(versionServiceUrl(), kVersionServiceAccept,
                 [this](const QString &answer) { finish(isNewerVersion(answer, kVersionText)); });
}

void VersionCheck::cancel() {
    if (!isRunning())
        return;
    m_getter.cancel();
    finish(false);
}

bool VersionCheck::isRunning() const {
    return bool(m_done);
}

void VersionCheck::finish(bool newer) {
    m_limit.stop();
    // Taken out first, so that done may start the next check.
    const std::function<void(bool)> done = std::exchange(m_done, nullptr);
    if (done)
        done(newer);
}

} // namespace lf
