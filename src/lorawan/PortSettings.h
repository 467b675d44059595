#pragma once

// LoRa_Payload_Size and LoRa_FPort of ParGen.xml, as they bound the rules:
// read by the rule window, its check and the payload check of the update step.

#include "common/Result.h"

#include <QString>

#include <compare>

namespace lf {

namespace xml {
class ChildIndex;
}

struct PortSettings {
    // 0 when not set (no file, no element, not a whole number).
    int maxPayloadSize = 0;
    // False only for LoRa_FPort "VARIABLE" (trimmed, any letter case).
    bool fPortFixed = true;

    // Ordered as a whole, so that a result kept per port setting is never
    // shared by settings that differ in any value.
    auto operator<=>(const PortSettings &) const = default;
};

// The LoRa_FPort text that gives every rule its own port: "VARIABLE",
// trimmed, in any letter case. Every other text means one fixed port.
bool isVariablePortText(const QString &text);

// The two values from the children of the first node of a loaded ParGen.xml
// (xml::ChildIndex of its root), each read on its own; an empty index gives
// the defaults.
PortSettings portSettingsOf(const xml::ChildIndex &parameterValues);

// A missing parameter file gives the defaults; a file that is not well-formed
// XML fails with its path, the parser's reason and line.
Result<PortSettings> readPortSettings(const QString &parameterFilePath);

} // namespace lf
