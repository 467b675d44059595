#pragma once

// The one JSON document that a command prints with --json, so that a script
// reads every command alike: the same envelope, the same names and types for
// the same things, failures as data. Its shape is in docs/json/.

#include "cli/CommandDeclaration.h"
#include "cli/JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <map>
#include <string>
#include <variant>

namespace lf::cli {

class CliCommand;
class CommandLine;
struct CliStreams;

// Raised whenever a document's shape changes so that a reader can refuse
// one it does not know.
constexpr int kJsonSchemaVersion = 1;

// The --json option of every command that has one: one help text for all.
OptionDeclaration jsonOption();

// A command's document: "schema", "command", "ok", "errors", "warnings" and
// the command's own members. Every member a document has is always there;
// one without a value (a port of fixed ports, the banks of a refused compile)
// is null, never left out.
class JsonReport {
public:
    explicit JsonReport(QString command);

    // A failure or fault; file is the file or folder it is about, as given
    // on the command line (empty: not known, written as null); line likewise
    // (0: not known).
    void addError(const QString &message, const QString &file = {}, int line = 0);
    void addWarning(const QString &message, const QString &file = {}, int line = 0);

    // Sets one of the command's own members.
    void set(const QString &key, const QJsonValue &value);
    // Sets a member to JSON text written by a JsonWriter of depth 1, for a
    // member too large to build as a QJsonValue first (map's rules).
    void setWritten(const QString &key, std::string text);

    // The whole document, indented. "ok" is true exactly when no error was
    // added.
    QByteArray toJson() const;

private:
    struct Message {
        QString message;
        QString file;
        int line;
    };
    using Member = std::variant<QJsonValue, std::string>;

    static void writeMessages(JsonWriter &writer, const QList<Message> &messages);

    QString m_command;
    // By name, the order in which the document lists them.
    std::map<QString, Member> m_members;
    QList<Message> m_errors;
    QList<Message> m_warnings;
};

// A path as the command line gave it, or null when there is none.
QJsonValue pathOrNull(const QString &path);
// text when it is a whole decimal number, else null (an unreadable or empty
// cell of a rule table).
QJsonValue numberOrNull(const QString &text);

// Records an error in the document when --json was given; prints nothing (the
// caller prints what it prints without --json).
void recordError(CliStreams &io, const QString &message, const QString &file = {});

// Runs command on line; with --json its text on standard output is dropped
// and its document printed there instead. Standard error stays as it is.
int runReportingJson(CliCommand &command, const CommandLine &line, CliStreams &io);

} // namespace lf::cli
