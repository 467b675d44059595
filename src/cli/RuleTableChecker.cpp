#include "cli/RuleTableChecker.h"

#include "lorawan/BufferMap.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"

namespace lf::cli {

Result<CheckFindings> RuleTableChecker::check(const ConfigurationFiles &files,
                                              const StringTable &strings) const {
    // The parameter file first, as the rule window reads it.
    const ConfigurationFiles::Loaded &parameters = files.parameters();
    if (!parameters)
        return Result<CheckFindings>::failure(parameters.error());
    const ConfigurationFiles::Loaded &rules = files.rules();
    if (!rules)
        return Result<CheckFindings>::failure(rules.error());
    const PortSettings ports = parameters.value()
                                   ? portSettingsOf(xml::ChildIndex(parameters.value()->root()))
                                   : PortSettings();
    RuleTables tables = rules.value() ? readRuleTables(rules.value()->root()) : RuleTables();
    // Overlapping ranges and ranges past the buffer's end (the buffer map).
    QStringList warnings = bufferMapWarnings(configurationBufferMap(ports, tables), strings);
    return CheckFindings{checkConfigurationRules(ports, std::move(tables), strings),
                         std::move(warnings)};
}

} // namespace lf::cli
