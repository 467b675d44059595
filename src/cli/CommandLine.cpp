#include "cli/CommandLine.h"

#include "cli/CliCommand.h"
#include "common/Paths.h"
#include "common/ToolMessages.h"
#include "platform/FileReading.h"

namespace lf::cli {

namespace {

// The parser takes "-x" for short options and a lone "--" for the end of the
// options; here the end is found before the parser sees the words, and every
// word that is not an option of ours reaches it behind a mark that makes it an
// ordinary argument: "-x" (refused as an unknown option, but as a value it is
// taken), "-", and every word after the end. positionals() and value() take
// the mark off again. Words that begin with the mark are marked too, so that
// taking it off gives back every word.
constexpr QChar kMark(u'\uFDD0'); // a Unicode noncharacter: never typed

const QLatin1String kEndOfOptions("--");

bool isOptionWord(const QString &argument) {
    return argument.startsWith(kEndOfOptions) && argument.size() > 2;
}

// "-x", which GNU tools read as one or more short options; the tool has none.
bool isShortOptionWord(const QString &argument) {
    return argument.startsWith(u'-') && argument.size() > 1 && !argument.startsWith(kEndOfOptions);
}

QString marked(const QString &argument) {
    const bool dashWord = argument.startsWith(u'-') && !isOptionWord(argument);
    return dashWord || argument.startsWith(kMark) ? kMark + argument : argument;
}

QString unmarked(const QString &argument) {
    return argument.startsWith(kMark) ? argument.mid(1) : argument;
}

bool takesValue(const QCommandLineOption &option) {
    return !option.valueName().isEmpty();
}

// "a, b and c" with the joining word of the list.
QString listed(const QStringList &items, ToolMessage last) {
    if (items.size() < 2)
        return items.join(QString());
    return toolMessage(
        last, {items.mid(0, items.size() - 1).join(QLatin1String(", ")), items.constLast()});
}

} // namespace

CommandLine::CommandLine(const CommandDeclaration &declaration) : m_declaration(declaration) {
    for (const OptionDeclaration &declared : declaration.options) {
        const QCommandLineOption option =
            declared.isFlag() ? QCommandLineOption(declared.name)
                              : QCommandLineOption(declared.name, QString(), declared.valueName);
        m_parser.addOption(option);
        m_options << option;
    }
}

bool CommandLine::parse(const QStringList &arguments, CliStreams &io) {
    const qsizetype end = endOfOptions(arguments);
    const QStringList options = arguments.mid(0, end);
    QStringList words{m_declaration.name};
    for (const QString &argument : options)
        words << marked(argument);
    // After "--" every word is an argument, whatever it looks like.
    for (const QString &argument : arguments.mid(end + 1))
        words << kMark + argument;
    // The parser's own verdict is not used: the checks below give the
    // messages, in the order of precedence that the tool has always had.
    m_parser.parse(words);

    // Set without a value (the option is the last word) or with an empty one.
    for (const QCommandLineOption &option : m_options) {
        if (!takesValue(option) || !m_parser.isSet(option))
            continue;
        const QStringList values = m_parser.values(option);
        if (values.isEmpty() || values.contains(QString())) {
            refuseWithUsage(m_declaration,
                            toolMessage(ToolMessage::CliNeedsValue, {option.names().constFirst()}),
                            io);
            return false;
        }
    }
    if (const QString refused = firstRefusedOption(options); !refused.isEmpty()) {
        refuseWithUsage(m_declaration, refused, io);
        return false;
    }
    if (const QString miscounted = positionalsMiscounted(); !miscounted.isEmpty()) {
        refuseWithUsage(m_declaration, miscounted, io);
        return false;
    }
    if (const QString broken = firstBrokenRule(); !broken.isEmpty()) {
        refuseWithUsage(m_declaration, broken, io);
        return false;
    }
    if (const QString tooLong = firstNameTooLong(); !tooLong.isEmpty()) {
        unusable(io, tooLong);
        return false;
    }
    return true;
}

// The index of the "--" that ends the options (arguments.size() when none
// does): the first one that is not the value of an option before it.
qsizetype CommandLine::endOfOptions(const QStringList &arguments) const {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == kEndOfOptions)
            return i;
        if (!isOptionWord(argument) || argument.contains(u'='))
            continue;
        if (const OptionDeclaration *option = m_declaration.option(argument.mid(2));
            option && !option->isFlag())
            ++i;
    }
    return arguments.size();
}

// The first argument missing (by its value name) or the first one too many.
QString CommandLine::positionalsMiscounted() const {
    const QStringList given = positionals();
    const qsizetype declared = m_declaration.arguments.size();
    if (given.size() < declared)
        return toolMessage(ToolMessage::CliMissingArgument,
                           {m_declaration.arguments.at(given.size()).valueName});
    if (given.size() > declared)
        return toolMessage(ToolMessage::CliUnexpectedArgument, {given.at(declared)});
    return QString();
}

// A path with a name that no file system takes is refused with that reason
// before the system or Qt is asked about it.
QString CommandLine::firstNameTooLong() const {
    const auto isPath = [](ValueKind kind) {
        return kind == ValueKind::File || kind == ValueKind::Folder;
    };
    QStringList paths;
    const QStringList given = positionals();
    for (qsizetype i = 0; i < m_declaration.arguments.size() && i < given.size(); ++i) {
        if (isPath(m_declaration.arguments.at(i).kind))
            paths << given.at(i);
    }
    for (const OptionDeclaration &option : m_declaration.options) {
        if (!option.isFlag() && isPath(option.kind) && isSet(option.name))
            paths << value(option.name);
    }
    for (const QString &path : paths) {
        if (const QString reason = nameTooLongReason(path); !reason.isEmpty())
            return toolMessage(ToolMessage::CliNameTooLong, {displayPath(path), reason});
    }
    return {};
}

QStringList CommandLine::positionals() const {
    QStringList result;
    for (const QString &argument : m_parser.positionalArguments())
        result << unmarked(argument);
    return result;
}

QString CommandLine::value(const QString &optionName) const {
    return unmarked(m_parser.value(parserOption(optionName)));
}

QStringList CommandLine::values(const QString &optionName) const {
    QStringList result;
    for (const QString &value : m_parser.values(parserOption(optionName)))
        result << unmarked(value);
    return result;
}

bool CommandLine::isSet(const QString &optionName) const {
    return m_parser.isSet(parserOption(optionName));
}

const QCommandLineOption &CommandLine::parserOption(const QString &optionName) const {
    for (const QCommandLineOption &option : m_options) {
        if (option.names().constFirst() == optionName)
            return option;
    }
    // A command asking for an option it did not declare is a fault of the code.
    qFatal("linkforger-cli %s: undeclared option --%s", qPrintable(m_declaration.name),
           qPrintable(optionName));
}

// Walks the words before the end of the options as the parser does: an
// option with a value written without "=" takes the next word, whatever it
// looks like. Refused, in the order given: an unknown name or a word with a
// single dash, a flag written with a value, an option given a second time.
QString CommandLine::firstRefusedOption(const QStringList &options) const {
    QStringList given;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString &argument = options.at(i);
        if (isShortOptionWord(argument))
            return toolMessage(ToolMessage::CliUnknownOption, {argument});
        if (!isOptionWord(argument))
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const OptionDeclaration *option = m_declaration.option(name);
        if (!option || (option->isFlag() && equals >= 0))
            return toolMessage(ToolMessage::CliUnknownOption, {argument});
        if (given.contains(name) && !option->repeatable)
            return toolMessage(ToolMessage::CliGivenTwice, {name});
        given << name;
        if (!option->isFlag() && equals < 0)
            ++i;
    }
    return QString();
}

QString CommandLine::firstBrokenRule() const {
    for (const OptionDeclaration &option : m_declaration.options) {
        if (option.required && !isSet(option.name))
            return toolMessage(ToolMessage::CliRequired, {option.name});
    }
    for (const OptionDeclaration &option : m_declaration.options) {
        if (!option.goesWith.isEmpty() && isSet(option.name) && !isSet(option.goesWith))
            return toolMessage(ToolMessage::CliGoesWith, {option.name, option.goesWith});
    }
    QStringList alternatives;
    int alternativesGiven = 0;
    for (const OptionDeclaration &option : m_declaration.options) {
        if (!option.alternative)
            continue;
        alternatives << QStringLiteral("--") + option.name;
        alternativesGiven += isSet(option.name) ? 1 : 0;
    }
    if (alternativesGiven > 1)
        return toolMessage(ToolMessage::CliOneOf,
                           {m_declaration.name, listed(alternatives, ToolMessage::CliAnd)});
    for (const OptionDeclaration &option : m_declaration.options) {
        const QStringList choices = option.choices();
        if (isSet(option.name) && !choices.isEmpty() && !choices.contains(value(option.name)))
            return toolMessage(ToolMessage::CliTakesValues,
                               {option.name, listed(choices, ToolMessage::CliOr)});
    }
    return QString();
}

} // namespace lf::cli
