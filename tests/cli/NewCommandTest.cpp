/*
 * Runs the tool's new subcommand under a PROJECTS folder: one run that creates a configuration
 * folder, and a table of names it must refuse. Each refusal must exit with 2, print nothing on
 * standard output and include the expected message on standard error. After all the refusals, only
 * the Plant folder written beforehand may exist under PROJECTS, and nothing may appear outside it.
 */
#include "support/core/Fakes.h"
#include "support/core/ProgramRun.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

TEST(CliNew, CreatesTheFolderWithItsBinAndPrintsItsPath) {
    TempHome home;
    // Writing a file into PROJECTS makes that folder exist, so the command has a place to create
    // the new folder in.
    home.write("PROJECTS/.keep", "");
    const ProcessResult result =
        runCli({QStringLiteral("new"), home.file("PROJECTS"), QStringLiteral("Line-4")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/Line-4/bin")).isDir());
    // Standard output is just the new folder's path in native separators and a newline.
    EXPECT_EQ(QString::fromUtf8(result.out),
              QDir::toNativeSeparators(home.file("PROJECTS/Line-4")) + u'\n');
    EXPECT_TRUE(result.err.isEmpty());
}

// Each refusal gives the dialog's message, in the language asked for, and
// leaves the folder as it was.
TEST(CliNew, RefusesAsTheDialogDoes) {
    TempHome home;
    home.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen/>");
    // This language file redefines STR106; the "taken, in German" case expects its text in place
    // of the English message.
    home.write("Mine.lng", "STR106 = Gibt es schon\n");
    struct Case {
        const char *name;
        QStringList arguments;
        const char *message;
    } const cases[] = {
        {"empty name", {home.file("PROJECTS"), QString()}, "Error! Name Project is not valid"},
        {"taken, ignoring case",
         {home.file("PROJECTS"), QStringLiteral("PLANT")},
         "Error! Name project is not valid because directory already exists"},
        {"taken, in German",
         {home.file("PROJECTS"), QStringLiteral("plant"), QStringLiteral("--language-file"),
          home.file("Mine.lng")},
         "Gibt es schon"},
        {"not one folder name",
         {home.file("PROJECTS"), QStringLiteral("../Outside")},
         "Error! Name project is not valid"},
        {"a name that looks like another",
         {home.file("PROJECTS"), QStringLiteral("Plant ")},
         "Error! Name project is not valid"},
        {"ends with a dot",
         {home.file("PROJECTS"), QStringLiteral("Line-4.")},
         "Error! Name project is not valid"},
        {"blank", {home.file("PROJECTS"), QStringLiteral(" ")}, "Error! Name project is not valid"},
        {"hidden, as the tool's own work folders",
         {home.file("PROJECTS"), QStringLiteral(".batch-0123456789AB")},
         "Error! Name project is not valid"},
        {"no such PROJECTS_DIR",
         {home.file("Nowhere"), QStringLiteral("Line-4")},
         "is not a folder of configurations"},
    };
    for (const Case &c : cases) {
        // Labels each failure with the case's name, because the loop runs every case in the same
        // test.
        SCOPED_TRACE(c.name);
        const ProcessResult result = runCli(QStringList{QStringLiteral("new")} + c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(QLatin1String(c.message)))
            << result.err.toStdString();
    }
    // Hidden is included so that a refused dot-name such as .batch-… would show up if it had been
    // created.
    EXPECT_EQ(
        QDir(home.file("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("Plant")});
    // "../Outside" would have ended up here, beside PROJECTS.
    EXPECT_FALSE(QFileInfo::exists(home.file("Outside")));
    EXPECT_FALSE(QFileInfo::exists(home.file("Nowhere")));
}

} // namespace
} // namespace lf::test
