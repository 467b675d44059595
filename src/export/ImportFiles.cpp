// The three import files, each field where its server's documentation puts
// it:
// - tts-csv: The Things Stack, "CSV File Reference",
//   https://www.thethingsindustries.com/docs/hardware/devices/adding-devices/adding-devices-in-bulk/device-csv/
//   (semicolons, a header row, every row as long as the header, quotes around
//   a field holding ";", doubled quotes inside);
// - tts-json: The Things Stack, "JSON File Reference",
//   https://www.thethingsindustries.com/docs/hardware/devices/adding-devices/adding-devices-in-bulk/device-json/
//   (EndDevice objects one after another, a JSON stream);
// - device identifiers: "ID and EUI Constraints",
//   https://www.thethingsindustries.com/docs/concepts/architecture/id-eui-constraints/
// - frequency plans: "Frequency Plans",
//   https://www.thethingsindustries.com/docs/concepts/features/lorawan/frequency-plans/
// - chirpstack-json: ChirpStack v4's API, api/proto/api/device.proto of
//   https://github.com/chirpstack/chirpstack (DeviceService Create, CreateKeys
//   and Activate with their HTTP paths; the REST gateway's bodies in the
//   protobuf JSON mapping, lowerCamelCase).

#include "export/DeviceExport.h"

#include "common/CsvFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace lf {

namespace {

QJsonObject keyEnvelope(const QString &key) {
    return QJsonObject{{QStringLiteral("key"), key}};
}

} // namespace

QByteArray ttsCsvFile(const QList<ExportDevice> &devices, const ExportOptions &options) {
    // One activation method per file (exportDevices sees to it): OTAA rows
    // carry app_key, which makes the import set supports_join; ABP rows the
    // session, whose network session key is f_nwk_s_int_key in LoRaWAN 1.0.x.
    const bool otaa = !devices.isEmpty() && devices.first().otaa;
    QStringList header{QStringLiteral("id"),
                       QStringLiteral("dev_eui"),
                       QStringLiteral("join_eui"),
                       QStringLiteral("name"),
                       QStringLiteral("frequency_plan_id"),
                       QStringLiteral("lorawan_version"),
                       QStringLiteral("lorawan_phy_version")};
    if (otaa)
        header << QStringLiteral("app_key");
    else
        header << QStringLiteral("dev_addr") << QStringLiteral("app_s_key")
               << QStringLiteral("f_nwk_s_int_key");
    CsvTable table;
    table.records << header;
    for (const ExportDevice &device : devices) {
        QStringList row{device.deviceId,      device.devEui,      device.joinEui,    device.name,
                        device.frequencyPlan, options.macVersion, options.phyVersion};
        if (otaa)
            row << device.applicationKey;
        else
            row << device.deviceAddress << device.applicationSessionKey << device.networkSessionKey;
        table.records << row;
    }
    // The import's reader (Go's encoding/csv, leading blanks trimmed) takes
    // a field with the separator, a quote, a line break or a blank at an end
    // in quotes, and every cell as it stands.
    return csvText(table, CsvReader::Import, {';', "\n"});
}

namespace {

// The EndDevice object as QJsonDocument writes it (Indented: keys sorted,
// four blanks a level, a line break after the closing brace).
QByteArray ttsJsonObject(const ExportDevice &device, const ExportOptions &options) {
    QJsonObject object{
        {QStringLiteral("ids"), QJsonObject{{QStringLiteral("device_id"), device.deviceId},
                                            {QStringLiteral("dev_eui"), device.devEui},
                                            {QStringLiteral("join_eui"), device.joinEui}}},
        {QStringLiteral("name"), device.name},
        {QStringLiteral("lorawan_version"), options.macVersion},
        {QStringLiteral("lorawan_phy_version"), options.phyVersion},
        {QStringLiteral("frequency_plan_id"), device.frequencyPlan},
        {QStringLiteral("supports_join"), device.otaa},
    };
    if (device.otaa) {
        object.insert(QStringLiteral("root_keys"),
                      QJsonObject{{QStringLiteral("app_key"), keyEnvelope(device.applicationKey)}});
    } else {
        object.insert(QStringLiteral("session"),
                      QJsonObject{{QStringLiteral("dev_addr"), device.deviceAddress},
                                  {QStringLiteral("keys"),
                                   QJsonObject{{QStringLiteral("app_s_key"),
                                                keyEnvelope(device.applicationSessionKey)},
                                               {QStringLiteral("f_nwk_s_int_key"),
                                                keyEnvelope(device.networkSessionKey)}}}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Text that JSON writes as it is, between quotes: printable ASCII without a
// quote or backslash.
bool isPlainJsonText(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == u'"' || u == u'\\')
            return false;
    }
    return true;
}

// The same bytes as ttsJsonObject written straight, for a device whose every
// text is plain (a fleet's file is mostly this: building a QJsonObject tree
// per device was a third of an export); nothing for any other, which
// ttsJsonObject writes with JSON's escapes.
std::optional<QByteArray> plainTtsJsonObject(const ExportDevice &device,
                                             const ExportOptions &options) {
    const QString *texts[] = {&device.deviceId,
                              &device.devEui,
                              &device.joinEui,
                              &device.name,
                              &device.frequencyPlan,
                              &options.macVersion,
                              &options.phyVersion,
                              &device.applicationKey,
                              &device.deviceAddress,
                              &device.networkSessionKey,
                              &device.applicationSessionKey};
    for (const QString *text : texts) {
        if (!isPlainJsonText(*text))
            return std::nullopt;
    }
    QByteArray object;
    object.reserve(512);
    const auto member = [&](const char *indentAndKey, const QString &value, const char *after) {
        object += indentAndKey;
        object += '"';
        object += value.toLatin1();
        object += '"';
        object += after;
    };
    member("{\n    \"frequency_plan_id\": ", device.frequencyPlan, ",\n");
    member("    \"ids\": {\n        \"dev_eui\": ", device.devEui, ",\n");
    member("        \"device_id\": ", device.deviceId, ",\n");
    member("        \"join_eui\": ", device.joinEui, "\n    },\n");
    member("    \"lorawan_phy_version\": ", options.phyVersion, ",\n");
    member("    \"lorawan_version\": ", options.macVersion, ",\n");
    member("    \"name\": ", device.name, ",\n");
    if (device.otaa) {
        member("    \"root_keys\": {\n        \"app_key\": {\n            \"key\": ",
               device.applicationKey, "\n        }\n    },\n");
    } else {
        member("    \"session\": {\n        \"dev_addr\": ", device.deviceAddress, ",\n");
        member("        \"keys\": {\n            \"app_s_key\": {\n                \"key\": ",
               device.applicationSessionKey, "\n            },\n");
        member("            \"f_nwk_s_int_key\": {\n                \"key\": ",
               device.networkSessionKey, "\n            }\n        }\n    },\n");
    }
    object +=
        device.otaa ? "    \"supports_join\": true\n}\n" : "    \"supports_join\": false\n}\n";
    return object;
}

} // namespace

QByteArray ttsJsonFile(const QList<ExportDevice> &devices, const ExportOptions &options) {
    QByteArray file;
    for (const ExportDevice &device : devices) {
        if (const std::optional<QByteArray> plain = plainTtsJsonObject(device, options))
            file += *plain;
        else
            file += ttsJsonObject(device, options);
    }
    return file;
}

QByteArray chirpStackJsonFile(const QList<ExportDevice> &devices, const ExportOptions &options) {
    // One request after another, each as curl sends it: the method, the path
    // below the server's address and the body. A device is created first,
    // then given its root key (OTAA) or its session (ABP).
    QJsonArray requests;
    const auto request = [&](const QString &path, const QJsonObject &body) {
        requests.append(QJsonObject{{QStringLiteral("method"), QStringLiteral("POST")},
                                    {QStringLiteral("path"), path},
                                    {QStringLiteral("body"), body}});
    };
    for (const ExportDevice &device : devices) {
        request(QStringLiteral("/api/devices"),
                QJsonObject{
                    {QStringLiteral("device"),
                     QJsonObject{{QStringLiteral("devEui"), device.devEui},
                                 {QStringLiteral("name"), device.name},
                                 {QStringLiteral("applicationId"), options.applicationId},
                                 {QStringLiteral("deviceProfileId"), options.deviceProfileId}}}});
        const QString devicePath = QStringLiteral("/api/devices/") + device.devEui;
        if (device.otaa) {
            // LoRaWAN 1.0.x: the AppKey goes in nwkKey (device.proto,
            // DeviceKeys); appKey is for 1.1 devices only.
            request(devicePath + QStringLiteral("/keys"),
                    QJsonObject{{QStringLiteral("deviceKeys"),
                                 QJsonObject{{QStringLiteral("devEui"), device.devEui},
                                             {QStringLiteral("nwkKey"), device.applicationKey}}}});
        } else {
            // LoRaWAN 1.0.x ABP: the one NwkSKey in all three network session
            // key fields (device.proto, DeviceActivation); counters from 0.
            request(
                devicePath + QStringLiteral("/activate"),
                QJsonObject{{QStringLiteral("deviceActivation"),
                             QJsonObject{{QStringLiteral("devEui"), device.devEui},
                                         {QStringLiteral("devAddr"), device.deviceAddress},
                                         {QStringLiteral("appSKey"), device.applicationSessionKey},
                                         {QStringLiteral("nwkSEncKey"), device.networkSessionKey},
                                         {QStringLiteral("sNwkSIntKey"), device.networkSessionKey},
                                         {QStringLiteral("fNwkSIntKey"), device.networkSessionKey},
                                         {QStringLiteral("fCntUp"), 0},
                                         {QStringLiteral("nFCntDown"), 0},
                                         {QStringLiteral("aFCntDown"), 0}}}});
        }
    }
    return QJsonDocument(requests).toJson(QJsonDocument::Indented);
}

} // namespace lf
