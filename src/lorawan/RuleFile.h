#pragma once

// LoRaWAN_SetAccess.xml: the two rule lists, one row element per rule, each
// cell an attribute (names: RuleFileNames.h).

#include "common/Result.h"
#include "lorawan/RuleTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lf {

namespace xml {
class Node;
}

// The list element of the file, and the row attributes in data-column order.
QString listElementName(RuleList list);
QStringList attributeNames(RuleList list);
// The text a cell receives when its attribute is missing: "Y" for Enable, "N"
// for the three triggers, empty otherwise.
QString attributeDefault(RuleList list, int dataColumn);

// Reads LoRaWAN_SetAccess.xml: every element of a list element is one row,
// each attribute is read on its own with its default when missing. A missing
// file or list element gives an empty list; a file that is not well-formed XML
// fails with its path, the parser's reason and line.
Result<RuleTables> readRuleFile(const QString &path);
// The same from the first node of a loaded rule file.
RuleTables readRuleTables(const xml::Node &root);
// The same for the bytes of a rule file that exists; pathForMessages names it
// in the failure.
Result<RuleTables> parseRuleFile(const QByteArray &bytes, const QString &pathForMessages);

// The rule file as a window reads it at each opening: its bytes are read
// every time, but parsed again only when they differ from the bytes last
// parsed, so an opening after an unchanged file costs a read, not a parse.
// The outcome is readRuleFile's.
class RuleFileReader {
public:
    Result<RuleTables> read(const QString &path);

private:
    QString m_path;
    QByteArray m_bytes;
    RuleTables m_tables;
    bool m_parsed = false;
};

// Writes the tables whole (root, the two lists, then the comment
// "SW_VERSION = 1.000"), each list up to its table end, every attribute
// always and exactly as the cell text.
Status writeRuleFile(const QString &path, const RuleTables &tables);

} // namespace lf
