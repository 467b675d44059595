#include "cli/RuleTableChecker.h"

#include "lorawan/RuleCheck.h"

namespace lf::cli {

Result<CheckFindings> RuleTableChecker::check(const QString &configurationFolder,
                                              const StringTable &strings) const {
    Result<QStringList> faults = checkConfigurationRules(configurationFolder, strings);
    if (!faults)
        return Result<CheckFindings>::failure(faults.error());
    return CheckFindings{faults.value(), {}};
}

} // namespace lf::cli
