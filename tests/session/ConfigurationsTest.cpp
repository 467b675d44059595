/*
 * Tests the configuration folders under a projects folder. It covers which new names
 * createConfiguration accepts and what it creates, the refusal texts, listing, ASCII
 * case-insensitive lookup, and opening a configuration into an AppContext. Each case starts from
 * its own temporary home made by test::TempHome. Creation is stricter than opening: a name refused
 * for a new configuration is still found and opened when a folder of that name already exists.
 */
#include "session/Configurations.h"
#include "lang/LanguageFile.h"
#include "lang/StringTable.h"
#include "session/AppContext.h"
#include "support/core/Fakes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(Configurations, CreationOutcomes) {
    // The limit is counted in UTF-8 bytes: 255 x's are accepted and 300 are not, and 128 copies of
    // ü make 256 bytes, so they are refused too.
    struct Case {
        QString name;
        CreateOutcome outcome;
    } cases[] = {
        {"", CreateOutcome::EmptyName},
        {"TEST", CreateOutcome::AlreadyExists},
        {"test", CreateOutcome::AlreadyExists},
        {"Test", CreateOutcome::AlreadyExists},
        {"a/b", CreateOutcome::NotCreatable},
        {"..\\up", CreateOutcome::NotCreatable},
        {"..", CreateOutcome::NotCreatable},
        {".", CreateOutcome::NotCreatable},
        {"../outside", CreateOutcome::NotCreatable},
        {QString(300, 'x'), CreateOutcome::NameTooLong}, // longer than a file system allows
        {QString(255, 'x'), CreateOutcome::Created},
        {QString(128, QChar(0xfc)), CreateOutcome::NameTooLong}, // 256 bytes in UTF-8
        // Names that look like another or like nothing, and hidden ones (the
        // tool's work folders among them).
        {" ", CreateOutcome::NotCreatable},
        {"   ", CreateOutcome::NotCreatable},
        {"TEST ", CreateOutcome::NotCreatable},
        {" TEST", CreateOutcome::NotCreatable},
        {"TEST.", CreateOutcome::NotCreatable},
        {"TEST\t", CreateOutcome::NotCreatable},
        {QString::fromUtf8("TEST\u00A0"), CreateOutcome::NotCreatable}, // no-break space
        {" Plant 2 ", CreateOutcome::NotCreatable},
        {"Plant...", CreateOutcome::NotCreatable},
        {".hidden", CreateOutcome::NotCreatable},
        {".batch-0123456789AB", CreateOutcome::NotCreatable},
        {"Line\nbreak", CreateOutcome::NotCreatable},
        {"Bell\a", CreateOutcome::NotCreatable},
        {QString::fromUtf8("C1\u0085control"), CreateOutcome::NotCreatable},
        {"Plant 2", CreateOutcome::Created},
        {"v1.2", CreateOutcome::Created},
        {"a.b.c-", CreateOutcome::Created},
        {QString::fromUtf8("Anlage-Süd"), CreateOutcome::Created},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        // Every case starts with TEST present, so test and Test collide with it regardless of
        // case.
        home.makeFolder("PROJECTS/TEST");
        EXPECT_EQ(createConfiguration(home.file("PROJECTS"), c.name), c.outcome)
            << c.name.toStdString();
        if (c.outcome == CreateOutcome::Created) {
            // A created configuration comes with a bin folder inside it.
            EXPECT_TRUE(QFileInfo(home.file("PROJECTS/" + c.name + "/bin")).isDir());
        }
        // No name, ../outside included, may create anything beside PROJECTS.
        EXPECT_FALSE(QFileInfo::exists(home.file("outside")));
    }
    // Outcomes can share a message: NotCreatable and NameTooLong both map to the same index.
    EXPECT_EQ(messageIndex(CreateOutcome::EmptyName), 107);
    EXPECT_EQ(messageIndex(CreateOutcome::AlreadyExists), 106);
    EXPECT_EQ(messageIndex(CreateOutcome::NotCreatable), 105);
    EXPECT_EQ(messageIndex(CreateOutcome::NameTooLong), 105);
}

// A name too long says so with its length; the others are the string
// table's messages as they are.
TEST(Configurations, ARefusalSaysWhy) {
    StringTable strings;
    Load_Default_Texts(strings);
    // 300 ASCII x's are 300 bytes, and that count is reported against the limit of 255.
    EXPECT_EQ(createRefusal(CreateOutcome::NameTooLong, QString(300, 'x'), strings),
              "Error! Name project is not valid: name too long (300 bytes, the limit is 255)");
    EXPECT_EQ(createRefusal(CreateOutcome::NotCreatable, "a/b", strings),
              strings[messageIndex(CreateOutcome::NotCreatable)]);
    EXPECT_EQ(createRefusal(CreateOutcome::AlreadyExists, "TEST", strings),
              strings[messageIndex(CreateOutcome::AlreadyExists)]);
}

// The rule is for new names: a folder that already has such a name (made by
// hand or by an older version) is still found and opened.
TEST(Configurations, ExistingFoldersOpenWhateverTheRuleForNewNames) {
    // Each name here is refused for a new configuration, but is still found and opened as a folder
    // that already exists.
    for (const QString name : {"TEST.", "TEST ", " ", ".batch-0123456789AB"}) {
        EXPECT_FALSE(isNewConfigurationName(name)) << name.toStdString();
        test::TempHome home;
        home.makeFolder("PROJECTS/" + name);
        AppContext context;
        context.setApplicationFolder(home.path());
        openConfiguration(context, name);
        EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/" + name))
            << name.toStdString();
        EXPECT_EQ(findConfigurationFolder(home.file("PROJECTS"), name), name);
    }
}

TEST(Configurations, NoProjectsFolderMeansNotCreatable) {
    test::TempHome home;
    // createConfiguration does not create the projects folder; without it the name is refused and
    // nothing appears.
    EXPECT_EQ(createConfiguration(home.file("PROJECTS"), "A"), CreateOutcome::NotCreatable);
    EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS")));
}

TEST(Configurations, ListingLeavesOutFilesAndHiddenFoldersAndSortsIgnoringCase) {
    test::TempHome home;
    for (const char *folder :
         {"PROJECTS/beta", "PROJECTS/Alpha", "PROJECTS/.hidden", "PROJECTS/gamma/bin"})
        home.makeFolder(folder);
    home.write("PROJECTS/file.xml", "x");
    // Plain files and dot folders are left out, and gamma is listed even though it holds only bin.
    // Sorting ignores case, so Alpha comes before beta. A missing folder gives an empty list.
    EXPECT_EQ(listConfigurations(home.file("PROJECTS")), QStringList({"Alpha", "beta", "gamma"}));
    EXPECT_TRUE(listConfigurations(home.file("missing")).isEmpty());
}

TEST(Configurations, SearchIgnoresAsciiCaseOnly) {
    const QStringList entries = {"alpha", "plant1", "PLANT1", QString::fromUtf8("é")};
    // plant1 and PLANT1 both match, and the first one, at index 1, is returned.
    EXPECT_EQ(indexIgnoringAsciiCase(entries, "Plant1"), 1);
    EXPECT_EQ(indexIgnoringAsciiCase(entries, "ALPHA"), 0);
    EXPECT_EQ(indexIgnoringAsciiCase(entries, "plant"), -1);
    // é and É differ outside ASCII, so there is no match; an empty list gives -1.
    EXPECT_EQ(indexIgnoringAsciiCase(entries, QString::fromUtf8("É")), -1);
    EXPECT_EQ(indexIgnoringAsciiCase({}, ""), -1);
}

TEST(Configurations, OpeningUsesTheFolderAsSpelledOnDisk) {
    test::TempHome home;
    home.makeFolder("PROJECTS/plant1");
    AppContext context;
    context.setApplicationFolder(home.path());
    // Opening with any ASCII case of the name keeps the spelling found on disk, and the file paths
    // are built from that folder.
    openConfiguration(context, "Plant1");
    EXPECT_EQ(context.activeConfigurationFolder, home.file("PROJECTS/plant1"));
    EXPECT_EQ(context.parameterFilePath(), home.file("PROJECTS/plant1/ParGen.xml"));
    EXPECT_EQ(context.ruleFilePath(), home.file("PROJECTS/plant1/LoRaWAN_SetAccess.xml"));
    EXPECT_EQ(activeConfigurationName(context), "plant1");

    // An empty name, or one that climbs out of PROJECTS, leaves no configuration open and no file
    // paths.
    openConfiguration(context, "");
    EXPECT_FALSE(context.isConfigurationOpen());
    EXPECT_TRUE(context.parameterFilePath().isEmpty());
    openConfiguration(context, "../plant1");
    EXPECT_FALSE(context.isConfigurationOpen());
}

} // namespace
} // namespace lf
