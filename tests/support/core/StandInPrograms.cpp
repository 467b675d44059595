/*
 * Writes /bin/sh scripts that stand in for programs the tool starts; the updater's script is
 * shaped by a StandInUpdater.
 */
#include "support/core/StandInPrograms.h"

#include "update/DeviceUpdate.h"

#include <QFile>

#include <gtest/gtest.h>

namespace lf::test {

void writeShellProgram(const QString &path, const QByteArray &body) {
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly)) << path.toStdString();
    script.write("#!/bin/sh\n" + body);
    script.close();
    // Read, write and execute for the owner only, so that the script can be run as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void writeStandInUpdater(const QString &applicationFolder, const StandInUpdater &updater) {
    QByteArray body;
    if (!updater.recordsFolderIn.isEmpty())
        body += "pwd > '" + updater.recordsFolderIn.toUtf8() + "'\n";
    if (updater.runsForMs > 0)
        body += "sleep " + QByteArray::number(updater.runsForMs / 1000.0) + '\n';
    body += "exit " + QByteArray::number(updater.exitCode) + '\n';
    writeShellProgram(updaterProgramPath(applicationFolder), body);
}

} // namespace lf::test
