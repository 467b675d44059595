#include "export/DeviceExport.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "common/XmlDocument.h"
#include "image/ConfigurationCheck.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "params/DevEuiFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"
#include "params/RegionalRules.h"
#include "platform/DocumentFiles.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"
#include "session/Configurations.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <deque>
#include <map>
#include <utility>

namespace lf {

const QStringList &exportFormatNames() {
    static const QStringList names{QStringLiteral("tts-csv"), QStringLiteral("tts-json"),
                                   QStringLiteral("chirpstack-json")};
    return names;
}

QString exportFormatName(ExportFormat format) {
    return exportFormatNames().at(int(format));
}

std::optional<ExportFormat> exportFormatByName(const QString &name) {
    const int index = exportFormatNames().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return ExportFormat(index);
}

// The enum names of The Things Stack's API (lorawan.proto, MACVersion and
// PHYVersion), which its CSV and JSON imports read.
const QStringList &macVersionNames() {
    static const QStringList names{QStringLiteral("MAC_V1_0"), QStringLiteral("MAC_V1_0_1"),
                                   QStringLiteral("MAC_V1_0_2"), QStringLiteral("MAC_V1_0_3"),
                                   QStringLiteral("MAC_V1_0_4")};
    return names;
}

const QStringList &phyVersionNames() {
    static const QStringList names{
        QStringLiteral("PHY_V1_0"),         QStringLiteral("PHY_V1_0_1"),
        QStringLiteral("PHY_V1_0_2_REV_A"), QStringLiteral("PHY_V1_0_2_REV_B"),
        QStringLiteral("PHY_V1_0_3_REV_A"), QStringLiteral("PHY_V1_1_REV_A"),
        QStringLiteral("PHY_V1_1_REV_B"),   QStringLiteral("RP002_V1_0_0"),
        QStringLiteral("RP002_V1_0_1"),     QStringLiteral("RP002_V1_0_2"),
        QStringLiteral("RP002_V1_0_3"),     QStringLiteral("RP002_V1_0_4")};
    return names;
}

namespace {

bool isUuid(const QString &text) {
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

Status checkUuidOption(const QString &option, const QString &value, ExportFormat format) {
    if (value.isEmpty())
        return Status::failure(
            toolMessage(ToolMessage::ExportOptionNeeded, {option, exportFormatName(format)}));
    if (!isUuid(value))
        return Status::failure(toolMessage(ToolMessage::ExportNotUuid, {option, value}));
    return Status();
}

} // namespace

Status checkExportOptions(const ExportOptions &options, const ExportOptionNames &names) {
    if (!macVersionNames().contains(options.macVersion))
        return Status::failure(
            toolMessage(ToolMessage::ExportUnknownVersion,
                        {options.macVersion, macVersionNames().join(QStringLiteral(", "))}));
    if (!phyVersionNames().contains(options.phyVersion))
        return Status::failure(
            toolMessage(ToolMessage::ExportUnknownVersion,
                        {options.phyVersion, phyVersionNames().join(QStringLiteral(", "))}));
    if (options.format == ExportFormat::ChirpStackJson) {
        if (Status status =
                checkUuidOption(names.applicationId, options.applicationId, options.format);
            !status)
            return status;
        if (Status status =
                checkUuidOption(names.deviceProfileId, options.deviceProfileId, options.format);
            !status)
            return status;
    }
    return Status();
}

QList<ExportSource> exportSources(const QString &projectsFolder, const QStringList &only) {
    QList<ExportSource> sources;
    const QDir projects(projectsFolder);
    if (only.isEmpty()) {
        for (const QString &name : listConfigurations(projectsFolder))
            sources.append({name, projects.filePath(name)});
        return sources;
    }
    // findConfigurationFolder's answer, with the folder listed once (at the
    // first name not spelled as on disk) rather than once per name, so that
    // naming a whole fleet stays linear: each folded spelling to its first
    // folder in that order.
    std::optional<QHash<QString, QString>> folded;
    const auto findFolder = [&](const QString &name) -> QString {
        if (!isSingleFolderName(name))
            return {};
        if (QFileInfo(projects.filePath(name)).isDir())
            return name;
        if (!folded) {
            folded.emplace();
            for (const QString &entry :
                 projects.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                    QDir::Name | QDir::IgnoreCase)) {
                const QString key = asciiUpper(entry);
                if (!folded->contains(key))
                    folded->insert(key, entry);
            }
        }
        return folded->value(asciiUpper(name));
    };
    for (const QString &name : only) {
        // A name that is no configuration keeps an empty folder: refused
        // with its name, never looked for elsewhere.
        const QString onDisk = findFolder(name);
        sources.append({onDisk.isEmpty() ? name : onDisk,
                        onDisk.isEmpty() ? QString() : projects.filePath(onDisk)});
    }
    return sources;
}

Status saveImportFile(const QString &path, const QByteArray &content) {
    return writeFileAtomically(path, content, Durability::Synced, FileAccess::OwnerOnly);
}

std::optional<QString> frequencyPlanFor(const ParameterSet &parameters) {
    const QString band = parameters.rfBandText();
    const QString subBand = parameters.frequencySubBandText();
    if (band == QLatin1String("AS923"))
        return QStringLiteral("AS_923");
    if (band == QLatin1String("EU868"))
        return QStringLiteral("EU_863_870");
    if (band == QLatin1String("KR920"))
        return QStringLiteral("KR_920_923_TTN");
    if (band == QLatin1String("IN865"))
        return QStringLiteral("IN_865_867");
    // The bands with sub-bands: the plan names the sub-band the device uses.
    if (subBand.isEmpty())
        return std::nullopt;
    if (band == QLatin1String("AU915"))
        return QStringLiteral("AU_915_928_FSB_") + subBand;
    if (band == QLatin1String("US915") || band == QLatin1String("US915-Hybrid"))
        return QStringLiteral("US_902_928_FSB_") + subBand;
    return std::nullopt;
}

QString deviceIdentifier(const QString &name) {
    QString id;
    id.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
        if (keep)
            id += c;
        else if (u >= u'A' && u <= u'Z')
            id += QChar(char16_t(u - u'A' + u'a'));
        else if (!id.isEmpty() && !id.endsWith(u'-'))
            id += u'-'; // a run of others is one hyphen; none in front
    }
    while (id.endsWith(u'-'))
        id.chop(1);
    if (id.size() > kMaxDeviceIdentifier) {
        id.truncate(kMaxDeviceIdentifier);
        while (id.endsWith(u'-'))
            id.chop(1);
    }
    return id;
}

namespace {

// What the configurations of one export share. A fleet made from one
// template carries one rule file, whose faults depend on nothing of the
// configuration but its port settings (the payload size its band and data
// rate give, the port mode): the file is parsed and its tables read once for
// the same bytes, and checked once for each port setting. Configurations
// whose rule file bytes or port settings differ never share a result. The
// few files last seen are kept, so that a fleet of files all different costs
// no memory beyond them.
class ConfigurationReader {
public:
    ConfigurationReader(const ExportOptions &options, const StringTable &strings)
        : m_options(options), m_strings(strings) {}

    Result<ExportDevice> read(const ExportSource &source);

private:
    struct RuleFile {
        QByteArray bytes;
        RuleTables tables;
        std::map<PortSettings, QStringList> faults;
    };

    // The faults checkConfiguration finds (faults only), and why a file
    // cannot be used; parameters, those of the parameter file when it is
    // there.
    ConfigurationFindings check(const QString &folder, std::optional<ParameterSet> &parameters);
    // The rule file's faults for ports; a file that cannot be used sets
    // findings.usable.
    void checkRules(const QString &path, const PortSettings &ports,
                    ConfigurationFindings &findings);
    RuleFile *known(const QByteArray &bytes);

    static constexpr int kKeptRuleFiles = 4;

    const ExportOptions &m_options;
    const StringTable &m_strings;
    std::deque<RuleFile> m_ruleFiles; // the latest last
};

// As loadXmlDocumentIfPresent reads it: nothing when the file is not there.
Status loadIfPresent(const QString &path, std::optional<XmlDocument> &document) {
    Result<std::optional<XmlDocument>> loaded = loadXmlDocumentIfPresent(path);
    if (!loaded)
        return Status::failure(loaded.error());
    document = std::move(loaded.value());
    return {};
}

ConfigurationFindings ConfigurationReader::check(const QString &folder,
                                                 std::optional<ParameterSet> &parameters) {
    // checkConfiguration's order: the parameter file (unusable: nothing
    // more), its faults, then the rule file (unusable: after those faults).
    ConfigurationFindings findings;
    const QString parameterPath = parameterFileIn(folder);
    std::optional<XmlDocument> parameterFile;
    if (const Status read = loadIfPresent(parameterPath, parameterFile); !read) {
        findings.usable = read;
        return findings;
    }
    PortSettings ports;
    if (!parameterFile) {
        findings.faults << missingParameterFileFault(parameterPath, m_strings);
    } else {
        // The root's children indexed once, for the parameters and the ports.
        const xml::ChildIndex values(parameterFile->root());
        parameters = readParameters(values);
        for (const ParameterFault &fault : checkParameters(*parameters, m_strings))
            findings.faults << fault.message;
        ports = portSettingsOf(values);
    }
    checkRules(ruleFileIn(folder), ports, findings);
    return findings;
}

ConfigurationReader::RuleFile *ConfigurationReader::known(const QByteArray &bytes) {
    for (RuleFile &file : m_ruleFiles) {
        if (file.bytes == bytes)
            return &file;
    }
    return nullptr;
}

void ConfigurationReader::checkRules(const QString &path, const PortSettings &ports,
                                     ConfigurationFindings &findings) {
    const Result<bool> present = fileIsPresent(path);
    if (!present) {
        findings.usable = Status::failure(present.error());
        return;
    }
    if (!present.value()) {
        findings.faults << checkConfigurationRules(ports, RuleTables(), m_strings);
        return;
    }
    const Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes) {
        findings.usable = Status::failure(bytes.error());
        return;
    }
    RuleFile *file = known(bytes.value());
    if (!file) {
        // A file that cannot be parsed is told with its own path and line,
        // so only a parsed one is kept.
        const Result<XmlDocument> parsed = XmlDocument::parse(bytes.value(), path);
        if (!parsed) {
            findings.usable = Status::failure(parsed.error());
            return;
        }
        if (m_ruleFiles.size() >= kKeptRuleFiles)
            m_ruleFiles.pop_front();
        m_ruleFiles.push_back({bytes.value(), readRuleTables(parsed.value().root()), {}});
        file = &m_ruleFiles.back();
    }
    auto found = file->faults.find(ports);
    if (found == file->faults.end())
        found = file->faults.emplace(ports, checkConfigurationRules(ports, file->tables, m_strings))
                    .first;
    findings.faults << found->second;
}

Result<ExportDevice> ConfigurationReader::read(const ExportSource &source) {
    if (source.folder.isEmpty() || !QDir(source.folder).exists())
        return Result<ExportDevice>::failure(toolMessage(ToolMessage::ExportNoConfiguration));

    // Exactly what `check` refuses; its warnings about short keys are
    // refusals here, below.
    std::optional<ParameterSet> read;
    const ConfigurationFindings findings = check(source.folder, read);
    if (!findings.faults.isEmpty())
        return Result<ExportDevice>::failure(findings.faults.join(QStringLiteral(" ")));
    if (!findings.usable)
        return Result<ExportDevice>::failure(
            toolMessage(ToolMessage::ExportUnusableFile, {findings.usable.error()}));
    const ParameterSet &parameters = *read;

    const QList<HexKeyShortfall> shortfalls = hexKeyShortfalls(parameters);
    if (!shortfalls.isEmpty()) {
        QStringList texts;
        for (const HexKeyShortfall &shortfall : shortfalls)
            texts << hexKeyShortfallText(shortfall, m_strings);
        return Result<ExportDevice>::failure(texts.join(QStringLiteral(" ")));
    }

    const Result<std::optional<QString>> devEui = readDevEui(source.folder);
    if (!devEui)
        return Result<ExportDevice>::failure(
            toolMessage(ToolMessage::ExportDevEuiUnreadable, {devEui.error()}));
    if (!devEui.value())
        return Result<ExportDevice>::failure(toolMessage(ToolMessage::ExportNoDevEui));

    ExportDevice device;
    device.name = source.name;
    device.deviceId = deviceIdentifier(source.name);
    device.devEui = *devEui.value();
    device.joinEui = parameters.joinEui;
    device.otaa = !parameters.isAbp();
    if (device.otaa) {
        device.applicationKey = parameters.applicationKey;
    } else {
        device.deviceAddress = parameters.deviceAddress;
        device.networkSessionKey = parameters.networkSessionKey;
        device.applicationSessionKey = parameters.applicationSessionKey;
    }
    if (!m_options.frequencyPlan.isEmpty()) {
        device.frequencyPlan = m_options.frequencyPlan;
    } else if (const std::optional<QString> plan = frequencyPlanFor(parameters)) {
        device.frequencyPlan = *plan;
    } else if (m_options.format != ExportFormat::ChirpStackJson) {
        // ChirpStack takes the band from the device profile, not the device.
        return Result<ExportDevice>::failure(
            toolMessage(ToolMessage::ExportNoFrequencyPlan,
                        {parameters.rfBandText(), parameters.frequencySubBandText()}));
    }
    return device;
}

} // namespace

Result<ExportDevice> readExportDevice(const ExportSource &source, const ExportOptions &options,
                                      const StringTable &strings) {
    return ConfigurationReader(options, strings).read(source);
}

ExportOutcome exportDevices(const QList<ExportSource> &sources, const ExportOptions &options,
                            const StringTable &strings) {
    ExportOutcome outcome;
    const bool serverIds = options.format != ExportFormat::ChirpStackJson;
    // Each configuration first on its own, then against the others: the
    // first holder of an identifier or DevEUI is named in the later ones'
    // refusal, and refused itself as well (the server would take either).
    QHash<QString, QString> idHolders;
    QHash<QString, QString> euiHolders;
    // ABP devices with the same address and network session key: the server
    // checks a frame's integrity code with the key of each device holding
    // the address, so both would pass and the messages of one land at the
    // other.
    QHash<QString, QString> sessionHolders;
    QList<ExportRefusal> refusals;
    QStringList refusedFirstHolders;
    ConfigurationReader reader(options, strings);
    for (const ExportSource &source : sources) {
        Result<ExportDevice> read = reader.read(source);
        if (!read) {
            refusals.append({source.name, read.error()});
            continue;
        }
        const ExportDevice &device = read.value();
        QStringList reasons;
        if (serverIds && device.deviceId.size() < kMinDeviceIdentifier)
            reasons << toolMessage(ToolMessage::ExportIdentifierTooShort,
                                   {device.deviceId, argument(kMinDeviceIdentifier)});
        if (serverIds && device.deviceId.size() >= kMinDeviceIdentifier) {
            if (const auto holder = idHolders.constFind(device.deviceId);
                holder != idHolders.constEnd()) {
                reasons << toolMessage(ToolMessage::ExportIdentifierShared,
                                       {device.deviceId, holder.value()});
                refusals.append({holder.value(), toolMessage(ToolMessage::ExportIdentifierShared,
                                                             {device.deviceId, device.name})});
            } else {
                idHolders.insert(device.deviceId, device.name);
            }
        }
        const QString eui = device.devEui.toUpper();
        if (const auto holder = euiHolders.constFind(eui); holder != euiHolders.constEnd()) {
            reasons << toolMessage(ToolMessage::ExportDevEuiShared, {eui, holder.value()});
            refusals.append(
                {holder.value(), toolMessage(ToolMessage::ExportDevEuiShared, {eui, device.name})});
        } else {
            euiHolders.insert(eui, device.name);
        }
        if (!device.otaa) {
            const QString session =
                device.deviceAddress.toUpper() + u'/' + device.networkSessionKey.toUpper();
            if (const auto holder = sessionHolders.constFind(session);
                holder != sessionHolders.constEnd()) {
                reasons << toolMessage(ToolMessage::ExportSessionShared,
                                       {device.deviceAddress, holder.value()});
                refusals.append({holder.value(), toolMessage(ToolMessage::ExportSessionShared,
                                                             {device.deviceAddress, device.name})});
            } else {
                sessionHolders.insert(session, device.name);
            }
        }
        if (!reasons.isEmpty()) {
            refusals.append({device.name, reasons.join(QStringLiteral(" "))});
            continue;
        }
        outcome.devices.append(device);
    }
    // The Things Stack's CSV import sets a device's keys by the columns the
    // header has: an app_key column makes every row an OTAA device, so one
    // file holds one activation method.
    if (options.format == ExportFormat::TtsCsv) {
        bool anyOtaa = false;
        for (const ExportDevice &device : std::as_const(outcome.devices))
            anyOtaa = anyOtaa || device.otaa;
        for (const ExportDevice &device : std::as_const(outcome.devices)) {
            if (anyOtaa && !device.otaa)
                refusals.append({device.name, toolMessage(ToolMessage::ExportMixedActivation,
                                                          {exportFormatName(options.format)})});
        }
    }
    if (!refusals.isEmpty()) {
        outcome.refusals = refusals;
        outcome.devices.clear();
        return outcome;
    }
    switch (options.format) {
    case ExportFormat::TtsCsv:
        outcome.content = ttsCsvFile(outcome.devices, options);
        break;
    case ExportFormat::TtsJson:
        outcome.content = ttsJsonFile(outcome.devices, options);
        break;
    case ExportFormat::ChirpStackJson:
        outcome.content = chirpStackJsonFile(outcome.devices, options);
        break;
    }
    return outcome;
}

} // namespace lf
