#include "cli/CommandLine.h"

#include "cli/CliCommand.h"

namespace lf::cli {

namespace {

// The parser takes "-x" for short options and a lone "--" for the end of the
// options; here the one is a positional argument and the other an unknown
// option. Such words reach the parser behind a mark that makes them ordinary
// arguments, and lose it again in positionals() and value(). Words that begin
// with the mark are marked too, so that taking it off gives back every word.
constexpr QChar kMark(u'\uFDD0'); // a Unicode noncharacter: never typed

bool isOptionWord(const QString &argument) {
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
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

} // namespace

CommandLine::CommandLine(const CliCommand &command) : m_command(command) {}

QCommandLineOption CommandLine::addValueOption(const QString &name, const QString &valueName) {
    const QCommandLineOption option(name, QString(), valueName);
    m_parser.addOption(option);
    m_options << option;
    return option;
}

QCommandLineOption CommandLine::addFlag(const QString &name) {
    const QCommandLineOption option(name);
    m_parser.addOption(option);
    m_options << option;
    return option;
}

bool CommandLine::parse(const QStringList &arguments, int positionalCount, CliStreams &io) {
    QStringList words{m_command.name()};
    for (const QString &argument : arguments)
        words << marked(argument);
    // The parser's own verdict is not used: the checks below give the
    // messages, in the order of precedence that the tool has always had.
    m_parser.parse(words);

    // Set without a value (the option is the last word) or with an empty one.
    for (const QCommandLineOption &option : m_options) {
        if (!takesValue(option) || !m_parser.isSet(option))
            continue;
        const QStringList values = m_parser.values(option);
        if (values.isEmpty() || values.contains(QString())) {
            io.err << "--" << option.names().constFirst() << " needs a value\n";
            return false;
        }
    }
    if (const QString refused = firstRefusedOption(arguments); !refused.isEmpty()) {
        sayUsage(m_command, refused, io);
        return false;
    }
    if (m_parser.positionalArguments().size() != positionalCount) {
        sayUsage(m_command, QString(), io);
        return false;
    }
    return true;
}

QStringList CommandLine::positionals() const {
    QStringList result;
    for (const QString &argument : m_parser.positionalArguments())
        result << unmarked(argument);
    return result;
}

QString CommandLine::value(const QCommandLineOption &option) const {
    return unmarked(m_parser.value(option));
}

bool CommandLine::isSet(const QCommandLineOption &option) const {
    return m_parser.isSet(option);
}

const QCommandLineOption *CommandLine::find(const QString &name) const {
    for (const QCommandLineOption &option : m_options) {
        if (option.names().contains(name))
            return &option;
    }
    return nullptr;
}

// Walks the words as the parser does: an option with a value written without
// "=" takes the next word, whatever it looks like. Refused, in the order
// given: an unknown name (or "--" alone), a flag written with a value, an
// option given a second time.
QString CommandLine::firstRefusedOption(const QStringList &arguments) const {
    QStringList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const QCommandLineOption *option = find(name);
        if (!option || (!takesValue(*option) && equals >= 0))
            return QStringLiteral("unknown option ") + argument;
        if (given.contains(name))
            return QStringLiteral("--%1 given twice").arg(name);
        given << name;
        if (takesValue(*option) && equals < 0)
            ++i;
    }
    return QString();
}

} // namespace lf::cli
