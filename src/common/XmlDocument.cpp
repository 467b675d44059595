/*
 * Wraps a pugixml document behind XmlDocument and the xml::Node and xml::Element handles, for
 * building a tree (root, child elements, text, attributes, comments) and for reading it back.
 * NodeAccess converts each handle to its pugi::xml_node and back, so every method here works on
 * the underlying pugi node, with names and values crossing as UTF-8 through utf8 and fromUtf8.
 * Readers either scan a parent's children each time (childElement, attribute) or build a
 * ChildIndex once for repeated lookups by name. An index keeps pointers to the document's name
 * strings, so it serves only while those nodes live.
 */
#include "common/XmlParser.h"

#include <algorithm>
#include <cstring>

// The document: building it, and the nodes, elements and child indexes that
// readers walk.

namespace lf {

using xml::NodeAccess;
using xml::utf8;

XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;

// The document's first child of any type, so a comment appended before the root comes back here.
// rootElement gives an empty Element in that case.
xml::Node XmlDocument::root() const {
    return NodeAccess::node(m_impl->document.first_child());
}

void XmlDocument::clear() {
    // pugixml's reset frees every node, so Nodes, Elements and ChildIndexes taken earlier refer to
    // nothing afterwards.
    m_impl->document.reset();
}

xml::Element XmlDocument::rootElement() {
    const pugi::xml_node root = m_impl->document.first_child();
    return root.type() == pugi::node_element ? NodeAccess::element(root) : xml::Element();
}

// Appends after any existing top-level nodes: a second call gives a second top-level element, and
// a comment appended earlier stays ahead of this root.
xml::Element XmlDocument::addRoot(const QString &name) {
    pugi::xml_node root = m_impl->document.append_child(pugi::node_element);
    root.set_name(utf8(name).constData());
    return NodeAccess::element(root);
}

void XmlDocument::appendComment(const QString &text) {
    m_impl->document.append_child(pugi::node_comment).set_value(utf8(text).constData());
}

namespace xml {

bool Node::isElement() const {
    return NodeAccess::of(*this).type() == pugi::node_element;
}

bool Node::isComment() const {
    return NodeAccess::of(*this).type() == pugi::node_comment;
}

QString Node::name() const {
    return isElement() ? fromUtf8(NodeAccess::of(*this).name()) : QString();
}

Node Node::firstChild() const {
    return NodeAccess::node(NodeAccess::of(*this).first_child());
}

Node Node::nextSibling() const {
    return NodeAccess::node(NodeAccess::of(*this).next_sibling());
}

QString Node::commentText() const {
    return isComment() ? fromUtf8(NodeAccess::of(*this).value()) : QString();
}

// Walks the attribute list each call, so the cost grows with the attribute count.
int Node::attributeCount() const {
    int count = 0;
    for (pugi::xml_attribute a = NodeAccess::of(*this).first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

Element Element::addChild(const QString &name) {
    pugi::xml_node child = NodeAccess::of(*this).append_child(pugi::node_element);
    child.set_name(utf8(name).constData());
    return NodeAccess::element(child);
}

// With empty text no text node is added, so the element is written as empty.
Element Element::addTextChild(const QString &name, const QString &text) {
    Element child = addChild(name);
    if (!text.isEmpty()) {
        NodeAccess::of(child).append_child(pugi::node_pcdata).set_value(utf8(text).constData());
    }
    return child;
}

// Only the first child of that name is rewritten, and all of its content goes first, child
// elements and comments included. A missing child is appended at the end.
void Element::setChildText(const QString &name, const QString &text) {
    pugi::xml_node child = NodeAccess::of(*this).child(utf8(name).constData());
    if (!child) {
        addTextChild(name, text);
        return;
    }
    while (pugi::xml_node content = child.first_child())
        child.remove_child(content);
    if (!text.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(utf8(text).constData());
}

// An existing attribute is overwritten where it stands; a new one goes after the others.
void Element::setAttribute(const QString &name, const QString &value) {
    pugi::xml_node node = NodeAccess::of(*this);
    const QByteArray key = utf8(name);
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute)
        attribute = node.append_attribute(key.constData());
    attribute.set_value(utf8(value).constData());
}

// The first element child of that name in document order; a null Node for a non-element parent or
// no match.
Node childElement(const Node &parent, QLatin1String name) {
    const pugi::xml_node node = NodeAccess::of(parent);
    if (node.type() != pugi::node_element)
        return {};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && sameName(child.name(), name))
            return NodeAccess::node(child);
    }
    return {};
}

// Joins the text and CDATA children, skipping comments, and gives nothing once any child is an
// element. <a>x<!--c-->y</a> gives "xy", <a>x<b/></a> gives nothing, and <a/> gives an empty
// string. The single-piece case skips the byte buffer.
std::optional<QString> elementText(const Node &node) {
    const pugi::xml_node element = NodeAccess::of(node);
    if (element.type() != pugi::node_element)
        return std::nullopt;
    const pugi::xml_node first = element.first_child();
    // The usual case: one piece of text or none.
    if (!first)
        return QString();
    if ((first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) &&
        !first.next_sibling())
        return fromUtf8(first.value());
    QByteArray text;
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            return std::nullopt;
    }
    return QString::fromUtf8(text);
}

// Both a missing child and a child holding elements give nothing; an empty child gives an empty
// string.
std::optional<QString> childText(const Node &parent, QLatin1String name) {
    const Node element = childElement(parent, name);
    if (element.isNull())
        return std::nullopt;
    return elementText(element);
}

std::optional<QString> attribute(const Node &node, QLatin1String name) {
    const pugi::xml_node element = NodeAccess::of(node);
    if (element.type() != pugi::node_element)
        return std::nullopt;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (sameName(a.name(), name))
            return fromUtf8(a.value());
    }
    return std::nullopt;
}

// Every value is reset first, so one left unset means the attribute is absent. names[k] pairs with
// values[k]; entries past the shorter span stay unset, and a filled slot is not matched again.
void attributes(const Node &node, std::span<const QLatin1String> names,
                std::span<std::optional<QString>> values) {
    for (std::optional<QString> &value : values)
        value.reset();
    const pugi::xml_node element = NodeAccess::of(node);
    if (element.type() != pugi::node_element)
        return;
    const std::size_t count = std::min(names.size(), values.size());
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        for (std::size_t k = 0; k < count; ++k) {
            if (!values[k] && sameName(a.name(), names[k])) {
                values[k] = fromUtf8(a.value());
                break;
            }
        }
    }
}

// The views point into the document's own attribute values, so they last only as long as those
// attributes stay unchanged.
void attributeBytes(const Node &node, std::span<const QLatin1String> names,
                    std::span<std::optional<std::string_view>> values) {
    for (std::optional<std::string_view> &value : values)
        value.reset();
    const pugi::xml_node element = NodeAccess::of(node);
    if (element.type() != pugi::node_element)
        return;
    const std::size_t count = std::min(names.size(), values.size());
    if (count == 0)
        return;
    // Files list a row's attributes in the order of names, as the tool
    // writes them: the name after the last one found is tried first.
    std::size_t next = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char *name = a.name();
        for (std::size_t tried = 0; tried < count; ++tried) {
            // With names {N, Type, Len} and attributes in that order, N matches at k 0 and sets
            // next to 1, so Type and then Len each match on their first try. After the last name,
            // next equals count and the modulo wraps to 0.
            const std::size_t k = (next + tried) % count;
            // The first byte is compared before sameName to turn most mismatches away cheaply; an
            // empty name never matches.
            if (!values[k] && !names[k].isEmpty() && name[0] == names[k].data()[0] &&
                sameName(name, names[k])) {
                values[k] = std::string_view(a.value());
                next = k + 1;
                break;
            }
        }
    }
}

namespace {

// Byte order, with a prefix before the longer name: "Rule" sorts before "Rules". The sign of the
// result carries the order.
int compareNames(const char *a, std::size_t aLength, const char *b, std::size_t bLength) {
    const int c = std::memcmp(a, b, std::min(aLength, bLength));
    if (c != 0)
        return c;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

} // namespace

// A parent that is not an element gives an empty index, whose lookups all give a null Node.
ChildIndex::ChildIndex(const Node &parent) {
    const pugi::xml_node node = NodeAccess::of(parent);
    if (node.type() != pugi::node_element)
        return;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            m_entries.push_back({child.name(), std::strlen(child.name()), NodeAccess::node(child)});
    }
    // Sorted by name with equal names in document order, then only the first
    // of each name kept: a lookup by name finds the first child of that name.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return compareNames(a.name, a.length, b.name, b.length) < 0;
    });
    // unique keeps the first of each run of equal names, and the stable sort left each run in
    // document order. So a lookup finds the same child that childElement would.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const Entry &a, const Entry &b) {
                                    return compareNames(a.name, a.length, b.name, b.length) == 0;
                                }),
                    m_entries.end());
}

// Binary search over the sorted names. For entries {A, Rule, Rules}, looking up "Rul" lands on
// Rule, whose name differs, so the result is null.
Node ChildIndex::element(QLatin1String name) const {
    const auto length = std::size_t(name.size());
    const auto found = std::lower_bound(
        m_entries.begin(), m_entries.end(), name, [length](const Entry &e, QLatin1String n) {
            return compareNames(e.name, e.length, n.data(), length) < 0;
        });
    if (found == m_entries.end() || compareNames(found->name, found->length, name.data(), length))
        return {};
    return found->node;
}

// Gives the same result as childText, with the lookup made through the index.
std::optional<QString> ChildIndex::text(QLatin1String name) const {
    const Node node = element(name);
    if (node.isNull())
        return std::nullopt;
    return elementText(node);
}

} // namespace xml
} // namespace lf
