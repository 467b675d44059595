#pragma once

// Whether the maker's version service knows a newer version of this tool.

#include "platform/HttpGetter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace lf {

// The whole check is given up after this long; it then reports no newer
// version, and the command line that the service could not be asked.
inline constexpr int kVersionCheckLimitMs = 10000;
// A version text is a few bytes: a longer answer is no version answer, and
// is not read past this.
inline constexpr qsizetype kVersionAnswerBytes = 4 * 1024;
// The status line and headers of the service's answer.
inline constexpr qsizetype kVersionHeadBytes = 16 * 1024;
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

// Whether an answer of the version service reads as one: "VER. 0.000" (its
// answer for a software it does not know, in any case) or a version text
// that versionNumber reads.
bool isVersionAnswer(const QString &answer);

// http://<site>/home/download/GetversionSW.asp?nomesw=<software code>; the
// environment variable LINKFORGER_UPDATE_URL, an http://HOST[:PORT] address,
// replaces host and port (never the path or the query). Any other set value
// gives an empty URL, which no request reaches: a mistyped test address must
// never fall back to the real site.
QUrl versionServiceUrl();
// The download page: path "/Home/download/download.asp", fragment the
// hardware code; the same replacement applies.
QUrl downloadPageUrl();
// Why LINKFORGER_UPDATE_URL cannot be used (a scheme other than http, a
// path, a query, a user, no host); empty when it is unset, empty or usable.
QString updateUrlProblem();

// How one check ended.
struct VersionVerdict {
    bool newer = false;
    // Empty when the service gave a version answer; otherwise why there is
    // none: no connection, an error status, no answer within the limit, an
    // answer that is no version, a cancelled check.
    QString failure;
    bool answered() const { return failure.isEmpty(); }
};

// One check at a time over a getter of its own, so that no other check
// starts, cancels or times out its request: asks the version service and
// calls done once, with the verdict, within limitMs; the getter is held to
// the same limit and to the answer's byte bounds, and follows no redirect. A
// check abandoned at the limit, cut off at a bound or cancelled reports no
// newer version (cancel() calls done).
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(std::unique_ptr<HttpGetter> getter, int limitMs = kVersionCheckLimitMs);
    // A check still running is abandoned without calling its done: whoever
    // waits for it is going away too.
    ~VersionCheck() override;
    void start(std::function<void(const VersionVerdict &verdict)> done);
    void cancel();
    bool isRunning() const;

private:
    void finish(const VersionVerdict &verdict);

    std::unique_ptr<HttpGetter> m_getter;
    QTimer m_limit;
    std::function<void(const VersionVerdict &)> m_done;
};

} // namespace lf
