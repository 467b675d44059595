/*
 * Turns a configuration's two project files into the two bank files a device receives, stopping at
 * the first stage that refuses. The path overload loads both documents once and hands that same
 * ProjectDocuments to the payload check, then to checkConfiguration with faults only, then to
 * BankCompiler, and finally writes into the output folder. Each refusal returns a CompileOutcome
 * of its own Kind, and no later stage runs after it. The AppContext overload first makes sure a
 * configuration is open and that its folder still exists.
 */
#include "image/CompileConfiguration.h"

#include "image/BankCompiler.h"
#include "image/ConfigurationCheck.h"
#include "image/PayloadCheck.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "session/AppContext.h"
#include "session/ProjectFiles.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"

#include <QDir>
#include <QFileInfo>

namespace lf {

namespace {

CompileOutcome failed(const QString &message) {
    CompileOutcome outcome;
    outcome.kind = CompileOutcome::Kind::Error;
    outcome.error = message;
    return outcome;
}

} // namespace

// OwnLine joins with a line break and SameLine with a blank, so a message M and a rule text R give
// M, a break, R, or M, a blank, R.
QString payloadCheckFault(const StringTable &strings, const QString &rule, FaultLayout layout) {
    return strings[txt::mainWindow::kPayloadCheckFailed] +
           QLatin1Char(layout == FaultLayout::OwnLine ? '\n' : ' ') + rule;
}

CompileOutcome compileConfiguration(const QString &parameterFilePath, const QString &ruleFilePath,
                                    const QString &outFolder, const StringTable &strings) {
    const Result<ProjectDocuments> documents =
        loadProjectDocuments(parameterFilePath, ruleFilePath);
    if (!documents)
        return failed(documents.error());
    // The payload check runs before the full check, so a misfitting uplink rule is reported alone
    // even when the check would also find faults.
    if (const std::optional<PayloadMisfit> misfit = firstPayloadMisfit(documents.value())) {
        CompileOutcome outcome;
        outcome.kind = CompileOutcome::Kind::PayloadCheckFailed;
        outcome.error = payloadMisfitMessage(*misfit);
        return outcome;
    }
    // Faults that the windows refuse to save, a missing parameter file among
    // them, never reach a device through a compile either. The compile
    // reports no warnings, so none are made.
    const ConfigurationFindings found =
        checkConfiguration(documents.value(), strings, CheckScope::FaultsOnly);
    if (!found.faults.isEmpty()) {
        CompileOutcome outcome;
        outcome.kind = CompileOutcome::Kind::CheckFailed;
        outcome.faults = found.faults;
        return outcome;
    }
    BankCompiler compiler;
    // Compiles from the documents loaded above rather than rereading the files, so what was
    // checked is what is compiled.
    if (Status s = compiler.Compile_Banks(documents.value()); !s)
        return failed(s.error());
    if (Status s = compiler.writeBankFiles(outFolder); !s)
        return failed(s.error());
    CompileOutcome outcome;
    outcome.kind = CompileOutcome::Kind::Written;
    // The reported paths use the same file-name constants that writeBankFiles writes to.
    const QDir dir(outFolder);
    outcome.bank1Path = dir.filePath(QLatin1String(bank::kParameterBankFileName));
    outcome.bank2Path = dir.filePath(QLatin1String(bank::kAccessBankFileName));
    return outcome;
}

CompileOutcome compileConfiguration(const AppContext &context) {
    if (!context.isConfigurationOpen())
        return failed(toolMessage(ToolMessage::NoConfigurationOpen));
    // A configuration deleted while the tool runs is not brought back as a
    // folder holding default banks.
    if (!QFileInfo(context.activeConfigurationFolder).isDir()) {
        return failed(toolMessage(ToolMessage::ConfigurationGone,
                                  {displayPath(context.activeConfigurationFolder)}));
    }
    return compileConfiguration(context.parameterFilePath(), context.ruleFilePath(),
                                binFolderIn(context.activeConfigurationFolder), context.strings);
}

} // namespace lf
