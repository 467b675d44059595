#include "cli/BatchCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CheckUpdateCommand.h"
#include "cli/CliCommand.h"
#include "cli/CompileCommand.h"
#include "cli/InspectCommand.h"
#include "cli/MapCommand.h"
#include "cli/StringsCommand.h"
#include "cli/UpdateCommands.h"
#include "common/BuildInfo.h"
#include "platform/StandardStreams.h"
#include "session/Startup.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using lf::cli::CliCommand;

std::vector<std::unique_ptr<CliCommand>> allCommands() {
    std::vector<std::unique_ptr<CliCommand>> commands;
    commands.push_back(std::make_unique<lf::cli::StringsCommand>());
    commands.push_back(std::make_unique<lf::cli::CompileCommand>());
    commands.push_back(std::make_unique<lf::cli::InspectCommand>());
    commands.push_back(std::make_unique<lf::cli::CheckCommand>());
    commands.push_back(std::make_unique<lf::cli::UpdaterFileCommand>());
    commands.push_back(std::make_unique<lf::cli::UpdateCommand>());
    commands.push_back(std::make_unique<lf::cli::CheckUpdateCommand>());
    commands.push_back(std::make_unique<lf::cli::MapCommand>());
    commands.push_back(std::make_unique<lf::cli::BatchCommand>());
    return commands;
}

void printHelp(QTextStream &out, const std::vector<std::unique_ptr<CliCommand>> &commands) {
    out << "linkforger-cli: the configurator of the " << lf::kSoftwareDescription << " ("
        << lf::kSoftwareCode << ") without windows\n\n"
        << "usage: linkforger-cli COMMAND [ARGUMENTS]\n"
        << "       linkforger-cli --help | --version\n\n"
        << "commands:\n";
    for (const auto &command : commands)
        out << "  " << command->synopsis() << "\n      " << command->summary() << '\n';
    out << "\nexit codes: 0 done, 1 faults found, 2 input or arguments cannot be used\n";
}

int dispatch(QStringList arguments, lf::cli::CliStreams &io) {
    const auto commands = allCommands();
    if (arguments.isEmpty()) {
        printHelp(io.err, commands);
        return lf::cli::kExitUnusable;
    }
    const QString first = arguments.takeFirst();
    const bool help = first == QLatin1String("--help") || first == QLatin1String("-h") ||
                      first == QLatin1String("help");
    if ((help || first == QLatin1String("--version")) && !arguments.isEmpty()) {
        io.err << first << " takes no arguments; see linkforger-cli --help\n";
        return lf::cli::kExitUnusable;
    }
    if (help) {
        printHelp(io.out, commands);
        return lf::cli::kExitOk;
    }
    if (first == QLatin1String("--version")) {
        io.out << lf::kSoftwareCode << ' ' << lf::kVersionText << '\n'
               << lf::workingFolderLine(lf::resolveApplicationFolder(
                                            QString(), QCoreApplication::applicationDirPath())
                                            .path)
               << '\n';
        return lf::cli::kExitOk;
    }
    for (const auto &command : commands) {
        if (command->name() == first)
            return command->run(arguments, io);
    }
    io.err << "unknown command " << first << "; see linkforger-cli --help\n";
    return lf::cli::kExitUnusable;
}

} // namespace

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

    const int exitCode = dispatch(QCoreApplication::arguments().mid(1), io);
    // Output that did not reach its file or pipe is a failure, whatever the
    // command found: a script must never take a cut-off report for a whole one.
    out.flush();
    if (out.status() != QTextStream::Ok || !outFile.flush() ||
        outFile.error() != QFileDevice::NoError) {
        err << "Cannot write the output: " << outFile.errorString() << '\n';
        return lf::cli::kExitUnusable;
    }
    return exitCode;
}
