#include "cli/CheckUpdateCommand.h"

#include "cli/CommandLine.h"
#include "lang/TextIds.h"
#include "platform/HttpGetter.h"
#include "session/VersionCheck.h"

#include <QEventLoop>

#include <memory>

namespace lf::cli {

const CommandDeclaration &CheckUpdateCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("check-update"),
        QStringLiteral("ask the version service whether a newer version exists; exit 0 whatever "
                       "the answer, no answer within 10 s meaning no update"),
        {},
        {},
    };
    return declared;
}

int CheckUpdateCommand::run(const CommandLine &, CliStreams &io) {
    const std::unique_ptr<HttpGetter> getter = makeNetworkHttpGetter();
    VersionCheck check(*getter);
    QEventLoop loop;
    bool finished = false;
    bool newer = false;
    check.start([&](bool verdict) {
        finished = true;
        newer = verdict;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    io.out << englishText(newer ? txt::options::kNewVersion : txt::options::kNoUpdate) << '\n';
    return kExitOk;
}

} // namespace lf::cli
