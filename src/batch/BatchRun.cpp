#include "batch/BatchRun.h"

#include "batch/WorkFolder.h"
#include "common/Paths.h"
#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "common/XmlDocument.h"
#include "image/BankCompiler.h"
#include "image/BankLayout.h"
#include "image/CompileConfiguration.h"
#include "image/ConfigurationCheck.h"
#include "image/PayloadCheck.h"
#include "lang/StringTable.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "params/DevEuiFile.h"
#include "params/ParameterFile.h"
#include "params/ParameterFileNames.h"
#include "params/ParameterValidation.h"
#include "platform/DocumentFiles.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"
#include "platform/UnsyncedFiles.h"
#include "session/Configurations.h"
#include "session/ProjectFiles.h"
#include "update/UpdateStep.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <map>
#include <memory>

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

// The row's DevEUI as DevEUI.txt keeps it; nothing for an empty cell or no
// column (the configuration then has none yet). A cell that is no DevEUI adds
// its fault: "generate" among them, since a DevEUI is the device's identity,
// which only the device's maker gives.
std::optional<QString> rowDevEui(const BatchRow &row, QStringList &faults) {
    if (!row.devEui || row.devEui->trimmed().isEmpty())
        return std::nullopt;
    if (equalsIgnoringAsciiCase(row.devEui->trimmed(), batch::kGenerate)) {
        faults << toolMessage(ToolMessage::BatchDevEuiNotGenerated, {batch::kDevEuiColumn});
        return std::nullopt;
    }
    const Result<QString> devEui = checkedDevEui(*row.devEui);
    if (!devEui) {
        faults << toolMessage(ToolMessage::BatchDevEuiDigits,
                              {batch::kDevEuiColumn, argument(kDevEuiDigits)});
        return std::nullopt;
    }
    return devEui.value();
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

// Each batch builds its rows in a hidden folder of this prefix beside their
// targets, each row in a folder of its own under its content.
const QString kBuildingPrefix = QStringLiteral(".batch-");

// The faults checkConfiguration finds in a row's documents (the warnings are
// no concern of a batch), for rows that all carry the template's rule file:
// the rule file's faults depend on nothing of the row but its port settings
// (the payload size its band and data rate give, the port mode), so they are
// found once for each port setting. Rows whose settings differ never share
// them.
class RowCheck {
public:
    explicit RowCheck(const std::optional<XmlDocument> &rules)
        : m_tables(rules ? readRuleTables(rules->root()) : RuleTables()) {}

    QStringList faults(const ProjectDocuments &documents, const StringTable &strings) {
        // As the parameter window checks on OK.
        QStringList found;
        for (const ParameterFault &fault :
             checkParameters(readParameters(documents.parameters->root()), strings))
            found << fault.message;
        // As the rule window checks on OK, with the ports of the parameter file.
        const PortSettings ports = portSettingsOf(documents.parameterValues);
        auto known = m_ruleFaults.find(ports);
        if (known == m_ruleFaults.end())
            known = m_ruleFaults.emplace(ports, checkConfigurationRules(ports, m_tables, strings))
                        .first;
        return found + known->second;
    }

private:
    const RuleTables m_tables;
    std::map<PortSettings, QStringList> m_ruleFaults;
};

// A row built in full, not yet in place.
struct BuiltRow {
    qsizetype outcome = 0; // its index in the outcomes
    QString folder;
    QString target;
};

// What the rows of one batch share: the names listed once, the template's
// rule file parsed once, and the one work folder that every row is built in.
class BatchBuild {
public:
    BatchBuild(const BatchTemplate &templateFiles, const QString &projectsFolder,
               const StringTable &strings, std::optional<SyncMethod> sync)
        : m_template(templateFiles), m_projectsFolder(projectsFolder), m_strings(strings),
          m_sync(sync), m_taken(FolderNames::listed(projectsFolder)),
          m_rules(ruleDocument(templateFiles)) {
        if (m_rules)
            m_check.emplace(m_rules.value());
    }

    BatchRowOutcome build(const BatchRow &row, qsizetype index);
    // Syncs the rows built, renames them into place and syncs the folder
    // that holds them; each becomes Created only then.
    void place(QList<BatchRowOutcome> &outcomes);

private:
    Result<QString> rowFolder(const BatchRow &row);

    const BatchTemplate &m_template;
    const QString m_projectsFolder;
    const StringTable &m_strings;
    const std::optional<SyncMethod> m_sync;
    const FolderNames m_taken;
    // Each row's name by its ASCII-folded spelling: the first row of each.
    QHash<QString, qsizetype> m_earlier;
    // The DevEUIs of the rows that passed their check, by row index: two
    // devices with one identity would be one device to the network server.
    QHash<QString, qsizetype> m_devEuiRows;
    Result<std::optional<XmlDocument>> m_rules;
    std::optional<RowCheck> m_check;
    std::optional<WorkFolder> m_building;
    std::unique_ptr<WrittenFilesSync> m_written;
    QList<BuiltRow> m_built;
};

// The documents of a row, holding the batch's rule document while they
// live, and giving it back after.
class RowDocuments {
public:
    RowDocuments(std::optional<XmlDocument> &rules, const QString &parameterPath,
                 const QString &rulePath, XmlDocument parameters)
        : m_rules(rules), m_documents(projectDocumentsOf(parameterPath, rulePath,
                                                         std::move(parameters), std::move(rules))) {
    }
    RowDocuments(const RowDocuments &) = delete;
    RowDocuments &operator=(const RowDocuments &) = delete;
    ~RowDocuments() { m_rules = std::move(m_documents.rules); }

    const ProjectDocuments &get() const { return m_documents; }

private:
    std::optional<XmlDocument> &m_rules;
    ProjectDocuments m_documents;
};

Result<QString> BatchBuild::rowFolder(const BatchRow &row) {
    // Beside the targets, so that the renames cannot cross file systems.
    if (!m_building) {
        Result<WorkFolder> made = makeWorkFolder(m_projectsFolder, kBuildingPrefix);
        if (!made)
            return Result<QString>::failure(made.error());
        m_building = std::move(made.value());
        // Before the first file: a write-back failing after it is reported.
        if (m_sync)
            m_written = std::make_unique<WrittenFilesSync>(m_building->content(), *m_sync);
    }
    // Named by the row's number: as short as can be, whatever the name.
    const QString folder = QDir(m_building->content()).filePath(QString::number(row.number));
    if (Status made = makeNewFolder(folder); !made) {
        return Result<QString>::failure(toolMessage(ToolMessage::WorkFolderNotMade,
                                                    {displayPath(m_projectsFolder), made.error()}));
    }
    return folder;
}

BatchRowOutcome BatchBuild::build(const BatchRow &row, qsizetype index) {
    BatchRowOutcome outcome;
    outcome.row = row.number;
    outcome.name = row.name;
    const auto stop = [&outcome](Stage stage, const QStringList &why) {
        outcome.stage = stage;
        outcome.faults = why;
        return outcome;
    };

    // The name as Step 1 checks it, and against the rows before it.
    const CreateOutcome named = checkNewConfigurationName(m_taken, row.name);
    const QString folded = asciiUpper(row.name);
    const auto earlierRow = m_earlier.constFind(folded);
    const qsizetype earlier = earlierRow == m_earlier.cend() ? -1 : earlierRow.value();
    if (earlier < 0)
        m_earlier.insert(folded, index);
    if (named != CreateOutcome::EmptyName && named != CreateOutcome::NotCreatable && earlier >= 0) {
        return stop(Stage::Refused,
                    {toolMessage(ToolMessage::BatchSameNameAsRow,
                                 {m_strings[messageIndex(CreateOutcome::AlreadyExists)],
                                  argument(int(earlier) + 2)})});
    }
    if (named != CreateOutcome::Created)
        return stop(Stage::Refused, {createRefusal(named, row.name, m_strings)});

    Result<XmlDocument> parameters = rowParameterDocument(m_template, row);
    if (!parameters)
        return stop(Stage::NotWritten, {parameters.error()});
    if (!m_rules)
        return stop(Stage::NotWritten, {m_rules.error()});
    // Checked as `check` checks the configuration it becomes, before anything
    // is written, and its hex fields as the parameter window lets them be typed.
    const QString target = QDir(m_projectsFolder).filePath(row.name);
    const RowDocuments documents(m_rules.value(), parameterFileIn(target), ruleFileIn(target),
                                 std::move(parameters.value()));
    const XmlDocument &parameterDocument = *documents.get().parameters;
    QStringList faults = m_check->faults(documents.get(), m_strings);
    for (const auto &[element, digits] : hexElements()) {
        const QByteArray name = element.toLatin1(); // element names are ASCII
        const QString text =
            xml::childText(parameterDocument.root(), QLatin1String(name)).value_or(QString());
        if (!isHexText(text) || text.size() > digits)
            faults << toolMessage(ToolMessage::BatchNotHex, {element, argument(digits)});
    }
    const std::optional<QString> devEui = rowDevEui(row, faults);
    if (devEui) {
        if (const auto earlier = m_devEuiRows.constFind(*devEui); earlier != m_devEuiRows.cend())
            faults << toolMessage(ToolMessage::BatchDevEuiOfRow,
                                  {batch::kDevEuiColumn, *devEui, argument(earlier.value() + 2)});
    }
    if (!faults.isEmpty())
        return stop(Stage::Faults, faults);
    if (devEui)
        m_devEuiRows.insert(*devEui, index);

    const Result<QString> made = rowFolder(row);
    if (!made)
        return stop(Stage::NotWritten, {made.error()});
    const QString folder = made.value();
    // Nothing of a row that fails stays in the work folder.
    struct Discard {
        QString folder;
        ~Discard() {
            if (!folder.isEmpty())
                QDir(folder).removeRecursively();
        }
    } discard{folder};
    const QByteArray parameterBytes = parameterDocument.toBytes();
    if (Status saved = writeNewFile(parameterFileIn(folder), parameterBytes, FileAccess::OwnerOnly);
        !saved)
        return stop(Stage::NotWritten, {saved.error()});
    if (devEui) {
        if (Status saved = writeNewFile(devEuiFileIn(folder), devEuiFileContent(*devEui),
                                        FileAccess::Ordinary);
            !saved)
            return stop(Stage::NotWritten, {saved.error()});
    }
    if (m_template.ruleFile) {
        if (Status saved =
                writeNewFile(ruleFileIn(folder), *m_template.ruleFile, FileAccess::Ordinary);
            !saved)
            return stop(Stage::NotWritten, {saved.error()});
    }

    // Compiled as `compile` compiles the files as written. The rule file is
    // the template's, as parsed already; the parameter file is read back from
    // its bytes. Where that reads back as what was checked, its check stands.
    Result<XmlDocument> written = XmlDocument::parse(parameterBytes, parameterFileIn(folder));
    if (!written)
        return stop(Stage::NotWritten, {written.error()});
    const bool sameAsChecked = written->toBytes() == parameterBytes;
    std::optional<RowDocuments> rereadDocuments;
    if (!sameAsChecked)
        rereadDocuments.emplace(m_rules.value(), parameterFileIn(folder), ruleFileIn(folder),
                                std::move(written.value()));
    const ProjectDocuments &compiled = sameAsChecked ? documents.get() : rereadDocuments->get();
    if (const std::optional<PayloadMisfit> misfit = firstPayloadMisfit(compiled)) {
        return stop(Stage::Faults, {payloadCheckFault(m_strings, payloadMisfitMessage(*misfit),
                                                      FaultLayout::SameLine)});
    }
    if (!sameAsChecked) {
        if (const ConfigurationFindings again = checkConfiguration(compiled, m_strings);
            !again.faults.isEmpty())
            return stop(Stage::Faults, again.faults);
    }
    BankCompiler compiler;
    if (Status s = compiler.Compile_Banks(compiled); !s)
        return stop(Stage::NotWritten, {s.error()});
    const QString bin = binFolderIn(folder);
    if (Status made = makeNewFolder(bin); !made) {
        return stop(Stage::NotWritten, {toolMessage(ToolMessage::CannotCreateFolder,
                                                    {displayPath(bin), made.error()})});
    }
    const QDir binDir(bin);
    if (Status s = writeNewFile(binDir.filePath(QLatin1String(bank::kParameterBankFileName)),
                                compiler.parameterImage(), FileAccess::Ordinary);
        !s)
        return stop(Stage::NotWritten, {s.error()});
    if (Status s = writeNewFile(binDir.filePath(QLatin1String(bank::kAccessBankFileName)),
                                compiler.accessImage(), FileAccess::OwnerOnly);
        !s)
        return stop(Stage::NotWritten, {s.error()});

    discard.folder.clear();
    m_built << BuiltRow{index, folder, target};
    // Not written until it is in place.
    outcome.stage = Stage::NotWritten;
    return outcome;
}

void BatchBuild::place(QList<BatchRowOutcome> &outcomes) {
    if (m_built.isEmpty())
        return;
    // The content of every row on the disk before any is renamed: a power
    // cut leaves each target absent or whole.
    if (m_written) {
        if (const Status synced = m_written->sync(); !synced) {
            for (const BuiltRow &built : m_built)
                outcomes[built.outcome].faults = {synced.error()};
            return;
        }
    }
    QList<const BuiltRow *> placed;
    for (const BuiltRow &built : m_built) {
        BatchRowOutcome &outcome = outcomes[built.outcome];
        if (!QDir().rename(built.folder, built.target)) {
            // Someone else took the name meanwhile, or the system refused.
            if (!findConfigurationFolder(m_projectsFolder, outcome.name).isEmpty()) {
                outcome.stage = Stage::Refused;
                outcome.faults = {m_strings[messageIndex(CreateOutcome::AlreadyExists)]};
            } else {
                outcome.faults = {
                    toolMessage(ToolMessage::BatchNotMoved,
                                {displayPath(built.folder), displayPath(built.target)})};
            }
            continue;
        }
        placed << &built;
    }
    // The renames on the disk before the rows are told created; failing
    // that, the rows are taken back and removed with the work folder.
    if (m_written && !placed.isEmpty()) {
        if (const Status synced = syncFolderEntries(m_projectsFolder); !synced) {
            for (const BuiltRow *built : placed) {
                QDir().rename(built->target, built->folder);
                outcomes[built->outcome].faults = {synced.error()};
            }
            return;
        }
    }
    for (const BuiltRow *built : placed) {
        BatchRowOutcome &outcome = outcomes[built->outcome];
        outcome.stage = Stage::Created;
        outcome.folder = built->target;
    }
}

} // namespace

QList<BatchRowOutcome> createBatchConfigurations(const BatchPlan &plan,
                                                 const BatchTemplate &templateFiles,
                                                 const QString &projectsFolder,
                                                 const StringTable &strings,
                                                 std::optional<SyncMethod> sync) {
    // Those of a killed batch.
    removeStaleWorkFolders(projectsFolder, kBuildingPrefix);
    QList<BatchRowOutcome> outcomes;
    outcomes.reserve(plan.rows.size());
    BatchBuild build(templateFiles, projectsFolder, strings, sync);
    for (const BatchRow &row : plan.rows)
        outcomes << build.build(row, outcomes.size());
    build.place(outcomes);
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
