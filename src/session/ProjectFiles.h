#pragma once

// The files of a configuration folder, named once for the windows, the
// compiler and the command line.

#include <QDir>
#include <QString>

namespace lf {

inline const QString kParameterFileName = QStringLiteral("ParGen.xml");
inline const QString kRuleFileName = QStringLiteral("LoRaWAN_SetAccess.xml");
// The folder of the bank files.
inline const QString kBinFolderName = QStringLiteral("bin");

inline QString parameterFileIn(const QString &configurationFolder) {
    return QDir(configurationFolder).filePath(kParameterFileName);
}
inline QString ruleFileIn(const QString &configurationFolder) {
    return QDir(configurationFolder).filePath(kRuleFileName);
}
inline QString binFolderIn(const QString &configurationFolder) {
    return QDir(configurationFolder).filePath(kBinFolderName);
}

} // namespace lf
