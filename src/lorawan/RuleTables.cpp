#include "lorawan/RuleTables.h"

#include "common/BuildInfo.h"

#include "common/AtomicFile.h"
#include "common/TextUtil.h"
#include "common/XmlDocument.h"
#include "lang/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace lf {

namespace {

const QString kRootName = QStringLiteral("LoRaWAN_Set_Access");
const QString kRowName = QStringLiteral("row");

int numberOrMinusOne(const QString &text) {
    return decimalOr(text, -1);
}

QString cell(const QStringList &row, int dataColumn) {
    return row.value(dataColumn - 1);
}

QString faultMessage(const StringTable &strings, int gridRow, int messageIndex) {
    return strings[1243] + QString::number(gridRow) + strings[messageIndex];
}

} // namespace

int dataColumnCount(RuleList list) {
    return list == RuleList::Uplink ? rules::kUplinkDataColumns : rules::kDownlinkDataColumns;
}

int portColumn(RuleList list) {
    return list == RuleList::Uplink ? rules::kUplinkFPort : rules::kDownlinkFPort;
}

QString listElementName(RuleList list) {
    return list == RuleList::Uplink ? QStringLiteral("LoRaWAN_Uplink")
                                    : QStringLiteral("LoRaWAN_Downlink");
}

QStringList attributeNames(RuleList list) {
    if (list == RuleList::Uplink)
        return {
            QStringLiteral("Enable"),   QStringLiteral("StartByte"), QStringLiteral("NumByte"),
            QStringLiteral("OnChange"), QStringLiteral("OnCMD"),     QStringLiteral("OnTimer"),
            QStringLiteral("Time"),     QStringLiteral("FPort"),     QStringLiteral("Mnemonic")};
    return {QStringLiteral("Enable"), QStringLiteral("StartByte"), QStringLiteral("NumByte"),
            QStringLiteral("FPort"), QStringLiteral("Mnemonic")};
}

QString attributeDefault(RuleList list, int dataColumn) {
    if (dataColumn == rules::kEnable)
        return QStringLiteral("Y");
    if (list == RuleList::Uplink && dataColumn >= rules::kUplinkOnChange &&
        dataColumn <= rules::kUplinkOnTimer)
        return QStringLiteral("N");
    return QString();
}

int tableLength(const RuleRows &rows) {
    int length = 0;
    while (length < rows.size() && !trimControl(cell(rows.at(length), rules::kStartByte)).isEmpty())
        ++length;
    return length;
}

bool isVariablePortText(const QString &text) {
    return asciiUpper(trimControl(text)) == QLatin1String("VARIABLE");
}

PortSettings portSettingsOf(const QDomNode &parameterRoot) {
    PortSettings settings;
    // Each value on its own: a fault in one leaves the other at its default.
    if (const std::optional<QString> size =
            xml::childText(parameterRoot, QStringLiteral("LoRa_Payload_Size")))
        settings.maxPayloadSize = decimalOr(*size, 0);
    if (const std::optional<QString> port =
            xml::childText(parameterRoot, QStringLiteral("LoRa_FPort")))
        settings.fPortFixed = !isVariablePortText(*port);
    return settings;
}

Result<PortSettings> readPortSettings(const QString &parameterFilePath) {
    if (!QFileInfo::exists(parameterFilePath))
        return PortSettings{};
    const Result<XmlDocument> document = XmlDocument::load(parameterFilePath);
    if (!document)
        return Result<PortSettings>::failure(document.error());
    return portSettingsOf(document->root());
}

int ruleRowCapacity(bool fPortFixed) {
    return fPortFixed ? rules::kFixedPortRuleRows : rules::kVariablePortRuleRows;
}

Result<RuleTables> readRuleFile(const QString &path) {
    RuleTables tables;
    if (!QFileInfo::exists(path))
        return tables;
    const Result<XmlDocument> document = XmlDocument::load(path);
    if (!document)
        return Result<RuleTables>::failure(document.error());
    const QDomNode root = document->root();
    for (const RuleList list : {RuleList::Uplink, RuleList::Downlink}) {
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

Status writeRuleFile(const QString &path, const RuleTables &tables) {
    // Written with a stream writer rather than the DOM: the DOM keeps an
    // element's attributes in hash order, and the rows must list theirs in
    // the fixed order. The form is the document layer's: no declaration, no
    // indentation, the root first and the comment behind it.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(false);
    writer.writeStartElement(kRootName);
    for (const RuleList list : {RuleList::Uplink, RuleList::Downlink}) {
        const QStringList names = attributeNames(list);
        writer.writeStartElement(listElementName(list));
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int r = 0; r < length; ++r) {
            writer.writeEmptyElement(kRowName);
            for (int c = 1; c <= names.size(); ++c)
                writer.writeAttribute(names.at(c - 1), cell(rows.at(r), c));
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeComment(kProjectFileComment);
    bytes.append('\n');
    return writeFileAtomically(path, bytes);
}

int rowsBeyondGrid(const RuleRows &fileRows, int capacity) {
    return qMax(0, int(fileRows.size()) - capacity);
}

QString rowsBeyondGridMessage(RuleList list, int fileRows, int capacity,
                              const StringTable &strings) {
    const QString name = strings[list == RuleList::Uplink ? 1214 : 1215];
    const int beyond = fileRows - capacity;
    return QStringLiteral("%1: the file holds %2 rows but the table can show only %3 with the "
                          "present port setting. The %4 rows beyond (N %5 to %6) are not shown "
                          "and saving the table with OK drops them.")
        .arg(name)
        .arg(fileRows)
        .arg(capacity)
        .arg(beyond)
        .arg(capacity)
        .arg(fileRows - 1);
}

QList<RuleFault> Controllo_dati(const RuleTables &tables, const PortSettings &ports,
                                const StringTable &strings) {
    QList<RuleFault> faults;
    const int maxNumByte = ports.maxPayloadSize - 2;
    const QString bound = QString::number(maxNumByte);
    const bool portsShown = !ports.fPortFixed;

    for (const RuleList list : {RuleList::Uplink, RuleList::Downlink}) {
        const bool uplink = list == RuleList::Uplink;
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int k = 0; k < length; ++k) {
            const QStringList &row = rows.at(k);
            if (!isYesFlag(cell(row, rules::kEnable)))
                continue;
            const int gridRow = k + 1;
            auto fault = [&](int messageIndex, const QString &suffix = QString()) {
                faults << RuleFault{list, gridRow,
                                    faultMessage(strings, gridRow, messageIndex) + suffix};
            };
            const int startByte = numberOrMinusOne(cell(row, rules::kStartByte));
            if (startByte < 0 || startByte > rules::kMaxStartByte)
                fault(uplink ? 1244 : 1247);
            const int numByte = numberOrMinusOne(cell(row, rules::kNumByte));
            if (numByte < 0 || numByte > maxNumByte)
                fault(uplink ? 1245 : 1248, bound);
            if (uplink && isYesFlag(cell(row, rules::kUplinkOnTimer))) {
                const int time = numberOrMinusOne(cell(row, rules::kUplinkTime));
                if (time < rules::kMinTime || time > rules::kMaxTime)
                    fault(1246);
            }
            if (portsShown) {
                const int port = numberOrMinusOne(cell(row, portColumn(list)));
                if (port < rules::kMinPort || port > rules::kMaxPort)
                    fault(uplink ? 1254 : 1255);
            }
        }
    }
    return faults;
}

Result<QStringList> checkRuleTables(const QString &configurationFolder,
                                    const StringTable &strings) {
    const QDir folder(configurationFolder);
    const Result<PortSettings> ports =
        readPortSettings(folder.filePath(QStringLiteral("ParGen.xml")));
    if (!ports)
        return Result<QStringList>::failure(ports.error());
    Result<RuleTables> tables =
        readRuleFile(folder.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")));
    if (!tables)
        return Result<QStringList>::failure(tables.error());

    QStringList messages;
    // The window shows only the rows that fit its grid, so only those are
    // checked; the rest would be lost, which is a fault of its own.
    const int capacity = ruleRowCapacity(ports->fPortFixed);
    for (const RuleList list : {RuleList::Uplink, RuleList::Downlink}) {
        RuleRows &rows = tables->rows(list);
        if (rowsBeyondGrid(rows, capacity) > 0) {
            messages << rowsBeyondGridMessage(list, int(rows.size()), capacity, strings);
            rows = rows.mid(0, capacity);
        }
    }
    for (const RuleFault &fault : Controllo_dati(tables.value(), ports.value(), strings))
        messages << fault.message;
    return messages;
}

} // namespace lf
