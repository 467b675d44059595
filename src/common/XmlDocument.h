#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The parser's node, known here only by name: nothing outside the XML
// document layer (XmlDocument.cpp, XmlReading.cpp, XmlWriting.cpp) sees the
// parser itself.
namespace pugi {
struct xml_node_struct;
}

namespace lf {

namespace xml {

// A node of a loaded or built document: a small value that refers into its
// document and is valid while the document lives. A null node stands for
// "not there"; every question asked of it has the empty answer.
class Node {
public:
    Node() = default;

    bool isNull() const { return m_node == nullptr; }
    bool isElement() const;
    bool isComment() const;
    // The element's name; empty for every other kind of node.
    QString name() const;
    Node firstChild() const;
    Node nextSibling() const;
    // A comment's text; empty for every other kind of node.
    QString commentText() const;
    int attributeCount() const;

    bool operator==(const Node &) const = default;

protected:
    explicit Node(pugi::xml_node_struct *node) : m_node(node) {}
    pugi::xml_node_struct *m_node = nullptr;
    friend struct NodeAccess;
};

// An element being written; see XmlDocument::addRoot.
class Element : public Node {
public:
    Element() = default;
    // Appends a child element, with text content unless text is empty.
    Element addChild(const QString &name);
    Element addTextChild(const QString &name, const QString &text);
    // Gives the first child element of that name exactly this text (nothing
    // for ""), or appends one when there is none.
    void setChildText(const QString &name, const QString &text);
    // Sets an attribute; a new one goes after those already there, so the
    // file lists them in the order they were set.
    void setAttribute(const QString &name, const QString &value);

private:
    explicit Element(pugi::xml_node_struct *node) : Node(node) {}
    friend struct NodeAccess;
};

} // namespace xml

// The one way the tool reads and writes its XML files.
//
// Readers take the document's first node as the root, whatever it is, so a
// file that starts with a comment or a processing instruction reads as if
// every element were missing. The XML declaration is no node (the standard's
// own rule): a hand-edited file that starts with <?xml ...?> reads as its
// values. Writers put nothing in front of the root.
//
// A document is refused when it is not well-formed, has a document type
// declaration (its entities would never be expanded, so its texts could not be
// read as meant), nests elements deeper than kMaxDepth or gives one element
// more than kMaxAttributes attributes; the tool's own files are three levels
// deep with at most nine attributes. Nothing is ever fetched.
class XmlDocument {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxAttributes = 64;

    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;

    // Fails with pathForMessages, the reason and the line (and column) when
    // the text is refused. (Files are read and written by
    // platform/DocumentFiles.)
    static Result<XmlDocument> parse(const QByteArray &data, const QString &pathForMessages);

    // The document's first node (null for an empty document).
    xml::Node root() const;

    // Writing: start empty, add the root first, then whatever follows it.
    void clear();
    xml::Element addRoot(const QString &name);
    // The root to edit in place; null when the first node is no element.
    xml::Element rootElement();
    void appendComment(const QString &text);

    // No declaration and no indentation: exactly the nodes that were added,
    // with a line end after a comment that follows the root.
    QByteArray toBytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

namespace xml {

// The first child element with exactly this name (case-sensitive); null when
// there is none or parent is not an element.
Node childElement(const Node &parent, QLatin1String name);
inline Node childElement(const Node &parent, const char *name) {
    return childElement(parent, QLatin1String(name));
}

// The text content of one element (text and CDATA joined, comments left out);
// nothing when it holds other elements or is no element.
std::optional<QString> elementText(const Node &node);

// The text of the named child element; nothing when the element is missing or
// holds other elements instead of text. An empty element gives "".
std::optional<QString> childText(const Node &parent, QLatin1String name);
inline std::optional<QString> childText(const Node &parent, const char *name) {
    return childText(parent, QLatin1String(name));
}

// An attribute's value; nothing when it is missing or the node has none.
std::optional<QString> attribute(const Node &node, QLatin1String name);
inline std::optional<QString> attribute(const Node &node, const char *name) {
    return attribute(node, QLatin1String(name));
}

// Several attributes in one pass over the element's attributes: values[i]
// gets the value of names[i], or nothing when it is missing.
void attributes(const Node &node, std::span<const QLatin1String> names,
                std::span<std::optional<QString>> values);

// The same as the values' UTF-8 bytes, which stay valid while the document
// lives: for a reader that takes numbers and flags from the bytes without
// making a text of each value. The names are distinct.
void attributeBytes(const Node &node, std::span<const QLatin1String> names,
                    std::span<std::optional<std::string_view>> values);

// Appends a child element, optionally with text content, to parent.
inline Element addChild(Element &parent, const QString &name) {
    return parent.addChild(name);
}
inline Element addTextChild(Element &parent, const QString &name, const QString &text) {
    return parent.addTextChild(name, text);
}

// The child elements of one element by name, collected in one walk over its
// children: for each name the first child of that name counts. For a reader
// that asks for many values of the same element.
class ChildIndex {
public:
    ChildIndex() = default;
    explicit ChildIndex(const Node &parent);

    // Null when there is no child of that name.
    Node element(QLatin1String name) const;
    // As childText(parent, name).
    std::optional<QString> text(QLatin1String name) const;

private:
    struct Entry {
        const char *name;
        std::size_t length;
        Node node;
    };
    std::vector<Entry> m_entries; // sorted by name, one per name
};

} // namespace xml
} // namespace lf
