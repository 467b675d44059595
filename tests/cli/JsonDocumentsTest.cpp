/*
 * Checks the `--json` output of every command-line command against the JSON schemas kept in
 * docs/json. Each test builds a fresh Workplace in a temporary home, holding the golden projects,
 * compiled banks, CSV device lists, language files and export configurations. It then runs the CLI
 * on good and bad input, parses standard output as one object and checks it three ways: the
 * command's schema must accept it, "ok" must agree with the "errors" list, and the exit code must
 * match the run without `--json`. The other tests check that inspect and map describe a rule with
 * the same members, that every schema is strict with exactly one per JSON-capable command, and
 * that the schema validator reports a single violation for each kind of broken document.
 */
#include "support/core/ExportFiles.h"
#include "support/core/Fakes.h"
#include "support/core/JsonSchema.h"
#include "support/core/LocalHttpServer.h"
#include "support/core/ProgramRun.h"
#include "support/core/StandInPrograms.h"

#include "cli/CommandTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace lf::test {
namespace {

// Schemas sit in docs/json beside the README that LF_README_PATH names. Both schemaOf and the
// strictness test read from here, so a new command's schema must be placed in this folder.
QString schemaFolder() {
    return QFileInfo(QStringLiteral(LF_README_PATH)).dir().filePath(QStringLiteral("docs/json"));
}

// The schema file is the command name plus ".schema.json", so "map" reads
// docs/json/map.schema.json. The strictness test relies on this same naming when it chops the
// suffix off file names.
JsonSchema schemaOf(const QString &command) {
    return JsonSchema(readJsonObjectFile(schemaFolder() + u'/' + command + ".schema.json"));
}

// The stored configurations of the golden outputs, the firmware image, a
// stand-in updater, the banks of Typical (one of them with a broken
// checksum), a file that is no bank, devices and language files.
struct Workplace {
    TempHome home;
    Workplace() {
        // QDirIterator is given no Subdirectories flag, so only the top-level files of each golden
        // project are copied, into PROJECTS/<project>.
        for (const char *project : {"Typical", "Faulty", "Largest"}) {
            QDirIterator files(testDataPath(QStringLiteral("golden/projects/") + project),
                               QDir::Files);
            while (files.hasNext()) {
                files.next();
                QFile in(files.filePath());
                // A failed open records a failure, but the constructor carries on and writes
                // whatever readAll returns.
                EXPECT_TRUE(in.open(QIODevice::ReadOnly));
                home.write(QStringLiteral("PROJECTS/%1/%2").arg(project, files.fileName()),
                           in.readAll());
            }
        }
        // An existing folder with no files backs the "check: no ParGen.xml" case, which expects
        // exit 1 rather than the 2 given for a missing folder.
        home.makeFolder("PROJECTS/Empty");
        home.write("MASTER/SimQ8N31.sim", "image");
        writeStandInUpdater(home.path());
        // The banks come from the CLI itself, so the inspect cases read banks in the current
        // format. The bank2.bin made here is also what InspectAndMapNameARuleAlike compares with
        // map.
        EXPECT_EQ(runCli({"compile", home.file("PROJECTS/Typical"), "--out", home.file("banks")})
                      .exitCode,
                  0);
        QByteArray bank1 = home.read("banks/bank1.bin");
        // XOR with 0x5a changes byte 100 and nothing else, so broken1.bin has a bank's length but
        // different content. The "inspect: checksum" case expects exit 1 for it.
        bank1[100] = char(bank1[100] ^ 0x5a);
        home.write("banks/broken1.bin", bank1);
        home.write("banks/short.bin", "no bank");
        // devices.csv has two rows and a name column. faulty.csv has the value 300 in its second
        // row, which the "batch: a row refused" case expects to give exit 1. noname.csv has no
        // name column at all, which gives exit 2.
        home.write("devices.csv", "name,Ethernet_IP4\r\nNorth,21\r\nSouth,22\r\n");
        home.write("faulty.csv", "name,Ethernet_IP4\r\nNorth,21\r\nSouth,300\r\n");
        home.write("noname.csv", "Ethernet_IP4\r\n21\r\n");
        home.write("empty.lng", "");
        home.write("unused.lng", "MSG.NoSuchMessage = nothing\n");
        QFile german(QStringLiteral(LF_SHIPPED_LANGUAGE_DIR "/Deutsch.lng"));
        EXPECT_TRUE(german.open(QIODevice::ReadOnly));
        home.write("Deutsch.lng", german.readAll());
        // Two configurations in EXPORT differ in exportableParameters and in their identifier, so
        // "export: written" has more than one entry to export.
        makeConfiguration(home.file("EXPORT"), "Alpha", exportableParameters(true),
                          "70B3D57ED0000001");
        makeConfiguration(home.file("EXPORT"), "Beta", exportableParameters(false),
                          "70B3D57ED0000002");
    }
    // "@" at the start of an argument stands for the home folder.
    QStringList arguments(const QStringList &given) const {
        QStringList resolved;
        for (const QString &argument : given)
            resolved << (argument.startsWith(u'@') ? home.file(argument.mid(1)) : argument);
        return resolved;
    }
};

// exitCode is expected both with `--json` and, where compared, without it.
struct Case {
    const char *what;
    QStringList arguments; // without --json
    int exitCode;
};

// Each command on good and bad input: the exit code of the same run without
// --json, and on standard output one document that its schema accepts, "ok"
// exactly when no error is listed, an error for every failing exit.
TEST(CliJson, EveryCommandWritesOneDocumentItsSchemaAccepts) {
    Workplace place;
    // Each server's answer sets what LINKFORGER_UPDATE_URL returns. The services table maps the
    // same version to exit 0, a newer one to 1 and a 404 to 3, while a non-HTTP address gives 2.
    LocalHttpServer sameVersion;
    sameVersion.answer = {200, "Ver. 1.000", {}, false};
    LocalHttpServer newerVersion;
    newerVersion.answer = {200, "Ver. 1.001", {}, false};
    LocalHttpServer broken;
    broken.answer = {404, "", {}, false};
    const struct {
        const char *what;
        QString updateUrl;
        int exitCode;
    } services[] = {
        {"check-update: none newer", sameVersion.origin(), 0},
        {"check-update: a newer one", newerVersion.origin(), 1},
        {"check-update: not asked", broken.origin(), 3},
        {"check-update: no usable address", QStringLiteral("ftp://127.0.0.1/"), 2},
    };
    // The exit codes below are 0 for success, 1 for faults found in the input, and 2 for a missing
    // folder or file or a refused request.
    const Case cases[] = {
        {"check: faults and warnings", {"check", "@PROJECTS/Faulty"}, 1},
        {"check: clean", {"check", "@PROJECTS/Typical"}, 0},
        {"check: in German", {"check", "@PROJECTS/Faulty", "--language-file", "@Deutsch.lng"}, 1},
        {"check: no ParGen.xml", {"check", "@PROJECTS/Empty"}, 1},
        {"check: no folder", {"check", "@PROJECTS/None"}, 2},
        {"compile: written", {"compile", "@PROJECTS/Largest"}, 0},
        {"compile: faults", {"compile", "@PROJECTS/Faulty"}, 1},
        {"compile: no folder", {"compile", "@PROJECTS/None"}, 2},
        {"inspect: parameter bank", {"inspect", "@banks/bank1.bin"}, 0},
        {"inspect: access bank", {"inspect", "@banks/bank2.bin"}, 0},
        {"inspect: checksum", {"inspect", "@banks/broken1.bin"}, 1},
        {"inspect: no bank", {"inspect", "@banks/short.bin"}, 1},
        {"inspect: no file", {"inspect", "@banks/none.bin"}, 2},
        {"map: a map", {"map", "@PROJECTS/Typical"}, 0},
        {"map: a faulty one", {"map", "@PROJECTS/Faulty", "--svg", "@map.svg"}, 0},
        {"map: svg on standard output", {"map", "@PROJECTS/Typical", "--svg", "-"}, 2},
        {"map: no folder", {"map", "@PROJECTS/None"}, 2},
        {"batch: created", {"batch", "@PROJECTS/Typical", "@devices.csv", "--out", "@made"}, 0},
        {"batch: a row refused",
         {"batch", "@PROJECTS/Typical", "@faulty.csv", "--out", "@made2"},
         1},
        {"batch: no name column",
         {"batch", "@PROJECTS/Typical", "@noname.csv", "--out", "@made3"},
         2},
        {"strings: the table", {"strings"}, 0},
        {"strings: missing none", {"strings", "--missing", "@Deutsch.lng"}, 0},
        {"strings: missing all", {"strings", "--missing", "@empty.lng"}, 1},
        {"strings: unused", {"strings", "--unused", "@unused.lng"}, 0},
        {"strings: no file", {"strings", "--unused", "@none.lng"}, 2},
        {"updater-file: written",
         {"updater-file", "@PROJECTS/Typical", "--ip", "127.0.0.2", "--home", "@"},
         0},
        {"updater-file: no folder",
         {"updater-file", "@PROJECTS/None", "--ip", "127.0.0.2", "--home", "@"},
         2},
        {"update: faults", {"update", "@PROJECTS/Faulty", "--ip", "127.0.0.1", "--home", "@"}, 1},
        {"update: updated", {"update", "@PROJECTS/Typical", "--ip", "127.0.0.1", "--home", "@"}, 0},
        {"update: no address",
         {"update", "@PROJECTS/Typical", "--ip", "127.0.0.300", "--home", "@"},
         1},
        {"export: written",
         {"export", "@EXPORT", "--format", "tts-json", "--out", "@fleet.json"},
         0},
        {"export: refused", {"export", "@PROJECTS", "--format", "tts-csv", "--out", "@no.csv"}, 2},
        {"export: standard output", {"export", "@EXPORT", "--format", "tts-json", "--out", "-"}, 2},
        {"new: created", {"new", "@PROJECTS", "Fresh"}, 0},
        {"new: taken", {"new", "@PROJECTS", "Typical"}, 2},
    };
    // Run joins the file cases and the check-update cases into one list. Only the check-update
    // cases carry options, which set their update URL through the environment.
    struct Run {
        QString what;
        QStringList arguments;
        int exitCode;
        RunOptions options;
    };
    QList<Run> runs;
    for (const Case &c : cases)
        runs << Run{c.what, place.arguments(c.arguments), c.exitCode, {}};
    for (const auto &s : services)
        runs << Run{s.what,
                    {"check-update"},
                    s.exitCode,
                    withEnvironment({{QStringLiteral("LINKFORGER_UPDATE_URL"), s.updateUrl}})};

    for (const Run &run : runs) {
        SCOPED_TRACE(run.what.toStdString());
        const QString command = run.arguments.first();
        // `--json` goes last, after the command's own arguments and options.
        const ProcessResult result = runCli(run.arguments + QStringList{"--json"}, run.options);
        // The update commands need an ICMP echo. Where this machine cannot send one, the run is
        // reported on standard output and skipped without any check.
        if (result.err.contains("No ping can be sent") || result.err.contains("no way to send")) {
            std::cout << "not run, this machine sends no ICMP echo: " << run.what.toStdString()
                      << '\n';
            continue;
        }
        EXPECT_EQ(result.exitCode, run.exitCode) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
        // Every later check reads the object, so non-object output stops the whole test here.
        ASSERT_TRUE(document.isObject()) << error.errorString().toStdString() << '\n'
                                         << result.out.toStdString();
        const QJsonObject object = document.object();
        EXPECT_EQ(schemaOf(command).violations(object), QStringList()) << result.out.toStdString();
        // A document with no "errors" member reads as an empty array, so it counts as listing
        // none. The schema check above reports the member's absence separately.
        const bool listsErrors = !object["errors"].toArray().isEmpty();
        EXPECT_EQ(object["ok"].toBool(), !listsErrors);
        // check-update's 1 is an answer, not a failure.
        const bool failing =
            result.exitCode != 0 && !(command == "check-update" && result.exitCode == 1);
        EXPECT_EQ(listsErrors, failing) << result.out.toStdString();

        // The same exit code without --json (the folders made by the first
        // run make new and batch refuse the second, which is not compared;
        // without --json, "--svg -" is the drawing and no refusal).
        if (command != "new" && command != "batch" && !run.arguments.contains("-")) {
            const ProcessResult text = runCli(run.arguments, run.options);
            EXPECT_EQ(text.exitCode, result.exitCode);
        }
    }
}

// The same things have the same names and types in every document: a rule
// is {"list", "n"} with whole numbers for its bytes, port and time.
TEST(CliJson, InspectAndMapNameARuleAlike) {
    Workplace place;
    const QJsonObject bank =
        QJsonDocument::fromJson(
            runCli({"inspect", place.home.file("banks/bank2.bin"), "--json"}).out)
            .object();
    const QJsonObject map =
        QJsonDocument::fromJson(runCli({"map", place.home.file("PROJECTS/Typical"), "--json"}).out)
            .object();
    // Index 1 in both lists is assumed to be the same rule of Typical, so this relies on inspect
    // and map ordering rules alike.
    const QJsonObject fromBank = bank["uplink"].toArray().at(1).toObject();
    const QJsonObject fromMap = map["rules"].toArray().at(1).toObject();
    for (const char *key : {"list", "n", "first_byte", "num_byte", "port", "time", "triggers"})
        EXPECT_EQ(fromBank[key], fromMap[key]) << key;
    // Qt stores every JSON number as a double, so isDouble shows that time and port are written as
    // numbers and not as text.
    EXPECT_TRUE(fromMap["time"].isDouble());
    EXPECT_TRUE(fromMap["port"].isDouble());
}

// Strict: every object of every schema names all its members, requires them
// (absent values are null, never left out) and refuses any other.
TEST(CliJson, EverySchemaIsStrictAndEveryJsonCommandHasOne) {
    // walk descends through every array and member value, so nested schemas under properties,
    // items and similar keys are all checked. Any object with "properties" must set
    // additionalProperties to false. Its sorted "required" list must also equal the property
    // names, which QJsonObject::keys returns already sorted; for example, properties {ok, errors}
    // with required [ok, errors] sorts to [errors, ok] on both sides.
    std::function<void(const QJsonValue &, const QString &)> walk = [&](const QJsonValue &value,
                                                                        const QString &where) {
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                walk(item, where);
            return;
        }
        if (!value.isObject())
            return;
        const QJsonObject schema = value.toObject();
        if (schema.contains("properties")) {
            EXPECT_EQ(schema["additionalProperties"], QJsonValue(false)) << where.toStdString();
            QStringList required;
            for (const QJsonValue &name : schema["required"].toArray())
                required << name.toString();
            required.sort();
            EXPECT_EQ(required, schema["properties"].toObject().keys()) << where.toStdString();
        }
        for (auto member = schema.begin(); member != schema.end(); ++member)
            walk(member.value(), where + '/' + member.key());
    };
    QStringList withJson;
    // Only commands whose declaration has a json option are counted, and each of them must have a
    // schema file, and the reverse.
    for (const auto &command : cli::allCommands()) {
        if (command->declaration().option(QStringLiteral("json")))
            withJson << command->name();
    }
    QStringList schemas = QDir(schemaFolder()).entryList({"*.schema.json"}, QDir::Files);
    for (QString &file : schemas) {
        walk(readJsonObjectFile(schemaFolder() + u'/' + file), file);
        // Removing ".schema.json" turns "map.schema.json" into "map", so the file names compare
        // directly with the command names.
        file.chop(QStringLiteral(".schema.json").size());
    }
    withJson.sort();
    schemas.sort();
    EXPECT_EQ(withJson, schemas);
}

// A document that breaks the schema in one way is refused, by its place.
TEST(CliJson, TheSchemaRefusesAWrongDocument) {
    Workplace place;
    const QJsonObject good =
        QJsonDocument::fromJson(runCli({"map", place.home.file("PROJECTS/Typical"), "--json"}).out)
            .object();
    const JsonSchema schema = schemaOf("map");
    // The untouched document must pass. Each case below then changes exactly one thing, so its
    // single violation comes from that change alone.
    ASSERT_EQ(schema.violations(good), QStringList());
    // QJsonObject and QJsonArray members are read out as copies. The changed rule must therefore
    // be written back into rules, and rules into the document, or the change is lost.
    const auto ruleChanged = [&](const QString &key, const QJsonValue &value) {
        QJsonObject document = good;
        QJsonArray rules = document["rules"].toArray();
        QJsonObject rule = rules[0].toObject();
        rule[key] = value;
        rules[0] = rule;
        document["rules"] = rules;
        return document;
    };
    QJsonObject withoutOk = good;
    withoutOk.remove("ok");
    QJsonObject otherSchema = good;
    otherSchema["schema"] = 2;
    QJsonObject extra = good;
    extra["colour"] = "red";
    QJsonObject textError = good;
    textError["errors"] = QJsonArray{"a fault"};
    const struct {
        const char *what;
        QJsonObject document;
        QString violation;
    } cases[] = {
        {"a time as text", ruleChanged("time", "60"),
         "$.rules[0].time: \"60\" is not of type integer|null"},
        {"a member it does not name", extra, "$.colour: not in the schema"},
        {"a rule's member it does not name", ruleChanged("index", 0),
         "$.rules[0].index: not in the schema"},
        {"no ok", withoutOk, "$: ok is missing"},
        {"another schema version", otherSchema, "$.schema: 2 is not 1"},
        {"a list that is neither", ruleChanged("list", "sideways"),
         "$.rules[0].list: \"sideways\" is none of [\"uplink\",\"downlink\"]"},
        {"an error as bare text", textError, "$.errors[0]: \"a fault\" is not of type object"},
    };
    // Each broken document must yield exactly one violation, worded with its JSON path, such as
    // "$.rules[0].time".
    for (const auto &c : cases)
        EXPECT_EQ(schema.violations(c.document), QStringList{c.violation}) << c.what;
}

} // namespace
} // namespace lf::test
