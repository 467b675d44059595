#pragma once

// A configuration compiled into its bank files, shared by the main window, `linkforger-cli
// compile`, `update` and `batch`: load both project files once, run the
// payload check, then the whole check of `check` (checkConfiguration), compile
// the banks and write bank1.bin and bank2.bin. What reaches a device has
// passed `check`.
//
// Wiring in a window:
//
//     const CompileOutcome outcome = compileConfiguration(context);
//     switch (outcome.kind) {
//     case CompileOutcome::Kind::PayloadCheckFailed:
//         showError(context, payloadCheckFault(context.strings, outcome.error));
//         break;
//     case CompileOutcome::Kind::CheckFailed:
//         showError(context, outcome.faults.first()); // as Steps 2 and 3 show it
//         break;
//     case CompileOutcome::Kind::Error:
//         showError(context, outcome.error); // file and reason
//         break;
//     case CompileOutcome::Kind::Written:
//         ... open the update window (outcome.bank1Path, outcome.bank2Path) ...
//     }

#include <QString>
#include <QStringList>

namespace lf {

struct AppContext;
class StringTable;

struct CompileOutcome {
    enum class Kind {
        // An enabled uplink rule does not fit the payload size: show message
        // txt::mainWindow::kPayloadCheckFailed. Nothing was compiled or written.
        PayloadCheckFailed,
        // The check of `check` found faults (`faults`, in its order; a missing
        // ParGen.xml is one). Nothing was compiled or written.
        CheckFailed,
        // A project file is not well-formed XML or cannot be read, the compile
        // was refused (more than 256 enabled rules in a list, a hex text longer
        // than its field), or a bank file could not be written. `error` says
        // which file and why. No bank file was written, except that when
        // bank2.bin failed, bank1.bin may already have been replaced.
        Error,
        // Both files were written: bank1Path (2048 bytes) and bank2Path (8192).
        Written,
    };
    Kind kind = Kind::Error;
    // Error: the file and the reason. PayloadCheckFailed: the rule that does
    // not fit, for the line after message 30.
    QString error;
    // CheckFailed: every fault, as `check` reports them.
    QStringList faults;
    QString bank1Path;
    QString bank2Path;
};

// Where the rule that fails the payload check stands after the string table's
// message: on a line of its own (a message box, the command line's error
// stream), or after a blank in a one-line list of faults (a batch row's).
enum class FaultLayout { OwnLine, SameLine };

// The payload check's refusal, worded here once for the main window,
// `compile`, `update` and `batch`: message txt::mainWindow::kPayloadCheckFailed, then
// the rule that does not fit (CompileOutcome::error).
QString payloadCheckFault(const StringTable &strings, const QString &rule,
                          FaultLayout layout = FaultLayout::OwnLine);

// The project files at these paths into outFolder, which is created when
// missing. The rule file may be missing (no rules); a missing parameter file
// fails the check. The check's messages are in the language of strings.
CompileOutcome compileConfiguration(const QString &parameterFilePath, const QString &ruleFilePath,
                                    const QString &outFolder, const StringTable &strings);

// The open configuration of context: its parameterFilePath and ruleFilePath
// into activeConfigurationFolder/bin, checked in the context's language. An
// Error when no configuration is open.
CompileOutcome compileConfiguration(const AppContext &context);

} // namespace lf
