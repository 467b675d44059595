#include "cli/MapCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lorawan/BufferMapDrawing.h"

#include <QJsonArray>

namespace lf::cli {

namespace {

QString portText(const BufferMap &map, const MappedRule &rule) {
    if (map.portsFixed)
        return QStringLiteral("fixed");
    return rule.port.isEmpty() ? QStringLiteral("-") : rule.port;
}

QJsonArray triggerArray(const MappedRule &rule) {
    QJsonArray triggers;
    if (rule.onChange)
        triggers << QStringLiteral("change");
    if (rule.onCmd)
        triggers << QStringLiteral("cmd");
    if (rule.onTimer)
        triggers << QStringLiteral("timer");
    return triggers;
}

} // namespace

QString bufferMapText(const BufferMap &map) {
    QString text;
    if (map.rules.isEmpty()) {
        text += QStringLiteral("no enabled rule with a byte range\n");
    } else {
        // Columns as wide as their widest value can be: N up to 255, bytes
        // up to five digits in any sane table, ports up to 223.
        auto line = [](const QString &list, const QString &n, const QString &first,
                       const QString &last, const QString &port, const QString &triggers,
                       const QString &mnemonic) {
            return QStringLiteral("%1 %2 %3 %4  %5 %6 %7")
                       .arg(list, -8)
                       .arg(n, 3)
                       .arg(first, 5)
                       .arg(last, 5)
                       .arg(port, -5)
                       .arg(triggers, -18)
                       .arg(mnemonic)
                       .trimmed() +
                   u'\n';
        };
        text += line(QStringLiteral("list"), QStringLiteral("N"), QStringLiteral("first"),
                     QStringLiteral("last"), QStringLiteral("port"), QStringLiteral("triggers"),
                     QStringLiteral("mnemonic"));
        for (const MappedRule &rule : map.rules) {
            const QString last =
                rule.byteCount > 0 ? QString::number(rule.lastByte()) : QStringLiteral("-");
            text +=
                line(listKey(rule.list), QString::number(rule.n), QString::number(rule.firstByte),
                     last, portText(map, rule), triggerText(rule), rule.mnemonic);
        }
    }
    if (map.overlaps.isEmpty())
        text += QStringLiteral("no overlaps\n");
    for (const BufferOverlap &overlap : map.overlaps)
        text += QStringLiteral("overlap %1 bytes %2 to %3: N %4\n")
                    .arg(listKey(overlap.list))
                    .arg(overlap.firstByte)
                    .arg(overlap.lastByte)
                    .arg(ruleNumberList(overlap.rules));
    if (map.pastEnd.isEmpty())
        text += QStringLiteral("no bytes past %1\n").arg(BufferMap::kLastBufferByte);
    for (const BufferPastEnd &past : map.pastEnd)
        text += QStringLiteral("past byte %1: %2 N %3, bytes %4 to %5\n")
                    .arg(BufferMap::kLastBufferByte)
                    .arg(listKey(past.list))
                    .arg(past.n)
                    .arg(past.firstByte)
                    .arg(past.lastByte);
    for (const UnplacedRule &rule : map.unplaced)
        text += QStringLiteral("not placed: %1 N %2, Start Byte \"%3\", Num. Byte \"%4\"\n")
                    .arg(listKey(rule.list))
                    .arg(rule.n)
                    .arg(rule.startByte, rule.numByte);
    return text;
}

QJsonObject bufferMapJson(const BufferMap &map) {
    QJsonObject root;
    root[QLatin1String("buffer_last_byte")] = BufferMap::kLastBufferByte;
    root[QLatin1String("highest_byte")] = map.highestByte();
    root[QLatin1String("ports_fixed")] = map.portsFixed;
    QJsonArray rules;
    for (const MappedRule &rule : map.rules) {
        QJsonObject o;
        o[QLatin1String("list")] = listKey(rule.list);
        o[QLatin1String("n")] = rule.n;
        o[QLatin1String("first_byte")] = rule.firstByte;
        o[QLatin1String("last_byte")] =
            rule.byteCount > 0 ? QJsonValue(rule.lastByte()) : QJsonValue(QJsonValue::Null);
        o[QLatin1String("num_byte")] = rule.byteCount;
        // Numbers as in a bank; null where the rule has none (fixed ports, a
        // downlink's time) or its cell holds no whole number.
        o[QLatin1String("port")] = map.portsFixed ? QJsonValue() : numberOrNull(rule.port);
        o[QLatin1String("triggers")] = triggerArray(rule);
        o[QLatin1String("time")] =
            rule.list == RuleList::Uplink ? numberOrNull(rule.time) : QJsonValue();
        o[QLatin1String("mnemonic")] = rule.mnemonic;
        rules << o;
    }
    root[QLatin1String("rules")] = rules;
    QJsonArray overlaps;
    for (const BufferOverlap &overlap : map.overlaps) {
        QJsonArray numbers;
        for (const int n : overlap.rules)
            numbers << n;
        overlaps << QJsonObject{{QLatin1String("list"), listKey(overlap.list)},
                                {QLatin1String("first_byte"), overlap.firstByte},
                                {QLatin1String("last_byte"), overlap.lastByte},
                                {QLatin1String("rules"), numbers}};
    }
    root[QLatin1String("overlaps")] = overlaps;
    QJsonArray pastEnd;
    for (const BufferPastEnd &past : map.pastEnd)
        pastEnd << QJsonObject{{QLatin1String("list"), listKey(past.list)},
                               {QLatin1String("n"), past.n},
                               {QLatin1String("first_byte"), past.firstByte},
                               {QLatin1String("last_byte"), past.lastByte}};
    root[QLatin1String("past_end")] = pastEnd;
    QJsonArray unplaced;
    for (const UnplacedRule &rule : map.unplaced)
        unplaced << QJsonObject{{QLatin1String("list"), listKey(rule.list)},
                                {QLatin1String("n"), rule.n},
                                {QLatin1String("start_byte_text"), rule.startByte},
                                {QLatin1String("num_byte_text"), rule.numByte}};
    root[QLatin1String("unplaced")] = unplaced;
    return root;
}

const CommandDeclaration &MapCommand::declaration() const {
    static const CommandDeclaration declared{
        QStringLiteral("map"),
        QStringLiteral("the byte ranges of the enabled rules in the data buffer, the overlaps and "
                       "bytes past 1536; --svg draws the strip into FILE"),
        {{QStringLiteral("CONFIG_DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("svg"), QStringLiteral("FILE"), ValueKind::File,
                     QStringLiteral("draw the map, as the rule window shows it, into FILE; - "
                                    "writes it to standard output instead of the report")),
         jsonOption()},
    };
    return declared;
}

int MapCommand::run(const CommandLine &line, CliStreams &io) {
    const QString folder = line.positional(0);
    const QString svgPath = line.value(QStringLiteral("svg"));
    if (io.json) {
        // A folder without a readable map leaves every member of a map null.
        io.json->set(QStringLiteral("folder"), displayPath(folder));
        io.json->set(QStringLiteral("svg"), QJsonValue());
        for (const char *key : {"buffer_last_byte", "highest_byte", "ports_fixed", "rules",
                                "overlaps", "past_end", "unplaced"})
            io.json->set(QLatin1String(key), QJsonValue());
    }
    if (!isConfigurationFolderOrSay(folder, io))
        return kExitUnusable;
    const Result<BufferMap> map = readConfigurationBufferMap(folder);
    if (!map)
        return unusable(io, map.error());
    // "-" is standard output, which then carries the drawing alone.
    if (svgPath == QLatin1String("-")) {
        if (io.json)
            return unusable(io, toolMessage(ToolMessage::CliBothToStandardOutput,
                                            {QStringLiteral("--svg -"), QStringLiteral("--json")}));
        io.out << QString::fromUtf8(bufferMapSvg(map.value()));
        return kExitOk;
    }
    if (!svgPath.isEmpty()) {
        if (const Status written = writeBufferMapSvg(svgPath, map.value()); !written)
            return unusable(io, written.error());
    }
    if (io.json) {
        const QJsonObject members = bufferMapJson(map.value());
        for (auto member = members.begin(); member != members.end(); ++member)
            io.json->set(member.key(), member.value());
        io.json->set(QStringLiteral("svg"), pathOrNull(displayPath(svgPath)));
        return kExitOk;
    }
    io.out << bufferMapText(map.value());
    if (!svgPath.isEmpty())
        io.out << toolMessage(ToolMessage::CliWritten, {displayPath(svgPath)}) << '\n';
    return kExitOk;
}

} // namespace lf::cli
