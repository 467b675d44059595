/*
 * Runs the export command over a PROJECTS folder that holds two configurations, "North" and
 * "South", each with exportable parameters and its own DevEUI. A third one, "West", has no DevEUI
 * and is added only where a test needs it. The tests check five things. A file written with --out
 * gets mode 0600 and one row per device. Standard output carries the same bytes as that file when
 * --out is missing or "-". Refused runs exit 2 and leave an older file as it was. --only picks and
 * orders the devices. --json without an output file is refused.
 */
#include "support/core/ExportFiles.h"
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

// Fixed UUIDs for the two options that chirpstack-json needs; the "not a UUID" case shows these
// values are checked.
const char *const kAppId = "0f6a37b8-77a3-4a5c-8c35-6f7c1e0d2b11";
const char *const kProfileId = "a1b2c3d4-0000-4000-8000-123456789abc";

struct Fleet {
    TempHome home;
    Fleet() {
        makeConfiguration(home.file("PROJECTS"), "North", exportableParameters(true),
                          "70B3D57ED0000001");
        makeConfiguration(home.file("PROJECTS"), "South", exportableParameters(true),
                          "70B3D57ED0000002");
    }
    QString projects() const { return home.file("PROJECTS"); }
};

TEST(ExportCommand, WritesTheFileForTheOwnerOnly) {
    Fleet fleet;
    const QString out = fleet.home.file("fleet.csv");
    const ProcessResult result =
        runCli({"export", fleet.projects(), "--format", "tts-csv", "--out", out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Standard output names the written path and the device count, 2.
    EXPECT_EQ(result.out, out.toUtf8() + " written: 2 devices\n");
    // Mode 0600: the owner's bits only (Qt's "user" bits repeat them).
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No group or other bits are set.
    EXPECT_EQ(QFile::permissions(out) & others, QFileDevice::Permissions());
    // Of the owner's bits, exactly read and write are set.
    EXPECT_EQ(QFile::permissions(out) &
                  (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QList<QMap<QString, QString>> rows = readTtsCsv(fleet.home.read("fleet.csv"));
    ASSERT_EQ(rows.size(), 2);
    // Rows follow the order of the configurations, and the id is the lower-case name, e.g. "North"
    // gives "north".
    EXPECT_EQ(rows[0].value("id"), "north");
    EXPECT_EQ(rows[1].value("id"), "south");
}

// Without --out, or with "-", the import file alone on standard output.
TEST(ExportCommand, StandardOutputCarriesTheFileAlone) {
    Fleet fleet;
    const QString out = fleet.home.file("fleet.json");
    // First writes the export to a file, so the two runs to standard output below can be compared
    // with it byte for byte.
    ASSERT_EQ(runCli({"export", fleet.projects(), "--format", "chirpstack-json", "--out", out,
                      "--application-id", kAppId, "--device-profile-id", kProfileId})
                  .exitCode,
              0);
    for (const QStringList &toStandardOutput : {QStringList{}, QStringList{"--out", "-"}}) {
        const ProcessResult result =
            runCli(QStringList{"export", fleet.projects(), "--format", "chirpstack-json",
                               "--application-id", kAppId, "--device-profile-id", kProfileId} +
                   toStandardOutput);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, fleet.home.read("fleet.json"));
        // Nothing on standard error, so the output holds the import file alone.
        EXPECT_EQ(result.err, QByteArray());
    }
}

// Refused runs exit 2, say why on standard error and leave an older file as
// it was.
TEST(ExportCommand, RefusalsWriteNothing) {
    Fleet fleet;
    // West has no DevEUI, so the first case, which exports everything, fails on it; the other
    // cases use --only so that West is not exported.
    makeConfiguration(fleet.projects(), "West", exportableParameters(true), QString());
    fleet.home.write("old.csv", "old");
    const struct {
        const char *what;
        QStringList arguments;
        const char *err;
    } cases[] = {
        {"no DevEUI", {"--format", "tts-csv"}, "cannot export West: it has no DevEUI"},
        {"unknown name",
         {"--format", "tts-json", "--only", "North", "--only", "East"},
         "cannot export East: there is no configuration"},
        {"ChirpStack without ids",
         {"--format", "chirpstack-json", "--only", "North"},
         "chirpstack-json needs --application-id"},
        {"not a UUID",
         {"--format", "chirpstack-json", "--only", "North", "--application-id", "7",
          "--device-profile-id", kProfileId},
         "--application-id must be a UUID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult result =
            runCli(QStringList{"export", fleet.projects(), "--out", fleet.home.file("old.csv")} +
                   c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
        // Every refusal comes before the file is opened, so "old" stays in it.
        EXPECT_EQ(fleet.home.read("old.csv"), "old");
    }
}

TEST(ExportCommand, OnlyNamesTheConfigurationsExported) {
    Fleet fleet;
    makeConfiguration(fleet.projects(), "West", exportableParameters(true), QString());
    const ProcessResult result = runCli(
        {"export", fleet.projects(), "--format", "tts-json", "--only", "South", "--only", "north"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // tts-json output is a stream of JSON objects, read one by one.
    const QList<QJsonObject> devices = readJsonStream(result.out);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0]["name"].toString(), "South");
    EXPECT_EQ(devices[1]["name"].toString(), "North");
}

TEST(ExportCommand, JsonWantsAFile) {
    Fleet fleet;
    const ProcessResult result =
        runCli({"export", fleet.projects(), "--format", "tts-json", "--json"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.contains("\"ok\": false"));
    EXPECT_TRUE(result.err.contains("--out - and --json cannot share standard output"))
        << result.err.toStdString();
}

} // namespace
} // namespace lf::test
