#include "common/TextUtil.h"

#include <QStringView>

namespace lf {

namespace {
bool isBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

// The text without blanks and control characters at either end; no copy.
QStringView trimmedControlView(QStringView text) {
    while (!text.isEmpty() && isBlankOrControl(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlankOrControl(text.back()))
        text.chop(1);
    return text;
}
} // namespace

QString trimControl(const QString &text) {
    const QStringView trimmed = trimmedControlView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

namespace {

// A decimal integer in int's range, with an optional sign, nothing else; the
// same reading for a text and for the bytes of a file. unit(i) is the i-th
// character's code.
template <typename Unit> std::optional<int> parseDecimalUnits(qsizetype size, Unit unit) {
    qsizetype i = 0;
    bool negative = false;
    if (i < size && (unit(i) == u'+' || unit(i) == u'-')) {
        negative = unit(i) == u'-';
        ++i;
    }
    if (i == size)
        return std::nullopt;
    qint64 value = 0;
    for (; i < size; ++i) {
        const char16_t c = unit(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<int> parseDecimal(const QString &text) {
    return parseDecimalUnits(text.size(), [&text](qsizetype i) { return text.at(i).unicode(); });
}

std::optional<int> parseDecimalUtf8(std::string_view bytes) {
    return parseDecimalUnits(qsizetype(bytes.size()), [bytes](qsizetype i) {
        return char16_t(static_cast<unsigned char>(bytes[std::size_t(i)]));
    });
}

int decimalUtf8Or(std::string_view bytes, int fallback) {
    return parseDecimalUtf8(bytes).value_or(fallback);
}

int decimalOr(const QString &text, int fallback) {
    return parseDecimal(text).value_or(fallback);
}

QString asciiUpper(const QString &text) {
    // A text without small letters is shared, not copied.
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            result[i] = QChar(c - (u'a' - u'A'));
    }
    return result;
}

bool equalsIgnoringAsciiCase(const QString &a, const QString &b) {
    return a.size() == b.size() && asciiUpper(a) == asciiUpper(b);
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

bool isYesFlag(const QString &text) {
    // As asciiUpper(trimControl(text)) == "Y", without building either text.
    const QStringView flag = trimmedControlView(text);
    return flag.size() == 1 && (flag.front() == u'Y' || flag.front() == u'y');
}

bool isYesFlagUtf8(std::string_view bytes) {
    const auto blank = [](char c) { return uchar(c) <= 0x20; };
    while (!bytes.empty() && blank(bytes.front()))
        bytes.remove_prefix(1);
    while (!bytes.empty() && blank(bytes.back()))
        bytes.remove_suffix(1);
    return bytes.size() == 1 && (bytes.front() == 'Y' || bytes.front() == 'y');
}

} // namespace lf
