#include "batch/BatchRun.h"

#include "batch/WorkFolder.h"
#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "common/XmlDocument.h"
#include "image/CompileConfiguration.h"
#include "image/ConfigurationCheck.h"
#include "lang/StringTable.h"
#include "params/ParameterFile.h"
#include "params/ParameterFileNames.h"
#include "platform/DocumentFiles.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"
#include "session/Configurations.h"
#include "session/ProjectFiles.h"
#include "update/UpdateStep.h"

#include <QDir>

#include <algorithm>

namespace lf {

namespace {

using Stage = BatchRowOutcome::Stage;

// The hex fields as the parameter window's key filter lets them be typed:
// the compile would turn any other character into a zero byte.
const QList<QPair<QString, int>> &hexElements() {
    static const QList<QPair<QString, int>> fields = [] {
        QList<QPair<QString, int>> all{{pargen::kDeviceAddress, 8}, {pargen::kJoinEui, 16}};
        all += generatedKeyElements();
        return all;
    }();
    return fields;
}

bool isHexText(const QString &text) {
    return std::all_of(text.cbegin(), text.cend(), isHexDigit);
}

// The template's ParGen.xml with the row's values put in.
Result<XmlDocument> rowParameterDocument(const BatchTemplate &templateFiles, const BatchRow &row) {
    Result<XmlDocument> document =
        XmlDocument::parse(templateFiles.parameterFile, parameterFileIn(templateFiles.folder));
    if (!document)
        return document;
    xml::Element root = document->rootElement();
    if (root.isNull()) {
        // A file whose first node is no element reads as all defaults.
        document.value().clear();
        writeParameters(defaultParameters(), document.value());
        root = document->rootElement();
    }
    for (const auto &[name, text] : row.elements)
        root.setChildText(name, text);
    // Then every element the parameter window writes, as it would write it on
    // OK: list items in their own spelling, the data rate of the band, the
    // payload the band's maximum. Elements it does not write stay as they are.
    for (const auto &[name, text] : parameterElements(readParameters(root)))
        root.setChildText(name, text);
    return document;
}

// The template's rule file, if it has one (its bytes were parsed when the
// template was loaded).
Result<std::optional<XmlDocument>> ruleDocument(const BatchTemplate &templateFiles) {
    if (!templateFiles.ruleFile)
        return std::optional<XmlDocument>();
    Result<XmlDocument> document =
        XmlDocument::parse(*templateFiles.ruleFile, ruleFileIn(templateFiles.folder));
    if (!document)
        return Result<std::optional<XmlDocument>>::failure(document.error());
    return std::optional<XmlDocument>(std::move(document.value()));
}

} // namespace

Result<BatchTemplate> loadBatchTemplate(const QString &templateFolder) {
    BatchTemplate files;
    files.folder = templateFolder;
    // Only a missing file means the defaults; one that cannot be looked at fails.
    const QString parameterPath = parameterFileIn(templateFolder);
    const Result<bool> parameterFilePresent = fileIsPresent(parameterPath);
    if (!parameterFilePresent)
        return Result<BatchTemplate>::failure(parameterFilePresent.error());
    if (parameterFilePresent.value()) {
        const Result<QByteArray> bytes = readWholeFile(parameterPath);
        if (!bytes)
            return Result<BatchTemplate>::failure(bytes.error());
        if (const Result<XmlDocument> parsed = XmlDocument::parse(bytes.value(), parameterPath);
            !parsed)
            return Result<BatchTemplate>::failure(parsed.error());
        files.parameterFile = bytes.value();
    } else {
        XmlDocument document;
        writeParameters(defaultParameters(), document);
        files.parameterFile = document.toBytes();
    }
    const QString rulePath = ruleFileIn(templateFolder);
    const Result<bool> ruleFilePresent = fileIsPresent(rulePath);
    if (!ruleFilePresent)
        return Result<BatchTemplate>::failure(ruleFilePresent.error());
    if (ruleFilePresent.value()) {
        const Result<QByteArray> bytes = readWholeFile(rulePath);
        if (!bytes)
            return Result<BatchTemplate>::failure(bytes.error());
        if (const Result<XmlDocument> parsed = XmlDocument::parse(bytes.value(), rulePath); !parsed)
            return Result<BatchTemplate>::failure(parsed.error());
        files.ruleFile = bytes.value();
    }
    return files;
}

namespace {

// Each row is built in a hidden folder of this prefix beside its target.
const QString kBuildingPrefix = QStringLiteral(".batch-");

BatchRowOutcome createRow(const BatchRow &row, const BatchTemplate &templateFiles,
                          const QString &projectsFolder, const QStringList &earlierNames,
                          const StringTable &strings) {
    BatchRowOutcome outcome;
    outcome.row = row.number;
    outcome.name = row.name;
    const auto stop = [&outcome](Stage stage, const QStringList &why) {
        outcome.stage = stage;
        outcome.faults = why;
        return outcome;
    };

    // The name as Step 1 checks it, and against the rows before it.
    const CreateOutcome named = checkNewConfigurationName(projectsFolder, row.name);
    const int earlier = indexIgnoringAsciiCase(earlierNames, row.name);
    if (named != CreateOutcome::EmptyName && named != CreateOutcome::NotCreatable && earlier >= 0) {
        return stop(Stage::Refused,
                    {toolMessage(ToolMessage::BatchSameNameAsRow,
                                 {strings[messageIndex(CreateOutcome::AlreadyExists)],
                                  argument(earlier + 2)})});
    }
    if (named != CreateOutcome::Created)
        return stop(Stage::Refused, {createRefusal(named, row.name, strings)});

    Result<XmlDocument> parameters = rowParameterDocument(templateFiles, row);
    if (!parameters)
        return stop(Stage::NotWritten, {parameters.error()});
    Result<std::optional<XmlDocument>> rules = ruleDocument(templateFiles);
    if (!rules)
        return stop(Stage::NotWritten, {rules.error()});
    // Checked as `check` checks the configuration it becomes, before anything
    // is written, and its hex fields as the parameter window lets them be typed.
    const QString target = QDir(projectsFolder).filePath(row.name);
    const ProjectDocuments documents =
        projectDocumentsOf(parameterFileIn(target), ruleFileIn(target),
                           std::move(parameters.value()), std::move(rules.value()));
    const XmlDocument &parameterDocument = *documents.parameters;
    const ConfigurationFindings found = checkConfiguration(documents, strings);
    if (!found.usable)
        return stop(Stage::NotWritten, {found.usable.error()});
    QStringList faults = found.faults;
    for (const auto &[element, digits] : hexElements()) {
        const QByteArray name = element.toLatin1(); // element names are ASCII
        const QString text =
            xml::childText(parameterDocument.root(), QLatin1String(name)).value_or(QString());
        if (!isHexText(text) || text.size() > digits)
            faults << toolMessage(ToolMessage::BatchNotHex, {element, argument(digits)});
    }
    if (!faults.isEmpty())
        return stop(Stage::Faults, faults);

    // Written beside its target, so that the rename cannot cross file systems.
    const Result<WorkFolder> building = makeWorkFolder(projectsFolder, kBuildingPrefix);
    if (!building)
        return stop(Stage::NotWritten, {building.error()});
    const QString folder = building->content();
    if (Status saved =
            saveXmlDocument(parameterDocument, parameterFileIn(folder), FileAccess::OwnerOnly);
        !saved)
        return stop(Stage::NotWritten, {saved.error()});
    if (templateFiles.ruleFile) {
        if (Status saved = writeFileAtomically(ruleFileIn(folder), *templateFiles.ruleFile); !saved)
            return stop(Stage::NotWritten, {saved.error()});
    }

    // The compile checks again, on the files as written.
    const CompileOutcome compiled = compileConfiguration(
        parameterFileIn(folder), ruleFileIn(folder), binFolderIn(folder), strings);
    switch (compiled.kind) {
    case CompileOutcome::Kind::PayloadCheckFailed:
        return stop(Stage::Faults,
                    {payloadCheckFault(strings, compiled.error, FaultLayout::SameLine)});
    case CompileOutcome::Kind::CheckFailed:
        return stop(Stage::Faults, compiled.faults);
    case CompileOutcome::Kind::Error:
        return stop(Stage::NotWritten, {compiled.error});
    case CompileOutcome::Kind::Written:
        break;
    }

    if (!QDir().rename(folder, target)) {
        // Someone else took the name meanwhile, or the system refused.
        if (!findConfigurationFolder(projectsFolder, row.name).isEmpty())
            return stop(Stage::Refused, {strings[messageIndex(CreateOutcome::AlreadyExists)]});
        return stop(Stage::NotWritten, {toolMessage(ToolMessage::BatchNotMoved,
                                                    {displayPath(folder), displayPath(target)})});
    }
    outcome.stage = Stage::Created;
    outcome.folder = target;
    return outcome;
}

} // namespace

QList<BatchRowOutcome> createBatchConfigurations(const BatchPlan &plan,
                                                 const BatchTemplate &templateFiles,
                                                 const QString &projectsFolder,
                                                 const StringTable &strings) {
    // Those of a killed batch.
    removeStaleWorkFolders(projectsFolder, kBuildingPrefix);
    QList<BatchRowOutcome> outcomes;
    QStringList earlierNames;
    for (const BatchRow &row : plan.rows) {
        outcomes << createRow(row, templateFiles, projectsFolder, earlierNames, strings);
        earlierNames << row.name;
    }
    return outcomes;
}

void updateBatchDevices(QList<BatchRowOutcome> &outcomes, const BatchPlan &plan,
                        const BatchUpdateSettings &settings, Pinger &pinger, Clock &clock,
                        ProgramStarter &starter, const StringTable &strings,
                        const std::function<void(int row, const QString &)> &progress) {
    using Update = BatchRowOutcome::Update;
    int stoppedBy = 0;
    // Why no more updates are tried: an updater started before still runs.
    // Waiting for it could take for ever.
    QString updaterBusy;
    for (int i = 0; i < outcomes.size() && i < plan.rows.size(); ++i) {
        BatchRowOutcome &outcome = outcomes[i];
        const BatchRow &row = plan.rows.at(i);
        if (outcome.stage != Stage::Created)
            continue;
        if (!row.deviceIp || row.deviceIp->isEmpty()) {
            outcome.update = Update::NoAddress;
            continue;
        }
        if (!updaterBusy.isEmpty()) {
            outcome.update = Update::UpdaterBusy;
            outcome.updateMessage = updaterBusy;
            continue;
        }
        if (stoppedBy > 0) {
            outcome.update = Update::Stopped;
            outcome.stoppedBy = stoppedBy;
            continue;
        }
        UpdaterFileInputs inputs;
        inputs.address = *row.deviceIp;
        inputs.option = settings.option;
        inputs.readBack = settings.readBack;
        inputs.masterFolder = settings.masterFolder;
        inputs.configurationFolder = QDir::cleanPath(QDir(outcome.folder).absolutePath());
        const UpdateStepResult step =
            updateCompiledConfiguration(inputs, settings.applicationFolder, pinger, clock, starter,
                                        strings, [&progress, &row](const QString &line) {
                                            if (progress)
                                                progress(row.number, line);
                                        });
        outcome.updateMessage = step.message;
        if (step.kind == UpdateStepResult::Kind::Updated) {
            outcome.update = Update::Updated;
        } else if (step.kind == UpdateStepResult::Kind::UpdatedNotRecorded) {
            outcome.update = Update::UpdatedNotRecorded;
        } else if (step.kind == UpdateStepResult::Kind::UpdaterBusy) {
            outcome.update = Update::UpdaterBusy;
            updaterBusy = step.message;
        } else {
            outcome.update = Update::Failed;
            if (!settings.keepGoing)
                stoppedBy = row.number;
        }
    }
}

} // namespace lf
