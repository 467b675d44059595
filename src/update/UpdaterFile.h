#pragma once

// Ethernet_Update.xml: what the external updater is to send to the device.
// The updater reads it from the application folder, beside itself.

#include "common/Result.h"
#include "common/XmlDocument.h"

#include <QString>
#include <QStringList>

namespace lf {

inline const QString kUpdaterFileName = QStringLiteral("Ethernet_Update.xml");
// The firmware image installed in MASTER.
inline const QString kFirmwareFileName = QStringLiteral("SimQ8N31.sim");

// The items of the update window's option list, by index.
enum class UpdateOption { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };

struct UpdaterFileInputs {
    QString address; // the four address texts joined with ".", as typed
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    QString masterFolder;
    QString configurationFolder;
};

// The MASTER folder to send the firmware image from: the first of
// masterFolders (the user's own, then the installed ones) that holds it, else
// the user's own, so that a missing image is named where the user keeps it.
QString firmwareFolder(const QStringList &masterFolders);

// The files the chosen operations send, in the order of the file: the
// firmware image, bank1.bin, bank2.bin (absolute, native separators).
QStringList updateFiles(const UpdaterFileInputs &inputs);

// The whole document, built anew on every call: root Ethernet_Update, its
// fixed settings, and one Operation per file to send.
XmlDocument updaterDocument(const UpdaterFileInputs &inputs);

// The file in the application folder.
QString updaterFilePath(const QString &applicationFolder);

// Writes the document there, replacing an older file in one step.
Status saveUpdaterFile(const QString &applicationFolder, const UpdaterFileInputs &inputs);

} // namespace lf
