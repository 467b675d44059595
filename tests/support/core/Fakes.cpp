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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(bytes);
}

QByteArray TempHome::read(const QString &relative) const {
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return in.readAll();
}

void TempHome::makeFolder(const QString &relative) const {
    QDir().mkpath(file(relative));
}

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

void AnsweringHttpGetter::get(const QUrl &url, const QByteArray &accept,
                              std::function<void(const QString &answer)> done) {
    requested << url;
    accepts << accept;
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    const int generation = ++m_generation;
    m_running = true;
    QTimer::singleShot(0, &m_guard, [this, generation, answer, done = std::move(done)] {
        if (generation != m_generation)
            return; // cancelled meanwhile
        m_running = false;
        done(answer);
    });
}

QString testDataPath(const QString &name) {
    return QDir(QStringLiteral(LF_TEST_DATA_DIR)).filePath(name);
}

} // namespace lf::test
