#include "cli/RuleTableChecker.h"

#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"

namespace lf::cli {

Result<QStringList> RuleTableChecker::check(const ConfigurationFiles &files,
                                            const StringTable &strings) const {
    // The parameter file first, as the rule window reads it.
    const ConfigurationFiles::Loaded &parameters = files.parameters();
    if (!parameters)
        return Result<QStringList>::failure(parameters.error());
    const ConfigurationFiles::Loaded &rules = files.rules();
    if (!rules)
        return Result<QStringList>::failure(rules.error());
    const PortSettings ports = parameters.value()
                                   ? portSettingsOf(xml::ChildIndex(parameters.value()->root()))
                                   : PortSettings();
    RuleTables tables = rules.value() ? readRuleTables(rules.value()->root()) : RuleTables();
    return checkConfigurationRules(ports, std::move(tables), strings);
}

} // namespace lf::cli
