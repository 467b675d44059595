/*
 * Implements the map command: it reads a configuration folder's buffer map and then prints it as a
 * table, fills the JSON report with it, or draws it as SVG into a file or onto standard output.
 * bufferMapText builds the table and the lines for overlaps, bytes past the buffer's end and rules
 * that could not be placed. setBufferMapMembers writes the same data as report members, streaming
 * each large list through a JsonWriter at depth 1 and handing the finished text to the report. run
 * fixes the order: report members set to null, folder checked, map read, SVG written, then one of
 * the two outputs.
 */
#include "cli/MapCommand.h"
#include "cli/CommandLine.h"
#include "cli/JsonOutput.h"

#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "lorawan/BufferMapDrawing.h"

#include "common/TextUtil.h"

#include <span>
#include <utility>

namespace lf::cli {

namespace {

// Gives "fixed" for every rule when the map's ports are fixed, "-" for an empty port cell, and
// otherwise the cell's text as it stands.
QString portText(const BufferMap &map, const MappedRule &rule) {
    if (map.portsFixed)
        return QStringLiteral("fixed");
    return rule.port.isEmpty() ? QStringLiteral("-") : rule.port;
}

// Writes the decimal value when parseDecimal finds one, and null otherwise.
void writeNumberOrNull(JsonWriter &writer, const QString &text) {
    if (const std::optional<int> number = parseDecimal(text))
        writer.value(*number);
    else
        writer.null();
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
            // Negative widths left-align a column and positive ones right-align it. trimmed drops
            // the trailing blanks that a short or empty mnemonic leaves. The two blanks before %5
            // set the port column apart from the byte numbers.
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
        // The header row goes through the same lambda, so its labels line up with the data
        // columns.
        text += line(QStringLiteral("list"), QStringLiteral("N"), QStringLiteral("first"),
                     QStringLiteral("last"), QStringLiteral("port"), QStringLiteral("triggers"),
                     QStringLiteral("mnemonic"));
        for (const MappedRule &rule : map.rules) {
            // A rule of zero bytes has no last byte, so the table shows "-".
            const QString last =
                rule.byteCount > 0 ? QString::number(rule.lastByte()) : QStringLiteral("-");
            text +=
                line(listKey(rule.list), QString::number(rule.n), QString::number(rule.firstByte),
                     last, portText(map, rule), triggerText(rule), rule.mnemonic);
        }
    }
    // Empty overlap and past-end lists still get a line saying so; an empty unplaced list prints
    // nothing.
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

// Scalars go through set; the four lists are written as text. Within each object the keys are
// given in alphabetical order, as QJsonObject would sort them, so the text matches Qt's own
// indented output.
void setBufferMapMembers(JsonReport &report, const BufferMap &map) {
    report.set(QStringLiteral("buffer_last_byte"), BufferMap::kLastBufferByte);
    report.set(QStringLiteral("highest_byte"), map.highestByte());
    report.set(QStringLiteral("ports_fixed"), map.portsFixed);
    // The lists are written straight into their text, members by name.
    std::string text;
    // About what a rule takes, so that the text grows once or twice at most.
    text.reserve(std::size_t(map.rules.size()) * 320);
    // Depth 1, because the array is the value of a member of the document's top-level object: its
    // elements are indented one level deeper than that member.
    JsonWriter rules(text, 1);
    rules.beginArray();
    for (const MappedRule &rule : map.rules) {
        rules.beginObject();
        rules.key("first_byte");
        rules.value(rule.firstByte);
        rules.key("last_byte");
        if (rule.byteCount > 0)
            rules.value(rule.lastByte());
        else
            rules.null();
        rules.key("list");
        rules.value(listKey(rule.list));
        rules.key("mnemonic");
        rules.value(QStringView(rule.mnemonic));
        rules.key("n");
        rules.value(rule.n);
        rules.key("num_byte");
        rules.value(rule.byteCount);
        // Numbers as in a bank; null where the rule has none (fixed ports, a
        // downlink's time) or its cell holds no whole number.
        rules.key("port");
        writeNumberOrNull(rules, map.portsFixed ? QString() : rule.port);
        rules.key("time");
        writeNumberOrNull(rules, rule.list == RuleList::Uplink ? rule.time : QString());
        rules.key("triggers");
        // Triggers come in the fixed order change, cmd, timer; a rule with none gets an empty
        // array.
        rules.beginArray();
        if (rule.onChange)
            rules.value(u"change");
        if (rule.onCmd)
            rules.value(u"cmd");
        if (rule.onTimer)
            rules.value(u"timer");
        rules.endArray();
        rules.endObject();
    }
    rules.endArray();
    // The array must be closed before this call. exchange moves the finished text into the report
    // and leaves text empty for the next writer.
    report.setWritten(QStringLiteral("rules"), std::exchange(text, {}));

    text.reserve(std::size_t(map.overlaps.size()) * 200);
    JsonWriter overlaps(text, 1);
    overlaps.beginArray();
    for (const BufferOverlap &overlap : map.overlaps) {
        overlaps.beginObject();
        overlaps.key("first_byte");
        overlaps.value(overlap.firstByte);
        overlaps.key("last_byte");
        overlaps.value(overlap.lastByte);
        overlaps.key("list");
        overlaps.value(listKey(overlap.list));
        overlaps.key("rules");
        overlaps.beginArray();
        // values requires the array begun just before; it writes all of the overlap's rule numbers
        // in one call.
        overlaps.values(
            std::span<const int>(overlap.rules.constData(), std::size_t(overlap.rules.size())));
        overlaps.endArray();
        overlaps.endObject();
    }
    overlaps.endArray();
    report.setWritten(QStringLiteral("overlaps"), std::exchange(text, {}));

    JsonWriter pastEnd(text, 1);
    pastEnd.beginArray();
    for (const BufferPastEnd &past : map.pastEnd) {
        pastEnd.beginObject();
        pastEnd.key("first_byte");
        pastEnd.value(past.firstByte);
        pastEnd.key("last_byte");
        pastEnd.value(past.lastByte);
        pastEnd.key("list");
        pastEnd.value(listKey(past.list));
        pastEnd.key("n");
        pastEnd.value(past.n);
        pastEnd.endObject();
    }
    pastEnd.endArray();
    report.setWritten(QStringLiteral("past_end"), std::exchange(text, {}));

    JsonWriter unplaced(text, 1);
    unplaced.beginArray();
    for (const UnplacedRule &rule : map.unplaced) {
        unplaced.beginObject();
        unplaced.key("list");
        unplaced.value(listKey(rule.list));
        unplaced.key("n");
        unplaced.value(rule.n);
        // The unplaced rule's cell texts go out as strings, unparsed.
        unplaced.key("num_byte_text");
        unplaced.value(QStringView(rule.numByte));
        unplaced.key("start_byte_text");
        unplaced.value(QStringView(rule.startByte));
        unplaced.endObject();
    }
    unplaced.endArray();
    report.setWritten(QStringLiteral("unplaced"), std::exchange(text, {}));
}

const CommandDeclaration &MapCommand::declaration() const {
    // Built on the first call and shared by every later one.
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
    // The check prints its own message on failure.
    if (!isConfigurationFolderOrSay(folder, io))
        return kExitUnusable;
    const Result<BufferMap> map = readConfigurationBufferMap(folder);
    if (!map)
        return unusable(io, map.error());
    // "-" is standard output, which then carries the drawing alone.
    if (svgPath == QLatin1String("-")) {
        // With --json the report already owns standard output, so drawing there as well is
        // refused. This check comes after the map is read, so a bad folder is reported first.
        if (io.json)
            return unusable(io, toolMessage(ToolMessage::CliBothToStandardOutput,
                                            {QStringLiteral("--svg -"), QStringLiteral("--json")}));
        io.out << QString::fromUtf8(bufferMapSvg(map.value()));
        return kExitOk;
    }
    if (!svgPath.isEmpty()) {
        // The file is written before any map member is filled, so a failed write ends the run with
        // only the nulls set above.
        if (const Status written = writeBufferMapSvg(svgPath, map.value()); !written)
            return unusable(io, written.error());
    }
    if (io.json) {
        setBufferMapMembers(*io.json, map.value());
        // The svg member names the written file only here, once the whole map is in the report.
        io.json->set(QStringLiteral("svg"), pathOrNull(displayPath(svgPath)));
        return kExitOk;
    }
    // Without --json the table comes first, then a line naming the SVG file if one was written.
    io.out << bufferMapText(map.value());
    if (!svgPath.isEmpty())
        io.out << toolMessage(ToolMessage::CliWritten, {displayPath(svgPath)}) << '\n';
    return kExitOk;
}

} // namespace lf::cli
