#pragma once

// Where the enabled rules sit in the gateway's data buffer: one byte range
// per rule, the bytes that more than one rule of the same list covers, and
// the bytes past the buffer's end. Shown under the rule grids, printed by
// `linkforger-cli map` and warned about by `check`; a warning never blocks a
// save, since an overlap may be intended.

#include "common/Result.h"
#include "lorawan/PortSettings.h"
#include "lorawan/RuleTables.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lf {

class StringTable;

// An enabled rule with a readable range (Start Byte and Num. Byte whole
// numbers, neither negative).
struct MappedRule {
    RuleList list = RuleList::Uplink;
    int n = 0; // as the grid's column 0 shows it; grid row n + 1
    int firstByte = 0;
    int byteCount = 0; // 0: the rule covers no byte and has no bar
    QString port;      // the FPort text, trimmed; empty while the ports are fixed
    bool onChange = false;
    bool onCmd = false;
    bool onTimer = false;
    QString time; // trimmed
    QString mnemonic;

    int lastByte() const { return firstByte + byteCount - 1; }
    bool covers(int byte) const { return byteCount > 0 && byte >= firstByte && byte <= lastByte(); }
};

// Bytes covered by two or more rules of one list, with those rules (N, in
// ascending order). Rules of different lists never overlap: one reads the
// buffer, the other writes it.
struct BufferOverlap {
    RuleList list = RuleList::Uplink;
    int firstByte = 0;
    int lastByte = 0;
    QList<int> rules;
};

// The part of a rule's range past the buffer's last byte.
struct BufferPastEnd {
    RuleList list = RuleList::Uplink;
    int n = 0;
    int firstByte = 0; // past the end
    int lastByte = 0;
};

// An enabled rule whose range cannot be read: not on the map.
struct UnplacedRule {
    RuleList list = RuleList::Uplink;
    int n = 0;
    QString startByte;
    QString numByte;
};

struct BufferMap {
    // The buffer's last byte: Start Byte runs from 0 to it.
    static constexpr int kLastBufferByte = lf::rules::kMaxStartByte;

    bool portsFixed = true;
    QList<MappedRule> rules; // uplink first, then downlink, each by N
    QList<BufferOverlap> overlaps;
    QList<BufferPastEnd> pastEnd;
    QList<UnplacedRule> unplaced;

    // The highest byte any rule covers; -1 without one.
    int highestByte() const;
    // The rules of a list covering byte, by N.
    QList<const MappedRule *> rulesAt(RuleList list, int byte) const;
    bool hasWarnings() const { return !overlaps.isEmpty() || !pastEnd.isEmpty(); }
};

// The map of the tables as the grids hold them: the rows before the first
// blank Start Byte, enabled rows only.
BufferMap buildBufferMap(const RuleTables &tables, bool portsFixed);

// The map of read tables as the rule window would show them: only the rows
// that fit its grid with this port mode.
BufferMap configurationBufferMap(const PortSettings &ports, RuleTables tables);

// The map of a configuration folder as the rule window would show it: the
// port mode of ParGen.xml and the rows of LoRaWAN_SetAccess.xml that fit the
// grid. Fails when a file is not well-formed XML.
Result<BufferMap> readConfigurationBufferMap(const QString &configurationFolder);

// The overlaps and ranges past the buffer's end as messages, one each,
// overlaps first; list names in the language of strings.
QStringList bufferMapWarnings(const BufferMap &map, const StringTable &strings);

// Rule numbers as the warnings and the command line list them: "3, 7, 12".
QString ruleNumberList(const QList<int> &rules);
// The same appended to out.
void appendRuleNumberList(QString &out, const QList<int> &rules);

// "uplink" or "downlink", as the command line and the SVG name the lists.
QString listKey(RuleList list);

// The triggers of an uplink rule, "change", "cmd", "timer 600 s" joined by
// commas; "-" for none and for a downlink rule.
QString triggerText(const MappedRule &rule);

} // namespace lf
