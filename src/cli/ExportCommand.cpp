/*
 * Declares and runs export. The options become ExportOptions and are checked. The configurations
 * of the projects folder, narrowed by any --only names, go to exportDevices with a string table
 * loaded from --language-file. If any configuration is refused, each refusal is told on the error
 * stream and recorded, and nothing is written. Otherwise the import file's content goes to
 * standard output or, through saveImportFile, to the --out file. With --json the members folder,
 * format, out, devices and refused are set up front, so the report keeps the same shape whichever
 * way the run ends.
 */
#include "cli/ExportCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "export/DeviceExport.h"
#include "lang/LanguageFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace lf::cli {

const CommandDeclaration &ExportCommand::declaration() const {
    // Built once, on the first call. --format is a choice over exportFormatNames and must be
    // given, so CommandLine refuses a run without it, or with a name it does not offer, before run
    // starts.
    static const CommandDeclaration declared{
        QStringLiteral("export"),
        QStringLiteral("write one import file for a LoRaWAN network server (The Things Stack's "
                       "CSV or JSON import, ChirpStack v4's REST requests) with the device, its "
                       "identifiers and keys of every configuration in PROJECTS_DIR; a "
                       "configuration that check refuses, without a DevEUI or with a short key "
                       "is named with its reason and nothing is written"),
        {{QStringLiteral("PROJECTS_DIR"), ValueKind::Folder}},
        {choiceOption(QStringLiteral("format"), exportFormatNames().join(u'|'),
                      QStringLiteral("the import file's format: tts-csv, The Things Stack's "
                                     "end-device CSV import; "
                                     "tts-json, its JSON stream of end devices; "
                                     "chirpstack-json, the ChirpStack v4 REST requests that "
                                     "create each device and set its keys or session"))
             .mustBeGiven(),
         valueOption(QStringLiteral("only"), QStringLiteral("NAME"), ValueKind::Text,
                     QStringLiteral("export only the configuration NAME; may be given more than "
                                    "once (all configurations without it)"))
             .mayRepeat(),
         valueOption(QStringLiteral("out"), QStringLiteral("FILE"), ValueKind::File,
                     QStringLiteral("write the import file to FILE (mode 0600: it holds keys), "
                                    "replacing it in one step; without it or with -, to "
                                    "standard output")),
         valueOption(QStringLiteral("frequency-plan"), QStringLiteral("ID"), ValueKind::Text,
                     QStringLiteral("The Things Stack's frequency plan for every device; by "
                                    "default each device's from its band and sub-band")),
         valueOption(QStringLiteral("mac-version"), QStringLiteral("VERSION"), ValueKind::Text,
                     QStringLiteral("the LoRaWAN version The Things Stack is told, in its "
                                    "spelling: ") +
                         macVersionNames().join(QStringLiteral(", ")) +
                         QStringLiteral(" (default ") + kDefaultMacVersion + u')'),
         valueOption(QStringLiteral("phy-version"), QStringLiteral("VERSION"), ValueKind::Text,
                     QStringLiteral("the regional parameters version The Things Stack is told, "
                                    "in its spelling: ") +
                         phyVersionNames().join(QStringLiteral(", ")) +
                         QStringLiteral(" (default ") + kDefaultPhyVersion + u')'),
         valueOption(QStringLiteral("application-id"), QStringLiteral("UUID"), ValueKind::Text,
                     QStringLiteral("the ChirpStack application the devices join (needed for "
                                    "chirpstack-json)")),
         valueOption(QStringLiteral("device-profile-id"), QStringLiteral("UUID"), ValueKind::Text,
                     QStringLiteral("the ChirpStack device profile of the devices (needed for "
                                    "chirpstack-json)")),
         languageFileOption(), jsonOption()},
    };
    return declared;
}

namespace {

ExportOptions exportOptionsOf(const CommandLine &line) {
    ExportOptions options;
    // Dereferenced without a check because the format option is a required choice, so the parser
    // has already refused a missing or unknown name.
    options.format = *exportFormatByName(line.value(QStringLiteral("format")));
    options.frequencyPlan = line.value(QStringLiteral("frequency-plan"));
    // mac-version and phy-version are copied only when given, so otherwise options keeps the value
    // ExportOptions starts with. frequency-plan and the ChirpStack ids are copied as they are and
    // are empty when not given.
    if (line.isSet(QStringLiteral("mac-version")))
        options.macVersion = line.value(QStringLiteral("mac-version"));
    if (line.isSet(QStringLiteral("phy-version")))
        options.phyVersion = line.value(QStringLiteral("phy-version"));
    options.applicationId = line.value(QStringLiteral("application-id"));
    options.deviceProfileId = line.value(QStringLiteral("device-profile-id"));
    return options;
}

// Only the identifying fields shown here go into the JSON report. An empty frequency plan becomes
// null, and otaa picks "OTAA" or "ABP".
QJsonArray devicesJson(const QList<ExportDevice> &devices) {
    QJsonArray array;
    for (const ExportDevice &device : devices)
        array << QJsonObject{
            {QLatin1String("name"), device.name},
            {QLatin1String("device_id"), device.deviceId},
            {QLatin1String("dev_eui"), device.devEui},
            {QLatin1String("activation"),
             device.otaa ? QLatin1String("OTAA") : QLatin1String("ABP")},
            {QLatin1String("frequency_plan_id"),
             device.frequencyPlan.isEmpty() ? QJsonValue() : QJsonValue(device.frequencyPlan)}};
    return array;
}

} // namespace

int ExportCommand::run(const CommandLine &line, CliStreams &io) {
    const QString folder = line.positional(0);
    const QString outPath = line.value(QStringLiteral("out"));
    // No --out, or "-": the import file alone on standard output, so that a
    // script can pipe it on.
    const bool toStandardOutput = outPath.isEmpty() || outPath == QLatin1String("-");
    const ExportOptions options = exportOptionsOf(line);
    // out is null when the file goes to standard output, and devices and refused start as empty
    // arrays, so a run that stops early still has every member.
    if (io.json) {
        io.json->set(QStringLiteral("folder"), displayPath(folder));
        io.json->set(QStringLiteral("format"), exportFormatName(options.format));
        io.json->set(QStringLiteral("out"),
                     toStandardOutput ? QJsonValue() : QJsonValue(displayPath(outPath)));
        io.json->set(QStringLiteral("devices"), QJsonArray());
        io.json->set(QStringLiteral("refused"), QJsonArray());
    }
    // With --json, standard output carries the JSON document, so the import file cannot share it.
    // --json therefore needs an --out file other than "-".
    if (toStandardOutput && io.json)
        return unusable(io, toolMessage(ToolMessage::ExportStandardOutputJson,
                                        {QStringLiteral("--out -"), QStringLiteral("--json")}));
    // Option combinations that checkExportOptions refuses are reported as a usage error against
    // this command's declaration. The folder and configuration faults below end as unusable
    // instead.
    if (const Status usable = checkExportOptions(options); !usable)
        return refuseWithUsage(declaration(), usable.error(), io);
    if (!QFileInfo(folder).isDir())
        return unusable(io,
                        toolMessage(ToolMessage::ExportNoProjectsFolder, {displayPath(folder)}));
    // exportSources gets every --only value in the order given. An empty result ends the run
    // before any string table is loaded.
    const QList<ExportSource> sources = exportSources(folder, line.values(QStringLiteral("only")));
    if (sources.isEmpty())
        return unusable(io,
                        toolMessage(ToolMessage::ExportNoConfigurations, {displayPath(folder)}));

    StringTable strings;
    if (!loadStringTable(strings, line.value(QStringLiteral("language-file")), io))
        return kExitUnusable;

    const ExportOutcome outcome = exportDevices(sources, options, strings);
    // One refused configuration is enough to write nothing. Every refusal is told, recorded as an
    // error and added to the JSON refused array, and the exit is kExitUnusable.
    if (!outcome.ok()) {
        QJsonArray refused;
        for (const ExportRefusal &refusal : outcome.refusals) {
            const QString message =
                toolMessage(ToolMessage::ExportRefused, {refusal.name, refusal.reason});
            tell(io, message);
            recordError(io, message);
            refused << QJsonObject{{QLatin1String("name"), refusal.name},
                                   {QLatin1String("reason"), refusal.reason}};
        }
        if (io.json)
            io.json->set(QStringLiteral("refused"), refused);
        return kExitUnusable;
    }
    if (toStandardOutput) {
        // Standard output gets the content alone, with no written message after it, so it can be
        // piped on. This path is reached only without --json.
        io.out << QString::fromUtf8(outcome.content);
        return kExitOk;
    }
    // A failed write ends as unusable, and the JSON devices array stays empty.
    if (const Status written = saveImportFile(outPath, outcome.content); !written)
        return unusable(io, written.error());
    // With --json the devices list is the whole success report, and the text line below is not
    // printed.
    if (io.json) {
        io.json->set(QStringLiteral("devices"), devicesJson(outcome.devices));
        return kExitOk;
    }
    io.out << toolMessage(ToolMessage::ExportWritten,
                          {displayPath(outPath), argument(outcome.devices.size())})
           << '\n';
    return kExitOk;
}

} // namespace lf::cli
