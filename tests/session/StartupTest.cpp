#include "session/Startup.h"
#include "session/AppContext.h"
#include "session/SettingsFile.h"
#include "support/core/Fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace lf {
namespace {

QByteArray settingsNaming(const QByteArray &project, const QByteArray &language = "English") {
    return "<Conf_Settings><lastproj><projectname>" + project +
           "</projectname></lastproj><lastlang><language>" + language +
           "</language></lastlang></Conf_Settings>";
}

TEST(Startup, FirstStartInAnEmptyFolder) {
    test::TempHome home;
    AppContext context;
    const QStringList problems = startUp(context, {home.path()});
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(home.file(folder)).isDir()) << folder;
    EXPECT_FALSE(context.isConfigurationOpen());
    EXPECT_TRUE(context.settings.configurationName.isEmpty());
    EXPECT_EQ(context.settings.lastDeviceIp, "192.168.2.205");
    EXPECT_EQ(context.settings.language, "English");
    EXPECT_EQ(context.strings.size(), 6400);
    EXPECT_EQ(context.strings[9], "None Configuration Opened ");
    EXPECT_FALSE(QFileInfo::exists(home.file("Linkforger.xml"))); // written only on closing
}

TEST(Startup, RememberedConfiguration) {
    struct Case {
        const char *name;
        QByteArray remembered;
        const char *folderOnDisk;   // under the home
        const char *expectedFolder; // under the home; empty: none open
    } cases[] = {
        {"folder exists", "Plant1", "PROJECTS/Plant1", "PROJECTS/Plant1"},
        {"other letter case", "Plant1", "PROJECTS/plant1", "PROJECTS/plant1"},
        {"folder deleted", "Plant1", nullptr, ""},
        {"not a single folder name", "../outside", "outside", ""},
        {"a path with a backslash", "..\\outside", "outside", ""},
        {"nothing remembered", "", "PROJECTS/Plant1", ""},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        if (c.folderOnDisk)
            home.makeFolder(c.folderOnDisk);
        home.write("Linkforger.xml", settingsNaming(c.remembered));
        AppContext context;
        startUp(context, {home.path()});
        const QString expected =
            QString(c.expectedFolder).isEmpty() ? QString() : home.file(c.expectedFolder);
        EXPECT_EQ(context.activeConfigurationFolder, expected) << c.name;
        if (expected.isEmpty()) {
            // The name stays set, so closing writes the same name back.
            EXPECT_EQ(context.settings.configurationName, QString(c.remembered)) << c.name;
            EXPECT_EQ(context.settings.configurationName, QString(c.remembered)) << c.name;
        } else {
            EXPECT_EQ(context.parameterFilePath(), QDir(expected).filePath("ParGen.xml")) << c.name;
        }
    }
}

TEST(Startup, LanguageOfTheSettingsAndItsFallback) {
    test::TempHome home;
    home.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\n");
    home.write("Linkforger.xml", settingsNaming("", "Italiano"));
    AppContext italian;
    startUp(italian, {home.path()});
    EXPECT_EQ(italian.strings[0], "Inizio");

    home.write("Linkforger.xml", settingsNaming("", "Klingon"));
    AppContext missing;
    startUp(missing, {home.path()});
    EXPECT_EQ(missing.settings.language, "English");
    EXPECT_EQ(missing.strings[0], "Begin");
}

TEST(Startup, MalformedSettingsGiveDefaultsAndOneProblem) {
    test::TempHome home;
    home.write("Linkforger.xml", "<Conf_Settings><lastproj>\n<oops></Conf_Settings>");
    AppContext context;
    const QStringList problems = startUp(context, {home.path()});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("Linkforger.xml")) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains("line 2")) << problems[0].toStdString();
    EXPECT_EQ(context.settings.language, "English");
    EXPECT_EQ(context.strings[0], "Begin");
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS")).isDir());
}

TEST(Startup, FoldersThatCannotBeCreatedAreNamedOnceWithTheWayOut) {
    test::TempHome home;
    home.write("PROJECTS", "a file in the way");
    home.write("LANGUAGE", "another");
    AppContext context;
    const QStringList problems = startUp(context, {home.path()});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(home.file("PROJECTS"))));
    EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(home.file("LANGUAGE"))));
    EXPECT_TRUE(problems[0].contains("--home"));
    EXPECT_TRUE(QFileInfo(home.file("MASTER")).isDir());
    EXPECT_EQ(context.strings[0], "Begin"); // the rest of the start-up still works
}

TEST(Startup, AChosenFolderIsMadeWithItsParentsOrNamedWithoutAdvice) {
    test::TempHome home;
    AppContext made;
    EXPECT_TRUE(startUp(made, {home.file("new/deeper/home"), FolderRule::HomeOption}).isEmpty());
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("new/deeper/home/") + folder)).isDir());

    home.write("blocker", "a file where the home should be");
    AppContext blocked;
    const QStringList problems =
        startUp(blocked, {home.file("blocker/home"), FolderRule::Environment});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(home.file("blocker/home"))))
        << problems[0].toStdString();
    // Whoever chose the folder needs no advice to choose one.
    EXPECT_FALSE(problems[0].contains("--home")) << problems[0].toStdString();

    // The executable's folder is never made up.
    AppContext notMade;
    EXPECT_FALSE(startUp(notMade, {home.file("absent"), FolderRule::Portable}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.file("absent")));
}

TEST(Startup, ApplicationFolderFromArgumentsEnvironmentOrExecutable) {
    qputenv("LINKFORGER_HOME", "/tmp/from-env");
    const auto folderFor = [](const QStringList &arguments, const QString &executableFolder) {
        return resolveApplicationFolder(parseStartOptions(arguments).home, executableFolder).path;
    };
    EXPECT_EQ(folderFor({"prog", "--home", "/tmp/from-arg"}, "/opt/exe"), "/tmp/from-arg");
    EXPECT_EQ(folderFor({"prog", "--home=/tmp/eq"}, "/opt/exe"), "/tmp/eq");
    // Options of the windowing system pass unharmed.
    EXPECT_EQ(folderFor({"prog", "-platform", "offscreen", "--home", "/tmp/a"}, "/opt/exe"),
              "/tmp/a");
    EXPECT_EQ(folderFor({"prog"}, "/opt/exe"), "/tmp/from-env");
    qunsetenv("LINKFORGER_HOME");
    // An option that cannot be used is refused, never read as no option.
    EXPECT_EQ(parseStartOptions({"prog", "--home="}).problem, "--home needs a value");
    EXPECT_EQ(parseStartOptions({"prog", "--home"}).problem, "--home needs a value");
    EXPECT_EQ(parseStartOptions({"prog", "--home", "a", "--home=b"}).problem, "--home given twice");
    EXPECT_TRUE(parseStartOptions({"prog", "--home", "a"}).problem.isEmpty());
    EXPECT_TRUE(parseStartOptions({"prog", "--exit-when-shown"}).exitWhenShown);
    EXPECT_FALSE(parseStartOptions({"prog", "--home", "x"}).exitWhenShown);
}

// The arguments are read as the program gets them, Qt's own still among
// them: those of the windowing system pass, with their values; any other is
// refused by name, before anything needs a display.
TEST(Startup, UnknownArgumentsAreRefusedAndQtsOwnPass) {
    struct Case {
        QStringList arguments; // after the program's name
        QString problem;       // the first line, or "" when accepted
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"Plant"}, "unexpected argument Plant"},
        {{"--home", "h", "extra"}, "unexpected argument extra"},
        {{"--help", "--bogus"}, "unknown option --bogus"},
        {{"--exit-when-shown=1"}, "unknown option --exit-when-shown=1"},
        {{"-platform", "offscreen", "-style", "fusion", "-reverse"}, ""},
        {{"--platform", "offscreen", "-style=fusion", "-display", ":5", "-geometry", "10x10"}, ""},
        {{"-qwindowtitle", "--bogus", "-session", "s1", "-name", "n"}, ""},
        {{"--home", "--bogus"}, ""}, // the folder's name, whatever it looks like
        {{"--help"}, ""},
        {{"-h", "--version"}, ""},
    };
    for (const Case &c : cases) {
        const StartOptions options = parseStartOptions(QStringList{"prog"} + c.arguments);
        if (c.problem.isEmpty())
            EXPECT_EQ(options.problem, QString()) << c.arguments.join(' ').toStdString();
        else
            EXPECT_EQ(options.problem, c.problem) << c.arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(parseStartOptions({"prog", "-h"}).help);
    EXPECT_FALSE(parseStartOptions({"prog", "-h"}).version);
    EXPECT_TRUE(parseStartOptions({"prog", "--version"}).version);
}

// Each rule of the working folder's order, on its own and against the later
// ones, then the start-up in the folder it gave.
TEST(Startup, TheWorkingFolderOrder) {
    enum Executable {
        Plain,
        WithProjects,
        WithMarker,
        WithMarkerFolder,
        Unwritable,
        UnwritableWithMarker
    };
    struct Case {
        const char *name;
        const char *home;        // --home, under the scratch folder
        const char *environment; // LINKFORGER_HOME, under the scratch folder
        Executable executable;
        const char *expected; // under the scratch folder
        FolderRule rule;
    } cases[] = {
        {"--home on its own", "chosen", nullptr, Plain, "chosen", FolderRule::HomeOption},
        {"--home before everything", "chosen", "env", WithMarker, "chosen", FolderRule::HomeOption},
        {"LINKFORGER_HOME on its own", nullptr, "env", Plain, "env", FolderRule::Environment},
        {"LINKFORGER_HOME before a portable copy", nullptr, "env", WithProjects, "env",
         FolderRule::Environment},
        {"a PROJECTS folder beside the executable", nullptr, nullptr, WithProjects, "exe",
         FolderRule::Portable},
        {"a portable marker", nullptr, nullptr, WithMarker, "exe", FolderRule::Portable},
        {"a folder named portable is no marker", nullptr, nullptr, WithMarkerFolder,
         "user/linkforger", FolderRule::UserData},
        {"the user's data folder", nullptr, nullptr, Plain, "user/linkforger",
         FolderRule::UserData},
        {"an unwritable executable folder", nullptr, nullptr, Unwritable, "user/linkforger",
         FolderRule::UserData},
        {"an unwritable portable copy stays the choice", nullptr, nullptr, UnwritableWithMarker,
         "exe", FolderRule::Portable},
    };
    for (const Case &c : cases) {
        test::TempHome scratch;
        scratch.makeFolder("exe");
        const QString exe = scratch.file("exe");
        if (c.executable == WithProjects)
            scratch.makeFolder("exe/PROJECTS");
        if (c.executable == WithMarker || c.executable == UnwritableWithMarker)
            scratch.write("exe/portable", "");
        if (c.executable == WithMarkerFolder)
            scratch.makeFolder("exe/portable");
        const bool unwritable = c.executable == Unwritable || c.executable == UnwritableWithMarker;
        if (unwritable)
            QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
        const QStringList before = QDir(exe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const test::ScopedEnvironment environment(
            "LINKFORGER_HOME", c.environment ? scratch.file(c.environment).toUtf8() : QByteArray());

        const ApplicationFolder folder = resolveApplicationFolder(
            c.home ? scratch.file(c.home) : QString(), exe, scratch.file("user/linkforger"));
        EXPECT_EQ(folder.path, scratch.file(c.expected)) << c.name;
        EXPECT_EQ(int(folder.rule), int(c.rule)) << c.name;

        // Every folder but the executable's is made at the first start,
        // with its parents (the user's data folder too).
        AppContext context;
        const QStringList problems = startUp(context, folder);
        if (c.rule != FolderRule::Portable || !unwritable || ::geteuid() == 0) {
            EXPECT_TRUE(problems.isEmpty()) << c.name << ": " << problems.join('\n').toStdString();
            for (const char *made : {"MASTER", "PROJECTS", "LANGUAGE"})
                EXPECT_TRUE(QFileInfo(QDir(folder.path).filePath(made)).isDir()) << c.name;
        } else {
            // A read-only copy cannot hold its folders: said once, with the way out.
            ASSERT_EQ(problems.size(), 1) << c.name;
            EXPECT_TRUE(problems[0].contains("--home")) << c.name;
        }
        if (folder.rule != FolderRule::Portable) {
            // Nothing was written beside the executable.
            EXPECT_EQ(QDir(exe).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
                << c.name;
        }
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(Startup, InstalledLanguageAndMasterFoldersComeAfterTheUsersOwn) {
    test::TempHome scratch;
    scratch.write("system1/linkforger/LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    scratch.makeFolder("system2/linkforger");
    scratch.makeFolder("user/linkforger");
    const test::ScopedEnvironment dataDirs(
        "XDG_DATA_DIRS",
        (scratch.file("system1") + ':' + scratch.file("absent") + ':' + scratch.file("system2"))
            .toUtf8());
    const test::ScopedEnvironment dataHome("XDG_DATA_HOME", scratch.file("user").toUtf8());
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("linkforger"));
    EXPECT_EQ(userDataFolder(), scratch.file("user/linkforger"));
    // Folders that exist, in the system's order, never the user's own.
    const QStringList installed = installedDataFolders();
    QCoreApplication::setApplicationName(testName);
    EXPECT_EQ(installed, (QStringList{scratch.file("system1/linkforger"),
                                      scratch.file("system2/linkforger")}));

    AppContext context;
    context.installedDataFolders = installed;
    context.setApplicationFolder(scratch.file("home"));
    EXPECT_EQ(
        context.languageFolders(),
        (QStringList{scratch.file("home/LANGUAGE"), scratch.file("system1/linkforger/LANGUAGE"),
                     scratch.file("system2/linkforger/LANGUAGE")}));
    EXPECT_EQ(context.masterFolders().first(), scratch.file("home/MASTER"));

    // The remembered language is read from an installed folder too.
    scratch.write("home/Linkforger.xml", settingsNaming("", "Deutsch"));
    startUp(context, {scratch.file("home"), FolderRule::HomeOption});
    EXPECT_EQ(context.strings[0], "Anfang");
}

} // namespace
} // namespace lf
