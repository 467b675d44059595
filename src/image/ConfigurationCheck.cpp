/*
 * Runs the parameter file's checks and then the rule file's, collecting faults into one
 * ConfigurationFindings, and warnings too unless the scope is FaultsOnly. A file that loaded but
 * cannot be used stops the check at that file, and its reason is kept in usable. The rule check
 * takes the payload size and port mode from the parameter values, so the parameter file is handled
 * first.
 */
#include "image/ConfigurationCheck.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lang/StringTable.h"
#include "lang/TextIds.h"
#include "lorawan/BufferMap.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "params/HexKeys.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"

namespace lf {

namespace {

// Read as the parameter window reads it, checked with its rules.
void checkParameterFile(const ProjectDocuments &files, const StringTable &strings, CheckScope scope,
                        ConfigurationFindings &findings) {
    if (!files.parameters) {
        // Without a parameter document only this one fault is given, and the parameter checks and
        // key warnings are skipped.
        findings.faults << missingParameterFileFault(files.parameterFilePath, strings);
        return;
    }
    const ParameterSet parameters = readParameters(files.parameters->root());
    for (const ParameterFault &fault : checkParameters(parameters, strings))
        findings.faults << fault.message;
    if (scope == CheckScope::FaultsOnly)
        return;
    for (const HexKeyShortfall &shortfall : hexKeyShortfalls(parameters))
        findings.warnings << hexKeyShortfallText(shortfall, strings);
}

// As the rule window checks it on OK, with the ports of the parameter file.
void checkRuleFile(const ProjectDocuments &files, const StringTable &strings, CheckScope scope,
                   ConfigurationFindings &findings) {
    // Default port settings apply when there is no parameter document.
    const PortSettings ports =
        files.parameters ? portSettingsOf(files.parameterValues) : PortSettings();
    RuleTables tables = files.rules ? readRuleTables(files.rules->root()) : RuleTables();
    // Overlapping ranges and ranges past the buffer's end (the buffer map).
    if (scope == CheckScope::FaultsAndWarnings)
        findings.warnings << bufferMapWarnings(configurationBufferMap(ports, tables), strings);
    // The tables are moved into the rule check only after the buffer map has been built from them,
    // so these two steps must stay in this order.
    findings.faults << checkConfigurationRules(ports, std::move(tables), strings);
}

} // namespace

ConfigurationFindings checkConfiguration(const ProjectDocuments &documents,
                                         const StringTable &strings, CheckScope scope) {
    ConfigurationFindings findings;
    // An unusable parameter file ends the check before any parameter or rule checks run, so no
    // faults are listed.
    if (!documents.parametersRead) {
        findings.usable = documents.parametersRead;
        return findings;
    }
    checkParameterFile(documents, strings, scope, findings);
    if (!documents.rulesRead) {
        findings.usable = documents.rulesRead;
        return findings;
    }
    checkRuleFile(documents, strings, scope, findings);
    return findings;
}

QString missingParameterFileFault(const QString &path, const StringTable &strings) {
    // The message receives the shown path and two string-table texts: the entry one past
    // kFirstStep and kSetCommunication. It therefore follows the language of strings.
    return toolMessage(ToolMessage::ParameterFileMissing,
                       {displayPath(path), strings[txt::mainWindow::kFirstStep + 1],
                        strings[txt::mainWindow::kSetCommunication]});
}

} // namespace lf
