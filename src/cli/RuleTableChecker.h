#pragma once

#include "cli/CheckCommand.h"

namespace lf::cli {

// LoRaWAN_SetAccess.xml, checked as the rule window checks it on OK, with the
// payload size and port mode of ParGen.xml; overlapping ranges and ranges
// past the buffer's end are warnings.
class RuleTableChecker : public ConfigurationChecker {
public:
    Result<CheckFindings> check(const ProjectDocuments &files,
                                const StringTable &strings) const override;
};

} // namespace lf::cli
