/*
 * Implements the out-of-line parts of the test doubles. These are a temporary home whose files are
 * addressed relative to it, an environment variable set for a scope and restored afterwards, and
 * an HTTP client whose getters take answers from one shared script. Answers are delivered from the
 * event loop after get returns. Each getter counts generations, so a cancel or a newer get turns a
 * delivery already queued into a no-op.
 */
#include "support/core/Fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace lf::test {

TempHome::TempHome() {
    EXPECT_TRUE(m_dir.isValid());
}

void TempHome::write(const QString &relative, const QByteArray &bytes) const {
    const QString path = file(relative);
    // The result of mkpath is not checked here; a folder that could not be made shows up as the
    // failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

QByteArray TempHome::read(const QString &relative) const {
    QFile in(file(relative));
    // A missing or unreadable file reads as empty bytes, the same as an empty file.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

void TempHome::makeFolder(const QString &relative) const {
    QDir().mkpath(file(relative));
}

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    // A null value unsets the variable; an empty but non-null value sets it to the empty string.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    // Puts back the value seen at construction, so nested scopes on one name must end in reverse
    // order to restore correctly.
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

namespace {

class AnsweringHttpGetter : public HttpGetter {
public:
    explicit AnsweringHttpGetter(AnsweringHttpClient &client) : m_client(client) {}
    void get(const QUrl &url, const QByteArray &accept, const HttpLimits &,
             std::function<void(const HttpAnswer &answer)> done) override {
        m_client.requested << url;
        m_client.accepts << accept;
        const QString text = m_client.answers.isEmpty() ? QString() : m_client.answers.takeFirst();
        const HttpAnswer answer = text.isEmpty()
                                      ? HttpAnswer{{}, QStringLiteral("scripted failure")}
                                      : HttpAnswer{text, {}};
        // Each get bumps the generation, so a delivery queued by an earlier get on this getter
        // finds its number stale and returns without calling back.
        const int generation = ++m_generation;
        m_running = true;
        // With m_guard as the context object, destroying the getter destroys the guard, and Qt
        // drops the queued call, so the lambda never runs on a dead this.
        QTimer::singleShot(0, &m_guard, [this, generation, answer, done = std::move(done)] {
            if (generation != m_generation)
                return; // cancelled meanwhile
            m_running = false;
            done(answer);
        });
    }
    void cancel() override {
        // The queued call stays in the event queue; only its generation check makes it do nothing.
        ++m_generation;
        m_running = false;
    }
    bool isRunning() const override { return m_running; }

private:
    AnsweringHttpClient &m_client;
    int m_generation = 0;
    bool m_running = false;
    // Answers still pending when the getter goes are dropped with it.
    QObject m_guard;
};

} // namespace

std::unique_ptr<HttpGetter> AnsweringHttpClient::newGetter() {
    ++gettersMade;
    return std::make_unique<AnsweringHttpGetter>(*this);
}

QString testDataPath(const QString &name) {
    return QDir(QStringLiteral(LF_TEST_DATA_DIR)).filePath(name);
}

} // namespace lf::test
