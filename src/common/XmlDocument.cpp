#include "common/XmlDocument.h"

#include "common/AtomicFile.h"
#include "common/ToolMessages.h"

namespace lf {

XmlDocument::XmlDocument() = default;

Result<XmlDocument> XmlDocument::load(const QString &path) {
    Result<QByteArray> data = readWholeFile(path);
    if (!data)
        return Result<XmlDocument>::failure(data.error());
    return parse(data.value(), path);
}

Result<XmlDocument> XmlDocument::parse(const QByteArray &data, const QString &pathForMessages) {
    XmlDocument document;
    QString reason;
    int line = 0;
    int column = 0;
    if (!document.m_dom.setContent(data, false, &reason, &line, &column)) {
        return Result<XmlDocument>::failure(
            toolMessage(ToolMessage::NotWellFormedXml,
                        {displayPath(pathForMessages), reason, argument(line), argument(column)}));
    }
    return document;
}

void XmlDocument::clear() {
    m_dom = QDomDocument();
}

QDomElement XmlDocument::addRoot(const QString &name) {
    QDomElement root = m_dom.createElement(name);
    m_dom.appendChild(root);
    return root;
}

void XmlDocument::appendComment(const QString &text) {
    m_dom.appendChild(m_dom.createComment(text));
}

QByteArray XmlDocument::toBytes() const {
    return m_dom.toByteArray(-1);
}

Status XmlDocument::save(const QString &path) const {
    return writeFileAtomically(path, toBytes());
}

namespace xml {

QDomElement childElement(const QDomNode &parent, const QString &name) {
    if (parent.isNull())
        return {};
    return parent.firstChildElement(name);
}

std::optional<QString> elementText(const QDomNode &node) {
    if (!node.isElement())
        return std::nullopt;
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection())
            text += child.nodeValue();
        else if (child.isElement())
            return std::nullopt;
    }
    return text;
}

std::optional<QString> childText(const QDomNode &parent, const QString &name) {
    const QDomElement element = childElement(parent, name);
    if (element.isNull())
        return std::nullopt;
    return elementText(element);
}

std::optional<QString> attribute(const QDomNode &node, const QString &name) {
    if (!node.isElement())
        return std::nullopt;
    const QDomElement element = node.toElement();
    if (!element.hasAttribute(name))
        return std::nullopt;
    return element.attribute(name);
}

QDomElement addChild(QDomElement &parent, const QString &name) {
    QDomElement child = parent.ownerDocument().createElement(name);
    parent.appendChild(child);
    return child;
}

QDomElement addTextChild(QDomElement &parent, const QString &name, const QString &text) {
    QDomElement child = addChild(parent, name);
    if (!text.isEmpty())
        child.appendChild(parent.ownerDocument().createTextNode(text));
    return child;
}

} // namespace xml
} // namespace lf
