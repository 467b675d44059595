#include "cli/CompileCommand.h"
#include "cli/CommandLine.h"

#include "common/Paths.h"
#include "image/BankLayout.h"
#include "image/CompileConfiguration.h"
#include "lang/LanguageFile.h"
#include "session/ProjectFiles.h"

#include <QDir>

namespace lf::cli {

const CommandDeclaration &CompileCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("compile"),
        QStringLiteral("check CONFIG_DIR as check does (a fault refuses it) and write bank1.bin "
                       "and bank2.bin into CONFIG_DIR/bin (or DIR)"),
        {{QStringLiteral("CONFIG_DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("out"), QStringLiteral("DIR"), ValueKind::Folder,
                     QStringLiteral("the folder of the bank files instead of CONFIG_DIR/bin"))},
    };
    return declared;
}

int CompileCommand::run(const CommandLine &line, CliStreams &io) {
    const QString configurationFolder = line.positional(0);
    if (!isConfigurationFolderOrSay(configurationFolder, io))
        return kExitUnusable;
    QString outFolder = line.value(QStringLiteral("out"));
    if (outFolder.isEmpty())
        outFolder = binFolderIn(configurationFolder);

    StringTable english;
    Load_Default_Texts(english);
    const CompileOutcome outcome = compileConfiguration(
        parameterFileIn(configurationFolder), ruleFileIn(configurationFolder), outFolder, english);
    return reportCompileOutcome(outcome, true, io).value_or(kExitOk);
}

} // namespace lf::cli
