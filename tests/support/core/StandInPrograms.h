#pragma once

// Programs the tool starts (the device updater, ping), played by shell
// scripts that a test shapes: how long they run, how they end, what they
// leave behind. POSIX only: /bin/sh runs them.

#include <QByteArray>
#include <QString>

namespace lf::test {

// Writes an executable script at path: body runs under /bin/sh.
void writeShellProgram(const QString &path, const QByteArray &body);

struct StandInUpdater {
    int exitCode = 0;
    int runsForMs = 0; // before it ends
    // When set, the file (relative to the folder it runs in) where it writes
    // that folder, so a test sees that it ran and where.
    QString recordsFolderIn;
};

// Puts a stand-in where the tool looks for the updater of applicationFolder.
void writeStandInUpdater(const QString &applicationFolder, const StandInUpdater &updater = {});

} // namespace lf::test
