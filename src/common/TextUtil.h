#pragma once

#include <QString>

#include <optional>
#include <string_view>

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

// The same read from a value's UTF-8 bytes, for readers that take numbers
// straight from a document without making a text of each: the same answer
// as parseDecimal(QString::fromUtf8(bytes)), since only ASCII bytes are digits.
std::optional<int> parseDecimalUtf8(std::string_view bytes);
int decimalUtf8Or(std::string_view bytes, int fallback);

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
// The same over UTF-8 bytes (no byte of a longer character is a blank or a
// control character).
bool isYesFlagUtf8(std::string_view bytes);

} // namespace lf
