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

// How the updater names the files it sends: as this system does, or, for the
// Windows updater run through wine, as the drive Z: that wine maps onto "/".
enum class UpdaterPaths { Native, Wine };

// An absolute path as a Windows program under wine sees it: "Z:" and the
// path with "\" between its names.
QString winePath(const QString &absolutePath);

// The MASTER folder to send the firmware image from: the first of
// masterFolders (the user's own, then the installed ones) that holds it, else
// the user's own, so that a missing image is named where the user keeps it.
QString firmwareFolder(const QStringList &masterFolders);

// The files the chosen operations send, in the order of the file: the
// firmware image, bank1.bin, bank2.bin (absolute, native separators).
QStringList updateFiles(const UpdaterFileInputs &inputs);

// The whole document, built anew on every call: root Ethernet_Update, its
// fixed settings, and one Operation per file to send, named in paths' form.
XmlDocument updaterDocument(const UpdaterFileInputs &inputs,
                            UpdaterPaths paths = UpdaterPaths::Native);

// The file in the application folder.
QString updaterFilePath(const QString &applicationFolder);

// Writes the document there, replacing an older file in one step.
Status saveUpdaterFile(const QString &applicationFolder, const UpdaterFileInputs &inputs,
                       UpdaterPaths paths = UpdaterPaths::Native);

} // namespace lf
