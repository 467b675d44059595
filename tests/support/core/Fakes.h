#pragma once

#include "platform/Clock.h"
#include "platform/FileLock.h"
#include "platform/HttpGetter.h"
#include "platform/MessageBoxes.h"
#include "platform/Pinger.h"
#include "platform/ProgramStarter.h"
#include "platform/UrlOpener.h"
#include "support/core/Printers.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

namespace lf::test {

// Keeps every message shown and answers questions from a script (Yes when the
// script is used up).
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString kind;
        QString text;
        bool operator==(const Shown &) const = default;
        friend void PrintTo(const Shown &shown, std::ostream *os) {
            *os << shown.kind.toStdString() << ": \"" << shown.text.toStdString() << '"';
        }
    };
    void error(const QString &text) override { shown << Shown{QStringLiteral("error"), text}; }
    void warning(const QString &text) override { shown << Shown{QStringLiteral("warning"), text}; }
    void information(const QString &text) override {
        shown << Shown{QStringLiteral("information"), text};
    }
    bool confirm(const QString &text, DefaultAnswer byDefault) override {
        shown << Shown{QStringLiteral("confirm"), text};
        if (byDefault == DefaultAnswer::No)
            askedWithNoByDefault << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList texts() const {
        QStringList all;
        for (const Shown &s : shown)
            all << s.text;
        return all;
    }

    QList<Shown> shown;
    QList<bool> answers;
    // The questions whose default button (Enter) is No.
    QStringList askedWithNoByDefault;
};

class RecordingUrlOpener : public UrlOpener {
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};

// Time that passes only when waited for.
class FakeClock : public Clock {
public:
    qint64 nowMs() const override { return now; }
    void wait(int ms) override {
        now += ms;
        ++waits;
    }
    qint64 now = 1000;
    int waits = 0;
};

// Answers each echo as its script says: the reply's data bytes and delay, no
// reply (std::nullopt), or a failure to send. Past the script: no reply.
class ScriptedPinger : public Pinger {
public:
    struct Try {
        Try() = default;
        Try(std::optional<int> replyBytes, int replyDelayMs = 20, QString error = {})
            : bytes(replyBytes), delayMs(replyDelayMs), sendError(std::move(error)) {}
        std::optional<int> bytes;
        int delayMs = 20;
        QString sendError;
    };
    explicit ScriptedPinger(const Clock &clock) : m_clock(clock) {}

    Status send(const QString &host, const QByteArray &data) override {
        sent << qMakePair(host, data);
        m_current = tries.isEmpty() ? Try{} : tries.takeFirst();
        m_sentAt = m_clock.nowMs();
        if (!m_current.sendError.isEmpty())
            return Status::failure(m_current.sendError);
        return {};
    }
    std::optional<int> poll() override {
        if (m_current.bytes && m_clock.nowMs() - m_sentAt >= m_current.delayMs)
            return m_current.bytes;
        return std::nullopt;
    }

    QList<Try> tries;
    QList<QPair<QString, QByteArray>> sent;

private:
    const Clock &m_clock;
    Try m_current;
    qint64 m_sentAt = 0;
};

// A program that runs for runMs on the given clock and ends with exitCode;
// with startError set it does not start; runMs < 0 runs for ever.
class ScriptedStarter : public ProgramStarter {
public:
    explicit ScriptedStarter(const Clock &clock) : m_clock(clock) {}
    Status start(const QString &program, const QStringList &arguments, const QString &workingFolder,
                 const FileLock *kept) override {
        started << qMakePair(program, workingFolder);
        keptLocks << (kept != nullptr && kept->held());
        startedArguments << arguments;
        if (!startError.isEmpty())
            return Status::failure(startError);
        m_startedAt = m_clock.nowMs();
        return {};
    }
    bool isRunning() override {
        return !started.isEmpty() && startError.isEmpty() &&
               (runMs < 0 || m_clock.nowMs() - m_startedAt < runMs);
    }
    int exitCode() const override { return code; }
    int endingSignal() const override { return signal; }

    int runMs = 100;
    int code = 0;
    int signal = 0;        // the signal that ends it, when not 0
    QList<bool> keptLocks; // whether each start handed a held lock to the program
    QString startError;
    QList<QPair<QString, QString>> started; // program, working folder
    QList<QStringList> startedArguments;

private:
    const Clock &m_clock;
    qint64 m_startedAt = 0;
};

// Keeps every request and answers only when the test says so; a cancelled
// request is never answered, as the real getter promises.
class ScriptedHttpGetter : public HttpGetter {
public:
    struct Asked {
        QUrl url;
        QByteArray accept;
        HttpLimits limits;
    };
    void get(const QUrl &url, const QByteArray &accept, const HttpLimits &limits,
             std::function<void(const HttpAnswer &)> done) override {
        cancel();
        asked << Asked{url, accept, limits};
        m_done = std::move(done);
    }
    void cancel() override {
        if (m_done)
            ++cancels;
        m_done = nullptr;
    }
    bool isRunning() const override { return bool(m_done); }
    // Delivers the answer of the running request, if there is one.
    void answer(const QString &text) { deliver({text, {}}); }
    // Ends the running request, if there is one, with a failure.
    void fail(const QString &reason) { deliver({{}, reason}); }

    QList<Asked> asked;
    // Requests abandoned while running.
    int cancels = 0;

private:
    void deliver(const HttpAnswer &given) {
        if (const auto done = std::exchange(m_done, nullptr))
            done(given);
    }
    std::function<void(const HttpAnswer &)> m_done;
};

// Sets an environment variable (unsets it for a null value) for the life of
// this object; the test's children inherit it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Makes getters that answer each GET from one script shared by all of them,
// later, from the event loop: a text is the body of a successful answer, an
// empty text a failed request, and so is every GET past the script.
class AnsweringHttpClient : public HttpClient {
public:
    std::unique_ptr<HttpGetter> newGetter() override;

    QStringList answers;
    QList<QUrl> requested;
    QList<QByteArray> accepts;
    int gettersMade = 0;
};

// A fresh application folder for one test.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // Writes bytes to a file under the home, making folders on the way.
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    void makeFolder(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

QString testDataPath(const QString &name);

} // namespace lf::test
