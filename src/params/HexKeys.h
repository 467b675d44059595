#pragma once

#include "params/ParameterSet.h"

#include <QList>
#include <QString>

#include <optional>

namespace lf {

class StringTable;

// The identifiers and keys the device receives as bytes. A text shorter than
// its field reaches the device with zeros in front, and a pair of digits that
// is not hexadecimal as a zero byte: the user should hear of both.
struct HexKeyShortfall {
    int captionText; // string-table index of the field's caption
    int digits;      // hexadecimal digits in the text
    int length;      // digits the field holds
    bool notHex;     // the text holds a character that is not a hex digit
    bool operator==(const HexKeyShortfall &) const = default;
};

// The shortfalls of the fields the device uses with the chosen activation
// method (the JoinEUI always), in the window's order.
QList<HexKeyShortfall> hexKeyShortfalls(const ParameterSet &parameters);

// One line for a shortfall, naming the field by its caption.
QString hexKeyShortfallText(const HexKeyShortfall &shortfall, const StringTable &strings);

// Pasted text as a hexadecimal field takes it: blanks, ":" and "-" and a
// leading "0x" removed, letters in capitals. Nothing when what is left holds
// a character that is not a hexadecimal digit.
std::optional<QString> normalisedHexPaste(const QString &pasted);

// A key of the given number of hexadecimal digits (capitals) from the
// system's secure random source.
QString randomHexKey(int digits);

} // namespace lf
