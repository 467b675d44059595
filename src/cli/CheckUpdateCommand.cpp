#include "cli/CheckUpdateCommand.h"

#include "cli/CommandLine.h"
#include "lang/TextIds.h"
#include "platform/HttpGetter.h"
#include "session/VersionCheck.h"

#include <QEventLoop>

#include <memory>

namespace lf::cli {

int CheckUpdateCommand::run(const QStringList &arguments, CliStreams &io) {
    CommandLine line(*this);
    if (!line.parse(arguments, 0, io))
        return kExitUnusable;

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
