#pragma once

// What the XML document layer's own files share: the parser's types behind
// the small value types of XmlDocument.h. Only XmlDocument.cpp,
// XmlReading.cpp and XmlWriting.cpp include this.

#include "common/XmlDocument.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <pugixml.hpp>

#include <cstring>

namespace lf {

namespace xml {

// The one place that turns the wrappers into the parser's nodes and back.
struct NodeAccess {
    static pugi::xml_node of(const Node &node) { return pugi::xml_node(node.m_node); }
    static Node node(pugi::xml_node node) { return Node(node.internal_object()); }
    static Element element(pugi::xml_node node) { return Element(node.internal_object()); }
};

inline QString fromUtf8(const char *text) {
    return QString::fromUtf8(text, qsizetype(std::strlen(text)));
}

inline QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

inline bool sameName(const char *name, QLatin1String wanted) {
    const auto size = std::size_t(wanted.size());
    return std::strncmp(name, wanted.data(), size) == 0 && name[size] == '\0';
}

} // namespace xml

struct XmlDocument::Impl {
    pugi::xml_document document;
};

} // namespace lf
