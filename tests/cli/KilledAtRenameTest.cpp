// The command line killed at each rename of its saves: what a reader then
// finds is the old files or the new ones, each set whole, and the next run
// ends as if nothing had happened.

#include "support/core/FileFaults.h"
#include "support/core/ProgramRun.h"
#include "support/core/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace lf::test {
namespace {

const QString kCli = QStringLiteral(LF_CLI_PATH);

// A configuration whose banks differ with variant in both files.
void writeProject(const QString &folder, int variant) {
    writeFile(QDir(folder).filePath(QStringLiteral("ParGen.xml")),
              parGenXml({{QStringLiteral("LoRa_Payload_Size"), QStringLiteral("51")},
                         {QStringLiteral("Eth_Conn_Device_Name"),
                          QStringLiteral("line-%1").arg(variant)}}));
    writeFile(QDir(folder).filePath(QStringLiteral("LoRaWAN_SetAccess.xml")),
              ruleXml({uplinkRow(QStringLiteral("Y"), QString::number(10 + variant),
                                 QStringLiteral("20"))}));
}

void runToTheEnd(const QStringList &arguments) {
    const ProcessResult result = runCli(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
}

// The files under folder (relative to the home), relative to it, with the
// home's path in their contents written as <home>: a run in another home
// writes the same files.
QMap<QString, QByteArray> filesIn(const TempHome &home, const QString &folder) {
    QMap<QString, QByteArray> files = folderContents(home.file(folder));
    for (QByteArray &content : files)
        content.replace(QFile::encodeName(home.path()), "<home>");
    return files;
}

bool isLeftOverOfASave(const QString &relativePath) {
    const QString name = QFileInfo(relativePath).fileName();
    return name == QLatin1String(".lfjournal") || name.contains(QLatin1String(".lftmp."));
}

// The files under folder, relative to it, without what a save in progress
// keeps beside them (temporaries, the record of a set).
QMap<QString, QByteArray> savedFiles(const TempHome &home, const QString &folder) {
    QMap<QString, QByteArray> files = filesIn(home, folder);
    files.removeIf([](const auto &file) { return isLeftOverOfASave(file.key()); });
    return files;
}

// The files of each configuration folder, keyed by the folder (a work folder
// of a batch, whose name begins with a dot, is none).
QMap<QString, QMap<QString, QByteArray>> configurationsIn(const QMap<QString, QByteArray> &files) {
    QMap<QString, QMap<QString, QByteArray>> found;
    for (auto file = files.begin(); file != files.end(); ++file) {
        const QString folder = file.key().section(u'/', 0, 0);
        if (!folder.startsWith(u'.') && file.key().contains(u'/'))
            found[folder][file.key().section(u'/', 1)] = file.value();
    }
    return found;
}

enum class Whole {
    // Every file under the watched folder: all old or all new.
    Folder,
    // Each configuration folder under it: absent or whole as the run writes it.
    EachConfiguration,
};

struct KillCase {
    const char *name;
    // The state before the run: the old files, and the inputs of the new.
    std::function<void(const TempHome &)> prepare;
    std::function<QStringList(const TempHome &)> command;
    QString watched; // relative to the home
    Whole whole;
    // What reads the files after a kill (and finishes a set a kill left
    // half replaced); none where the next run is the reader.
    std::function<QStringList(const TempHome &)> reader;
};

const QStringList kNoReader;

KillCase compileCase() {
    return {
        "compile",
        [](const TempHome &home) {
            writeProject(home.file(QStringLiteral("Plant")), 0);
            runToTheEnd({QStringLiteral("compile"), home.file(QStringLiteral("Plant"))});
            writeProject(home.file(QStringLiteral("Plant")), 1);
        },
        [](const TempHome &home) {
            return QStringList{QStringLiteral("compile"), home.file(QStringLiteral("Plant"))};
        },
        QStringLiteral("Plant/bin"),
        Whole::Folder,
        [](const TempHome &home) {
            return QStringList{QStringLiteral("inspect"),
                               home.file(QStringLiteral("Plant/bin/bank2.bin"))};
        },
    };
}

// --out names the user's folder: a file of theirs in it stays as it is.
KillCase compileOutCase() {
    return {
        "compile --out",
        [](const TempHome &home) {
            home.write(QStringLiteral("Out/notes.txt"), "the user's own file");
            writeProject(home.file(QStringLiteral("Plant")), 0);
            runToTheEnd({QStringLiteral("compile"), home.file(QStringLiteral("Plant")),
                         QStringLiteral("--out"), home.file(QStringLiteral("Out"))});
            writeProject(home.file(QStringLiteral("Plant")), 1);
        },
        [](const TempHome &home) {
            return QStringList{QStringLiteral("compile"), home.file(QStringLiteral("Plant")),
                               QStringLiteral("--out"), home.file(QStringLiteral("Out"))};
        },
        QStringLiteral("Out"),
        Whole::Folder,
        [](const TempHome &home) {
            return QStringList{QStringLiteral("inspect"),
                               home.file(QStringLiteral("Out/bank1.bin"))};
        },
    };
}

// Each row is written into a work folder and renamed into place.
KillCase batchCase() {
    return {
        "batch",
        [](const TempHome &home) {
            writeProject(home.file(QStringLiteral("Template")), 0);
            home.write(QStringLiteral("devices.csv"),
                       "name,Ethernet_IP4\nNorth,21\nSouth,22\nEast,23\n");
        },
        [](const TempHome &home) {
            return QStringList{QStringLiteral("batch"), home.file(QStringLiteral("Template")),
                               home.file(QStringLiteral("devices.csv")), QStringLiteral("--out"),
                               home.file(QStringLiteral("PROJECTS"))};
        },
        QStringLiteral("PROJECTS"),
        Whole::EachConfiguration,
        {},
    };
}

// The updater's file, beside a compiled configuration.
KillCase updaterFileCase() {
    const auto updaterFile = [](const TempHome &home, const char *address) {
        return QStringList{QStringLiteral("updater-file"), home.file(QStringLiteral("Plant")),
                           QStringLiteral("--ip"),         QLatin1String(address),
                           QStringLiteral("--home"),       home.path()};
    };
    return {
        "updater-file",
        [updaterFile](const TempHome &home) {
            writeProject(home.file(QStringLiteral("Plant")), 0);
            runToTheEnd({QStringLiteral("compile"), home.file(QStringLiteral("Plant"))});
            runToTheEnd(updaterFile(home, "127.0.0.1"));
        },
        [updaterFile](const TempHome &home) { return updaterFile(home, "127.0.0.2"); },
        QString(),
        Whole::Folder,
        {},
    };
}

class KilledAtRename : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledAtRename, LeavesTheOldFilesOrTheNewOnesWholeAndTheNextRunEnds) {
    if (const QString why = killAtRenameUnavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const KillCase &c = GetParam();
    // The files before and after a run that is not killed.
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    {
        TempHome home;
        c.prepare(home);
        before = filesIn(home, c.watched);
        runToTheEnd(c.command(home));
        after = filesIn(home, c.watched);
        ASSERT_NE(before, after);
    }

    std::unique_ptr<TempHome> home;
    const int kills = killAtEveryRename(
        [&](int n) {
            home = std::make_unique<TempHome>();
            c.prepare(*home);
            return runKilledAtRename(n, kCli, c.command(*home));
        },
        [&](int n) {
            const QString watched = home->file(c.watched);
            if (c.reader) {
                const ProcessResult read = runCli(c.reader(*home));
                EXPECT_EQ(read.exitCode, 0)
                    << "killed at rename " << n << ": " << read.err.toStdString();
                EXPECT_FALSE(
                    QFileInfo::exists(QDir(watched).filePath(QStringLiteral(".lfjournal"))))
                    << "killed at rename " << n;
            }
            if (c.whole == Whole::Folder) {
                const QMap<QString, QByteArray> now = savedFiles(*home, c.watched);
                EXPECT_TRUE(now == before || now == after)
                    << "killed at rename " << n << ": neither the old files nor the new ones";
                if (now != before && now != after) {
                    for (auto file = now.begin(); file != now.end(); ++file)
                        std::printf("  %s: %s\n", qPrintable(file.key()),
                                    before.value(file.key()) == file.value()  ? "old"
                                    : after.value(file.key()) == file.value() ? "new"
                                                                              : "other");
                }
            } else {
                const auto whole = configurationsIn(after);
                for (const auto &[name, files] :
                     configurationsIn(filesIn(*home, c.watched)).asKeyValueRange()) {
                    EXPECT_TRUE(files == whole.value(name))
                        << "killed at rename " << n << ": " << name.toStdString()
                        << " is not whole";
                }
            }
            // The next run ends as one that was never interrupted, and leaves
            // nothing of the killed one (but a batch's work folder, which the
            // batch's own clean-up is about).
            const ProcessResult next = runCli(c.command(*home));
            EXPECT_TRUE(next.exitCode == 0 ||
                        (c.whole == Whole::EachConfiguration && next.exitCode == 1))
                << "the run after a kill at rename " << n << ": " << next.err.toStdString();
            if (c.whole == Whole::Folder) {
                const QMap<QString, QByteArray> now = filesIn(*home, c.watched);
                EXPECT_TRUE(now == after) << "the run after a kill at rename " << n << " left "
                                          << now.keys().join(u' ').toStdString();
            } else {
                EXPECT_TRUE(configurationsIn(filesIn(*home, c.watched)) == configurationsIn(after))
                    << "the run after a kill at rename " << n;
            }
        });
    std::printf("[   INFO   ] %s: killed at each of its %d renames\n", c.name, kills);
    EXPECT_GT(kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledAtRename,
                         ::testing::Values(compileCase(), compileOutCase(), batchCase(),
                                           updaterFileCase()),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QStringLiteral("--")).replace(u' ', u'_').remove(u'-');
                             return name.toStdString();
                         });

} // namespace
} // namespace lf::test
