#include "cli/RuleTableChecker.h"

#include "lorawan/BufferMap.h"
#include "lorawan/RuleCheck.h"

namespace lf::cli {

Result<QStringList> RuleTableChecker::check(const QString &configurationFolder,
                                            const StringTable &strings) const {
    return checkConfigurationRules(configurationFolder, strings);
}

Result<QStringList> RuleTableChecker::warnings(const QString &configurationFolder,
                                               const StringTable &strings) const {
    const Result<BufferMap> map = readConfigurationBufferMap(configurationFolder);
    if (!map)
        return Result<QStringList>::failure(map.error());
    return bufferMapWarnings(map.value(), strings);
}

} // namespace lf::cli
