#include "cli/CheckUpdateCommand.h"

#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"
#include "common/ToolMessages.h"
#include "lang/TextIds.h"
#include "platform/HttpGetter.h"
#include "session/VersionCheck.h"

#include <QEventLoop>

#include <memory>
#include <optional>

namespace lf::cli {

namespace {

// Beside kExitOk (no newer version) and kExitUnusable (an update address
// that cannot be used).
constexpr int kExitNewerVersion = 1;
// The service could not be asked: no connection, an error status or a
// redirect, no answer within the limit, an answer past its bounds or one
// that is no version.
constexpr int kExitNotAsked = 3;

} // namespace

const CommandDeclaration &CheckUpdateCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("check-update"),
        QStringLiteral("ask the version service whether a newer version exists; exit 0 when "
                       "none does, 1 when one does (its download address on the next line), 3 "
                       "when the service could not be asked within 10 s (the reason on standard "
                       "error)"),
        {},
        {jsonOption()},
    };
    return declared;
}

int CheckUpdateCommand::run(const CommandLine &, CliStreams &io) {
    // "newer" is null when the service was not asked or gave no answer.
    if (io.json) {
        io.json->set(QStringLiteral("newer"), QJsonValue());
        io.json->set(QStringLiteral("download"), QJsonValue());
    }
    if (const QString problem = updateUrlProblem(); !problem.isEmpty())
        return unusable(io, problem);
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    VersionCheck check(client->newGetter());
    QEventLoop loop;
    std::optional<VersionVerdict> verdict;
    check.start([&](const VersionVerdict &given) {
        verdict = given;
        loop.quit();
    });
    if (!verdict)
        loop.exec();
    if (!verdict->answered()) {
        // The window's text stays on standard output; the reason goes beside it.
        io.out << englishText(txt::options::kNoUpdate) << '\n';
        const QString reason = toolMessage(ToolMessage::VersionServiceUnreachable,
                                           {versionServiceUrl().toString(), verdict->failure});
        tell(io, reason);
        recordError(io, reason);
        return kExitNotAsked;
    }
    if (io.json) {
        io.json->set(QStringLiteral("newer"), verdict->newer);
        if (verdict->newer)
            io.json->set(QStringLiteral("download"), downloadPageUrl().toString());
    }
    if (!verdict->newer) {
        io.out << englishText(txt::options::kNoUpdate) << '\n';
        return kExitOk;
    }
    io.out << englishText(txt::options::kNewVersion) << '\n'
           << downloadPageUrl().toString() << '\n';
    return kExitNewerVersion;
}

} // namespace lf::cli
