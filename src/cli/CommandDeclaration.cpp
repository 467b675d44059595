/*
 * Turns a CommandDeclaration into text: the synopsis, the wrapped help and the lines the
 * completion is built from. It also provides the builders of OptionDeclaration, whose rule setters
 * return changed copies so that calls chain. synopsisParts is shared by synopsis and
 * wrappedSynopsis. wrappedSynopsis splits a part into bound words only when it cannot fit on a
 * continuation line, then joinedInLines breaks the units into lines of at most kHelpWidth columns.
 */
#include "cli/CommandDeclaration.h"

#include "common/ToolMessages.h"

namespace lf::cli {

namespace {

// A flag gives "--name"; a value option adds its value name, as in "--option 0|1|2".
QString optionWords(const OptionDeclaration &option) {
    QString words = QStringLiteral("--") + option.name;
    if (!option.isFlag())
        words += u' ' + option.valueName;
    return words;
}

QString kindWord(ValueKind kind) {
    switch (kind) {
    case ValueKind::File:
        return QStringLiteral("file");
    case ValueKind::Folder:
        return QStringLiteral("folder");
    case ValueKind::Choice:
        return QStringLiteral("choice");
    case ValueKind::Text:
        break;
    }
    // Text, like any value not listed above, gives "text".
    return QStringLiteral("text");
}

// The words of a part of the synopsis, an option bound to its value name:
// "[--update", "[--option 0|1|2]", "[--home DIR]]".
QStringList boundWords(const QString &part) {
    // A part is split at blanks and a word is glued back to the one before it unless it opens
    // something new. "[--option 0|1|2]" stays whole, while "[--a | --b]" gives "[--a", "|" and
    // "--b]", so a line may break at the bar.
    QStringList words;
    for (const QString &word : part.split(u' ')) {
        const bool startsOne = word.startsWith(u'[') || word.startsWith(u'-') || word == u'|';
        // Nothing is glued after a word closing a bracket or after a lone bar, so "[--home DIR]]"
        // starts a unit of its own after "[--option 0|1|2]".
        if (!words.isEmpty() && !startsOne && !words.constLast().endsWith(u']') &&
            words.constLast() != u'|')
            words.last() += u' ' + word;
        else
            words << word;
    }
    return words;
}

// units joined by blanks after lead, in lines within width; the lines after
// the first start after indent blanks.
QString joinedInLines(const QString &lead, const QStringList &units, int indent, int width) {
    QString text = lead;
    qsizetype lineStart = 0;
    bool lineHasUnit = false;
    for (const QString &unit : units) {
        // The column counts from the start of the current line, so the lead or the indent counts
        // too. At column 75 with width 80, a 6-character unit gives 75+1+6 = 82 and moves to a new
        // line.
        const qsizetype column = text.size() - lineStart;
        // The first unit on a line is never moved, so a unit wider than width stands alone on its
        // line instead of looping.
        if (lineHasUnit && column + 1 + unit.size() > width) {
            text += u'\n';
            lineStart = text.size();
            text += QString(indent, u' ');
            lineHasUnit = false;
        }
        if (lineHasUnit)
            text += u' ';
        text += unit;
        lineHasUnit = true;
    }
    return text;
}

} // namespace

QString wrapped(const QString &text, int indent, int width) {
    // The lead is indent blanks, so every line starts at the same column; SkipEmptyParts drops
    // runs of blanks in the paragraph.
    return joinedInLines(QString(indent, u' '), text.split(u' ', Qt::SkipEmptyParts), indent,
                         width);
}

QStringList OptionDeclaration::choices() const {
    if (kind != ValueKind::Choice)
        return {};
    // "0|1|2" gives the words 0, 1 and 2.
    return valueName.split(u'|');
}

OptionDeclaration OptionDeclaration::mustBeGiven() const {
    OptionDeclaration copy = *this;
    copy.required = true;
    return copy;
}

OptionDeclaration OptionDeclaration::onlyWith(const QString &leader) const {
    OptionDeclaration copy = *this;
    copy.goesWith = leader;
    return copy;
}

OptionDeclaration OptionDeclaration::asAlternative() const {
    OptionDeclaration copy = *this;
    copy.alternative = true;
    return copy;
}

OptionDeclaration OptionDeclaration::mayRepeat() const {
    OptionDeclaration copy = *this;
    copy.repeatable = true;
    return copy;
}

OptionDeclaration flagOption(const QString &name, const QString &help) {
    OptionDeclaration option;
    option.name = name;
    option.help = help;
    return option;
}

OptionDeclaration valueOption(const QString &name, const QString &valueName, ValueKind kind,
                              const QString &help) {
    OptionDeclaration option;
    option.name = name;
    option.valueName = valueName;
    option.kind = kind;
    option.help = help;
    return option;
}

OptionDeclaration choiceOption(const QString &name, const QString &words, const QString &help) {
    return valueOption(name, words, ValueKind::Choice, help);
}

OptionDeclaration languageFileOption() {
    return valueOption(QStringLiteral("language-file"), QStringLiteral("FILE"), ValueKind::File,
                       QStringLiteral("the language file whose texts replace the built-in "
                                      "English ones"));
}

OptionDeclaration homeOption() {
    return valueOption(QStringLiteral("home"), QStringLiteral("DIR"), ValueKind::Folder,
                       QStringLiteral("the working folder, as the configurator's --home"));
}

OptionDeclaration updateOptionOption() {
    return choiceOption(QStringLiteral("option"), QStringLiteral("0|1|2"),
                        QStringLiteral("what is sent: 0 firmware and configuration (the "
                                       "default), 1 firmware, 2 configuration"));
}

OptionDeclaration readBackOption() {
    return choiceOption(QStringLiteral("read-back"), QStringLiteral("yes|no"),
                        QStringLiteral("whether the configuration is read back after the "
                                       "update (default yes)"));
}

// The first option declared with that name, or null; the pointer points into options and is valid
// only as long as this declaration.
const OptionDeclaration *CommandDeclaration::option(const QString &optionName) const {
    for (const OptionDeclaration &candidate : options) {
        if (candidate.name == optionName)
            return &candidate;
    }
    return nullptr;
}

QStringList CommandDeclaration::synopsisParts() const {
    // The order is fixed: the name, the arguments as declared, then the options as declared.
    QStringList parts{name};
    for (const ArgumentDeclaration &argument : arguments)
        parts << argument.valueName;
    // An option with its followers: "--update [--keep-going] ...".
    const auto withFollowers = [this](const OptionDeclaration &leader) {
        QString words = optionWords(leader);
        for (const OptionDeclaration &follower : options) {
            if (follower.goesWith == leader.name)
                words += QStringLiteral(" [") + optionWords(follower) + u']';
        }
        return words;
    };
    QStringList alternatives;
    for (const OptionDeclaration &option : options) {
        // An option that goes with another is left out here; withFollowers puts it inside its
        // leader's brackets.
        if (!option.goesWith.isEmpty())
            continue;
        if (option.alternative) {
            // The bracket of all alternatives stands where the first is declared.
            if (alternatives.isEmpty()) {
                for (const OptionDeclaration &other : options) {
                    if (other.alternative)
                        alternatives << withFollowers(other);
                }
                parts << u'[' + alternatives.join(QLatin1String(" | ")) + u']';
            }
            continue;
        }
        // A repeatable option gets "..." after its bracket, as in "[--only NAME]...".
        parts << (option.required ? withFollowers(option) : u'[' + withFollowers(option) + u']') +
                     (option.repeatable ? QStringLiteral("...") : QString());
    }
    return parts;
}

QString CommandDeclaration::synopsis() const {
    return synopsisParts().join(u' ');
}

QString CommandDeclaration::wrappedSynopsis(const QString &lead) const {
    // The indent puts continuation lines under the first argument: a 22-character lead and the
    // name "check" give 22 + 5 + 1 = 28.
    const int indent = int(lead.size() + name.size() + 1);
    QStringList units;
    for (const QString &part : synopsisParts()) {
        // Only a part too wide for a continuation line is split; any other part stays whole on one
        // line.
        if (indent + part.size() > kHelpWidth)
            units << boundWords(part);
        else
            units << part;
    }
    return joinedInLines(lead, units, indent, kHelpWidth);
}

QString CommandDeclaration::help() const {
    // The usage message ends with the synopsis: what stands before it leads.
    const QString usage = toolMessage(ToolMessage::CliUsage, {QString()});
    QString text = wrappedSynopsis(usage) + u'\n';
    text += u'\n' + wrapped(summary, 0) + u'\n';
    text += u'\n';
    if (options.isEmpty())
        return text + toolMessage(ToolMessage::CliHelpNoOptions) + u'\n';
    text += toolMessage(ToolMessage::CliHelpOptions) + u'\n';
    for (const OptionDeclaration &option : options) {
        QString line = option.help;
        if (option.required)
            line += QStringLiteral(" (") + toolMessage(ToolMessage::CliHelpRequired) + u')';
        if (!option.goesWith.isEmpty())
            line += QStringLiteral(" (") +
                    toolMessage(ToolMessage::CliHelpWith, {option.goesWith}) + u')';
        // Each option's words stand on their own line after two blanks, and its help, with the
        // required and goes-with notes, is wrapped six blanks in.
        text += QStringLiteral("  ") + optionWords(option) + QStringLiteral("\n") +
                wrapped(line, 6) + u'\n';
    }
    return text;
}

QString CommandDeclaration::completionData() const {
    QString text = QStringLiteral("command ") + name;
    for (const ArgumentDeclaration &argument : arguments)
        text += u' ' + kindWord(argument.kind);
    text += u'\n';
    for (const OptionDeclaration &option : options) {
        text += QStringLiteral("option ") + name + QStringLiteral(" --") + option.name + u' ' +
                (option.isFlag() ? QStringLiteral("flag") : kindWord(option.kind));
        // choices() is empty for every kind except Choice, so only choice options list their
        // allowed words.
        for (const QString &word : option.choices())
            text += u' ' + word;
        text += u'\n';
    }
    // The texts the zsh and fish completion show beside a word, one line each.
    text += QStringLiteral("about ") + name + u' ' + summary + u'\n';
    QString alternatives;
    for (const OptionDeclaration &option : options) {
        text += QStringLiteral("about ") + name + QStringLiteral(" --") + option.name + u' ' +
                option.help + u'\n';
        if (option.alternative)
            alternatives += QStringLiteral(" --") + option.name;
    }
    // The exclusive line is written only when the command declares at least one alternative.
    if (!alternatives.isEmpty())
        text += QStringLiteral("exclusive ") + name + alternatives + u'\n';
    return text;
}

} // namespace lf::cli
