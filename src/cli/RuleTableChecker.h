#pragma once

#include "cli/CheckCommand.h"

namespace lf::cli {

// LoRaWAN_SetAccess.xml, checked as the rule window checks it on OK, with the
// payload size and port mode of ParGen.xml.
class RuleTableChecker : public ConfigurationChecker {
public:
    Result<QStringList> check(const QString &configurationFolder,
                              const StringTable &strings) const override;
    // Overlapping ranges and ranges past the buffer's end (the buffer map).
    Result<QStringList> warnings(const QString &configurationFolder,
                                 const StringTable &strings) const override;
};

} // namespace lf::cli
