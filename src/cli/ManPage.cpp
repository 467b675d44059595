/*
 * Builds the generated roff part of the manual page from the command declarations. manPageSections
 * goes through the commands twice: first for one synopsis block per command, then for one
 * subsection each with the synopsis again, the summary, a tagged paragraph per argument and per
 * option, and a closing --help entry. Text taken from the declarations always passes through
 * roffText, either directly or inside bold and italic, so its backslashes, dashes and non-ASCII
 * characters print literally. markedSynopsis splits a synopsis into words and chooses each word's
 * font from its shape.
 */
#include "cli/ManPage.h"

namespace lf::cli {

namespace {

// The dash is already written as roff's \- so the name is not escaped a second time.
const QString kProgram = QStringLiteral("linkforger\\-cli");

// A word in bold or italics is never hyphenated (\%): an option or a name
// split over two lines could not be typed as read.
QString bold(const QString &text) {
    return QStringLiteral("\\%\\fB") + roffText(text) + QStringLiteral("\\fR");
}

QString italic(const QString &text) {
    return QStringLiteral("\\%\\fI") + roffText(text) + QStringLiteral("\\fR");
}

// The words of a choice in bold, split by "|": literal words to type.
QString choiceWords(const QString &words, const QString &separator) {
    // "a|b" joined with ", " gives two bold words with ", " between them; a word without a bar
    // gives one bold word.
    QStringList marked;
    for (const QString &word : words.split(u'|'))
        marked << bold(word);
    return marked.join(separator);
}

// A value's name as the page shows it: a choice's words in bold, any other
// name in italics (a placeholder).
QString valueWords(const QString &valueName, ValueKind kind) {
    return kind == ValueKind::Choice ? choiceWords(valueName, QStringLiteral("|"))
                                     : italic(valueName);
}

// A command's synopsis, as its help prints it, marked up: the command and
// the options in bold, value names in italics, choices' words in bold, the
// brackets and bars as they stand. An option and its value stay on one line.
QString markedSynopsis(const CommandDeclaration &command) {
    // Example: "map CONFIG_DIR [--svg FILE] [--json]" gives bold map, italic CONFIG_DIR, then "[",
    // bold --svg, \~, italic FILE, "]", and finally a bracketed bold --json.
    QString text;
    bool afterOption = false;
    const QStringList words = command.synopsis().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words.at(i);
        QString opening;
        QString closing;
        // A repeatable option's "[--only NAME]...": the dots after its bracket.
        QString repeat;
        // Only the three dots are cut here; the bracket left behind is taken as a closing bracket
        // below.
        if (word.endsWith(QLatin1String("]..."))) {
            repeat = QStringLiteral("...");
            word.chop(3);
        }
        // Brackets are split off so that only the word inside them takes a font.
        while (word.startsWith(u'[')) {
            opening += u'[';
            word.remove(0, 1);
        }
        while (word.endsWith(u']')) {
            closing += u']';
            word.chop(1);
        }
        QString marked;
        bool isOption = false;
        // The first word is the command's name: it is bold but is not an option, so no value is
        // tied to it.
        if (i == 0 || word.startsWith(QLatin1String("--"))) {
            marked = bold(word);
            isOption = i != 0;
        } else if (word == QLatin1String("|")) {
            marked = word;
        } else if (word.contains(u'|')) {
            marked = choiceWords(word, QStringLiteral("|"));
        } else {
            marked = italic(word);
        }
        // A value that directly follows an option whose bracket is still open is joined to it by
        // \~, roff's unbreakable space. An opening bracket, another option or a bar gets an
        // ordinary space instead.
        if (i > 0)
            text += afterOption && opening.isEmpty() && !isOption && word != QLatin1String("|")
                        ? QStringLiteral("\\~")
                        : QStringLiteral(" ");
        text += opening + marked + closing + repeat;
        // An option whose bracket closes on the same word takes no value, so the next word is free
        // to start a new line.
        afterOption = isOption && closing.isEmpty();
    }
    return text;
}

// "the folder ..." as a sentence: capital first letter, full stop.
QString sentence(QString text) {
    // Empty text becomes a lone full stop.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

// Text, and any kind not named in the switch, ends at the generic sentence after it.
QString argumentText(const ArgumentDeclaration &argument) {
    switch (argument.kind) {
    case ValueKind::File:
        return QStringLiteral("The path of a file.");
    case ValueKind::Folder:
        return QStringLiteral("The path of a folder.");
    case ValueKind::Choice:
        return QStringLiteral("One of ") + choiceWords(argument.valueName, QStringLiteral(", ")) +
               u'.';
    case ValueKind::Text:
        break;
    }
    return QStringLiteral("A value as it stands.");
}

QString optionEntry(const CommandDeclaration &command, const OptionDeclaration &option) {
    // A tagged paragraph: the tag line holds the option and, for an option with a value, the value
    // after an unbreakable space; the help text goes on the next line.
    QString text = QStringLiteral(".TP\n") + bold(QStringLiteral("--") + option.name);
    if (!option.isFlag())
        text += QStringLiteral("\\~") + valueWords(option.valueName, option.kind);
    // \& at the start of the line keeps a help text that begins with a dot or an apostrophe from
    // being read as a roff request.
    text += u'\n' + QStringLiteral("\\&") + roffText(sentence(option.help)) + u'\n';
    if (option.kind == ValueKind::Choice)
        text += QStringLiteral("Allowed values: ") +
                choiceWords(option.valueName, QStringLiteral(", ")) + QStringLiteral(".\n");
    else if (option.kind == ValueKind::File)
        text += QStringLiteral("Names a file.\n");
    else if (option.kind == ValueKind::Folder)
        text += QStringLiteral("Names a folder.\n");
    if (option.required)
        text += QStringLiteral("Required.\n");
    if (!option.goesWith.isEmpty())
        text += QStringLiteral("Only with ") + bold(QStringLiteral("--") + option.goesWith) +
                QStringLiteral(".\n");
    // An option marked alternative lists every other option so marked in the same command; if it
    // is the only one, no line is written.
    if (option.alternative) {
        QStringList others;
        for (const OptionDeclaration &other : command.options) {
            if (other.alternative && other.name != option.name)
                others << bold(QStringLiteral("--") + other.name);
        }
        if (!others.isEmpty())
            text += QStringLiteral("Not with ") + others.join(QLatin1String(" or ")) +
                    QStringLiteral(".\n");
    }
    return text;
}

} // namespace

QString roffText(const QString &text) {
    QString escaped;
    for (const QChar c : text) {
        // Escapes each character on its own: the backslash as \e, the dash as \-, and characters
        // above 0x7e or controls other than tab as \[uXXXX] with four upper-case hex digits, so é
        // (0xe9) gives \[u00E9].
        if (c == u'\\')
            escaped += QStringLiteral("\\e");
        else if (c == u'-')
            escaped += QStringLiteral("\\-");
        else if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != u'\t'))
            escaped +=
                QStringLiteral("\\[u%1]").arg(QString::number(c.unicode(), 16).toUpper(), 4, u'0');
        else
            escaped += c;
    }
    return escaped;
}

QString manPageSections(const QList<CommandDeclaration> &commands) {
    // The synopsis starts with the bare --help | --version form, then one .SY/.YS block per
    // command, then the generic COMMAND --help form.
    QString text = QStringLiteral(".SH SYNOPSIS\n");
    text += QStringLiteral(".SY ") + kProgram + u'\n' + bold(QStringLiteral("--help")) +
            QStringLiteral(" | ") + bold(QStringLiteral("--version")) + QStringLiteral("\n.YS\n");
    for (const CommandDeclaration &command : commands)
        text += QStringLiteral(".SY ") + kProgram + u'\n' + markedSynopsis(command) +
                QStringLiteral("\n.YS\n");
    text += QStringLiteral(".SY ") + kProgram + u'\n' + italic(QStringLiteral("COMMAND")) + u' ' +
            bold(QStringLiteral("--help")) + QStringLiteral("\n.YS\n");

    text += QStringLiteral(".SH COMMANDS\n");
    for (const CommandDeclaration &command : commands) {
        // Each command's subsection repeats the same marked synopsis that the SYNOPSIS section
        // shows.
        text += QStringLiteral(".SS ") + roffText(command.name) + u'\n';
        text += QStringLiteral(".SY ") + kProgram + u'\n' + markedSynopsis(command) +
                QStringLiteral("\n.YS\n");
        text += QStringLiteral(".PP\n\\&") + roffText(sentence(command.summary)) + u'\n';
        for (const ArgumentDeclaration &argument : command.arguments)
            text += QStringLiteral(".TP\n") + italic(argument.valueName) + u'\n' +
                    argumentText(argument) + u'\n';
        for (const OptionDeclaration &option : command.options)
            text += optionEntry(command, option);
        // The --help entry is written here for every command, not taken from the declared options.
        text += QStringLiteral(".TP\n") + bold(QStringLiteral("--help")) +
                QStringLiteral("\nPrints the usage, the summary and the options of ") +
                bold(command.name) + QStringLiteral(" and ends.\n");
    }
    return text;
}

} // namespace lf::cli
