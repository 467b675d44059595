#include "common/XmlParser.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"

#include <QRegularExpression>
#include <QStringConverter>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

// Reading: the text checked and decoded, parsed, and refused where it is not
// well-formed or beyond what the tool accepts.

namespace lf {

namespace {

using xml::fromUtf8;

// Where in the text a fault lies, for the message.
struct Fault {
    QString reason;
    std::ptrdiff_t offset = 0;
    // Well-formed, but beyond what the tool accepts.
    bool refused = false;
};

// Line and column (in characters) of a byte offset of UTF-8 text, both from 1.
std::pair<int, int> lineAndColumn(const QByteArray &bytes, std::ptrdiff_t offset) {
    const char *text = bytes.constData();
    offset = std::clamp<std::ptrdiff_t>(offset, 0, bytes.size());
    int line = 1;
    std::ptrdiff_t lineStart = 0;
    for (std::ptrdiff_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    int column = 1;
    for (std::ptrdiff_t i = lineStart; i < offset; ++i) {
        if ((uchar(text[i]) & 0xC0) != 0x80)
            ++column;
    }
    return {line, column};
}

// The text as UTF-8: a byte-order mark or a declared encoding other than
// UTF-8 is decoded first. Nothing when the encoding is not known here.
std::optional<QByteArray> asUtf8(const QByteArray &data, QString &reason) {
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(data, u'<');
    QByteArray declared;
    if (!encoding && data.startsWith("<?xml")) {
        const qsizetype end = data.indexOf("?>");
        static const QRegularExpression pattern(
            QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        const QRegularExpressionMatch match =
            pattern.match(QString::fromLatin1(data.left(end < 0 ? 0 : end)));
        if (match.hasMatch()) {
            declared = match.captured(1).toLatin1();
            const QByteArray lower = declared.toLower();
            if (lower != "utf-8" && lower != "utf8") {
                encoding = QStringConverter::encodingForName(declared.constData());
                if (!encoding) {
                    reason = toolMessage(ToolMessage::XmlEncodingUnsupported,
                                         {QString::fromLatin1(declared)});
                    return std::nullopt;
                }
            }
        }
    }
    if (!encoding || *encoding == QStringConverter::Utf8)
        return data;
    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        reason = toolMessage(ToolMessage::XmlEncodingInvalid);
        return std::nullopt;
    }
    return text.toUtf8();
}

Fault tooDeep(std::ptrdiff_t offset) {
    return Fault{toolMessage(ToolMessage::XmlNestedTooDeep, {argument(XmlDocument::kMaxDepth)}),
                 offset, true};
}

// The one walk over the text before the parse, for what the parser would not
// refuse or would refuse only after building a node for each tag:
// - every byte sequence is valid UTF-8 and no character is one that XML
//   forbids (control characters other than TAB, line feed and carriage
//   return);
// - a first look at the tags alone, so that a document nested far too deep is
//   refused without the memory and time its tree would take. Comments, CDATA,
//   processing instructions and quoted attribute values are skipped; the tree
//   walk after the parse decides all else;
// - whether any value holds a reference or a '<' the tree walk must look at.
// A character fault anywhere comes before a nesting fault.
class TextCheck {
public:
    explicit TextCheck(const QByteArray &text)
        : m_begin(reinterpret_cast<const uchar *>(text.constData())), m_end(m_begin + text.size()) {
    }

    std::optional<Fault> run() {
        const uchar *p = m_begin;
        std::optional<Fault> nesting;
        bool stoppedEarly = false;
        int depth = 0;
        // The tags are looked at until a fault, a document type or a tag
        // cut off; the characters to the end.
        while (p && p < m_end && !nesting) {
            p = until(p, [](uchar c) { return c == '<'; });
            if (!p || p == m_end)
                break;
            const std::string_view tag(reinterpret_cast<const char *>(p), std::size_t(m_end - p));
            if (tag.starts_with("<!--")) {
                p = skipPast(p + 4, '-', "-->");
            } else if (tag.starts_with("<![CDATA[")) {
                p = skipPast(p + 9, ']', "]]>");
            } else if (tag.starts_with("<?")) {
                p = skipPast(p + 2, '?', "?>");
            } else if (tag.starts_with("<!")) {
                stoppedEarly = true;
                break; // a document type: refused after the parse
            } else if (tag.starts_with("</")) {
                --depth;
                p = skipPast(p + 2, '>', ">");
            } else {
                const uchar *name = p + 1;
                char quote = 0;
                ++p;
                for (;;) {
                    p = quote ? until(p, [quote](uchar c) { return c == uchar(quote) || c == '<'; })
                              : until(p, [](uchar c) { return c == '>' || c == '"' || c == '\''; });
                    if (!p || p == m_end || (!quote && *p == '>'))
                        break;
                    if (*p == '<') {
                        m_lessThanInValue = true;
                        ++p;
                        continue;
                    }
                    quote = quote ? 0 : char(*p);
                    ++p;
                }
                if (!p || p == m_end)
                    break; // a tag cut off: the parse reports it
                if (p[-1] != '/' && ++depth > XmlDocument::kMaxDepth)
                    nesting = tooDeep(name - m_begin);
                ++p;
            }
        }
        m_tagsLookedAt = !nesting && !stoppedEarly && p == m_end;
        if (p && p < m_end)
            until(p, [](uchar) { return false; });
        if (m_fault)
            return m_fault;
        return nesting;
    }

    // Whether a text or attribute value may hold a reference or an attribute
    // value a '<': false only when the tags were looked at to the end and
    // neither showed, so that the tree walk need not look at every value
    // again. Known after run().
    bool valuesNeedDecoding() const { return !m_tagsLookedAt || m_ampersand || m_lessThanInValue; }

private:
    // Past the first mark (which starts with first) from p; the end when
    // there is none. Null after a character fault.
    const uchar *skipPast(const uchar *p, uchar first, std::string_view mark) {
        while (p && p < m_end) {
            p = until(p, [first](uchar c) { return c == first; });
            if (!p || p == m_end)
                return p;
            if (std::size_t(m_end - p) >= mark.size() &&
                std::memcmp(p, mark.data(), mark.size()) == 0)
                return p + mark.size();
            ++p;
        }
        return p;
    }

    // The bytes that need a look: every byte a mode of the walk stops at, '&',
    // control characters and the bytes of longer characters.
    static constexpr std::array<bool, 256> kLook = [] {
        std::array<bool, 256> look{};
        for (int c = 0; c < 256; ++c)
            look[std::size_t(c)] =
                c < 0x20 || c >= 0x80 ||
                std::string_view("<>\"'&-]?").find(char(c)) != std::string_view::npos;
        return look;
    }();

    // The characters from p checked up to the first ASCII byte that stops
    // (at its position) or the end; null at a character fault, kept in
    // m_fault.
    template <typename Stop> const uchar *until(const uchar *p, Stop stop) {
        for (;;) {
            // The bulk of a file is printable ASCII that no mode stops at.
            while (m_end - p >= 4 && !kLook[p[0]] && !kLook[p[1]] && !kLook[p[2]] && !kLook[p[3]])
                p += 4;
            while (p < m_end && !kLook[*p])
                ++p;
            if (p == m_end)
                return p;
            const uchar c = *p;
            if (c >= 0x20 && c < 0x80) {
                if (stop(c))
                    return p;
                m_ampersand |= c == '&';
                ++p;
                continue;
            }
            if (c < 0x20) {
                if (c == '\t' || c == '\n' || c == '\r') {
                    if (stop(c))
                        return p;
                    ++p;
                    continue;
                }
                m_fault = Fault{toolMessage(ToolMessage::XmlCharacterNotAllowed,
                                            {QString::asprintf("%04X", unsigned(c))}),
                                p - m_begin};
                return nullptr;
            }
            const std::ptrdiff_t length = sequenceLength(p);
            if (length == 0) {
                m_fault = Fault{toolMessage(ToolMessage::XmlNotUtf8), p - m_begin};
                return nullptr;
            }
            p += length;
        }
    }

    // The length of the valid UTF-8 sequence of a character XML allows that
    // starts at p with a byte of 0x80 or more; 0 when there is none.
    std::ptrdiff_t sequenceLength(const uchar *p) const {
        const uchar c = *p;
        int length = 0;
        char32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        }
        bool valid = length > 0 && length <= m_end - p;
        for (int k = 1; valid && k < length; ++k) {
            valid = (p[k] & 0xC0) == 0x80;
            code = (code << 6) | (p[k] & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
        return valid ? length : 0;
    }

    const uchar *m_begin;
    const uchar *m_end;
    std::optional<Fault> m_fault;
    bool m_ampersand = false;
    bool m_lessThanInValue = false;
    bool m_tagsLookedAt = false;
};

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

char *putUtf8(char *out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Replaces the references of a text or attribute value by their characters,
// in place (a reference is never shorter than its character). Only the five
// predefined entities and character references exist: with no document type
// declaration any other name is undefined, and the document is refused.
// Returns where a fault lies, or null.
const char *decodeReferences(char *text, bool attribute) {
    char *in = std::strpbrk(text, attribute ? "&<" : "&");
    if (!in)
        return nullptr;
    char *out = in;
    while (*in) {
        if (*in == '<')
            return in;
        if (*in != '&') {
            *out++ = *in++;
            continue;
        }
        const char *start = in;
        const char *semicolon = std::strchr(in, ';');
        if (!semicolon || semicolon - in > 32)
            return start;
        const std::string_view name(in + 1, std::size_t(semicolon - in - 1));
        char32_t code = 0;
        if (name == "lt") {
            code = '<';
        } else if (name == "gt") {
            code = '>';
        } else if (name == "amp") {
            code = '&';
        } else if (name == "apos") {
            code = '\'';
        } else if (name == "quot") {
            code = '"';
        } else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return start;
            for (const char d : digits) {
                int value = -1;
                if (d >= '0' && d <= '9')
                    value = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    value = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    value = d - 'A' + 10;
                if (value < 0)
                    return start;
                code = code * (hex ? 16 : 10) + char32_t(value);
                if (code > 0x10FFFF)
                    return start;
            }
            if (!isXmlCharacter(code))
                return start;
        } else {
            return start;
        }
        out = putUtf8(out, code);
        in = const_cast<char *>(semicolon) + 1;
    }
    *out = '\0';
    return nullptr;
}

bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(const char *text) {
    for (; *text; ++text) {
        if (!isBlankChar(*text))
            return false;
    }
    return true;
}

// The same over a range: the caller's bytes need not end in a terminator.
bool isBlank(const char *begin, const char *end) {
    return std::all_of(begin, end, isBlankChar);
}

// Everything the parser leaves to its user, in one walk without recursion:
// the declaration taken out, exactly one root element, no document type,
// the depth and attribute bounds, unique attribute names, references
// decoded (unless the text has none: decode false). base is the start of
// the parsed text, for the fault's offset.
std::optional<Fault> checkTree(pugi::xml_document &document, const char *base, bool decode) {
    const auto at = [base](const char *p) { return std::ptrdiff_t(p - base); };
    int roots = 0;
    for (pugi::xml_node node = document.first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        switch (node.type()) {
        case pugi::node_declaration:
            // "<?xml" at the very start is no node; anywhere else it is an error.
            if (node != document.first_child() || at(node.name()) != 2)
                return Fault{toolMessage(ToolMessage::XmlDeclarationNotAtStart),
                             at(node.name()) - 2};
            document.remove_child(node);
            break;
        case pugi::node_doctype:
            return Fault{toolMessage(ToolMessage::XmlDoctypeRefused), at(node.value()), true};
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (node.type() == pugi::node_cdata || !isBlank(node.value())) {
                const char *text = node.value();
                text += std::strspn(text, " \t\r\n");
                return Fault{toolMessage(ToolMessage::XmlTextOutsideRoot), at(text)};
            }
            document.remove_child(node);
            break;
        case pugi::node_element:
            if (++roots > 1)
                return Fault{toolMessage(ToolMessage::XmlSecondRoot), at(node.name())};
            break;
        default:
            break;
        }
        node = next;
    }
    if (roots == 0)
        return Fault{toolMessage(ToolMessage::XmlNoRoot), 0};

    // Depth-first through the elements, one level per step down.
    int depth = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            ++depth;
            if (depth > XmlDocument::kMaxDepth)
                return tooDeep(at(node.name()));
            const char *names[XmlDocument::kMaxAttributes];
            int count = 0;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                if (count == XmlDocument::kMaxAttributes) {
                    return Fault{toolMessage(ToolMessage::XmlTooManyAttributes,
                                             {argument(XmlDocument::kMaxAttributes)}),
                                 at(node.name()), true};
                }
                const char *name = a.name();
                for (int k = 0; k < count; ++k) {
                    if (names[k][0] == name[0] && std::strcmp(names[k], name) == 0)
                        return Fault{
                            toolMessage(ToolMessage::XmlAttributeTwice, {fromUtf8(a.name())}),
                            at(a.name())};
                }
                names[count++] = name;
                if (!decode)
                    continue;
                char *value = const_cast<char *>(a.value());
                if (const char *fault = decodeReferences(value, true)) {
                    return Fault{*fault == '<' ? toolMessage(ToolMessage::XmlLessThanInAttribute)
                                               : toolMessage(ToolMessage::XmlBadReference),
                                 at(fault)};
                }
            }
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            --depth;
        } else if (decode && node.type() == pugi::node_pcdata) {
            if (const char *fault = decodeReferences(const_cast<char *>(node.value()), false))
                return Fault{toolMessage(ToolMessage::XmlBadReference), at(fault)};
        }
        // Next: the sibling, or the sibling of the nearest ancestor that has one.
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node.type() == pugi::node_element)
                --depth;
            else
                node = pugi::xml_node();
        }
        if (node)
            node = node.next_sibling();
    }
    return std::nullopt;
}

} // namespace

Result<XmlDocument> XmlDocument::parse(const QByteArray &data, const QString &pathForMessages) {
    const auto failure = [&pathForMessages](ToolMessage message, const QString &reason,
                                            const QByteArray &text, std::ptrdiff_t offset) {
        const auto [line, column] = lineAndColumn(text, offset);
        return Result<XmlDocument>::failure(toolMessage(
            message, {displayPath(pathForMessages), reason, argument(line), argument(column)}));
    };
    QString reason;
    const std::optional<QByteArray> text = asUtf8(data, reason);
    if (!text)
        return failure(ToolMessage::NotWellFormedXml, reason, data, 0);
    TextCheck textCheck(*text);
    if (const std::optional<Fault> fault = textCheck.run()) {
        return failure(fault->refused ? ToolMessage::XmlRefused : ToolMessage::NotWellFormedXml,
                       fault->reason, *text, fault->offset);
    }

    XmlDocument document;
    // The parser works in a copy of its own, which the document then owns:
    // names and values point into it, and their offsets give the lines.
    const std::size_t size = std::size_t(text->size());
    char *buffer = static_cast<char *>(pugi::get_memory_allocation_function()(size + 1));
    if (!buffer)
        return failure(ToolMessage::NotWellFormedXml, toolMessage(ToolMessage::OutOfMemory), *text,
                       0);
    std::memcpy(buffer, text->constData(), size);
    buffer[size] = '\0';
    // No escapes from the parser: references are decoded by checkTree, which
    // refuses the ones that are not defined. Whitespace-only text is kept
    // only where it is an element's whole content.
    constexpr unsigned options = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                 pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                 pugi::parse_doctype | pugi::parse_ws_pcdata_single |
                                 pugi::parse_fragment;
    // The parser takes the last byte for its own end mark; handing it the
    // terminator keeps the text's last character (trailing text is refused).
    const pugi::xml_parse_result parsed = document.m_impl->document.load_buffer_inplace_own(
        buffer, size + 1, options, pugi::encoding_utf8);
    if (!parsed) {
        // An error with nothing but blanks after it is a text that stops
        // early (an element left open, a tag cut off): said so, at its end.
        const std::ptrdiff_t rest = std::ptrdiff_t(size) - parsed.offset;
        if (rest <= 0 || isBlank(text->constData() + parsed.offset, text->constData() + size)) {
            return failure(ToolMessage::NotWellFormedXml, toolMessage(ToolMessage::XmlEndsEarly),
                           *text, std::ptrdiff_t(size));
        }
        return failure(ToolMessage::NotWellFormedXml, QString::fromLatin1(parsed.description()),
                       *text, parsed.offset);
    }
    if (const std::optional<Fault> fault =
            checkTree(document.m_impl->document, buffer, textCheck.valuesNeedDecoding())) {
        return failure(fault->refused ? ToolMessage::XmlRefused : ToolMessage::NotWellFormedXml,
                       fault->reason, *text, fault->offset);
    }
    return document;
}

} // namespace lf
