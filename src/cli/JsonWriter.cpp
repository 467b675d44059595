/*
 * Writes JSON text into a caller's std::string with the same layout as Qt's indented QJsonDocument
 * output, tracking only the current depth and a stack with one "has an element yet" flag per open
 * container. Every key and value first goes through beginValue, which writes the comma, line end
 * and indentation that belong before it. open and close push and pop that stack and move the
 * depth, and key sets a flag so the value after it stays on the key's line. Strings pass through
 * appendEscaped, which copies plain ASCII in runs and encodes everything else as UTF-8 or as
 * escapes. Calls must nest: each begin is matched by its end, and inside an object every value
 * follows its key.
 */
#include "cli/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace lf::cli {

namespace {

// Lower-case hex digit for a value from 0 to 15: 11 gives 'b'.
char hexDigit(unsigned value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void appendUnicodeEscape(std::string &out, char16_t unit) {
    out += "\\u";
    out += hexDigit((unit >> 12) & 0xf);
    out += hexDigit((unit >> 8) & 0xf);
    out += hexDigit((unit >> 4) & 0xf);
    out += hexDigit(unit & 0xf);
}

// Callers pass only points of 0x80 and above, so there is no one-byte form. Each branch writes the
// lead byte and any middle continuation bytes, and the low six bits always end as the last byte.
// Example: U+00E9 gives 0xc3 (0xc0 | 0xe9 >> 6), then 0xa9 (0x80 | 0x29).
void appendUtf8(std::string &out, char32_t point) {
    if (point < 0x800) {
        out += char(0xc0 | (point >> 6));
    } else if (point < 0x10000) {
        out += char(0xe0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3f));
    } else {
        out += char(0xf0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3f));
        out += char(0x80 | ((point >> 6) & 0x3f));
    }
    out += char(0x80 | (point & 0x3f));
}

} // namespace

JsonWriter::JsonWriter(std::string &out, int depth) : m_out(out), m_depth(depth) {}

void JsonWriter::indent(int depth) {
    m_out.append(std::size_t(4) * std::size_t(depth), ' ');
}

// Nothing goes right after a key, because the value follows ": " on the same line, and nothing
// goes at top level, where no container is open. Otherwise a comma comes before every element
// except the first. The first element needs only its indentation, because open already ended the
// bracket's line.
void JsonWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasElements.empty())
        return;
    // The comma, the line end and the indentation in one append, from a
    // line of blanks deep enough for any report's nesting.
    static constexpr char kNext[] = ",\n                                                ";
    // sizeof counts the comma, the line end and the terminating zero; the rest are blanks, four
    // per level, so this is the deepest level kNext can indent by itself.
    constexpr std::size_t kDeepest = (sizeof kNext - 3) / 4;
    // Deeper nesting writes the comma and the indentation as separate appends.
    if (std::size_t(m_depth) > kDeepest) {
        if (m_hasElements.back())
            m_out += ",\n";
        indent(m_depth);
    } else if (m_hasElements.back()) {
        // Comma, line end and 4 * depth blanks; at depth 2 that is the first 10 characters.
        m_out.append(kNext, 2 + 4 * std::size_t(m_depth));
    } else {
        // Skips the comma and line end, because the line end after the opening bracket is already
        // written.
        m_out.append(kNext + 2, 4 * std::size_t(m_depth));
    }
    m_hasElements.back() = true;
}

// The bracket is placed like any other value; its elements sit one level deeper, and the new stack
// entry records that none has been written yet.
void JsonWriter::open(char bracket) {
    beginValue();
    m_out += bracket;
    m_out += '\n';
    m_hasElements.push_back(false);
    ++m_depth;
}

// A container with elements ends its last line here. An empty one already has the line end that
// open wrote, so it comes out as "[", a line break, and the bracket indented on the next line. The
// depth drops before indenting so that the bracket lines up with the line it opened on.
void JsonWriter::close(char bracket) {
    if (m_hasElements.back())
        m_out += '\n';
    m_hasElements.pop_back();
    --m_depth;
    indent(m_depth);
    m_out += bracket;
}

void JsonWriter::beginObject() {
    open('{');
}

void JsonWriter::endObject() {
    close('}');
}

void JsonWriter::beginArray() {
    open('[');
}

void JsonWriter::endArray() {
    close(']');
}

void JsonWriter::key(QStringView name) {
    beginValue();
    m_out += '"';
    appendEscaped(m_out, name);
    m_out += "\": ";
    m_afterKey = true;
}

// Called by the key template with N - 1, which drops the literal's terminating zero.
void JsonWriter::asciiKey(const char *name, qsizetype size) {
    beginValue();
    m_out += '"';
    m_out.append(name, std::size_t(size));
    m_out += "\": ";
    m_afterKey = true;
}

// Goes through a QString so that Latin-1 characters above 0x7f are encoded as UTF-8, like any
// other text.
void JsonWriter::key(QLatin1StringView name) {
    key(QStringView(QString(name)));
}

// Requires the array to have been begun last. The first number goes through value so that its
// separator depends on what came before it; every later one follows an element already written.
void JsonWriter::values(std::span<const int> numbers) {
    if (numbers.empty())
        return;
    value(numbers.front());
    // Every later element follows one already written at this level: a
    // comma, the line end and the indentation, then its digits.
    const std::size_t indentation = 4 * std::size_t(m_depth);
    const std::size_t before = m_out.size();
    // Room for the worst case per number: comma, line end, indentation and 11 characters, the
    // length of the most negative int. The string is cut back to what was used once the loop ends.
    m_out.resize(before + (numbers.size() - 1) * (2 + indentation + 11));
    char *out = m_out.data() + before;
    for (const int n : numbers.subspan(1)) {
        *out++ = ',';
        *out++ = '\n';
        out = std::fill_n(out, indentation, ' ');
        char digits[11];
        char *const end = digits + sizeof digits;
        char *begin = end;
        // The magnitude comes from unsigned negation, which also works for the most negative int.
        unsigned magnitude = n < 0 ? 0u - unsigned(n) : unsigned(n);
        do {
            *--begin = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        // The sign goes straight to out, because digits holds only the ten digits.
        if (n < 0)
            *out++ = '-';
        out = std::copy(begin, end, out);
    }
    m_out.resize(std::size_t(out - m_out.data()));
}

void JsonWriter::value(qint64 number) {
    beginValue();
    // 24 characters are enough for the 20 digits of the largest 64-bit magnitude plus a sign.
    char digits[24];
    char *end = digits + sizeof digits;
    char *begin = end;
    // Negative numbers through their magnitude as unsigned, so that the
    // smallest one has one too.
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    do {
        *--begin = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--begin = '-';
    m_out.append(begin, std::size_t(end - begin));
}

void JsonWriter::boolean(bool flag) {
    beginValue();
    m_out += flag ? "true" : "false";
}

void JsonWriter::value(QStringView text) {
    beginValue();
    m_out += '"';
    appendEscaped(m_out, text);
    m_out += '"';
}

void JsonWriter::value(QLatin1StringView text) {
    value(QStringView(QString(text)));
}

void JsonWriter::null() {
    beginValue();
    m_out += "null";
}

// No escaping or re-indenting is done: written must already be indented for the level where it
// lands.
void JsonWriter::text(const std::string &written) {
    beginValue();
    m_out += written;
}

void JsonWriter::value(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        boolean(value.toBool());
        return;
    case QJsonValue::Double: {
        // Qt keeps whole numbers apart from doubles and writes them as
        // integers; a double goes as its shortest form, a non-finite one as
        // null.
        if (value.toVariant().userType() == QMetaType::LongLong) {
            // this-> is needed because the parameter named value hides the member function.
            this->value(value.toInteger());
            return;
        }
        const double number = value.toDouble();
        beginValue();
        // 'g' with FloatingPointShortest gives the fewest digits that read back as the same
        // double, so 0.1 stays 0.1.
        m_out += std::isfinite(number)
                     ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest).toStdString()
                     : std::string("null");
        return;
    }
    case QJsonValue::String:
        this->value(QStringView(value.toString()));
        return;
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            this->value(element);
        endArray();
        return;
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = value.toObject();
        // QJsonObject iterates in key order, so members come out sorted, as Qt writes them.
        for (auto member = object.begin(); member != object.end(); ++member) {
            key(QStringView(member.key()));
            this->value(member.value());
        }
        endObject();
        return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        return;
    }
}

// Works on UTF-16 units: a run of printable ASCII other than the quote and the backslash is copied
// with one resize, and every other unit is handled on its own.
void JsonWriter::appendEscaped(std::string &out, QStringView text) {
    const char16_t *unit = text.utf16();
    const char16_t *const end = unit + text.size();
    while (unit != end) {
        // A run of characters that go as they are, copied at once.
        const char16_t *plain = unit;
        while (plain != end && *plain >= 0x20 && *plain < 0x80 && *plain != u'"' && *plain != u'\\')
            ++plain;
        if (plain != unit) {
            const std::size_t at = out.size();
            out.resize(at + std::size_t(plain - unit));
            char *to = out.data() + at;
            while (unit != plain)
                *to++ = char(*unit++);
            continue;
        }
        const char16_t u = *unit++;
        if (u < 0x80) {
            out += '\\';
            switch (u) {
            case u'"':
                out += '"';
                break;
            case u'\\':
                out += '\\';
                break;
            case 0x8:
                out += 'b';
                break;
            case 0xc:
                out += 'f';
                break;
            case 0xa:
                out += 'n';
                break;
            case 0xd:
                out += 'r';
                break;
            case 0x9:
                out += 't';
                break;
            default:
                out += "u00";
                out += hexDigit(u >> 4);
                out += hexDigit(u & 0xf);
            }
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            appendUtf8(out, QChar::surrogateToUcs4(u, *unit++));
        } else if (QChar::isSurrogate(u)) {
            // A lone half of a pair has no UTF-8: Qt writes it escaped.
            appendUnicodeEscape(out, u);
        } else {
            // Any other unit from 0x80 up is a whole code point below 0x10000 and takes two or
            // three UTF-8 bytes.
            appendUtf8(out, u);
        }
    }
}

} // namespace lf::cli
