#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <optional>

namespace lf {

// The one way the tool reads and writes its XML files.
//
// Readers take the document's first child node as the root, whatever it is, so
// a file that starts with a declaration or a comment reads as if every element
// were missing. Writers therefore put nothing in front of the root.
class XmlDocument {
public:
    XmlDocument();

    // Fails with the path, the parser's reason and line when the file cannot be
    // read or is not well-formed XML.
    static Result<XmlDocument> load(const QString &path);
    static Result<XmlDocument> parse(const QByteArray &data, const QString &pathForMessages);

    // The document's first child node (null for an empty document).
    QDomNode root() const { return m_dom.firstChild(); }

    // Writing: start empty, add the root first, then whatever follows it.
    void clear();
    QDomElement addRoot(const QString &name);
    void appendComment(const QString &text);

    // No declaration and no indentation: exactly the nodes that were added.
    QByteArray toBytes() const;
    Status save(const QString &path) const;

    const QDomDocument &dom() const { return m_dom; }

private:
    QDomDocument m_dom;
};

namespace xml {

// The first child element with exactly this name (case-sensitive); null when
// there is none or parent is not an element.
QDomElement childElement(const QDomNode &parent, const QString &name);

// The text of the named child element; nothing when the element is missing or
// holds other elements instead of text. An empty element gives "".
std::optional<QString> childText(const QDomNode &parent, const QString &name);

// The text content of one element; nothing when it holds other elements.
std::optional<QString> elementText(const QDomNode &node);

// An attribute's value; nothing when it is missing or the node has none.
std::optional<QString> attribute(const QDomNode &node, const QString &name);

// Appends a child element, optionally with text content, to parent.
QDomElement addChild(QDomElement &parent, const QString &name);
QDomElement addTextChild(QDomElement &parent, const QString &name, const QString &text);

} // namespace xml
} // namespace lf
