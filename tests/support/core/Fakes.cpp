#include "support/core/Fakes.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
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

namespace {
// The outcome of a finished program; a failure when it did not finish.
ProcessResult resultOf(QProcess &process, const QString &program, bool finished) {
    ProcessResult result;
    if (!finished) {
        ADD_FAILURE() << "did not finish: " << program.toStdString() << ' '
                      << process.arguments().join(' ').toStdString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
} // namespace

ProcessResult runProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder, int timeoutMs) {
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    return resultOf(process, program, process.waitForFinished(timeoutMs));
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

ProcessResult runProgramServing(const QString &program, const QStringList &arguments,
                                const QHash<QString, QString> &environment) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        variables.insert(it.key(), it.value());
    process.setProcessEnvironment(variables);
    QEventLoop loop;
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    limit.start(60000);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.error() == QProcess::FailedToStart) {
        ADD_FAILURE() << "did not start: " << program.toStdString();
        return ProcessResult();
    }
    return resultOf(process, program, !timedOut && process.state() == QProcess::NotRunning);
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
