/*
 * Runs the tool's check subcommand as a separate process on configuration folders built in a
 * temporary home, and asserts its exit code, standard output and standard error. Exit 1 comes with
 * faults, exit 0 with only warnings or nothing, and exit 2 when the input or the arguments cannot
 * be used. Faults and warnings go to standard output one per line, warnings prefixed with
 * "warning: ", while unusable input is explained on standard error. Fixtures are copied from the
 * test data folder, and a language file replaces the message texts.
 */
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QDir>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::runCli;
using test::TempHome;
using test::testDataPath;

// Prepends the subcommand, so each test passes only the folder and options.
test::ProcessResult check(const QStringList &arguments) {
    return runCli(QStringList{"check"} + arguments);
}

// A fatal assertion in a void helper ends only this helper, so on failure the calling test goes on
// with the file absent.
void copyInto(const TempHome &home, const QString &fixture, const QString &relative) {
    QFile in(testDataPath(fixture));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    home.write(relative, in.readAll());
}

TEST(CheckCommand, ConfigurationWithoutParGenIsAFaultThatNamesStepTwo) {
    // The compiler would send zeros for every parameter (baud rate 0): the
    // parameters must have been saved once. The defaults' warnings are not
    // told, since no device receives the defaults either.
    TempHome home;
    // An empty configuration folder: without ParGen.xml, the missing file is the only line
    // printed.
    home.makeFolder("PROJECTS/Plant");
    const auto result = check({home.file("PROJECTS/Plant")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // The message names the file with native separators, so the expected path is converted the
    // same way for the comparison to hold on every platform.
    EXPECT_EQ(result.out,
              QDir::toNativeSeparators(home.file("PROJECTS/Plant/ParGen.xml")) +
                  " is missing: the device would get no communication parameters. Set them in "
                  "Step 2 (\"Set Communication\") and save them with OK first.\n");
    // A missing ParGen.xml is a fault of the configuration, reported with exit 1, not unusable
    // input, so standard error stays empty.
    EXPECT_EQ(result.err, "");
}

TEST(CheckCommand, KeysTheDeviceWouldReceivePaddedOrZeroedAreWarnings) {
    const struct {
        const char *applicationKey;
        const char *printed;
    } cases[] = {
        {"2B7E151628AED2A6ABF7158809CF4F3G",
         "warning: Application Key holds characters that are not hexadecimal digits: the "
         "device receives a zero byte for each pair that holds one.\n"},
        {"2B7E151628AED2A6ABF7158809CF4F3C", ""},
    };
    TempHome home;
    // The same home is reused; each case overwrites both files, so nothing from the previous case
    // remains. The first key ends in G, which is not a hexadecimal digit, so a warning is printed
    // but the exit code stays 0.
    for (const auto &c : cases) {
        home.write("Plant/ParGen.xml",
                   QByteArray("<Par_Gen><LoRa_Activation_Method>Over-the-Air Activation [OTAA]"
                              "</LoRa_Activation_Method><LoRa_JoinEUI>70B3D57ED0000001"
                              "</LoRa_JoinEUI><LoRa_Application_Key>") +
                       c.applicationKey + "</LoRa_Application_Key></Par_Gen>");
        // A valid DevEUI file is written so that the only possible warning is the one about the
        // key.
        home.write("Plant/DevEUI.txt", "70B3D57ED0000001\n");
        const auto result = check({home.file("Plant")});
        EXPECT_EQ(result.exitCode, 0) << c.applicationKey;
        EXPECT_EQ(result.out, c.printed) << c.applicationKey;
    }
}

// The DevEUI changes nothing the device receives, so what is wrong with it is
// a warning: without one, the configuration cannot be exported yet.
TEST(CheckCommand, AConfigurationWithoutItsDevEuiIsWarnedAbout) {
    const QByteArray parGen = "<Par_Gen><LoRa_Activation_Method>Over-the-Air Activation [OTAA]"
                              "</LoRa_Activation_Method><LoRa_JoinEUI>70B3D57ED0000001"
                              "</LoRa_JoinEUI><LoRa_Application_Key>"
                              "2B7E151628AED2A6ABF7158809CF4F3C</LoRa_Application_Key></Par_Gen>";
    TempHome home;
    const QString file = QDir::toNativeSeparators(home.file("Plant/DevEUI.txt"));
    const QString exportLater = "the configuration cannot be exported to a network server until "
                                "the file holds its DevEUI; the device receives the same)";
    const struct {
        const char *name;
        std::optional<QByteArray> devEuiFile; // nullopt: none
        QString warning;                      // empty: none
    } cases[] = {
        {"given", QByteArray("70B3D57ED0000001\n"), {}},
        {"none", std::nullopt,
         "No DevEUI is given: the configuration cannot be exported to a network server until "
         "one is. Type it in the DevEUI field of the parameter window, give batch a dev_eui "
         "column, or write its 16 hexadecimal digits into \"" +
             file + "\"."},
        {"not one", QByteArray("70B3\n"),
         "Cannot read \"" + file + "\": The DevEUI must be 16 hexadecimal digits, not \"70B3\". (" +
             exportLater},
        {"empty", QByteArray(""),
         "Cannot read \"" + file + "\": The DevEUI must be 16 hexadecimal digits, not \"\". (" +
             exportLater},
    };
    home.write("Plant/ParGen.xml", parGen);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first lets the "none" case start without the file after an earlier case wrote
        // one; removing a file that is absent just returns false.
        QFile::remove(home.file("Plant/DevEUI.txt"));
        if (c.devEuiFile)
            home.write("Plant/DevEUI.txt", *c.devEuiFile);
        const auto text = check({home.file("Plant")});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_EQ(QString::fromUtf8(text.out),
                  c.warning.isEmpty() ? QString() : "warning: " + c.warning + "\n");
        // The --json run must agree with the text run: an empty warnings array exactly when the
        // text output is empty.
        const auto json = check({home.file("Plant"), "--json"});
        EXPECT_EQ(json.exitCode, 0);
        EXPECT_EQ(json.out.contains("\"warnings\": [\n    ]"), c.warning.isEmpty())
            << json.out.toStdString();
        if (!c.warning.isEmpty()) {
            // The warning quotes the file path, so its double quotes are escaped as in a JSON
            // string before searching the JSON output.
            EXPECT_TRUE(json.out.contains(c.warning.toUtf8().replace("\"", "\\\"")))
                << json.out.toStdString();
        }
    }
    // A file that cannot be read (a folder in its place) is named as well.
    QFile::remove(home.file("Plant/DevEUI.txt"));
    home.makeFolder("Plant/DevEUI.txt");
    const auto folder = check({home.file("Plant")});
    EXPECT_EQ(folder.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(folder.out).startsWith("warning: Cannot read \"" + file))
        << folder.out.toStdString();
}

TEST(CheckCommand, PrintsEveryFaultInRuleOrder) {
    TempHome home;
    copyInto(home, "pargen_faults.xml", "Plant/ParGen.xml");
    home.write("Plant/DevEUI.txt", "70B3D57ED0000001\n");
    const QByteArray before = home.read("Plant/ParGen.xml");
    // The fixture holds several faults at once; every one is printed, followed here by the JoinEUI
    // warning.
    const auto result = check({home.file("Plant")});
    EXPECT_EQ(result.exitCode, 1);
    // The unknown activation method is a fault of its own; the file is only
    // read, never rewritten.
    EXPECT_EQ(result.out, "Error Primary DNS!! DNS 2 must be between 0 and 255\n"
                          "Error LoRa!! Activation Method cannot be empty\n"
                          "Error LoRa!! LNCHECK must be between 5 and 60 minutes\n"
                          "Error Serial!! Two Stop Bits can be selected only with None Parity\n"
                          "warning: JoinEUI has 0 of its 16 hexadecimal digits: the device "
                          "receives it with zeros in front.\n");
    EXPECT_EQ(home.read("Plant/ParGen.xml"), before);
}

TEST(CheckCommand, MessagesInTheLanguageOfTheFile) {
    TempHome home;
    copyInto(home, "pargen_faults.xml", "Plant/ParGen.xml");
    home.write("Plant/DevEUI.txt", "70B3D57ED0000001\n");
    home.write("Deutsch.lng", "STR2935 = Fehler LoRa!! LNCHECK zwischen 5 und 60 Minuten\n"
                              "STR750 = \xc2\xb6Zwei Stoppbits nur ohne Parit\xc3\xa4t \xc2\xb6\n");
    // The language file is given before the folder; only the two messages it translates change.
    const auto result = check({"--language-file", home.file("Deutsch.lng"), home.file("Plant")});
    EXPECT_EQ(result.exitCode, 1);
    const QStringList lines = QString::fromUtf8(result.out).split('\n');
    // Six parts: the four faults and one warning, plus the empty part that split leaves after the
    // final newline.
    ASSERT_EQ(lines.size(), 6) << result.out.toStdString();
    EXPECT_EQ(lines.at(2), "Fehler LoRa!! LNCHECK zwischen 5 und 60 Minuten");
    EXPECT_EQ(lines.at(3), QString::fromUtf8("Zwei Stoppbits nur ohne Parit\xc3\xa4t "));
}

TEST(CheckCommand, UnusableInputExitsWithTwoAndSaysWhy) {
    TempHome home;
    copyInto(home, "pargen_malformed.xml", "Broken/ParGen.xml");
    home.makeFolder("Plant");
    home.write("afile", "x");

    // A malformed ParGen.xml is unusable input: nothing goes to standard output, and standard
    // error names the file and the line the parse stopped at.
    const auto malformed = check({home.file("Broken")});
    EXPECT_EQ(malformed.exitCode, 2);
    EXPECT_EQ(malformed.out, "");
    const QString message = QString::fromUtf8(malformed.err);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(home.file("Broken/ParGen.xml"))))
        << message.toStdString();
    EXPECT_TRUE(message.contains("line 4")) << message.toStdString();

    const auto missing = check({home.file("Nowhere")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(missing.err).contains("Nowhere")) << missing.err.toStdString();

    // A plain file given as the configuration folder is refused with exit 2.
    const auto notAFolder = check({home.file("afile")});
    EXPECT_EQ(notAFolder.exitCode, 2);

    const auto noLanguage = check({"--language-file", home.file("None.lng"), home.file("Plant")});
    EXPECT_EQ(noLanguage.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(noLanguage.err).contains("None.lng"))
        << noLanguage.err.toStdString();

    // No folder, two folders, or the --strict option also end with exit 2.
    EXPECT_EQ(check({}).exitCode, 2);
    EXPECT_EQ(check({home.file("Plant"), home.file("Broken")}).exitCode, 2);
    EXPECT_EQ(check({"--strict", home.file("Plant")}).exitCode, 2);
}

} // namespace
} // namespace lf
