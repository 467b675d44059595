#include "cli/RuleTableChecker.h"

#include "lorawan/RuleTables.h"

namespace lf::cli {

Result<QStringList> RuleTableChecker::check(const QString &configurationFolder,
                                            const StringTable &strings) const {
    return checkRuleTables(configurationFolder, strings);
}

} // namespace lf::cli
