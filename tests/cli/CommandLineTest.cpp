/*
 * Tests how a command's argument list is parsed against its declaration, using one of two shapes:
 * a demo command with an option that takes a value, or one with a flag. `read` builds a fresh
 * CommandLine, parses into streams backed by strings, and collects four things: whether the parse
 * succeeded, the error text, the positional arguments and the first option's value. The
 * table-driven tests compare these with expected results. They also pin the order in which faults
 * are reported: a missing or empty value first, then the earliest repeated or unknown option in
 * word order, and last the count of positional arguments.
 */
#include "cli/CommandLine.h"
#include "cli/CliCommand.h"
#include "cli/CommandDeclaration.h"

#include "support/core/Printers.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// A command of the two shapes the tool has: one option with a value, or one
// flag; always one positional argument.
cli::CommandDeclaration demo(bool withFlag) {
    using namespace cli;
    // Flag shape: one FILE argument and the flag --json.
    if (withFlag)
        return {QStringLiteral("demo"),
                QString(),
                {{QStringLiteral("FILE"), ValueKind::File}},
                {flagOption(QStringLiteral("json"), QString())}};
    // Value shape: one DIR argument and --out, which takes a folder.
    return {
        QStringLiteral("demo"),
        QString(),
        {{QStringLiteral("DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("out"), QStringLiteral("DIR"), ValueKind::Folder, QString())}};
}

// The outcome of one parse. positionals and value stay empty unless ok is true.
struct Read {
    bool ok = false;
    QString err;
    QStringList positionals;
    QString value; // --out, or "set" when --json is
};

Read read(const cli::CommandDeclaration &declaration, const QStringList &arguments) {
    // A new CommandLine for every call, so no parsed state carries over from one case to the next.
    cli::CommandLine line(declaration);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CliStreams io{outStream, errStream};
    Read r;
    r.ok = line.parse(arguments, io);
    // QTextStream buffers its output, so errStream is flushed before err is read; otherwise the
    // error text could still be in the buffer.
    errStream.flush();
    r.err = err;
    // Parsing never writes to standard output, whether it succeeds or fails.
    EXPECT_TRUE(out.isEmpty());
    if (r.ok) {
        r.positionals = line.positionals();
        // Each demo declaration has exactly one option, so the first option is the one under test.
        const cli::OptionDeclaration &option = declaration.options.constFirst();
        // A flag is turned into "set" or an empty string, so both shapes compare the same QString
        // field.
        r.value = option.isFlag() ? (line.isSet(option.name) ? QStringLiteral("set") : QString())
                                  : line.value(option.name);
    }
    return r;
}

Read read(bool withFlag, const QStringList &arguments) {
    return read(demo(withFlag), arguments);
}

// Expected text for a repeated --out, shared by four cases whose other faults come later in the
// word order.
const char *const kOutTwice =
    "linkforger-cli: --out given twice\nTry 'linkforger-cli demo --help'.\n";

TEST(CommandLine, OptionWithAValue) {
    // A character outside ASCII placed before words, so they start neither with a dash nor with a
    // plain letter. The cases expect such words to be taken unchanged as arguments or values.
    const QString mark = QString(QChar(0xFDD0));
    const struct {
        QStringList arguments;
        const char *err; // nullptr: read
        QStringList positionals;
        QString out;
    } cases[] = {
        {{"x"}, nullptr, {"x"}, ""},
        {{"x", "--out", "a"}, nullptr, {"x"}, "a"},
        {{"--out", "a", "x"}, nullptr, {"x"}, "a"},
        {{"--out=a", "x"}, nullptr, {"x"}, "a"},
        // The word after the option is its value, whatever it looks like.
        {{"x", "--out", "--json"}, nullptr, {"x"}, "--json"},
        {{"x", "--out", "--out"}, nullptr, {"x"}, "--out"},
        {{"x", "--out", "-y"}, nullptr, {"x"}, "-y"},
        // "-" alone is an argument; every word after "--" is one.
        {{"-"}, nullptr, {"-"}, ""},
        {{mark + "x", "--out", mark + "-y"}, nullptr, {mark + "x"}, mark + "-y"},
        {{"--", "-x"}, nullptr, {"-x"}, ""},
        {{"--out", "a", "--", "--out"}, nullptr, {"--out"}, "a"},
        {{"--", mark + "x"}, nullptr, {mark + "x"}, ""},
        // "--" as the value of an option ends nothing.
        {{"x", "--out", "--"}, nullptr, {"x"}, "--"},
        {{"--out", "--", "--", "-y"}, nullptr, {"-y"}, "--"},
        // A missing or empty value comes before every other fault.
        {{"x", "--out"},
         "linkforger-cli: --out needs a value\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--out="},
         "linkforger-cli: --out needs a value\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"--out=", "x", "--bogus"},
         "linkforger-cli: --out needs a value\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"--bogus", "x", "y", "--out"},
         "linkforger-cli: --out needs a value\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--", "--out"},
         "linkforger-cli: unexpected argument --out\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        // The first word that is no option taken is named; a repeated one is
        // given twice.
        {{"x", "--out", "a", "--out", "b"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--out"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--out", "b", "--bogus"}, kOutTwice, {}, ""},
        {{"x", "--out=a", "--out=b"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--bogus", "--out", "b"},
         "linkforger-cli: unknown option --bogus\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--out", "--zed", "--bogus", "--zed"},
         "linkforger-cli: unknown option --bogus\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--bogus=1"},
         "linkforger-cli: unknown option --bogus=1\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--", "--"},
         "linkforger-cli: unexpected argument --\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        // A word with a single dash is an option, and the tool has none.
        {{"-x"}, "linkforger-cli: unknown option -x\nTry 'linkforger-cli demo --help'.\n", {}, ""},
        {{"x", "-h"},
         "linkforger-cli: unknown option -h\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"x", "--json"},
         "linkforger-cli: unknown option --json\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        // Then the count of positional arguments.
        {{}, "linkforger-cli: missing argument DIR\nTry 'linkforger-cli demo --help'.\n", {}, ""},
        {{"x", "y"},
         "linkforger-cli: unexpected argument y\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
        {{"--out", "a"},
         "linkforger-cli: missing argument DIR\nTry 'linkforger-cli demo --help'.\n",
         {},
         ""},
    };
    // Every case uses the value shape. A null err means the parse must succeed and print nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Read r = read(false, c.arguments);
        EXPECT_EQ(r.ok, c.err == nullptr);
        // A null err is compared as an empty string, so a successful parse must leave the error
        // text empty.
        EXPECT_EQ(r.err, QString::fromUtf8(c.err ? c.err : ""));
        EXPECT_EQ(r.positionals, c.positionals);
        EXPECT_EQ(r.value, c.out);
    }
}

// The flag shape: --json takes no value, "--json=1" is an unknown option, and --out is not
// declared.
TEST(CommandLine, Flag) {
    const struct {
        QStringList arguments;
        const char *err; // nullptr: read
        bool set;
    } cases[] = {
        {{"f"}, nullptr, false},
        {{"f", "--json"}, nullptr, true},
        {{"--json", "f", "--json"},
         "linkforger-cli: --json given twice\nTry 'linkforger-cli demo --help'.\n",
         false},
        {{"f", "--json=1"},
         "linkforger-cli: unknown option --json=1\nTry 'linkforger-cli demo --help'.\n",
         false},
        {{"f", "--out", "a"},
         "linkforger-cli: unknown option --out\nTry 'linkforger-cli demo --help'.\n",
         false},
        {{"--json"},
         "linkforger-cli: missing argument FILE\nTry 'linkforger-cli demo --help'.\n",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Read r = read(true, c.arguments);
        EXPECT_EQ(r.ok, c.err == nullptr);
        EXPECT_EQ(r.err, QString::fromUtf8(c.err ? c.err : ""));
        if (r.ok) {
            // The only positional argument in the successful cases is "f".
            EXPECT_EQ(r.positionals, QStringList{QStringLiteral("f")});
            // read() reports a set flag as "set", so comparing with it gives the flag's state.
            EXPECT_EQ(r.value == QLatin1String("set"), c.set);
        }
    }
}

} // namespace
} // namespace lf::test
