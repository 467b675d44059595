#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lf::cli {

// What a value on the command line names: the completion offers paths of the
// right kind, or the allowed words of a choice.
enum class ValueKind {
    Text,   // anything (an address, a name)
    File,   // a file
    Folder, // a folder
    Choice, // one of the words of valueName, written "a|b|c"
};

// One option of a command, "--name" or "--name VALUE".
struct OptionDeclaration {
    QString name;      // without the dashes
    QString valueName; // empty: a flag; "0|1|2" for a choice
    ValueKind kind = ValueKind::Text;
    QString help;
    // The option this one goes with (batch's --keep-going with --update):
    // refused without it, shown inside its brackets.
    QString goesWith;
    bool required = false;
    // At most one of a command's alternatives is given; they share one
    // bracket in the synopsis.
    bool alternative = false;
    // May be given more than once (export's --only NAME): each value kept,
    // in the order given (CommandLine::values).
    bool repeatable = false;

    bool isFlag() const { return valueName.isEmpty(); }
    // The words of a choice ("0|1|2": 0, 1, 2); empty for any other kind.
    QStringList choices() const;

    // Copies with one rule more, so that a declaration reads as a sentence:
    // valueOption(...).mustBeGiven().
    OptionDeclaration mustBeGiven() const;
    OptionDeclaration onlyWith(const QString &leader) const;
    OptionDeclaration asAlternative() const;
    OptionDeclaration mayRepeat() const;
};

OptionDeclaration flagOption(const QString &name, const QString &help);
OptionDeclaration valueOption(const QString &name, const QString &valueName, ValueKind kind,
                              const QString &help);
// words: "0|1|2".
OptionDeclaration choiceOption(const QString &name, const QString &words, const QString &help);

// One positional argument of a command.
struct ArgumentDeclaration {
    QString valueName; // CONFIG_DIR, FILE
    ValueKind kind = ValueKind::Text;
};

// Options that several commands take, declared once so that their value
// names and help cannot differ between commands.
OptionDeclaration languageFileOption();
OptionDeclaration homeOption();
OptionDeclaration updateOptionOption();
OptionDeclaration readBackOption();

// The widest line of every help the tool prints.
inline constexpr int kHelpWidth = 80;

// text (one paragraph) in lines of at most width columns, broken at blanks,
// each after indent blanks. A word wider than a line stands alone on its line.
QString wrapped(const QString &text, int indent, int width = kHelpWidth);

// A command as the parser, the help, the completion and the manual page know
// it. Everything they show of a command comes from here.
struct CommandDeclaration {
    QString name;
    QString summary;
    QList<ArgumentDeclaration> arguments;
    QList<OptionDeclaration> options;

    const OptionDeclaration *option(const QString &optionName) const;
    // "NAME ARGUMENTS [OPTIONS]", as the help and the usage line show it:
    // required options bare, the others in brackets, an option's followers
    // inside its brackets, the alternatives in one bracket split by " | ".
    QString synopsis() const;
    // The synopsis's parts: the name, the arguments, each option or bracket.
    QStringList synopsisParts() const;
    // The synopsis after lead ("usage: linkforger-cli ", or blanks), in lines
    // within kHelpWidth: the lines after the first start under the first
    // argument, and a bracket is broken only when it is wider than a line.
    QString wrappedSynopsis(const QString &lead) const;
    // What `linkforger-cli NAME --help` prints: usage, summary, arguments
    // and options with their values.
    QString help() const;
    // Lines for the completion (see data/make_completion.cmake):
    //   command NAME KIND...            (the kinds of the positional arguments)
    //   option NAME --OPTION KIND [WORD...]  (flag, text, file, folder, choice and its words)
    //   about NAME TEXT                 (the summary)
    //   about NAME --OPTION TEXT        (the option's help)
    //   exclusive NAME --OPTION...      (the alternatives, when it has any)
    QString completionData() const;
};

} // namespace lf::cli
