/*
 * Holds the build's identity texts: the software, document and hardware codes, the version text,
 * the site name and the web addresses. kProjectFileComment and kWindowTitle are built from
 * constants defined above them in this header.
 */
#pragma once

#include <QString>

namespace lf {

inline const QString kSoftwareCode = QStringLiteral("VOR8A31");
inline const QString kSoftwareDescription = QStringLiteral("Serial / LoRaWAN - Converter");
inline const QString kVersionText = QStringLiteral("1.000");
inline const QString kDocumentCode = QStringLiteral("MNQ8N31");
inline const QString kHardwareCode = QStringLiteral("HDQ8N31");
// The comment that follows the root of every project file the tool writes.
inline const QString kProjectFileComment = QStringLiteral("SW_VERSION = ") + kVersionText;

inline const QString kSiteName = QStringLiteral("Linkforger");
// The software code and description are written here as literal text, not taken from kSoftwareCode
// or kSoftwareDescription, so changing those leaves this title as it is.
inline const QString kWindowTitle =
    kSiteName + QStringLiteral(" - Configurator VOR8A31 Serial / LoRaWAN ");
inline const QString kWebAddress = QStringLiteral("www.linkforger.example");
inline const QString kHomePageUrl =
    QStringLiteral("http://www.linkforger.example/HOME/default.asp?frompg=VOR8A31");

} // namespace lf
