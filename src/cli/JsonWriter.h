#pragma once

// JSON text written straight into one buffer, byte for byte as Qt's
// QJsonDocument::toJson(Indented) writes it: four blanks per level, ": "
// after a key, an empty container as "[\n" and its closing bracket on a line
// of its own, strings in UTF-8 with the same escapes. A report of thousands
// of rules (map --json, check's warnings) is then written without building a
// tree of QJsonObjects first and indenting it afterwards; the text stays the
// one scripts and the stored outputs have always seen.

#include <QJsonValue>
#include <QLatin1StringView>
#include <QStringView>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lf::cli {

class JsonWriter {
public:
    // Appends to out; depth is the level of the first container opened (1
    // for a member's value inside the document's object).
    explicit JsonWriter(std::string &out, int depth = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // An object's member name. QJsonObject orders its members by name, so the
    // caller gives them in that order.
    void key(QStringView name);
    void key(QLatin1StringView name);
    // A name spelled in the code: ASCII that needs no escape, copied as it is.
    template <std::size_t N> void key(const char (&name)[N]) { asciiKey(name, N - 1); }

    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    // Each number as an element of the array begun last: the same text as
    // value(n) for each, written at once (an overlap lists thousands of
    // rules).
    void values(std::span<const int> numbers);
    // Not value(bool): a string literal would turn into a bool before a
    // QStringView.
    void boolean(bool flag);
    void value(QStringView text);
    void value(const QString &text) { value(QStringView(text)); }
    template <std::size_t N> void value(const char16_t (&text)[N]) { value(QStringView(text)); }
    void value(QLatin1StringView text);
    void value(const QJsonValue &value);
    void null();

    // A value written elsewhere for this writer's current level (see
    // JsonReport::setWritten).
    void text(const std::string &written);

    // text as a JSON string's content, escaped as Qt escapes it.
    static void appendEscaped(std::string &out, QStringView text);

private:
    void asciiKey(const char *name, qsizetype size);
    void beginValue();
    void open(char bracket);
    void close(char bracket);
    void indent(int depth);

    std::string &m_out;
    int m_depth;
    // For each open container: whether it has an element yet.
    std::vector<bool> m_hasElements;
    bool m_afterKey = false;
};

} // namespace lf::cli
