#pragma once

// The codes the device reads for the LoRaWAN settings texts of the parameter
// file, and the byte form of its hex texts.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace lf {

// A band text of rfBandTexts() (trimmed, any letter case) to its code; other
// texts give 0.
std::uint8_t rfBandCode(const QString &text);
// The band text of a code, as rfBandTexts() spells it; nothing for a code
// that is no band's.
std::optional<QString> rfBandTextOfCode(std::uint8_t code);
// "PUBLIC" (trimmed, any case) 1, anything else 0.
std::uint8_t networkTypeCode(const QString &text);
// "OVER-THE-AIR ACTIVATION [OTAA]" (trimmed, any case) 1, anything else 0.
std::uint8_t activationMethodCode(const QString &text);
// The number before the first "-" of a data-rate list item; 0 without a "-".
std::uint8_t dataRateCode(const QString &text);
// Exactly "Confirmed" 1, anything else 0.
std::uint8_t transmissionTypeCode(const QString &text);
// "VARIABLE" (trimmed, any case) 1, anything else 0.
std::uint8_t portModeCode(const QString &text);
// A hex text to size bytes in the order of the text: padded on the left with
// "0" to 2 x size digits; a pair that is not hexadecimal gives 0. Nothing when
// the text is longer than the field.
std::optional<QByteArray> hexTextToBytes(const QString &text, int size);

} // namespace lf
