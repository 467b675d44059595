#pragma once

#include "cli/CheckCommand.h"

namespace lf::cli {

// LoRaWAN_SetAccess.xml, checked as the rule window checks it on OK, with the
// payload size and port mode of ParGen.xml.
class RuleTableChecker : public ConfigurationChecker {
public:
    Result<QStringList> check(const ConfigurationFiles &files,
                              const StringTable &strings) const override;
};

} // namespace lf::cli
