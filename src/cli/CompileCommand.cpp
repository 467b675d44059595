/*
 * Declares the compile command (one configuration folder, an optional --out folder and --json) and
 * runs it. The folder is checked as a configuration folder, and its parameter and rule files are
 * compiled with the default English texts. The outcome goes to reportCompileOutcome, whose exit
 * code, if it gives one, is returned.
 */
#include "cli/CompileCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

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
                     QStringLiteral("the folder of the bank files instead of CONFIG_DIR/bin")),
         jsonOption()},
    };
    return declared;
}

int CompileCommand::run(const CommandLine &line, CliStreams &io) {
    const QString configurationFolder = line.positional(0);
    // The JSON members are set before any check, with null banks, so a refused run still reports
    // folder, bank1 and bank2. The bank paths are filled in only after a compile that did not
    // fail.
    if (io.json) {
        io.json->set(QStringLiteral("folder"), displayPath(configurationFolder));
        io.json->set(QStringLiteral("bank1"), QJsonValue());
        io.json->set(QStringLiteral("bank2"), QJsonValue());
    }
    if (!isConfigurationFolderOrSay(configurationFolder, io))
        return kExitUnusable;
    QString outFolder = line.value(QStringLiteral("out"));
    // When --out is not given its value is empty, and the bank files go to the bin folder inside
    // the configuration folder.
    if (outFolder.isEmpty())
        outFolder = binFolderIn(configurationFolder);

    StringTable english;
    Load_Default_Texts(english);
    const CompileOutcome outcome = compileConfiguration(
        parameterFileIn(configurationFolder), ruleFileIn(configurationFolder), outFolder, english);
    const std::optional<int> failed = reportCompileOutcome(outcome, true, io);
    if (!failed && io.json) {
        io.json->set(QStringLiteral("bank1"), displayPath(outcome.bank1Path));
        io.json->set(QStringLiteral("bank2"), displayPath(outcome.bank2Path));
    }
    // reportCompileOutcome gives no exit code when the compile did not fail, and that becomes
    // kExitOk here.
    return failed.value_or(kExitOk);
}

} // namespace lf::cli
