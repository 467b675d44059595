// What reaches a device is what `check` passed: every way of sending banks
// (`compile`, `update`, `batch --update`) refuses a configuration with the
// faults `check` prints, and sends exactly the banks of one that passes.

#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"
#include "support/core/StandInPrograms.h"

#include "update/DeviceUpdate.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

#ifndef Q_OS_WIN

// The payload size is the maximum of the band and data rate, as the parameter
// window saves it (a batch row is saved so).
Elements soundParameters() {
    return elements({{"LoRa_Payload_Size", "59"},
                     {"LoRa_Device_Address", "260B1A2B"},
                     {"LoRa_JoinEUI", "70B3D57ED0001234"},
                     {"LoRa_Network_Session_Key", "2B7E151628AED2A6ABF7158809CF4F3C"},
                     {"LoRa_Application_Session_Key", "3C4FCF098815F7ABA6D2AE2816157E2B"}});
}

Elements with(Elements all, const char *name, const char *text) {
    for (auto &[element, value] : all) {
        if (element == QLatin1String(name)) {
            value = QString::fromLatin1(text);
            return all;
        }
    }
    all << std::pair{QString::fromLatin1(name), QString::fromLatin1(text)};
    return all;
}

QByteArray soundRules() {
    return ruleXml({uplinkRow("Y", "0", "4")}, {downlinkRow("Y", "10", "2")});
}

struct Configuration {
    const char *name;
    std::optional<QByteArray> parGen; // nullopt: no ParGen.xml
    QByteArray rules;                 // empty: no rule file
    bool faults;
    bool warnings;
};

// An application folder with the firmware image, the configuration under
// test in PROJECTS/Plant (and as the template of a batch), and a stand-in
// updater that copies every file it is told to send into sent/.
struct Workplace {
    TempHome home;
    explicit Workplace(const Configuration &c) {
        home.write("MASTER/SimQ8N31.sim", "image");
        home.makeFolder("PROJECTS/Plant");
        // With its DevEUI, so that check's warnings are those of the files.
        if (c.parGen) {
            home.write("PROJECTS/Plant/ParGen.xml", *c.parGen);
            home.write("PROJECTS/Plant/DevEUI.txt", "70B3D57ED0000001\n");
        }
        if (!c.rules.isEmpty())
            home.write("PROJECTS/Plant/LoRaWAN_SetAccess.xml", c.rules);
        writeShellProgram(updaterProgramPath(home.path()),
                          "mkdir -p sent\n"
                          "tr '<' '\\n' < Ethernet_Update.xml | sed -n 's/^Ope_FileName>//p' |\n"
                          "  while IFS= read -r f; do cp \"$f\" sent/; done\n"
                          "exit 0\n");
    }
    QString config() const { return home.file("PROJECTS/Plant"); }
    bool updaterRan() const { return QFileInfo::exists(home.file("sent")); }
};

// check's faults, one a line as it prints them, and its warnings apart.
struct Checked {
    int exitCode;
    QByteArray faults;
    QByteArray warnings;
};

Checked checkOf(const QString &folder) {
    const ProcessResult result = runCli({"check", folder});
    Checked checked{result.exitCode, {}, {}};
    for (const QByteArray &line : result.out.split('\n')) {
        if (line.isEmpty())
            continue;
        (line.startsWith("warning: ") ? checked.warnings : checked.faults) += line + '\n';
    }
    return checked;
}

bool noPing(const ProcessResult &result) {
    return result.err.contains("No ping can be sent") || result.err.contains("no way to send");
}

// The configurations every way is tried with; the one without ParGen.xml
// comes first, since a batch fills in a template's missing file.
QList<Configuration> configurationsAfter(const Configuration &withoutParGen) {
    return {
        withoutParGen,
        {"a parameter fault", parGenXml(with(soundParameters(), "Ethernet_IP4", "300")),
         soundRules(), true, false},
        // The payload check looks at uplink rules only; the rule window's
        // check at both lists.
        {"a rule fault", parGenXml(soundParameters()),
         ruleXml({uplinkRow("Y", "0", "4")}, {downlinkRow("Y", "10", "60")}), true, false},
        {"only warnings", parGenXml(with(soundParameters(), "LoRa_JoinEUI", "70B3")),
         ruleXml({uplinkRow("Y", "0", "4"), uplinkRow("Y", "2", "4")}), false, true},
        {"sound", parGenXml(soundParameters()), soundRules(), false, false},
    };
}

TEST(SentAsChecked, EveryWayRefusesWithChecksFaultsOrSendsWhatItPassed) {
    const QList<Configuration> configurations =
        configurationsAfter({"no ParGen.xml", std::nullopt, QByteArray(), true, false});
    bool pinged = true;
    for (const Configuration &c : configurations) {
        SCOPED_TRACE(c.name);
        Workplace place(c);
        const Checked checked = checkOf(place.config());
        ASSERT_EQ(checked.exitCode, c.faults ? 1 : 0) << checked.faults.toStdString();
        ASSERT_EQ(checked.faults.isEmpty(), !c.faults);
        ASSERT_EQ(checked.warnings.isEmpty(), !c.warnings) << checked.warnings.toStdString();

        const QString compiled = place.home.file("compiled");
        const ProcessResult compile = runCli({"compile", place.config(), "--out", compiled});
        const ProcessResult update = runCli({"update", place.config(), "--ip", "127.0.0.1",
                                             "--option", "2", "--home", place.home.path()});
        if (c.faults) {
            for (const ProcessResult *refused : {&compile, &update}) {
                EXPECT_EQ(refused->exitCode, 1);
                // The same faults, told as the program's diagnostics.
                QByteArray told;
                for (const QByteArray &fault : checked.faults.split('\n')) {
                    if (!fault.isEmpty())
                        told += "linkforger-cli: " + fault + '\n';
                }
                EXPECT_EQ(refused->err, told);
                EXPECT_EQ(refused->out, "");
            }
            EXPECT_FALSE(QFileInfo::exists(compiled));
            EXPECT_FALSE(QFileInfo::exists(place.home.file("PROJECTS/Plant/bin")));
            EXPECT_FALSE(QFileInfo::exists(place.home.file("PROJECTS/Plant/update.log")));
            EXPECT_FALSE(place.updaterRan());
        } else {
            ASSERT_EQ(compile.exitCode, 0) << compile.err.toStdString();
            EXPECT_EQ(compile.err, ""); // warnings never stop a compile
            if (noPing(update)) {
                pinged = false;
                continue;
            }
            ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
            for (const char *bank : {"bank1.bin", "bank2.bin"}) {
                const QByteArray sent = place.home.read(QStringLiteral("sent/") + bank);
                EXPECT_EQ(sent.size(), QByteArray(bank) == "bank1.bin" ? 2048 : 8192);
                EXPECT_EQ(sent, place.home.read(QStringLiteral("compiled/") + bank)) << bank;
            }
        }
    }
    if (!pinged)
        GTEST_SKIP() << "this machine sends no ICMP echo: the sound configurations were compiled "
                        "but not sent";
}

TEST(SentAsChecked, ABatchRowIsCheckedAsItsConfigurationAndSendsWhatPasses) {
    // A batch writes the parameter window's defaults for a template without
    // ParGen.xml, as its OK would: never the compiler's zeros.
    const QList<Configuration> configurations = configurationsAfter(
        {"template without ParGen.xml", std::nullopt, QByteArray(), false, true});
    bool pinged = true;
    for (const Configuration &c : configurations) {
        SCOPED_TRACE(c.name);
        Workplace place(c);
        place.home.write("devices.csv", "name,device_ip,dev_eui\nRow,127.0.0.1,70B3D57ED0000001\n");
        const ProcessResult batch = runCli({"batch", place.config(), place.home.file("devices.csv"),
                                            "--out", place.home.file("Fleet"), "--update",
                                            "--option", "2", "--home", place.home.path()});
        if (c.faults) {
            // The template's faults are the row's: its configuration would
            // have been checked as the template is.
            const Checked checked = checkOf(place.config());
            const QList<QByteArray> faults = checked.faults.trimmed().split('\n');
            ASSERT_EQ(faults.size(), 1) << "the row's line holds at most three";
            EXPECT_EQ(batch.exitCode, 1) << batch.err.toStdString();
            EXPECT_EQ(batch.out, "row 2 \"Row\": not created, 1 fault: " + faults.first() + '\n');
            EXPECT_FALSE(QFileInfo::exists(place.home.file("Fleet/Row")));
            EXPECT_FALSE(place.updaterRan());
            continue;
        }
        if (noPing(batch)) {
            pinged = false;
            continue;
        }
        ASSERT_EQ(batch.exitCode, 0) << batch.out.toStdString() << batch.err.toStdString();
        const QString row = place.home.file("Fleet/Row");
        const Checked checked = checkOf(row);
        EXPECT_EQ(checked.exitCode, 0) << checked.faults.toStdString();
        EXPECT_EQ(checked.warnings.isEmpty(), !c.warnings) << checked.warnings.toStdString();
        const QString compiled = place.home.file("compiled");
        ASSERT_EQ(runCli({"compile", row, "--out", compiled}).exitCode, 0);
        for (const char *bank : {"bank1.bin", "bank2.bin"})
            EXPECT_EQ(place.home.read(QStringLiteral("sent/") + bank),
                      place.home.read(QStringLiteral("compiled/") + bank))
                << bank;
    }
    if (!pinged)
        GTEST_SKIP() << "this machine sends no ICMP echo: the created rows were not sent";
}

#endif

} // namespace
} // namespace lf::test
