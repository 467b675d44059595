/*
 * Runs a program of the project as a child process and collects its exit code and output. Each of
 * the three with/in helpers returns a RunOptions that differs from the defaults in one field.
 * runProgram applies the options to a QProcess and waits in a local event loop that ends when the
 * program finishes, fails to start or reaches the time limit, so the test's own servers keep
 * answering meanwhile. Failures to start or to finish are reported to GoogleTest and return a
 * default ProcessResult with exitCode -1.
 */
#include "support/core/ProgramRun.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

namespace lf::test {

RunOptions withEnvironment(const QHash<QString, QString> &environment) {
    RunOptions options;
    options.environment = environment;
    return options;
}

RunOptions withTimeout(int timeoutMs) {
    RunOptions options;
    options.timeoutMs = timeoutMs;
    return options;
}

RunOptions inFolder(const QString &workingFolder) {
    RunOptions options;
    options.workingFolder = workingFolder;
    return options;
}

ProcessResult runProgram(const QString &program, const QStringList &arguments,
                         const RunOptions &options) {
    QProcess process;
    if (!options.workingFolder.isEmpty())
        process.setWorkingDirectory(options.workingFolder);
    if (!options.environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it) {
            // A null value (QString()) removes the variable; an empty but non-null value sets it
            // to the empty string.
            if (it.value().isNull())
                variables.remove(it.key());
            else
                variables.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(variables);
    }
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile);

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
    limit.start(options.timeoutMs);
    // errorOccurred may already have fired inside start, before any loop ran; entering the loop
    // then would wait for the whole time limit.
    if (process.state() != QProcess::NotRunning)
        loop.exec();

    ProcessResult result;
    if (process.error() == QProcess::FailedToStart) {
        ADD_FAILURE() << "did not start: " << program.toStdString();
        return result;
    }
    // The child is killed and waited for so that it does not outlive the QProcess.
    if (timedOut || process.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "did not finish: " << program.toStdString() << ' '
                      << arguments.join(u' ').toStdString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1 rather than any code from the process.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

ProcessResult runCli(const QStringList &arguments, const RunOptions &options) {
    return runProgram(QStringLiteral(LF_CLI_PATH), arguments, options);
}

// Each null value removes that variable from the child's environment, so the child sees no display
// and no home override, only HOME.
QHash<QString, QString> installedCopyEnvironment(const QString &home) {
    QHash<QString, QString> environment;
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "LINKFORGER_HOME"})
        environment.insert(QString::fromLatin1(name), QString());
    environment.insert(QStringLiteral("HOME"), home);
    return environment;
}

} // namespace lf::test
