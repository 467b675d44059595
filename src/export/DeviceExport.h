#pragma once

// The configurations of a projects folder as one import file for a LoRaWAN
// network server, so that a fleet is registered without typing a key: every
// configuration read and checked as `check` reads it, refused with its name
// and reason when the server could not take it, else one device each.

#include "common/Result.h"
#include "params/ParameterSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lf {

class StringTable;

// The import files the tool writes.
enum class ExportFormat {
    TtsCsv,         // "tts-csv": The Things Stack's end-device CSV import
    TtsJson,        // "tts-json": its JSON stream of EndDevice objects
    ChirpStackJson, // "chirpstack-json": ChirpStack v4 REST requests, one array
};

// The formats' names in the order above ("tts-csv", "tts-json",
// "chirpstack-json"), and the format of a name (exact), nothing for another.
const QStringList &exportFormatNames();
QString exportFormatName(ExportFormat format);
std::optional<ExportFormat> exportFormatByName(const QString &name);

// The LoRaWAN versions The Things Stack is told, in its own spelling (the
// enum names of its API): MAC_V1_0 .. MAC_V1_0_4 (the device holds 1.0.x
// keys: one network session key, one root key, so no MAC_V1_1), and every
// regional-parameters version PHY_V1_0 .. RP002_V1_0_4.
const QStringList &macVersionNames();
const QStringList &phyVersionNames();
inline const QString kDefaultMacVersion = QStringLiteral("MAC_V1_0_2");
inline const QString kDefaultPhyVersion = QStringLiteral("PHY_V1_0_2_REV_B");

struct ExportOptions {
    ExportFormat format = ExportFormat::TtsCsv;
    // The Things Stack's frequency_plan_id for every device; empty: each
    // device's from its band (frequencyPlanFor).
    QString frequencyPlan;
    QString macVersion = kDefaultMacVersion; // one of macVersionNames()
    QString phyVersion = kDefaultPhyVersion; // one of phyVersionNames()
    // ChirpStack's application and device profile (UUIDs); needed for
    // chirpstack-json only.
    QString applicationId;
    QString deviceProfileId;
};

// Why options cannot make a file (a version outside the lists, chirpstack-json
// without both ids or with one that is no UUID); told before any
// configuration is read.
// The ids' names in its messages: the command line's options, or the
// window's captions.
struct ExportOptionNames {
    QString applicationId = QStringLiteral("--application-id");
    QString deviceProfileId = QStringLiteral("--device-profile-id");
};
Status checkExportOptions(const ExportOptions &options, const ExportOptionNames &names = {});

// A configuration to export: its name (the folder's name, the device's name
// on the server) and its folder.
struct ExportSource {
    QString name;
    QString folder;
};

// The configurations of a projects folder, all (only empty) or those named
// in only, in the order listConfigurations gives (folded case). A name in only
// that is no configuration there is refused by exportDevices (its folder does
// not exist), so the sources keep it.
QList<ExportSource> exportSources(const QString &projectsFolder, const QStringList &only = {});

// One configuration the server could not take, and why (in the tool's
// language).
struct ExportRefusal {
    QString name;
    QString reason;
    bool operator==(const ExportRefusal &) const = default;
};

// What one device gives the server, as read from its configuration folder.
struct ExportDevice {
    QString name;     // the configuration's name
    QString deviceId; // deviceIdentifier(name)
    QString devEui;   // 16 hexadecimal digits, capitals
    QString joinEui;  // 16 hexadecimal digits, capitals
    bool otaa = false;
    QString applicationKey;        // OTAA: 32 digits
    QString deviceAddress;         // ABP: 8 digits
    QString networkSessionKey;     // ABP: 32 digits
    QString applicationSessionKey; // ABP: 32 digits
    QString frequencyPlan;         // The Things Stack's id (the option or the band's)
};

// The file's bytes, or every refusal (then no bytes: nothing is written).
struct ExportOutcome {
    QByteArray content;
    QList<ExportDevice> devices;
    QList<ExportRefusal> refusals;
    bool ok() const { return refusals.isEmpty(); }
};

// Reads and checks every source, then writes the import file of the format:
// a configuration whose files `check` refuses (faults only), whose DevEUI is
// missing or unreadable, whose identifiers or keys are short or not
// hexadecimal (hexKeyShortfalls), whose band has no frequency plan (unless
// options.frequencyPlan is given), whose device identifier is too short or
// shared with another (TTS formats), whose DevEUI is another's, or whose ABP
// DevAddr and network session key are another's, is refused;
// any refusal leaves content empty. options must pass checkExportOptions.
// strings words the check's faults.
ExportOutcome exportDevices(const QList<ExportSource> &sources, const ExportOptions &options,
                            const StringTable &strings);

// The device of one configuration folder (name as above) or its refusal
// reason; no identifier or DevEUI collision is looked for here.
Result<ExportDevice> readExportDevice(const ExportSource &source, const ExportOptions &options,
                                      const StringTable &strings);

// Writes an import file made by exportDevices: replaced in one step, synced,
// readable by its owner only (it holds keys).
Status saveImportFile(const QString &path, const QByteArray &content);

// The Things Stack's frequency plan of a band (and its sub-band where the
// band has sub-bands), nothing for a band the table cannot map:
//   AS923 -> AS_923 (AS923 group 1, default channels only)
//   AU915 + sub-band n -> AU_915_928_FSB_n
//   EU868 -> EU_863_870 (the regional default, SF12 for RX2)
//   KR920 -> KR_920_923_TTN
//   IN865 -> IN_865_867
//   US915, US915-Hybrid + sub-band n -> US_902_928_FSB_n
std::optional<QString> frequencyPlanFor(const ParameterSet &parameters);

// The device identifier of a configuration name, valid for The Things Stack
// (3 to 36 of a-z, 0-9 and single hyphens, beginning and ending with a letter
// or digit): ASCII letters in lower case; every other character but a-z and
// 0-9 a hyphen; each run of hyphens one hyphen; hyphens at either end
// removed; then cut to 36 characters, and a hyphen the cut leaves at the end
// removed. May be shorter than 3 (then the name is refused:
// kMinDeviceIdentifier).
QString deviceIdentifier(const QString &name);
inline constexpr int kMinDeviceIdentifier = 3;
inline constexpr int kMaxDeviceIdentifier = 36;

// The three writers over devices already read and checked.
QByteArray ttsCsvFile(const QList<ExportDevice> &devices, const ExportOptions &options);
QByteArray ttsJsonFile(const QList<ExportDevice> &devices, const ExportOptions &options);
QByteArray chirpStackJsonFile(const QList<ExportDevice> &devices, const ExportOptions &options);

} // namespace lf
