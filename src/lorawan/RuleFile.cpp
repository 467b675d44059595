#include "lorawan/RuleFile.h"

#include "common/AtomicFile.h"
#include "common/BuildInfo.h"
#include "common/XmlDocument.h"
#include "lorawan/RuleFileNames.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace lf {

QString listElementName(RuleList list) {
    return list == RuleList::Uplink ? rulefile::kUplinkList : rulefile::kDownlinkList;
}

QStringList attributeNames(RuleList list) {
    QStringList names;
    if (list == RuleList::Uplink) {
        for (rulefile::Name name : rulefile::kUplinkAttributes)
            names << name;
    } else {
        for (rulefile::Name name : rulefile::kDownlinkAttributes)
            names << name;
    }
    return names;
}

QString attributeDefault(RuleList list, int dataColumn) {
    if (dataColumn == rules::kEnable)
        return QStringLiteral("Y");
    if (list == RuleList::Uplink && dataColumn >= rules::kUplinkOnChange &&
        dataColumn <= rules::kUplinkOnTimer)
        return QStringLiteral("N");
    return QString();
}

namespace {

RuleTables rulesOf(const XmlDocument &document) {
    RuleTables tables;
    const QDomNode root = document.root();
    for (const RuleList list : kRuleLists) {
        const QStringList names = attributeNames(list);
        // A file without the list element reads as an empty list.
        const QDomNodeList nodes = xml::childElement(root, listElementName(list)).childNodes();
        RuleRows &rows = tables.rows(list);
        for (int k = 0; k < nodes.size(); ++k) {
            // A comment in a hand-edited list is no rule: read as a row of
            // defaults it would end the table and OK would drop what follows.
            const QDomNode node = nodes.at(k);
            if (!node.isElement())
                continue;
            QStringList row;
            for (int c = 1; c <= names.size(); ++c)
                row << xml::attribute(node, names.at(c - 1)).value_or(attributeDefault(list, c));
            rows << row;
        }
    }
    return tables;
}

} // namespace

Result<RuleTables> readRuleFile(const QString &path) {
    if (!QFileInfo::exists(path))
        return RuleTables();
    const Result<XmlDocument> document = XmlDocument::load(path);
    if (!document)
        return Result<RuleTables>::failure(document.error());
    return rulesOf(document.value());
}

Result<RuleTables> parseRuleFile(const QByteArray &bytes, const QString &pathForMessages) {
    const Result<XmlDocument> document = XmlDocument::parse(bytes, pathForMessages);
    if (!document)
        return Result<RuleTables>::failure(document.error());
    return rulesOf(document.value());
}

Status writeRuleFile(const QString &path, const RuleTables &tables) {
    // Written with a stream writer rather than the DOM: the DOM keeps an
    // element's attributes in hash order, and the rows must list theirs in
    // the fixed order. The form is the document layer's: no declaration, no
    // indentation, the root first and the comment behind it.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(false);
    writer.writeStartElement(rulefile::kRoot);
    for (const RuleList list : kRuleLists) {
        const QStringList names = attributeNames(list);
        writer.writeStartElement(listElementName(list));
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int r = 0; r < length; ++r) {
            writer.writeEmptyElement(rulefile::kRow);
            for (int c = 1; c <= names.size(); ++c)
                writer.writeAttribute(names.at(c - 1), cellOf(rows.at(r), c));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeComment(kProjectFileComment);
    bytes.append('\n');
    return writeFileAtomically(path, bytes);
}

} // namespace lf
