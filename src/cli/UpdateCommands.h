#pragma once

#include "cli/CliCommand.h"
#include "common/Result.h"
#include "update/UpdaterFile.h"

#include <optional>

namespace lf::cli {

// The values of --option and --read-back as the update window offers them
// ("" gives the window's default); nothing for a value it does not offer.
std::optional<UpdateOption> updateOptionOf(const QString &text);
std::optional<bool> readBackOf(const QString &text);

// The folders an update works in for --home, as the configurator takes them:
// the working folder (made when it is one that the configurator would make,
// since the updater file goes there) and the firmware folder.
struct UpdateFolders {
    QString applicationFolder;
    QString masterFolder;
};
Result<UpdateFolders> updateFoldersFor(const QString &home);

// Writes only Ethernet_Update.xml, as the update window would for the same
// inputs, into the application folder.
class UpdaterFileCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

// The whole update step without windows: payload check, compile, bank files,
// ping, file checks, updater file, updater started and awaited, log line.
class UpdateCommand : public CliCommand {
public:
    const CommandDeclaration &declaration() const override;
    int run(const CommandLine &line, CliStreams &io) override;
};

} // namespace lf::cli
