#include "lorawan/BufferMap.h"

#include "common/TextUtil.h"
#include "common/ToolMessages.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleCheck.h"
#include "lorawan/RuleFile.h"
#include "session/ProjectFiles.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>
#include <vector>

namespace lf {

namespace {

// The overlaps of one list: the rule set changes only where a range starts
// or ends, so the buffer is swept from one such byte to the next, and each
// piece covered twice or more is one overlap. (Rule numbers are unique within
// a list, so the set differs on either side of every such byte, and two
// touching pieces never hold the same rules.)
void addOverlaps(BufferMap &map, RuleList list) {
    struct Edge {
        qint64 byte;
        bool opens;
        int n;
    };
    QList<Edge> edges;
    for (const MappedRule &rule : std::as_const(map.rules)) {
        if (rule.list != list || rule.byteCount == 0)
            continue;
        edges << Edge{rule.firstByte, true, rule.n}
              << Edge{qint64(rule.lastByte()) + 1, false, rule.n};
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge &a, const Edge &b) { return a.byte < b.byte; });
    // The covering rules in ascending order: few at a time, and each overlap
    // copies them whole.
    std::vector<int> covering;
    for (qsizetype i = 0; i < edges.size();) {
        const qint64 from = edges[i].byte;
        for (; i < edges.size() && edges[i].byte == from; ++i) {
            const int n = edges[i].n;
            const auto at = std::lower_bound(covering.begin(), covering.end(), n);
            if (edges[i].opens) {
                if (at == covering.end() || *at != n)
                    covering.insert(at, n);
            } else if (at != covering.end() && *at == n) {
                covering.erase(at);
            }
        }
        if (covering.size() < 2 || i == edges.size())
            continue;
        const qint64 to = edges[i].byte - 1;
        map.overlaps << BufferOverlap{list, int(from), int(to),
                                      QList<int>(covering.begin(), covering.end())};
    }
}

} // namespace

int BufferMap::highestByte() const {
    int highest = -1;
    for (const MappedRule &rule : rules) {
        if (rule.byteCount > 0)
            highest = std::max(highest, rule.lastByte());
    }
    return highest;
}

QList<const MappedRule *> BufferMap::rulesAt(RuleList list, int byte) const {
    QList<const MappedRule *> found;
    for (const MappedRule &rule : rules) {
        if (rule.list == list && rule.covers(byte))
            found << &rule;
    }
    return found;
}

BufferMap buildBufferMap(const RuleTables &tables, bool portsFixed) {
    BufferMap map;
    map.portsFixed = portsFixed;
    for (const RuleList list : kRuleLists) {
        const bool uplink = list == RuleList::Uplink;
        const RuleRows &rows = tables.rows(list);
        const int length = tableLength(rows);
        for (int k = 0; k < length; ++k) {
            const QStringList &row = rows.at(k);
            if (!isYesFlag(cellOf(row, rules::kEnable)))
                continue;
            // Read as the check reads them, so the map never places a rule
            // that the check would refuse to read.
            const QString startText = cellOf(row, rules::kStartByte);
            const QString countText = cellOf(row, rules::kNumByte);
            const std::optional<int> start = parseDecimal(startText);
            const std::optional<int> count = parseDecimal(countText);
            if (!start || !count || *start < 0 || *count < 0) {
                map.unplaced << UnplacedRule{list, k, startText, countText};
                continue;
            }
            MappedRule rule;
            rule.list = list;
            rule.n = k;
            rule.firstByte = *start;
            // Keeps lastByte() inside int for absurd counts.
            rule.byteCount = int(std::min<qint64>(*count, qint64(INT_MAX) - *start));
            rule.port = portsFixed ? QString() : trimControl(cellOf(row, portColumn(list)));
            if (uplink) {
                rule.onChange = isYesFlag(cellOf(row, rules::kUplinkOnChange));
                rule.onCmd = isYesFlag(cellOf(row, rules::kUplinkOnCmd));
                rule.onTimer = isYesFlag(cellOf(row, rules::kUplinkOnTimer));
                rule.time = trimControl(cellOf(row, rules::kUplinkTime));
            }
            rule.mnemonic = cellOf(row, uplink ? rules::kUplinkMnemonic : rules::kDownlinkMnemonic);
            map.rules << rule;
            if (rule.byteCount > 0 && rule.lastByte() > BufferMap::kLastBufferByte) {
                map.pastEnd << BufferPastEnd{
                    list, k, std::max(rule.firstByte, BufferMap::kLastBufferByte + 1),
                    rule.lastByte()};
            }
        }
    }
    for (const RuleList list : kRuleLists)
        addOverlaps(map, list);
    return map;
}

BufferMap configurationBufferMap(const PortSettings &ports, RuleTables tables) {
    // The grid shows only the rows that fit; the others are not the table's.
    const int capacity = ruleRowCapacity(ports.fPortFixed);
    for (const RuleList list : kRuleLists) {
        RuleRows &rows = tables.rows(list);
        rows = rows.mid(0, capacity);
    }
    return buildBufferMap(tables, ports.fPortFixed);
}

Result<BufferMap> readConfigurationBufferMap(const QString &configurationFolder) {
    const Result<PortSettings> ports = readPortSettings(parameterFileIn(configurationFolder));
    if (!ports)
        return Result<BufferMap>::failure(ports.error());
    Result<RuleTables> tables = readRuleFile(ruleFileIn(configurationFolder));
    if (!tables)
        return Result<BufferMap>::failure(tables.error());
    return configurationBufferMap(ports.value(), std::move(tables.value()));
}

QStringList bufferMapWarnings(const BufferMap &map, const StringTable &strings) {
    // A large table has hundreds of overlaps, each listing its rules: every
    // message is written once into its own string, its numbers as digits
    // straight from the map.
    QStringList warnings;
    warnings.reserve(map.overlaps.size() + map.pastEnd.size());
    const QString names[] = {ruleListName(RuleList::Uplink, strings),
                             ruleListName(RuleList::Downlink, strings)};
    const auto nameOf = [&names](RuleList list) -> QStringView {
        return names[list == RuleList::Uplink ? 0 : 1];
    };
    char16_t first[20];
    char16_t last[20];
    if (!map.overlaps.isEmpty()) {
        const ToolMessageFiller overlapMessage(ToolMessage::MapOverlap, 4);
        QString numbers;
        for (const BufferOverlap &overlap : map.overlaps) {
            numbers.truncate(0);
            appendRuleNumberList(numbers, overlap.rules);
            warnings << overlapMessage.fill({nameOf(overlap.list),
                                             decimalArgument(overlap.firstByte, first),
                                             decimalArgument(overlap.lastByte, last), numbers});
        }
    }
    if (!map.pastEnd.isEmpty()) {
        const ToolMessageFiller pastEndMessage(ToolMessage::MapPastEnd, 5);
        char16_t n[20];
        char16_t bufferEnd[20];
        for (const BufferPastEnd &past : map.pastEnd)
            warnings << pastEndMessage.fill({nameOf(past.list), decimalArgument(past.n, n),
                                             decimalArgument(BufferMap::kLastBufferByte, bufferEnd),
                                             decimalArgument(past.firstByte, first),
                                             decimalArgument(past.lastByte, last)});
    }
    return warnings;
}

QString ruleNumberList(const QList<int> &rules) {
    QString list;
    appendRuleNumberList(list, rules);
    return list;
}

void appendRuleNumberList(QString &out, const QList<int> &rules) {
    // Digits straight into room sized for the longest numbers: an overlap of
    // a large table lists thousands of rules, and check prints every overlap.
    const qsizetype before = out.size();
    out.resize(before + rules.size() * 13);
    char16_t *const start = reinterpret_cast<char16_t *>(out.data()) + before;
    char16_t *at = start;
    for (const int n : rules) {
        if (at != start) {
            *at++ = u',';
            *at++ = u' ';
        }
        char16_t digits[20];
        const QStringView number = decimalArgument(n, digits);
        at = std::copy(number.utf16(), number.utf16() + number.size(), at);
    }
    out.truncate(before + (at - start));
}

QString listKey(RuleList list) {
    return list == RuleList::Uplink ? QStringLiteral("uplink") : QStringLiteral("downlink");
}

QString triggerText(const MappedRule &rule) {
    QStringList triggers;
    if (rule.onChange)
        triggers << QStringLiteral("change");
    if (rule.onCmd)
        triggers << QStringLiteral("cmd");
    if (rule.onTimer)
        triggers << QStringLiteral("timer %1 s")
                        .arg(rule.time.isEmpty() ? QStringLiteral("?") : rule.time);
    return triggers.isEmpty() ? QStringLiteral("-") : triggers.join(u',');
}

} // namespace lf
