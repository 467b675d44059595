#pragma once

#include "common/Result.h"
#include "image/ProjectDocuments.h"

#include <QString>

#include <optional>

namespace lf {

// The payload check of the update step: every enabled uplink rule must fit the
// LoRaWAN payload size P of the parameter file, that is 0 <= NumByte <= P - 2.
//
// - P is LoRa_Payload_Size as a decimal number; 0 without a parameter file, a
//   missing element or a text that is not a number.
// - Every rule that the compiler puts into the device counts (compilesAsRule:
//   Enable missing or "Y" in any case, blanks around it allowed); a missing or
//   non-numeric NumByte counts as -1 and fails.
// - Downlink rules are not looked at. Without a rule file, or without an
//   LoRaWAN_Uplink list in it, the check passes.
//
// When it fails, the caller shows string-table message 30.
bool Check_Config_LoraWAN(const ProjectDocuments &documents);

// The first uplink rule that does not fit, as the rule window numbers it.
struct PayloadMisfit {
    int rule = 0;     // N of the grid: the position among the list's rows
    QString numByte;  // as the file holds it
    qint64 limit = 0; // P - 2
};
std::optional<PayloadMisfit> firstPayloadMisfit(const ProjectDocuments &documents);
// Names the rule, its Num. Byte and the limit, for the line after message 30.
QString payloadMisfitMessage(const PayloadMisfit &misfit);

// The same on the files at these paths; a file that exists but is not
// well-formed XML gives an error naming the path, the reason and the line.
Result<bool> Check_Config_LoraWAN(const QString &parameterFilePath, const QString &ruleFilePath);

} // namespace lf
