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
    if (withFlag)
        return {QStringLiteral("demo"),
                QString(),
                {{QStringLiteral("FILE"), ValueKind::File}},
                {flagOption(QStringLiteral("json"), QString())}};
    return {
        QStringLiteral("demo"),
        QString(),
        {{QStringLiteral("DIR"), ValueKind::Folder}},
        {valueOption(QStringLiteral("out"), QStringLiteral("DIR"), ValueKind::Folder, QString())}};
}

struct Read {
    bool ok = false;
    QString err;
    QStringList positionals;
    QString value; // --out, or "set" when --json is
};

Read read(const cli::CommandDeclaration &declaration, const QStringList &arguments) {
    cli::CommandLine line(declaration);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CliStreams io{outStream, errStream};
    Read r;
    r.ok = line.parse(arguments, io);
    errStream.flush();
    r.err = err;
    EXPECT_TRUE(out.isEmpty());
    if (r.ok) {
        r.positionals = line.positionals();
        const cli::OptionDeclaration &option = declaration.options.constFirst();
        r.value = option.isFlag() ? (line.isSet(option.name) ? QStringLiteral("set") : QString())
                                  : line.value(option.name);
    }
    return r;
}

Read read(bool withFlag, const QStringList &arguments) {
    return read(demo(withFlag), arguments);
}

const char *const kOutTwice = "--out given twice\nusage: linkforger-cli demo DIR [--out DIR]\n";

TEST(CommandLine, OptionWithAValue) {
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
        // Single-dash words are plain arguments.
        {{"-x"}, nullptr, {"-x"}, ""},
        {{"-"}, nullptr, {"-"}, ""},
        {{mark + "x", "--out", mark + "-y"}, nullptr, {mark + "x"}, mark + "-y"},
        // A missing or empty value comes before every other fault.
        {{"x", "--out"}, "--out needs a value\n", {}, ""},
        {{"x", "--out="}, "--out needs a value\n", {}, ""},
        {{"--out=", "x", "--bogus"}, "--out needs a value\n", {}, ""},
        {{"--bogus", "x", "y", "--out"}, "--out needs a value\n", {}, ""},
        {{"x", "--", "--out"}, "--out needs a value\n", {}, ""},
        // The first word that is no option taken is named; a repeated one is
        // given twice.
        {{"x", "--out", "a", "--out", "b"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--out"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--out", "b", "--bogus"}, kOutTwice, {}, ""},
        {{"x", "--out=a", "--out=b"}, kOutTwice, {}, ""},
        {{"x", "--out", "a", "--bogus", "--out", "b"},
         "unknown option --bogus\nusage: linkforger-cli demo DIR [--out DIR]\n",
         {},
         ""},
        {{"x", "--out", "--zed", "--bogus", "--zed"},
         "unknown option --bogus\nusage: linkforger-cli demo DIR [--out DIR]\n",
         {},
         ""},
        {{"x", "--bogus=1"},
         "unknown option --bogus=1\nusage: linkforger-cli demo DIR [--out DIR]\n",
         {},
         ""},
        {{"--", "x"}, "unknown option --\nusage: linkforger-cli demo DIR [--out DIR]\n", {}, ""},
        {{"x", "--json"},
         "unknown option --json\nusage: linkforger-cli demo DIR [--out DIR]\n",
         {},
         ""},
        // Then the count of positional arguments.
        {{}, "usage: linkforger-cli demo DIR [--out DIR]\n", {}, ""},
        {{"x", "y"}, "usage: linkforger-cli demo DIR [--out DIR]\n", {}, ""},
        {{"x", "-h"}, "usage: linkforger-cli demo DIR [--out DIR]\n", {}, ""},
        {{"--out", "a"}, "usage: linkforger-cli demo DIR [--out DIR]\n", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Read r = read(false, c.arguments);
        EXPECT_EQ(r.ok, c.err == nullptr);
        EXPECT_EQ(r.err, QString::fromUtf8(c.err ? c.err : ""));
        EXPECT_EQ(r.positionals, c.positionals);
        EXPECT_EQ(r.value, c.out);
    }
}

TEST(CommandLine, Flag) {
    const struct {
        QStringList arguments;
        const char *err; // nullptr: read
        bool set;
    } cases[] = {
        {{"f"}, nullptr, false},
        {{"f", "--json"}, nullptr, true},
        {{"--json", "f", "--json"},
         "--json given twice\nusage: linkforger-cli demo FILE [--json]\n",
         false},
        {{"f", "--json=1"},
         "unknown option --json=1\nusage: linkforger-cli demo FILE [--json]\n",
         false},
        {{"f", "--out", "a"},
         "unknown option --out\nusage: linkforger-cli demo FILE [--json]\n",
         false},
        {{"--json"}, "usage: linkforger-cli demo FILE [--json]\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Read r = read(true, c.arguments);
        EXPECT_EQ(r.ok, c.err == nullptr);
        EXPECT_EQ(r.err, QString::fromUtf8(c.err ? c.err : ""));
        if (r.ok) {
            EXPECT_EQ(r.positionals, QStringList{QStringLiteral("f")});
            EXPECT_EQ(r.value == QLatin1String("set"), c.set);
        }
    }
}

} // namespace
} // namespace lf::test
