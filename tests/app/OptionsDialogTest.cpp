/*
 * Tests the options dialog as opened from the main window: language pages and flags, the built-in
 * English, switching languages with confirmation, the update boxes, what OK and Cancel store, and
 * the update-check timer. The checks run against a fake HTTP service, a slow local one and hostile
 * ones. OptionsTest joins gtest with test::WindowFixture, which supplies the home folder, the
 * shared context, queued dialog actions, queued message answers, the fake HTTP client and the
 * record of opened links. Each test writes its files first, then builds a window with start(),
 * then opens the dialog through openOptions.
 */
#include "app/OptionsDialog.h"
#include "app/MainWindow.h"
#include "params/ui/ParameterWindow.h"
#include "session/SettingsFile.h"
#include "session/Startup.h"
#include "session/VersionCheck.h"
#include "support/core/HostileHttpServer.h"
#include "support/core/LocalHttpServer.h"
#include "support/ui/WindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lf {
namespace {

// Runs the event loop until condition holds, for up to 5 s.
bool eventually(const std::function<bool()> &condition) {
    // At 10 ms per wait, 500 rounds come to about 5 s; the condition is checked once more after
    // the loop, so a condition that turns true during the last wait still counts.
    for (int i = 0; i < 500 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// Tests use its helpers and the fixture's members (home, context, dialogs, messages, http, urls).
class OptionsTest : public ::testing::Test, public test::WindowFixture {
protected:
    // Every call builds a fresh MainWindow from the shared context, so settings and language files
    // written before it are what the window starts with.
    std::unique_ptr<MainWindow> start() { return std::make_unique<MainWindow>(context); }
    // The default content suits tests where only the file's presence matters, not its texts.
    void writeLanguage(const QString &name, const QByteArray &texts = "/#/ no entry\n") {
        home.write("LANGUAGE/" + name + ".lng", texts);
    }
    // The folder is created first because no language file may have been written yet. A failing
    // ASSERT_TRUE here only leaves this helper, as gtest fatal assertions do in void functions.
    void writeFlag(const QString &file) {
        QPixmap flag(48, 48);
        flag.fill(Qt::darkBlue);
        QDir().mkpath(home.file("LANGUAGE"));
        ASSERT_TRUE(flag.save(home.file("LANGUAGE/" + file), "BMP"));
    }
    // Opens the options from the main window and acts on the dialog.
    int openOptions(MainWindow &w, std::function<int(OptionsDialog &)> act) {
        // The action is queued before the button is clicked, because the click is what opens the
        // dialog.
        dialogs.actions <<
            [act](QDialog &dialog) { return act(static_cast<OptionsDialog &>(dialog)); };
        w.Btn_Opz->click();
        return 0;
    }
    // A settings file with the connection and the check both on or both off.
    void writeUpdateSettings(bool on) {
        const QByteArray flag = on ? "1" : "0";
        home.write("Linkforger.xml", "<Conf_Settings><lastinternet><enable_internet>" + flag +
                                         "</enable_internet><enable_update>" + flag +
                                         "</enable_update></lastinternet></Conf_Settings>");
    }
    // isVisibleTo the language tab tells which slots the current page shows, whether or not the
    // tab itself is on screen.
    static QStringList shownSlots(const OptionsDialog &o) {
        QStringList names;
        for (QLabel *name : o.L_L)
            if (name->isVisibleTo(o.TS_Language))
                names << name->text();
        return names;
    }
};

// Seven languages at six slots a page give two pages: the first six sorted names, then Polski
// alone.
TEST_F(OptionsTest, LanguagePagesOfSixSlots) {
    for (const char *name :
         {"Deutsch", "english", "Español", "Français", "Italiano", "Nederlands", "Polski"})
        writeLanguage(name);
    // A folder whose name ends in .lng and a file with another suffix are not counted among the
    // seven.
    QDir().mkpath(home.file("LANGUAGE/Directory.lng"));
    home.write("LANGUAGE/notes.txt", "not a language");
    // A file that may not be written is still a language.
    QFile::setPermissions(home.file("LANGUAGE/Polski.lng"), QFile::ReadOwner);
    auto window = start();
    openOptions(*window, [](OptionsDialog &o) {
        EXPECT_EQ(o.SL_Languages.size(), 7);
        EXPECT_EQ(shownSlots(o), (QStringList{"Deutsch", "english", "Español", "Français",
                                              "Italiano", "Nederlands"}));
        EXPECT_EQ(o.L_Page_Lang->text(), "Page 1 / 2");
        EXPECT_FALSE(o.Btn_Prev->isVisibleTo(o.TS_Language));
        EXPECT_TRUE(o.Btn_Next->isVisibleTo(o.TS_Language));
        o.Btn_Next->click();
        EXPECT_EQ(shownSlots(o), QStringList{"Polski"});
        EXPECT_EQ(o.L_Page_Lang->text(), "Page 2 / 2");
        EXPECT_TRUE(o.Btn_Prev->isVisibleTo(o.TS_Language));
        EXPECT_FALSE(o.Btn_Next->isVisibleTo(o.TS_Language));
        // click() still works on the hidden button, so this proves that the page number itself
        // stops at 2.
        o.Btn_Next->click(); // no third page
        EXPECT_EQ(o.Show_Page, 2);
        o.Btn_Prev->click();
        EXPECT_EQ(o.Show_Page, 1);
        // Nothing has been chosen yet, so the built-in English is the selected language.
        EXPECT_EQ(o.L_Sel_Lang->text(), "Selected Language : English");
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionsTest, TheKeyboardChoosesALanguageAndSeesWhereItIs) {
    writeLanguage("Deutsch", "STR0 = Anfang\n");
    auto window = start();
    // One Yes answer for the one confirmation that choosing by keyboard asks.
    messages.answers = {true};
    openOptions(*window, [&](OptionsDialog &o) {
        QLabel *name = o.L_L[0];
        // Focus only takes effect in an active window, so the test waits for activation before
        // setFocus.
        o.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&o));
        name->setFocus();
        EXPECT_NE(name->frameShape(), QFrame::NoFrame); // the focus shows
        QTest::keyClick(name, Qt::Key_Return);
        // The Deutsch file's STR0 text replaces the main window's L_Begin label, showing that
        // Return chose the language.
        EXPECT_EQ(window->L_Begin->text(), "Anfang");
        o.Btn_OK->setFocus();
        EXPECT_EQ(name->frameShape(), QFrame::NoFrame);
        return int(QDialog::Rejected);
    });
}

// Sorted, Alpha takes slot 0 with its own flag and Beta takes slot 1 with none.
TEST_F(OptionsTest, FlagsFallBackToTheDefaultThenToNone) {
    writeLanguage("Alpha");
    writeLanguage("Beta");
    writeFlag("Alpha.bmp");
    auto window = start();
    openOptions(*window, [](OptionsDialog &o) {
        EXPECT_TRUE(o.I_L[0]->isVisibleTo(o.TS_Language));
        EXPECT_FALSE(o.I_L[1]->isVisibleTo(o.TS_Language)); // no flag, no default
        return int(QDialog::Rejected);
    });
    // The second opening sees this flag although the window already exists, so the folder is read
    // again each time the dialog opens.
    writeFlag("DefaultFlag.bmp");
    openOptions(*window, [](OptionsDialog &o) {
        EXPECT_TRUE(o.I_L[1]->isVisibleTo(o.TS_Language));
        return int(QDialog::Rejected);
    });
}

// With no LANGUAGE folder at all, the dialog still offers the built-in language.
TEST_F(OptionsTest, AnEmptyLanguageFolderSaysWhereFilesGo) {
    auto window = start();
    openOptions(*window, [this](OptionsDialog &o) {
        // The built-in language alone, and where the files go below it.
        EXPECT_EQ(shownSlots(o), QStringList{"English"});
        EXPECT_TRUE(o.L_No_Lang->isVisibleTo(o.TS_Language));
        EXPECT_TRUE(o.L_No_Lang->text().contains(QDir::toNativeSeparators(home.file("LANGUAGE"))));
        EXPECT_GE(o.L_No_Lang->y(), o.L_L[0]->geometry().bottom());
        EXPECT_FALSE(o.Btn_Next->isVisibleTo(o.TS_Language));
        EXPECT_FALSE(o.Btn_Prev->isVisibleTo(o.TS_Language));
        // Slots count from 1, so slot 2 is empty here; the empty messages.shown below proves that
        // no confirmation was asked.
        o.LangClick(2); // leads nowhere
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The way back: the built-in language is offered once, with a flag, whether
// or not a file of its name is there, and choosing it gives the built-in
// texts again.
TEST_F(OptionsTest, TheBuiltInEnglishIsAlwaysOfferedOnceWithAFlag) {
    // Three cases: no English file, a file spelled like the built-in name, and one spelled in
    // lower case; each must still appear only once.
    struct Case {
        const char *englishFile; // nullptr: none
        QStringList offered;
        QString begin; // L_Begin once English is chosen again
    };
    const Case cases[] = {
        {nullptr, {"Deutsch.lng", "English.lng"}, "Begin"},
        {"English", {"Deutsch.lng", "English.lng"}, "Start here"},
        {"english", {"Deutsch.lng", "english.lng"}, "Start here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.englishFile ? c.englishFile : "no English file");
        // Each case gets its own folder, so files written for one case never reach the next.
        test::TempHome fresh;
        context.setApplicationFolder(fresh.path());
        fresh.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
        if (c.englishFile)
            fresh.write(QStringLiteral("LANGUAGE/%1.lng").arg(c.englishFile),
                        "STR0 = Start here\n");
        auto window = start();
        // Two Yes answers, one for each LangClick in the two dialogs below.
        messages.answers = {true, true};
        openOptions(*window, [&](OptionsDialog &o) {
            EXPECT_EQ(o.SL_Languages, c.offered);
            // Deutsch sorts first, so it takes slot 1.
            o.LangClick(1);
            EXPECT_EQ(window->L_Begin->text(), "Anfang");
            o.Btn_OK->click();
            return o.result();
        });
        ASSERT_EQ(context.settings.language, "Deutsch");
        openOptions(*window, [&](OptionsDialog &o) {
            EXPECT_EQ(o.SL_Languages, c.offered);
            // No flag file and no DefaultFlag are written in these cases, so the 48×48 picture
            // comes from the built-in English itself.
            EXPECT_TRUE(o.I_L[1]->isVisibleTo(o.TS_Language));
            EXPECT_EQ(o.I_L[1]->pixmap().size(), QSize(48, 48));
            o.LangClick(2);
            o.Btn_OK->click();
            return o.result();
        });
        EXPECT_EQ(window->L_Begin->text(), c.begin);
        // Compared in lower case because the stored name may follow the spelling of the file
        // found.
        EXPECT_EQ(context.settings.language.toLower(), "english");
    }
}

TEST_F(OptionsTest, ChoosingALanguageSwitchesEveryWindowAtOnceAndOkKeepsIt) {
    writeLanguage("Deutsch", "STR0 = Anfang\nSTR300 = Optionen\nSTR400 = Kommunikation\n");
    auto window = start();
    // The first question is answered No and the second Yes.
    messages.answers = {false, true};
    openOptions(*window, [&](OptionsDialog &o) {
        o.LangClick(1); // No: nothing changes
        EXPECT_EQ(window->L_Begin->text(), "Begin");
        o.LangClick(1); // Yes
        EXPECT_EQ(messages.shown.last().text,
                  "Do you want to change the Language from English to Deutsch?");
        EXPECT_EQ(window->L_Begin->text(), "Anfang");
        // STR0 goes to the main window, STR400 to the parameter window's title and STR300 to this
        // dialog's title.
        EXPECT_EQ(window->window<ParameterWindow>().windowTitle(), "Kommunikation");
        EXPECT_EQ(o.windowTitle(), "Optionen");
        EXPECT_EQ(o.L_Sel_Lang->text(), "Selected Language : Deutsch");
        // Choosing switches the windows at once, but the setting itself only changes on OK.
        EXPECT_EQ(context.settings.language, "English"); // until OK
        o.Btn_OK->click();
        return o.result();
    });
    EXPECT_EQ(context.settings.language, "Deutsch");
    EXPECT_TRUE(readSettingsFile(context.settingsFilePath()).settings.language == "Deutsch");
}

TEST_F(OptionsTest, CancelAfterAChoiceKeepsTheOldLanguageForTheNextStart) {
    writeLanguage("Deutsch", "STR0 = Anfang\n");
    auto window = start();
    messages.answers = {true};
    openOptions(*window, [](OptionsDialog &o) {
        o.LangClick(1);
        o.Btn_Cancel->click();
        return o.result();
    });
    // Cancel does not turn the windows back to English.
    EXPECT_EQ(window->L_Begin->text(), "Anfang"); // the texts stay until the next change
    window->close();
    // After the window closes, the saved file still names English, so the next start uses it.
    EXPECT_EQ(readSettingsFile(context.settingsFilePath()).settings.language, "English");
}

TEST_F(OptionsTest, InstalledLanguagesJoinTheUsersOwnAndTheUsersFileWins) {
    // The system's data folders as an installed package leaves them, found
    // the way the program finds them.
    test::TempHome system;
    system.write("linkforger/LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    system.write("linkforger/LANGUAGE/Italiano.lng", "STR0 = Inizio (installed)\n");
    QPixmap flag(48, 48);
    flag.fill(Qt::darkRed);
    ASSERT_TRUE(flag.save(system.file("linkforger/LANGUAGE/Deutsch.png"), "PNG"));
    writeLanguage("Italiano", "STR0 = Inizio\n");
    // XDG_DATA_HOME points into the test home so the machine's own data folder is not searched.
    const test::ScopedEnvironment dataDirs("XDG_DATA_DIRS", system.path().toUtf8());
    const test::ScopedEnvironment dataHome("XDG_DATA_HOME", home.file("data").toUtf8());
    const QString testName = QCoreApplication::applicationName();
    // The installed folders are looked up under the application name, so the name is changed only
    // for that lookup and then restored.
    QCoreApplication::setApplicationName(QStringLiteral("linkforger"));
    context.installedDataFolders = installedDataFolders();
    QCoreApplication::setApplicationName(testName);
    ASSERT_EQ(context.installedDataFolders, QStringList{system.file("linkforger")});

    auto window = start();
    messages.answers = {true, true};
    openOptions(*window, [&](OptionsDialog &o) {
        // Deutsch comes only from the installed folder, Italiano from both but listed once, and
        // English is built in.
        EXPECT_EQ(o.SL_Languages, (QStringList{"Deutsch.lng", "English.lng", "Italiano.lng"}));
        EXPECT_EQ(shownSlots(o), (QStringList{"Deutsch", "English", "Italiano"}));
        // Deutsch's flag is the PNG from the installed folder.
        EXPECT_TRUE(o.I_L[0]->isVisibleTo(o.TS_Language)); // the installed flag
        o.LangClick(1);
        EXPECT_EQ(window->L_Begin->text(), "Anfang");
        o.LangClick(3);
        // The user's Italiano text wins over the installed one.
        EXPECT_EQ(window->L_Begin->text(), "Inizio");
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionsTest, TheUpdateBoxesFollowTheInternetBox) {
    auto window = start();
    openOptions(*window, [](OptionsDialog &o) {
        // The update box is enabled only while the internet box is ticked; the check button also
        // needs the update box ticked.
        const struct {
            bool internet;
            bool update;
            bool updateEnabled;
            bool checkEnabled;
        } cases[] = {
            {false, false, false, false},
            {false, true, false, false},
            {true, false, true, false},
            {true, true, true, true},
        };
        for (const auto &c : cases) {
            o.CB_Update->setChecked(c.update);
            // The update box is set first, so the enabled states follow from toggling the internet
            // box last.
            o.CB_En_Con->setChecked(c.internet);
            EXPECT_EQ(o.CB_Update->isEnabled(), c.updateEnabled) << c.internet << c.update;
            EXPECT_EQ(o.CB_Update->isChecked(), c.update) << "the tick stays while disabled";
            EXPECT_EQ(o.Btn_Check_Update->isEnabled(), c.checkEnabled) << c.internet << c.update;
        }
        return int(QDialog::Rejected);
    });
}

TEST_F(OptionsTest, OkStoresTheOptionsSavesAndSetsTheTimer) {
    auto window = start();
    EXPECT_FALSE(window->Timer_Update->isActive());
    openOptions(*window, [](OptionsDialog &o) {
        o.CB_En_Con->setChecked(true);
        o.CB_Update->setChecked(true);
        o.CB_Soft_Set_Jump_Table->setChecked(true);
        o.CB_DoubleClick_Auto_Size->setChecked(true);
        o.Btn_OK->click();
        return o.result();
    });
    EXPECT_TRUE(window->Timer_Update->isActive());
    // With both boxes on, OK arms the first check one minute later.
    EXPECT_EQ(window->Timer_Update->interval(), 60000);
    const Settings saved = readSettingsFile(context.settingsFilePath()).settings;
    EXPECT_TRUE(saved.enableInternet && saved.enableUpdate && saved.enableJumpFieldTables &&
                saved.doubleClickAutoSize);
    // Switching the connection off and pressing OK again stops the countdown.
    openOptions(*window, [](OptionsDialog &o) {
        o.CB_En_Con->setChecked(false);
        o.Btn_OK->click();
        return o.result();
    });
    EXPECT_FALSE(window->Timer_Update->isActive());
}

TEST_F(OptionsTest, CheckNowShowsTheAnswerAndAskingTheServiceIsPlainHttp) {
    context.services.http = &http;
    // The fake service gives its answers in order: the first leads to the new-version link, the
    // second to "No Update Available".
    http.answers = {"Ver. 1.001", "VER. 0.000"};
    auto window = start();
    openOptions(*window, [this](OptionsDialog &o) {
        o.CB_En_Con->setChecked(true);
        o.CB_Update->setChecked(true);
        o.Btn_Check_Update->click();
        // The button stays disabled until the check answers, so a second click cannot start
        // another.
        EXPECT_FALSE(o.Btn_Check_Update->isEnabled()); // one check at a time
        EXPECT_TRUE(eventually([&] { return o.Btn_Check_Update->isEnabled(); }));
        EXPECT_EQ(o.LL_Check_Update->text(),
                  "<a href=\"" + downloadPageUrl().toString() +
                      "\">New Version Available. Click Here for more Details</a>");
        Q_EMIT o.LL_Check_Update->linkActivated(downloadPageUrl().toString());
        // Activating the link opens the download page, which the fixture records in urls.opened.
        EXPECT_EQ(urls.opened, QList<QUrl>{downloadPageUrl()});
        o.Btn_Check_Update->click();
        EXPECT_TRUE(eventually([&] { return o.Btn_Check_Update->isEnabled(); }));
        EXPECT_EQ(o.LL_Check_Update->text(), "No Update Available");
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(http.requested.size(), 2);
    EXPECT_EQ(http.requested[0], versionServiceUrl());
    EXPECT_EQ(http.accepts[0], kVersionServiceAccept);
}

TEST_F(OptionsTest, TheBackgroundCheckShowsOrHidesTheLinkAndReArms) {
    http.answers = {"Ver. 9.999", ""};
    context.services.http = &http;
    // Both boxes on in the settings, so the window arms the countdown as it starts.
    home.write("Linkforger.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                                 "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    auto window = start();
    EXPECT_TRUE(window->Timer_Update->isActive());
    EXPECT_EQ(window->Timer_Update->interval(), 60000);
    // The check is started directly instead of waiting a minute for the timer.
    window->Timer_UpdateTimer();
    EXPECT_FALSE(window->Timer_Update->isActive()); // off while the check runs
    QTRY_VERIFY(window->Timer_Update->isActive());
    // After an answer the next check waits two hours (7 200 000 ms).
    EXPECT_EQ(window->Timer_Update->interval(), 7200000);
    EXPECT_TRUE(window->LL_Update->isVisibleTo(window.get()));
    EXPECT_TRUE(window->LL_Update->text().contains("New Version Available"));
    window->LL_UpdateLinkClick();
    EXPECT_EQ(urls.opened.last(), downloadPageUrl());
    // The second answer is empty, and the link is hidden again once that check ends.
    window->Timer_UpdateTimer();
    QTRY_VERIFY(window->Timer_Update->isActive());
    EXPECT_FALSE(window->LL_Update->isVisibleTo(window.get()));
}

// OK leaves a countdown under way as it is, starts one only where none
// runs, and stops it when the connection or the check is switched off.
TEST_F(OptionsTest, OkKeepsARunningCountdownAndStopsItWhenSwitchedOff) {
    struct Case {
        const char *what;
        bool wasOn;
        bool internet;
        bool update;
        bool runs;
    } cases[] = {
        {"kept on", true, true, true, true},
        {"switched on", false, true, true, true},
        {"connection switched off", true, false, true, false},
        {"check switched off", true, true, false, false},
        {"kept off", false, true, false, false},
    };
    // Example: kept on and waiting 400 ms leaves at most 60 000 − 400 + 50 = 59 650 ms, while a
    // countdown started by OK shows more than 59 600 ms.
    constexpr int kFirstCheckMs = 60000;
    constexpr int kWaitMs = 400;
    for (const Case &c : cases) {
        writeUpdateSettings(c.wasOn);
        auto window = start();
        ASSERT_EQ(window->Timer_Update->isActive(), c.wasOn) << c.what;
        // A coarse timer may move a minute's end by seconds; a precise one
        // makes remainingTime() exact.
        window->Timer_Update->setTimerType(Qt::PreciseTimer);
        if (c.wasOn)
            window->Timer_Update->start();
        QTest::qWait(kWaitMs);
        openOptions(*window, [&c](OptionsDialog &o) {
            o.CB_En_Con->setChecked(c.internet);
            o.CB_Update->setChecked(c.update);
            o.Btn_OK->click();
            return o.result();
        });
        EXPECT_EQ(window->Timer_Update->isActive(), c.runs) << c.what;
        if (!c.runs)
            continue;
        EXPECT_EQ(window->Timer_Update->interval(), kFirstCheckMs) << c.what;
        const int remaining = window->Timer_Update->remainingTime();
        if (c.wasOn) {
            // The 50 ms allow for time taken by the timer and the dialog; a larger remainder would
            // mean OK started the countdown again.
            EXPECT_LE(remaining, kFirstCheckMs - kWaitMs + 50) << c.what << ": restarted";
        } else {
            EXPECT_GT(remaining, kFirstCheckMs - kWaitMs) << c.what << ": not started afresh";
        }
    }
}

// OK while the background check waits for its answer starts no countdown
// beside it; the check's end arms the next one.
TEST_F(OptionsTest, OkWhileTheBackgroundCheckRunsLeavesItToArmTheTimer) {
    writeUpdateSettings(true);
    http.answers = {"Ver. 1.000"};
    auto window = start();
    // The check is waiting for its answer when the dialog opens, and OK is pressed during that
    // wait.
    window->Timer_UpdateTimer();
    openOptions(*window, [](OptionsDialog &o) {
        o.Btn_OK->click();
        return o.result();
    });
    // Right after OK nothing is armed; the two-hour countdown appears only once the check has
    // ended.
    EXPECT_FALSE(window->Timer_Update->isActive());
    QTRY_VERIFY(window->Timer_Update->isActive());
    EXPECT_EQ(window->Timer_Update->interval(), 7200000);
    // A single request: OK started no second check.
    EXPECT_EQ(http.requested.size(), 1);
}

// The background check and "Check Available Update" against one slow service
// on 127.0.0.1, the second asked while the first waits: each shows its own
// answer. The limit is shortened, so a check that lost its request would end
// in "no update" within the test.
TEST_F(OptionsTest, TwoOverlappingChecksBothShowTheirAnswer) {
    test::LocalHttpServer server;
    server.answer.body = "Ver. 1.001";
    // Each answer comes after 500 ms, so the second check is asked while the first still waits.
    server.answer.delayMs = 500;
    // This variable points the version check at the local server.
    const test::ScopedEnvironment setting("LINKFORGER_UPDATE_URL", server.origin().toUtf8());
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    context.services.http = client.get();
    // 2500 ms is far above the 500 ms delay, yet short enough that a check that lost its answer
    // would end in "no update" within the test.
    context.versionCheckLimitMs = 2500;
    writeUpdateSettings(true);
    auto window = start();
    window->Timer_UpdateTimer();
    openOptions(*window, [&](OptionsDialog &o) {
        // The dialog's check is only asked once the background request has reached the server.
        EXPECT_TRUE(eventually([&] { return server.requests.size() == 1; }));
        o.Btn_Check_Update->click();
        EXPECT_TRUE(eventually([&] { return o.Btn_Check_Update->isEnabled(); }));
        EXPECT_EQ(o.LL_Check_Update->text(),
                  "<a href=\"" + downloadPageUrl().toString() +
                      "\">New Version Available. Click Here for more Details</a>");
        EXPECT_TRUE(eventually([&] { return window->Timer_Update->isActive(); }));
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(window->LL_Update->isVisibleTo(window.get()));
    EXPECT_TRUE(window->LL_Update->text().contains("New Version Available"));
    EXPECT_EQ(window->Timer_Update->interval(), 7200000);
    // Two requests show that each check asked the server itself.
    EXPECT_EQ(server.requests.size(), 2);
}

// The background check against services that send without end: the window
// shows no newer version, and its thread stays free for painting meanwhile,
// since reading the answer is done elsewhere.
TEST_F(OptionsTest, AnEndlessServiceLeavesTheWindowFree) {
    using Kind = test::HostileHttpServer::Kind;
    const std::unique_ptr<HttpClient> client = makeNetworkHttpClient();
    context.services.http = client.get();
    // At a 1500 ms limit the slow drip must take at least 1400 ms, allowing for timer slack.
    context.versionCheckLimitMs = 1500;
    writeUpdateSettings(true);
    auto window = start();
    for (const Kind kind : {Kind::EndlessBody, Kind::EndlessHeaders, Kind::SlowDrip}) {
        test::HostileHttpServer server({kind, "HTTP/1.1 200 OK\r\n\r\nVer. 9.999", 0, 20});
        const test::ScopedEnvironment setting("LINKFORGER_UPDATE_URL", server.origin().toUtf8());
        int ticks = 0;
        QTimer ticker;
        // The ticker counts how often the window's event loop runs during the check; a blocked
        // thread would miss ticks.
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QElapsedTimer elapsed;
        elapsed.start();
        window->Timer_UpdateTimer();
        EXPECT_TRUE(eventually([&] { return window->Timer_Update->isActive(); }));
        const qint64 tookMs = elapsed.elapsed();
        EXPECT_FALSE(window->LL_Update->isVisibleTo(window.get()));
        EXPECT_EQ(window->Timer_Update->interval(), 7200000);
        // One connection per server: the check does not retry.
        EXPECT_EQ(server.connections(), 1);
        // The drip is ended by the limit, the others by their bounds at once.
        if (kind == Kind::SlowDrip) {
            EXPECT_GE(tookMs, 1400);
        }
        // Most 10 ms ticks came while the check ran.
        EXPECT_GE(ticks, tookMs / 10 / 2) << tookMs << " ms";
    }
}

TEST_F(OptionsTest, Screenshots) {
    // Eight languages fill two pages, and the default flag gives every slot a picture.
    for (const char *name : {"Deutsch", "English", "Español", "Français", "Italiano", "Nederlands",
                             "Polski", "Svenska"})
        writeLanguage(name);
    writeFlag("DefaultFlag.bmp");
    auto window = start();
    openOptions(*window, [](OptionsDialog &o) {
        test::saveScreenshot(o, "options_language");
        o.PC_Options->setCurrentWidget(o.TS_Con_Options);
        test::saveScreenshot(o, "options_connection");
        o.PC_Options->setCurrentWidget(o.TS_Soft_Settings);
        test::saveScreenshot(o, "options_settings");
        return int(QDialog::Rejected);
    });
    // The HTTP service is set only after the dialog closes, for the main window's new-version
    // screenshot.
    context.services.http = &http;
    http.answers = {"Ver. 1.001"};
    window->Timer_UpdateTimer();
    QTRY_VERIFY(window->LL_Update->isVisibleTo(window.get()));
    test::saveScreenshot(*window, "main_window_new_version");
    // With the folder removed, the last screenshot shows the dialog's message saying where the
    // language files go.
    QDir(home.file("LANGUAGE")).removeRecursively();
    openOptions(*window, [](OptionsDialog &o) {
        test::saveScreenshot(o, "options_language_none");
        return int(QDialog::Rejected);
    });
}

} // namespace
} // namespace lf
