#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/RuleTableChecker.h"

#include "common/AtomicFile.h"
#include "lang/ULanguage.h"
#include "params/ParameterFile.h"
#include "params/ParameterValidation.h"
#include "session/ProjectFiles.h"

#include <QDir>
#include <QFileInfo>

namespace lf::cli {

Result<QStringList> ConfigurationChecker::warnings(const QString &, const StringTable &) const {
    return QStringList();
}

Result<QStringList> ParameterFileChecker::check(const QString &configurationFolder,
                                                const StringTable &strings) const {
    const Result<ParameterSet> parameters = loadParameterFile(parameterFileIn(configurationFolder));
    if (!parameters)
        return Result<QStringList>::failure(parameters.error());
    QStringList messages;
    for (const ParameterFault &fault : checkParameters(parameters.value(), strings))
        messages << fault.message;
    return messages;
}

CheckCommand::CheckCommand() {
    // The order of the checkers is the order of the report.
    m_checkers.push_back(std::make_unique<ParameterFileChecker>());
    m_checkers.push_back(std::make_unique<RuleTableChecker>());
}

int CheckCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    const QCommandLineOption languageFile =
        line.addValueOption(QStringLiteral("language-file"), QStringLiteral("FILE"));
    if (!line.parse(arguments, 1, io))
        return kExitUnusable;

    const QString folder = line.positionals().first();
    if (!QFileInfo(folder).isDir()) {
        io.err << "\"" << displayPath(folder) << "\" cannot be checked: "
               << (QFileInfo::exists(folder) ? "it is not a folder" : "no such folder") << '\n';
        return kExitUnusable;
    }

    StringTable strings;
    if (!loadStringTable(strings, line.value(languageFile), io))
        return kExitUnusable;

    bool faults = false;
    for (const auto &checker : m_checkers) {
        const Result<QStringList> found = checker->check(folder, strings);
        if (!found) {
            io.out.flush();
            io.err << found.error() << '\n';
            return kExitUnusable;
        }
        for (const QString &message : found.value())
            io.out << message << '\n';
        faults = faults || !found->isEmpty();
    }
    for (const auto &checker : m_checkers) {
        const Result<QStringList> found = checker->warnings(folder, strings);
        if (!found) {
            io.out.flush();
            io.err << found.error() << '\n';
            return kExitUnusable;
        }
        for (const QString &message : found.value())
            io.out << "warning: " << message << '\n';
    }
    return faults ? kExitFaults : kExitOk;
}

} // namespace lf::cli
