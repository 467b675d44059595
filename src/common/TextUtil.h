#pragma once

#include <QString>

#include <optional>

namespace lf {

// Removes blanks and control characters (every character up to U+0020) from
// both ends. Unlike QString::trimmed() it leaves other Unicode spaces alone, so
// a translator's no-break space survives.
QString trimControl(const QString &text);

// A decimal whole number: optional sign, digits, nothing else (no blanks, no
// base prefix). Values outside 32 bits are not numbers. Hand-written because
// QString::toInt accepts blanks around the digits, which the files must not.
std::optional<int> parseDecimal(const QString &text);

// parseDecimal with a fallback for text that is not a whole number.
int decimalOr(const QString &text, int fallback);

// Upper-cases the ASCII letters only, as folder names and list items compare.
QString asciiUpper(const QString &text);

// Equality ignoring the case of ASCII letters.
bool equalsIgnoringAsciiCase(const QString &a, const QString &b);

// 0-9, A-F or a-f.
bool isHexDigit(QChar c);

// A rule-table flag cell or attribute that is set: "Y" in any letter case,
// blanks around it allowed. The device compiler reads Enable so, and every
// check and display follows it, so that no rule reaches the device unchecked.
bool isYesFlag(const QString &text);

} // namespace lf
