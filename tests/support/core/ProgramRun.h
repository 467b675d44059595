#pragma once

// The one way the tests run a program of ours (the command line, the
// configurator) as a whole process and look at what it printed and returned.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace lf::test {

struct ProcessResult {
    int exitCode = -1; // -1 when it did not end normally
    QByteArray out;
    QByteArray err;
};

struct RunOptions {
    QString workingFolder; // empty: the test's
    // Set in (or, with a null value, removed from) the test's own environment.
    QHash<QString, QString> environment;
    // A failure of the test when the program has not ended by then (it is killed).
    int timeoutMs = 60000;
    // Where standard output goes instead of the result (/dev/full).
    QString standardOutputFile;
};

RunOptions withEnvironment(const QHash<QString, QString> &environment);
RunOptions withTimeout(int timeoutMs);
RunOptions inFolder(const QString &workingFolder);

// Runs program with arguments (no shell) to its end. The test's event loop
// runs meanwhile, so that servers of the test answer the program.
ProcessResult runProgram(const QString &program, const QStringList &arguments,
                         const RunOptions &options = {});

// runProgram for linkforger-cli of this build.
ProcessResult runCli(const QStringList &arguments, const RunOptions &options = {});

// The environment of an installed copy: no display, no working folder given,
// HOME set to home.
QHash<QString, QString> installedCopyEnvironment(const QString &home);

} // namespace lf::test
