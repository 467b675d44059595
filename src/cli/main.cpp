#include "cli/CommandTable.h"
#include "common/ToolMessages.h"
#include "platform/StandardStreams.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    // The working folder is found as the configurator finds it: the same
    // per-user data folder, named after the application.
    QCoreApplication::setApplicationName(QStringLiteral("linkforger"));
    QCoreApplication application(argc, argv);
    lf::prepareStandardStreams();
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
