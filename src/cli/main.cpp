#include "cli/CommandTable.h"
#include "common/ToolMessages.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char *argv[]) {
    // The working folder is found as the configurator finds it: the same
    // per-user data folder, named after the application.
    QCoreApplication::setApplicationName(QStringLiteral("linkforger"));
    QCoreApplication application(argc, argv);
#ifdef Q_OS_UNIX
    // A closed pipe is an output that cannot be written, reported like any
    // other, rather than a silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef Q_OS_WIN
    // Output is exact bytes: UTF-8 with LF line ends on every system.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile outFile;
    QFile errFile;
    outFile.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream out(&outFile);
    QTextStream err(&errFile);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    lf::cli::CliStreams io{out, err};

    const int exitCode = lf::cli::runCommandLine(QCoreApplication::arguments().mid(1), io);
    // Output that did not reach its file or pipe is a failure, whatever the
    // command found: a script must never take a cut-off report for a whole one.
    out.flush();
    if (out.status() != QTextStream::Ok || !outFile.flush() ||
        outFile.error() != QFileDevice::NoError) {
        return lf::cli::unusable(
            io, lf::toolMessage(lf::ToolMessage::CliCannotWriteOutput, {outFile.errorString()}));
    }
    return exitCode;
}
