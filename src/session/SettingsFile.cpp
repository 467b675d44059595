#include "session/SettingsFile.h"

#include "common/XmlDocument.h"

#include <QFileInfo>

namespace lf {

namespace {

const QString kRoot = QStringLiteral("Conf_Settings");

struct Key {
    const char *group;
    const char *value;
};
constexpr Key kProjectName{"lastproj", "projectname"};
constexpr Key kIpAddress{"lastipadd", "ipaddress"};
constexpr Key kLanguage{"lastlang", "language"};
constexpr Key kEnableInternet{"lastinternet", "enable_internet"};
constexpr Key kEnableUpdate{"lastinternet", "enable_update"};
constexpr Key kJumpFieldTables{"lastinternet", "enable_jump_field_tables"};
constexpr Key kAutoSize{"lastinternet", "Double_Click_Auto_Size"};

void readText(const QDomNode &root, Key key, QString &value) {
    const QDomElement group = xml::childElement(root, QLatin1String(key.group));
    if (const auto text = xml::childText(group, QLatin1String(key.value)))
        value = *text;
}

// Only the exact text "1" is true.
void readFlag(const QDomNode &root, Key key, bool &value) {
    QString text;
    readText(root, key, text);
    value = text == QLatin1String("1");
}

QString flagText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

SettingsReading settingsOf(const Result<XmlDocument> &document) {
    SettingsReading reading;
    if (!document) {
        reading.problem = document.error();
        return reading;
    }
    const QDomNode root = document->root();
    Settings &s = reading.settings;
    readText(root, kProjectName, s.configurationName);
    readText(root, kIpAddress, s.lastDeviceIp);
    readText(root, kLanguage, s.language);
    readFlag(root, kEnableInternet, s.enableInternet);
    readFlag(root, kEnableUpdate, s.enableUpdate);
    readFlag(root, kJumpFieldTables, s.enableJumpFieldTables);
    readFlag(root, kAutoSize, s.doubleClickAutoSize);
    return reading;
}

} // namespace

SettingsReading readSettingsFile(const QString &path) {
    if (!QFileInfo::exists(path))
        return SettingsReading();
    return settingsOf(XmlDocument::load(path));
}

SettingsReading parseSettingsFile(const QByteArray &bytes, const QString &pathForMessages) {
    return settingsOf(XmlDocument::parse(bytes, pathForMessages));
}

Status writeSettingsFile(const QString &path, const Settings &settings) {
    XmlDocument document;
    QDomElement root = document.addRoot(kRoot);
    QDomElement lastproj = xml::addChild(root, QLatin1String(kProjectName.group));
    xml::addTextChild(lastproj, QLatin1String(kProjectName.value), settings.configurationName);
    QDomElement lastipadd = xml::addChild(root, QLatin1String(kIpAddress.group));
    xml::addTextChild(lastipadd, QLatin1String(kIpAddress.value), settings.lastDeviceIp);
    QDomElement lastlang = xml::addChild(root, QLatin1String(kLanguage.group));
    xml::addTextChild(lastlang, QLatin1String(kLanguage.value), settings.language);
    QDomElement internet = xml::addChild(root, QLatin1String(kEnableInternet.group));
    xml::addTextChild(internet, QLatin1String(kEnableInternet.value),
                      flagText(settings.enableInternet));
    xml::addTextChild(internet, QLatin1String(kEnableUpdate.value),
                      flagText(settings.enableUpdate));
    xml::addTextChild(internet, QLatin1String(kJumpFieldTables.value),
                      flagText(settings.enableJumpFieldTables));
    xml::addTextChild(internet, QLatin1String(kAutoSize.value),
                      flagText(settings.doubleClickAutoSize));
    return document.save(path);
}

} // namespace lf
