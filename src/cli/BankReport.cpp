/*
 * Turns a decoded bank into the two forms inspect prints: a fixed-width text listing and a JSON
 * object. Both walk the bank's fields in their order. The parameter bank then gets its stored and
 * computed checksum, and the access bank gets its uplink and downlink rule tables, whose announced
 * counts are read back by name from the decoded count fields. The helpers only format: nothing
 * here decodes bytes or checks values beyond what the DecodedBank already holds.
 */
#include "cli/BankReport.h"

#include "image/BankLayout.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace lf::cli {

namespace {

namespace A = bank::access;
namespace R = bank::access::record;

// Names the set trigger bits joined by commas: a byte with only the change and timer bits gives
// "on_change,on_timer", and a byte with no bits gives "-". Any bit outside the three known ones
// adds an "other bits" entry in two hexadecimal digits, so unknown bits are never silently dropped
// from the listing.
QString triggerNames(std::uint8_t triggers) {
    QStringList names;
    if (triggers & R::kOnChangeBit)
        names << QStringLiteral("on_change");
    if (triggers & R::kOnCmdBit)
        names << QStringLiteral("on_cmd");
    if (triggers & R::kOnTimerBit)
        names << QStringLiteral("on_timer");
    if (triggers & ~(R::kOnChangeBit | R::kOnCmdBit | R::kOnTimerBit))
        names << QStringLiteral("other bits 0x%1").arg(triggers, 2, 16, QLatin1Char('0'));
    return names.isEmpty() ? QStringLiteral("-") : names.join(u',');
}

// Numbers are shown as whole numbers, truncated through qint64, so 7.0 prints "7" and not "7.0".
// Any other value goes through toString, which gives the text of a string and an empty text for
// anything else.
QString valueText(const QJsonValue &value) {
    return value.isDouble() ? QString::number(qint64(value.toDouble())) : value.toString();
}

// Appends one rule table: a heading with the count the bank claims, a column header only when
// there are rules to list, and one right-aligned line per decoded rule. A last line then covers
// the unlisted records from the count to the end of the table.
void appendTable(QString &out, const char *name, int offset, const QList<DecodedRule> &rules,
                 std::uint32_t count) {
    out += QStringLiteral("\n%1 table at offset %2: %3 rules\n")
               .arg(QLatin1String(name))
               .arg(offset)
               .arg(count);
    if (!rules.isEmpty()) {
        out += QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                   .arg(QStringLiteral("rule"), 5)
                   .arg(QStringLiteral("start"), 6)
                   .arg(QStringLiteral("bytes"), 6)
                   .arg(QStringLiteral("port"), 5)
                   .arg(QStringLiteral("time"), 10)
                   .arg(QStringLiteral("triggers"));
    }
    for (const DecodedRule &rule : rules) {
        out += QStringLiteral("  %1 %2 %3 %4 %5 %6")
                   .arg(rule.index, 5)
                   .arg(rule.record.startByte, 6)
                   .arg(rule.record.numByte, 6)
                   .arg(rule.record.port, 5)
                   .arg(rule.record.time, 10)
                   .arg(triggerNames(rule.record.triggers));
        if (rule.reserved != 0)
            out += QStringLiteral("  reserved bytes %1").arg(rule.reserved);
        if (rule.beyondCount)
            out += QStringLiteral("  (past the rule count, not zero)");
        out += u'\n';
    }
    // The count is clamped to the table size, so a count at or above it prints no trailing line.
    // With a count of 3, the line covers records 3 up to kTableRecords - 1, and it says "zero
    // except those listed above" when any listed rule lies past the count.
    const std::uint32_t shown = std::min<std::uint32_t>(count, A::kTableRecords);
    if (shown < std::uint32_t(A::kTableRecords)) {
        bool anyBeyond = false;
        for (const DecodedRule &rule : rules)
            anyBeyond = anyBeyond || rule.beyondCount;
        out += QStringLiteral("  records %1 to %2: %3\n")
                   .arg(shown)
                   .arg(A::kTableRecords - 1)
                   .arg(anyBeyond ? QStringLiteral("zero except those listed above")
                                  : QStringLiteral("all zero"));
    }
}

// Each rule becomes a JSON object tagged with its list's name. triggers holds only the known bits,
// under short names, while trigger_bits keeps the raw byte, unknown bits included.
QJsonArray rulesToJson(const char *list, const QList<DecodedRule> &rules) {
    QJsonArray array;
    for (const DecodedRule &rule : rules) {
        QJsonArray triggers;
        if (rule.record.triggers & R::kOnChangeBit)
            triggers << QStringLiteral("change");
        if (rule.record.triggers & R::kOnCmdBit)
            triggers << QStringLiteral("cmd");
        if (rule.record.triggers & R::kOnTimerBit)
            triggers << QStringLiteral("timer");
        QJsonObject o;
        o[QLatin1String("list")] = QLatin1String(list);
        o[QLatin1String("n")] = rule.index;
        o[QLatin1String("first_byte")] = rule.record.startByte;
        o[QLatin1String("num_byte")] = rule.record.numByte;
        o[QLatin1String("triggers")] = triggers;
        o[QLatin1String("trigger_bits")] = rule.record.triggers;
        o[QLatin1String("port")] = rule.record.port;
        o[QLatin1String("time")] = double(rule.record.time);
        o[QLatin1String("reserved")] = rule.reserved;
        o[QLatin1String("beyond_count")] = rule.beyondCount;
        array.append(o);
    }
    return array;
}

// Looks up a field by key in a linear scan and returns its value as an unsigned number. A missing
// key gives 0, so its table is reported with 0 rules.
std::uint32_t fieldNumber(const DecodedBank &bank, const char *key) {
    for (const BankField &f : bank.fields) {
        if (f.key == QLatin1String(key))
            return std::uint32_t(f.value.toDouble());
    }
    return 0;
}

} // namespace

QString bankToText(const DecodedBank &bank) {
    const bool parameter = bank.kind == DecodedBank::Kind::Parameter;
    QString out =
        parameter
            ? QStringLiteral("parameter bank, %1 bytes\n").arg(bank.size)
            : QStringLiteral("access-table bank, %1 bytes\n\nsettings block\n").arg(bank.size);
    // Negative widths left-align (the field name in 24 columns) and positive ones right-align, so
    // the values line up under this header.
    out += QStringLiteral("%1 %2  %3 %4\n")
               .arg(QStringLiteral("offset"), 6)
               .arg(QStringLiteral("size"), 4)
               .arg(QStringLiteral("field"), -24)
               .arg(QStringLiteral("value"));
    for (const BankField &f : bank.fields) {
        out += QStringLiteral("%1 %2  %3 %4")
                   .arg(f.offset, 6)
                   .arg(f.size, 4)
                   .arg(f.key, -24)
                   .arg(f.isText ? u'"' + f.value.toString() + u'"' : valueText(f.value));
        if (!f.meaning.isEmpty())
            out += QStringLiteral(" (%1)").arg(f.meaning);
        out += u'\n';
    }
    if (parameter) {
        out += QStringLiteral("\nchecksum: stored %1, computed %2: %3\n")
                   .arg(bank.storedChecksum)
                   .arg(bank.computedChecksum)
                   .arg(bank.checksumMatches() ? QStringLiteral("matches")
                                               : QStringLiteral("DOES NOT MATCH"));
    } else {
        // The counts come from the settings block's uplink_count and downlink_count fields, not
        // from the length of the decoded rule lists.
        appendTable(out, "uplink", A::kUplinkTable, bank.uplink, fieldNumber(bank, "uplink_count"));
        appendTable(out, "downlink", A::kDownlinkTable, bank.downlink,
                    fieldNumber(bank, "downlink_count"));
    }
    out += QStringLiteral("\nbytes outside the named fields that are not zero: %1\n")
               .arg(bank.unnamedNonZeroBytes);
    return out;
}

QJsonObject bankToJson(const DecodedBank &bank) {
    QJsonObject root;
    const bool parameter = bank.kind == DecodedBank::Kind::Parameter;
    root[QLatin1String("bank")] =
        parameter ? QStringLiteral("parameter") : QStringLiteral("access");
    root[QLatin1String("size")] = bank.size;
    // A list in the bank's order, so that every field has the same members.
    QJsonArray fields;
    for (const BankField &f : bank.fields) {
        fields.append(QJsonObject{
            {QLatin1String("name"), f.key},
            {QLatin1String("offset"), f.offset},
            {QLatin1String("size"), f.size},
            {QLatin1String("value"), f.value},
            {QLatin1String("meaning"), f.meaning.isEmpty() ? QJsonValue() : QJsonValue(f.meaning)},
        });
    }
    root[QLatin1String("fields")] = fields;
    // All three are set to null first, so every document has the same members whichever bank it
    // describes; the branch below replaces the ones that apply.
    root[QLatin1String("checksum")] = QJsonValue();
    root[QLatin1String("uplink")] = QJsonValue();
    root[QLatin1String("downlink")] = QJsonValue();
    if (parameter) {
        QJsonObject checksum;
        checksum[QLatin1String("stored")] = double(bank.storedChecksum);
        checksum[QLatin1String("computed")] = double(bank.computedChecksum);
        checksum[QLatin1String("matches")] = bank.checksumMatches();
        root[QLatin1String("checksum")] = checksum;
    } else {
        root[QLatin1String("uplink")] = rulesToJson("uplink", bank.uplink);
        root[QLatin1String("downlink")] = rulesToJson("downlink", bank.downlink);
    }
    root[QLatin1String("unnamed_nonzero_bytes")] = bank.unnamedNonZeroBytes;
    return root;
}

} // namespace lf::cli
