/*
 * Reads and writes the tool's settings as an XML document whose root holds one element per group,
 * each group holding one text element per value. Reading goes through settingsOf, which turns a
 * load or a parse result into a SettingsReading: a failure becomes its problem, an absent document
 * leaves every default, and otherwise a Reader fetches each value by its Key. Writing builds a
 * fresh document from the same Key table, so a name changed there changes reading and writing
 * alike.
 */
#include "session/SettingsFile.h"

#include "common/XmlDocument.h"
#include "platform/DocumentFiles.h"

#include <cstring>
#include <deque>

namespace lf {

namespace {

const QString kRoot = QStringLiteral("Conf_Settings");

// Where one value lives: the group element under the root and the value element inside it. Several
// values may share a group, as the four flags do.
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

// The file in one walk: the root's groups by name, each group's values by
// name, the first of a name counting.
class Reader {
public:
    explicit Reader(const xml::Node &root) : m_groups(root) {}

    // Leaves value untouched when text() gives nothing, so the default already set in Settings
    // survives.
    void readText(Key key, QString &value) {
        if (const auto text = group(key.group).text(QLatin1String(key.value)))
            value = *text;
    }

    // Only the exact text "1" is true.
    void readFlag(Key key, bool &value) {
        // A missing element leaves text empty and so gives false, the same as each flag's default;
        // "true" or " 1" also give false.
        QString text;
        readText(key, text);
        value = text == QLatin1String("1");
    }

private:
    // Matches the group by string contents, not by pointer, then builds its ChildIndex once and
    // caches it, so the four flags of one group index that element a single time. A deque keeps
    // the references handed out earlier valid when later groups are appended.
    const xml::ChildIndex &group(const char *name) {
        for (const auto &[known, values] : m_values) {
            if (std::strcmp(known, name) == 0)
                return values;
        }
        m_values.emplace_back(name, xml::ChildIndex(m_groups.element(QLatin1String(name))));
        return m_values.back().second;
    }

    xml::ChildIndex m_groups;
    std::deque<std::pair<const char *, xml::ChildIndex>> m_values;
};

// Flags are written as "1" or "0", the only form readFlag counts as true being "1".
QString flagText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The settings of a loaded file; nothing (the defaults) when there is none.
SettingsReading settingsOf(const Result<std::optional<XmlDocument>> &document) {
    SettingsReading reading;
    // A load or parse failure: its message becomes the problem and every value stays a default.
    if (!document) {
        reading.problem = document.error();
        return reading;
    }
    // No file at the path: all defaults with an empty problem.
    if (!document.value())
        return reading;
    Reader r(document.value()->root());
    Settings &s = reading.settings;
    r.readText(kProjectName, s.configurationName);
    r.readText(kIpAddress, s.lastDeviceIp);
    r.readText(kLanguage, s.language);
    r.readFlag(kEnableInternet, s.enableInternet);
    r.readFlag(kEnableUpdate, s.enableUpdate);
    r.readFlag(kJumpFieldTables, s.enableJumpFieldTables);
    r.readFlag(kAutoSize, s.doubleClickAutoSize);
    return reading;
}

} // namespace

SettingsReading readSettingsFile(const QString &path) {
    return settingsOf(loadXmlDocumentIfPresent(path));
}

// Wraps the parse result in the same optional shape a load gives, so a parse error becomes the
// problem and parsed bytes always count as an existing file.
SettingsReading parseSettingsFile(const QByteArray &bytes, const QString &pathForMessages) {
    Result<XmlDocument> document = XmlDocument::parse(bytes, pathForMessages);
    if (!document)
        return settingsOf(Result<std::optional<XmlDocument>>::failure(document.error()));
    return settingsOf(std::optional<XmlDocument>(std::move(document.value())));
}

Status writeSettingsFile(const QString &path, const Settings &settings) {
    XmlDocument document;
    xml::Element root = document.addRoot(kRoot);
    xml::Element lastproj = xml::addChild(root, QLatin1String(kProjectName.group));
    xml::addTextChild(lastproj, QLatin1String(kProjectName.value), settings.configurationName);
    xml::Element lastipadd = xml::addChild(root, QLatin1String(kIpAddress.group));
    xml::addTextChild(lastipadd, QLatin1String(kIpAddress.value), settings.lastDeviceIp);
    xml::Element lastlang = xml::addChild(root, QLatin1String(kLanguage.group));
    xml::addTextChild(lastlang, QLatin1String(kLanguage.value), settings.language);
    // The four flags all go under this one group element, which works only because their Keys
    // share its group name.
    xml::Element internet = xml::addChild(root, QLatin1String(kEnableInternet.group));
    xml::addTextChild(internet, QLatin1String(kEnableInternet.value),
                      flagText(settings.enableInternet));
    xml::addTextChild(internet, QLatin1String(kEnableUpdate.value),
                      flagText(settings.enableUpdate));
    xml::addTextChild(internet, QLatin1String(kJumpFieldTables.value),
                      flagText(settings.enableJumpFieldTables));
    xml::addTextChild(internet, QLatin1String(kAutoSize.value),
                      flagText(settings.doubleClickAutoSize));
    return saveXmlDocument(document, path, FileAccess::Ordinary);
}

} // namespace lf
