#pragma once

// Whether the maker's version service knows a newer version of this tool.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace lf {

class HttpGetter;

// The whole check is given up after this long; it then reports no newer version.
inline constexpr int kVersionCheckLimitMs = 10000;
inline const QByteArray kVersionServiceAccept =
    QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");

// A version text to its number: the text after the first blank (the whole
// text without one), trimmed; characters 1, 3, 4 and 5 of it read as one whole
// number ("1.000" gives 1000). -1 when it is shorter than five characters or
// those characters are no number.
int versionNumber(const QString &versionText);

// The verdict on an answer of the version service: false for an empty answer
// or "VER. 0.000" (upper-cased and trimmed), otherwise true only when both
// version numbers are valid and the answer's is greater than ownVersion's.
bool isNewerVersion(const QString &answer, const QString &ownVersion);

// http://<site>/home/download/GetversionSW.asp?nomesw=<software code>; the
// environment variable LINKFORGER_UPDATE_URL replaces scheme, host and port
// (never the path or the query). A set value without a scheme and a host gives
// an empty URL, which no request reaches: a mistyped test address must never
// fall back to the real site.
QUrl versionServiceUrl();
// The download page: path "/Home/download/download.asp", fragment the
// hardware code; the same replacement applies.
QUrl downloadPageUrl();

// One check at a time: asks the version service through the getter and calls
// done once, with the verdict, within limitMs; a check abandoned at the limit
// or cancelled reports no newer version (cancel() calls done with false).
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(HttpGetter &getter, int limitMs = kVersionCheckLimitMs);
    // A check still running is abandoned without calling its done: whoever
    // waits for it is going away too.
    ~VersionCheck() override;
    void start(std::function<void(bool newer)> done);
    void cancel();
    bool isRunning() const;

private:
    void finish(bool newer);

    HttpGetter &m_getter;
    QTimer m_limit;
    std::function<void(bool)> m_done;
};

} // namespace lf
