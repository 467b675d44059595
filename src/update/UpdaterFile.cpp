#include "update/UpdaterFile.h"

#include "common/BuildInfo.h"
#include "image/BankLayout.h"
#include "platform/FileWriting.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

namespace lf {

namespace {

// The three kinds of operation differ in these values only.
struct OperationKind {
    // Written into each Operation element as the text stands.
    const char *startAddress;
    const char *bankType;
    const char *writeCss;
    const char *writeInternalData;
};
// Firmware is the only kind with writeCss set, and the parameter bank is the only kind with
// writeInternalData set.
constexpr OperationKind kFirmware{"0x8000", "1", "1", "0"};
constexpr OperationKind kParameterBank{"0x07000", "2", "0", "1"};
constexpr OperationKind kAccessBank{"0x80000", "2", "0", "0"};

// A relative path is resolved against the process's current directory, with . and .. removed. For
// example, "cfg/../bin/a.bin" run from /home/u gives /home/u/bin/a.bin on Linux.
QString absoluteNative(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
}

// Every operation carries the same fixed fields; only the file, the kind's four values, read-back
// and going to the application after differ. The IP address and protection fields are left empty.
void addOperation(xml::Element &operations, const OperationKind &kind, const QString &file,
                  bool readBack, bool goToAppAfter) {
    xml::Element operation = xml::addChild(operations, QStringLiteral("Operation"));
    const auto add = [&operation](const char *name, const QString &text) {
        xml::addTextChild(operation, QLatin1String(name), text);
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    add("Ope_Protection_Enabled", QString());
    add("Ope_GoToBoot_Before", QStringLiteral("0"));
    add("Ope_GoToApp_Before", QStringLiteral("0"));
    add("Ope_IP_Address", QString());
    add("Ope_Port", QStringLiteral("2008"));
    add("Ope_Port_Sec", QStringLiteral("2007"));
    add("Ope_Erase_Memory", QStringLiteral("0"));
    add("Ope_FileName", file);
    add("Ope_Start_Address", QLatin1String(kind.startAddress));
    add("Ope_Memory_Type", QStringLiteral("0"));
    add("Ope_Bank_Type", QLatin1String(kind.bankType));
    add("Ope_Read_Back", flag(readBack));
    add("Ope_Write_CSS", QLatin1String(kind.writeCss));
    add("Ope_Address_CSS", QStringLiteral("0x07A00"));
    add("Ope_Command_CSS", QStringLiteral("0x02"));
    add("Ope_Write_Internal_Data", QLatin1String(kind.writeInternalData));
    add("Ope_WID_Address", QStringLiteral("0x07810"));
    add("Ope_WID_Command", QStringLiteral("0x02"));
    add("Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    add("Ope_GoToApp_After", flag(goToAppAfter));
}

bool sendsFirmware(UpdateOption option) {
    return option != UpdateOption::Configuration;
}

bool sendsBanks(UpdateOption option) {
    return option != UpdateOption::Firmware;
}

} // namespace

QString winePath(const QString &absolutePath) {
    return QStringLiteral("Z:") + QDir::fromNativeSeparators(absolutePath).replace(u'/', u'\\');
}

// Returns the first folder holding the firmware image as a regular file. When no folder does, it
// returns the first folder, or an empty string for an empty list.
QString firmwareFolder(const QStringList &masterFolders) {
    for (const QString &folder : masterFolders) {
        if (QFileInfo(QDir(folder).filePath(kFirmwareFileName)).isFile())
            return folder;
    }
    return masterFolders.value(0);
}

// The order here is the order updaterDocument reads by index, and changing it would pair files
// with the wrong operation kinds.
QStringList updateFiles(const UpdaterFileInputs &inputs) {
    QStringList files;
    if (sendsFirmware(inputs.option))
        files << absoluteNative(QDir(inputs.masterFolder).filePath(kFirmwareFileName));
    if (sendsBanks(inputs.option)) {
        const QDir bin(binFolderIn(inputs.configurationFolder));
        files << absoluteNative(bin.filePath(QLatin1String(bank::kParameterBankFileName)))
              << absoluteNative(bin.filePath(QLatin1String(bank::kAccessBankFileName)));
    }
    return files;
}

XmlDocument updaterDocument(const UpdaterFileInputs &inputs, UpdaterPaths paths) {
    XmlDocument document;
    xml::Element root = document.addRoot(QStringLiteral("Ethernet_Update"));
    const auto add = [&root](const char *name, const QString &text) {
        return xml::addTextChild(root, QLatin1String(name), text);
    };
    add("Version", QStringLiteral("1000"));
    add("Title",
        kSiteName + QStringLiteral(" - ") + kSoftwareCode + QStringLiteral(" Ethernet Update"));
    add("IP_Address_Dev", inputs.address);
    add("Application_Port", QStringLiteral("10000"));
    add("Boot_Port", QStringLiteral("2008"));
    add("Boot_Port_Sec", QStringLiteral("2007"));
    add("Address_Protection", QStringLiteral("0x07800"));
    xml::Element protections = add("Protections", QString());
    xml::addTextChild(protections, QStringLiteral("Protection"), QStringLiteral("0x40A"));
    xml::Element operations = add("Operations", QString());

    QStringList files = updateFiles(inputs);
    if (paths == UpdaterPaths::Wine) {
        for (QString &file : files)
            file = winePath(file);
    }
    // next walks files in the order updateFiles built them. Each sendsFirmware and sendsBanks test
    // here matches the one that added those files.
    qsizetype next = 0;
    // The device goes back to its application after the last operation only.
    if (sendsFirmware(inputs.option)) {
        // Goes back to the application only when firmware is the sole operation. With banks
        // following, the access bank operation does it.
        addOperation(operations, kFirmware, files.at(next++), inputs.readBack,
                     inputs.option == UpdateOption::Firmware);
    }
    if (sendsBanks(inputs.option)) {
        addOperation(operations, kParameterBank, files.at(next++), inputs.readBack, false);
        addOperation(operations, kAccessBank, files.at(next++), inputs.readBack, true);
    }
    return document;
}

QString updaterFilePath(const QString &applicationFolder) {
    return QDir(applicationFolder).filePath(kUpdaterFileName);
}

Status saveUpdaterFile(const QString &applicationFolder, const UpdaterFileInputs &inputs,
                       UpdaterPaths paths) {
    // The updater reads the bank pair the file names: a replacement of it
    // that a killed compile left half done is finished first.
    if (sendsBanks(inputs.option)) {
        if (Status finished = finishInterruptedFileSet(binFolderIn(inputs.configurationFolder));
            !finished)
            return finished;
    }
    // Not synced: it is written anew for every run of the updater, which reads
    // it at once.
    return writeFileAtomically(updaterFilePath(applicationFolder),
                               updaterDocument(inputs, paths).toBytes(), Durability::Rebuildable);
}

} // namespace lf
