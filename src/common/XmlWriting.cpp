#include "common/XmlParser.h"

// Writing: the document's nodes as the bytes the files have always held.

namespace lf {

namespace {

// Text as the files have always held it: "&" and "<" escaped, ">" only
// after "]]", a carriage return as a reference so that it survives reading.
void appendText(QByteArray &out, const char *text) {
    for (const char *p = text; *p; ++p) {
        const uchar c = uchar(*p);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            if (p - text >= 2 && p[-1] == ']' && p[-2] == ']')
                out += "&gt;";
            else
                out += '>';
            break;
        case '\r':
            out += "&#xd;";
            break;
        default:
            // Control characters cannot be carried by XML: a file holding
            // one could never be read back, so they are left out.
            if (c >= 0x20 || c == '\t' || c == '\n')
                out += char(c);
        }
    }
}

// Attribute values escape the quote and every blank but the space, so that
// reading gives back exactly what was written.
void appendAttributeValue(QByteArray &out, const char *value) {
    for (const char *p = value; *p; ++p) {
        const uchar c = uchar(*p);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            if (c >= 0x20)
                out += char(c);
        }
    }
}

void appendNode(QByteArray &out, pugi::xml_node node) {
    switch (node.type()) {
    case pugi::node_element: {
        out += '<';
        out += node.name();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            out += ' ';
            out += a.name();
            out += "=\"";
            appendAttributeValue(out, a.value());
            out += '"';
        }
        if (!node.first_child()) {
            out += "/>";
            break;
        }
        out += '>';
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            appendNode(out, child);
        out += "</";
        out += node.name();
        out += '>';
        break;
    }
    case pugi::node_pcdata:
        appendText(out, node.value());
        break;
    case pugi::node_cdata:
        out += "<![CDATA[";
        out += node.value();
        out += "]]>";
        break;
    case pugi::node_comment:
        out += "<!--";
        out += node.value();
        out += "-->";
        break;
    case pugi::node_pi:
        out += "<?";
        out += node.name();
        if (*node.value()) {
            out += ' ';
            out += node.value();
        }
        out += "?>";
        break;
    default:
        break;
    }
}

} // namespace

QByteArray XmlDocument::toBytes() const {
    QByteArray out;
    for (pugi::xml_node node = m_impl->document.first_child(); node; node = node.next_sibling()) {
        appendNode(out, node);
        if (node.type() == pugi::node_comment)
            out += '\n';
    }
    return out;
}

} // namespace lf
