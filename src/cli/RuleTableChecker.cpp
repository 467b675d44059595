#include "cli/RuleTableChecker.h"

#include "lorawan/RuleCheck.h"

namespace lf::cli {

Result<QStringList> RuleTableChecker::check(const QString &configurationFolder,
                                            const StringTable &strings) const {
    return checkConfigurationRules(configurationFolder, strings);
}

} // namespace lf::cli
