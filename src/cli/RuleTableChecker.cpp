#include "cli/RuleTableChecker.h"

#include "lorawan/BufferMap.h"
#include "lorawan/RuleCheck.h"

namespace lf::cli {

Result<CheckFindings> RuleTableChecker::check(const QString &configurationFolder,
                                              const StringTable &strings) const {
    Result<QStringList> faults = checkConfigurationRules(configurationFolder, strings);
    if (!faults)
        return Result<CheckFindings>::failure(faults.error());
    // Overlapping ranges and ranges past the buffer's end (the buffer map).
    const Result<BufferMap> map = readConfigurationBufferMap(configurationFolder);
    if (!map)
        return Result<CheckFindings>::failure(map.error());
    return CheckFindings{faults.value(), bufferMapWarnings(map.value(), strings)};
}

} // namespace lf::cli
