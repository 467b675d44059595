#pragma once

#include "cli/CliCommand.h"

#include <memory>
#include <vector>

namespace lf::cli {

// Every command of linkforger-cli, in the order of the help. A new command is
// one line in CommandTable.cpp.
std::vector<std::unique_ptr<CliCommand>> allCommands();

// The help of linkforger-cli: every command's synopsis and summary.
QString programHelp();

// What linkforger-cli without arguments prints on standard error: the usage
// lines and the way to the help.
QString shortUsage();

// linkforger-cli with arguments (without the program's name): a command, the
// help, the version, or the completion data of every command (a hidden word
// for data/make_completion.cmake).
int runCommandLine(QStringList arguments, CliStreams &io);

} // namespace lf::cli
