#include "lorawan/RuleFile.h"

#include "common/BuildInfo.h"
#include "common/XmlDocument.h"
#include "lorawan/RuleFileNames.h"
#include "platform/DocumentFiles.h"
#include "platform/FileReading.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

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

// The cells of a rule file repeat a few short texts thousands of times ("Y",
// "N", "0", a byte count): each such text is decoded once and then shared,
// the same text QString::fromUtf8 makes of the bytes, without an allocation
// per cell. Longer texts (mnemonics) are decoded each time.
class ShortCellTexts {
public:
    QString text(std::string_view bytes) {
        if (bytes.size() > kLongest)
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        quint64 key = bytes.size();
        for (const char byte : bytes)
            key = key << 8 | quint8(byte);
        Slot &slot = m_slots[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
        if (!slot.used || slot.key != key) {
            slot.key = key;
            slot.used = true;
            slot.text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        return slot.text;
    }

private:
    // The key holds the length above up to six bytes: one key per text.
    static constexpr std::size_t kLongest = 6;
    static constexpr int kSlotBits = 8;
    struct Slot {
        quint64 key = 0;
        bool used = false;
        QString text;
    };
    Slot m_slots[std::size_t(1) << kSlotBits];
};

} // namespace

RuleTables readRuleTables(const xml::Node &root) {
    RuleTables tables;
    ShortCellTexts cells;
    // The root's children in one walk; a file without a list element reads
    // as an empty list.
    const xml::ChildIndex lists(root);
    for (const RuleList list : kRuleLists) {
        const bool uplink = list == RuleList::Uplink;
        const std::span<const rulefile::Name> names =
            uplink ? std::span<const rulefile::Name>(rulefile::kUplinkAttributes)
                   : std::span<const rulefile::Name>(rulefile::kDownlinkAttributes);
        std::optional<std::string_view> values[std::size(rulefile::kUplinkAttributes)];
        const std::span<std::optional<std::string_view>> found(values, names.size());
        QString defaults[std::size(rulefile::kUplinkAttributes)];
        for (std::size_t c = 0; c < names.size(); ++c)
            defaults[c] = attributeDefault(list, int(c) + 1);
        RuleRows &rows = tables.rows(list);
        const xml::Node element =
            lists.element(uplink ? rulefile::kUplinkList : rulefile::kDownlinkList);
        qsizetype elements = 0;
        for (xml::Node node = element.firstChild(); !node.isNull(); node = node.nextSibling())
            elements += node.isElement() ? 1 : 0;
        rows.reserve(elements);
        for (xml::Node node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
            // A comment in a hand-edited list is no rule: read as a row of
            // defaults it would end the table and OK would drop what follows.
            if (!node.isElement())
                continue;
            xml::attributeBytes(node, names, found);
            QStringList row;
            row.reserve(qsizetype(names.size()));
            for (std::size_t c = 0; c < names.size(); ++c)
                row << (found[c] ? cells.text(*found[c]) : defaults[c]);
            rows << std::move(row);
        }
    }
    return tables;
}

Result<RuleTables> readRuleFile(const QString &path) {
    const Result<std::optional<XmlDocument>> document = loadXmlDocumentIfPresent(path);
    if (!document)
        return Result<RuleTables>::failure(document.error());
    return document.value() ? readRuleTables(document.value()->root()) : RuleTables();
}

Result<RuleTables> parseRuleFile(const QByteArray &bytes, const QString &pathForMessages) {
    const Result<XmlDocument> document = XmlDocument::parse(bytes, pathForMessages);
    if (!document)
        return Result<RuleTables>::failure(document.error());
    return readRuleTables(document->root());
}

Result<RuleTables> RuleFileReader::read(const QString &path) {
    const Result<bool> present = fileIsPresent(path);
    if (!present)
        return Result<RuleTables>::failure(present.error());
    if (!present.value())
        return RuleTables();
    Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return Result<RuleTables>::failure(bytes.error());
    if (m_parsed && path == m_path && bytes.value() == m_bytes)
        return m_tables;
    Result<RuleTables> tables = parseRuleFile(bytes.value(), path);
    m_parsed = tables.ok();
    if (m_parsed) {
        m_path = path;
        m_bytes = std::move(bytes.value());
        m_tables = tables.value();
    }
    return tables;
}

Status writeRuleFile(const QString &path, const RuleTables &tables) {
    // The rows list their attributes in the fixed order, as they were set.
    XmlDocument document;
    xml::Element root = document.addRoot(rulefile::kRoot);
    document.appendComment(kProjectFileComment);
    for (const RuleList list : kRuleLists) {
        const QStringList names = attributeNames(list);
        xml::Element element = root.addChild(listElementName(list));
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int r = 0; r < length; ++r) {
            xml::Element row = element.addChild(rulefile::kRow);
            for (int c = 1; c <= names.size(); ++c)
                row.setAttribute(names.at(c - 1), cellOf(rows.at(r), c));
        }
    }
    return saveXmlDocument(document, path, FileAccess::Ordinary);
}

} // namespace lf
