/*
 * Asks the version service whether a newer version exists and turns its answer into a
 * VersionVerdict. The free functions read version texts into numbers and build the service and
 * download URLs, each of which an environment variable may redirect. VersionCheck ties one getter
 * to a single-shot timer: start arms both, and whichever ends first (the getter's answer, the
 * timer or cancel) calls finish, which stops the timer and hands the verdict to done at most once.
 * m_done doubles as the running flag, so every path that ends a check has to go through finish.
 */
#include "session/VersionCheck.h"

#include "common/BuildInfo.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "platform/HttpGetter.h"

#include <optional>
#include <utility>

namespace lf {

namespace {

constexpr char kUrlOverrideVariable[] = "LINKFORGER_UPDATE_URL";

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The server LINKFORGER_UPDATE_URL names: nothing when it is unset or empty,
// an empty URL when it is no http://HOST[:PORT] address.
std::optional<QUrl> overrideServer() {
    const QString text = qEnvironmentVariable(kUrlOverrideVariable);
    if (text.isEmpty())
        return std::nullopt;
    const QUrl server(text, QUrl::StrictMode);
    const bool usable = server.isValid() && server.scheme() == QLatin1String("http") &&
                        !server.host().isEmpty() && server.userInfo().isEmpty() &&
                        (server.path().isEmpty() || server.path() == QLatin1String("/")) &&
                        !server.hasQuery() && !server.hasFragment();
    return usable ? server : QUrl();
}

// Points url at the server that LINKFORGER_UPDATE_URL names, if set.
QUrl withUrlOverride(QUrl url) {
    const std::optional<QUrl> server = overrideServer();
    if (!server)
        return url;
    if (server->isEmpty())
        return QUrl();
    url.setHost(server->host());
    // port() is -1 when the variable gave none, which clears any port url had instead of keeping
    // it.
    url.setPort(server->port());
    return url;
}

VersionVerdict verdictOf(const HttpAnswer &answer) {
    // A transport failure passes the getter's own message through unchanged.
    if (!answer.ok())
        return {false, answer.failure};
    if (!isVersionAnswer(answer.body)) {
        // The body is shown by its first 60 characters with whitespace runs collapsed, so a long
        // HTML page stays one short line.
        constexpr int kShownCharacters = 60;
        return {false, toolMessage(ToolMessage::VersionAnswerUnreadable,
                                   {answer.body.simplified().left(kShownCharacters)})};
    }
    return {isNewerVersion(answer.body, kVersionText), {}};
}

} // namespace

// For "Ver. 1.234" the text after the blank is "1.234"; characters 0, 2, 3 and 4 give 1, 2, 3, 4,
// so 1234. Characters past index 4 are ignored ("1.2345" also gives 1234), and "12.34" gives -1
// because index 2 is '.'.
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
    // E.g. an answer "VER. 1.100" against an own "1.050": 1100 > 1050, so newer.
    const int offered = versionNumber(trimmed);
    const int own = versionNumber(ownVersion);
    // An unreadable number on either side gives false rather than a guess.
    return offered != -1 && own != -1 && offered > own;
}

bool isVersionAnswer(const QString &answer) {
    const QString trimmed = trimControl(answer);
    return asciiUpper(trimmed) == QLatin1String("VER. 0.000") || versionNumber(trimmed) != -1;
}

QString updateUrlProblem() {
    const std::optional<QUrl> server = overrideServer();
    // Empty both when the variable is unset and when it is usable; only the empty-QUrl case names
    // the refused value.
    if (!server || !server->isEmpty())
        return {};
    return toolMessage(ToolMessage::UpdateUrlRefused, {qEnvironmentVariable(kUrlOverrideVariable)});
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

VersionCheck::VersionCheck(std::unique_ptr<HttpGetter> getter, int limitMs)
    : m_getter(std::move(getter)) {
    m_limit.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early.
    m_limit.setTimerType(Qt::PreciseTimer);
    m_limit.setInterval(limitMs);
    // Cancels the request before reporting, and finish clears m_done first, so an answer arriving
    // afterwards finds nothing to call. The limit is shown in seconds: 10000 ms gives "10".
    QObject::connect(&m_limit, &QTimer::timeout, this, [this] {
        m_getter->cancel();
        finish({false, toolMessage(ToolMessage::VersionCheckTimedOut,
                                   {QString::number(m_limit.interval() / 1000.0)})});
    });
}

VersionCheck::~VersionCheck() {
    if (isRunning())
        m_getter->cancel();
}

void VersionCheck::start(std::function<void(const VersionVerdict &verdict)> done) {
    // A check already running is cancelled first, so its done receives the cancelled verdict
    // before the new one is stored.
    cancel();
    // Never empty while running: isRunning() reads it.
    m_done = done ? std::move(done) : [](const VersionVerdict &) {};
    m_limit.start();
    // The getter is held to the same interval as the timer, so both bound the request.
    m_getter->get(versionServiceUrl(), kVersionServiceAccept,
                  HttpLimits{m_limit.interval(), kVersionHeadBytes, kVersionAnswerBytes},
                  [this](const HttpAnswer &answer) { finish(verdictOf(answer)); });
}

void VersionCheck::cancel() {
    // Nothing to do when idle, so done is never called twice for one check.
    if (!isRunning())
        return;
    m_getter->cancel();
    finish({false, toolMessage(ToolMessage::VersionCheckCancelled)});
}

bool VersionCheck::isRunning() const {
    return bool(m_done);
}

void VersionCheck::finish(const VersionVerdict &verdict) {
    m_limit.stop();
    // Taken out first, so that done may start the next check.
    const std::function<void(const VersionVerdict &)> done = std::exchange(m_done, nullptr);
    if (done)
        done(verdict);
}

} // namespace lf
