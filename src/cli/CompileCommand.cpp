#include "cli/CompileCommand.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "image/BankLayout.h"
#include "image/CompileConfiguration.h"
#include "lang/TextIds.h"
#include "session/ProjectFiles.h"

#include <QDir>

namespace lf::cli {

int CompileCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption out =
        line.addValueOption(QStringLiteral("out"), QStringLiteral("DIR"));
    if (!line.parse(arguments, 1, io))
        return kExitUnusable;

    const QString configurationFolder = line.positionals().first();
    if (!isConfigurationFolderOrSay(configurationFolder, io))
        return kExitUnusable;
    QString outFolder = line.value(out);
    if (outFolder.isEmpty())
        outFolder = binFolderIn(configurationFolder);

    const CompileOutcome outcome = compileConfiguration(parameterFileIn(configurationFolder),
                                                        ruleFileIn(configurationFolder), outFolder);
    switch (outcome.kind) {
    case CompileOutcome::Kind::PayloadCheckFailed:
        io.err << englishText(txt::main::kPayloadCheckFailed) << '\n' << outcome.error << '\n';
        return kExitFaults;
    case CompileOutcome::Kind::Error:
        io.err << outcome.error << '\n';
        return kExitUnusable;
    case CompileOutcome::Kind::Written:
        break;
    }
    io.out << "written " << displayPath(outcome.bank1Path) << '\n'
           << "written " << displayPath(outcome.bank2Path) << '\n';
    return kExitOk;
}

} // namespace lf::cli
