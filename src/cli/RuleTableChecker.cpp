#include "cli/RuleTableChecker.h"

#include "lorawan/BufferMap.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"

namespace lf::cli {

Result<CheckFindings> RuleTableChecker::check(const ProjectDocuments &files,
                                              const StringTable &strings) const {
    // The parameter file first, as the rule window reads it.
    if (const Status &read = files.bothRead(); !read)
        return Result<CheckFindings>::failure(read.error());
    const PortSettings ports =
        files.parameters ? portSettingsOf(files.parameterValues) : PortSettings();
    RuleTables tables = files.rules ? readRuleTables(files.rules->root()) : RuleTables();
    // Overlapping ranges and ranges past the buffer's end (the buffer map).
    QStringList warnings = bufferMapWarnings(configurationBufferMap(ports, tables), strings);
    return CheckFindings{checkConfigurationRules(ports, std::move(tables), strings),
                         std::move(warnings)};
}

} // namespace lf::cli
