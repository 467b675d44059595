// Every window in the shipped German: the texts that the windows take are the
// ones a translator is told about, the options offer the file, and nothing is
// cut off in the windows' fixed sizes.
#include "app/MainWindow.h"
#include "app/NewConfigurationDialog.h"
#include "app/OpenConfigurationDialog.h"
#include "app/OptionsDialog.h"
#include "common/BuildInfo.h"
#include "common/ToolMessages.h"
#include "lang/BuiltinTexts.h"
#include "lang/ShownTexts.h"
#include "lorawan/ui/RuleGrid.h"
#include "params/ui/HexKeyEdit.h"
#include "params/ui/ParameterWindow.h"
#include "session/SettingsFile.h"
#include "support/core/ProjectFiles.h"
#include "support/ui/WindowFixture.h"
#include "ui/CategoryPanelGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace lf {
namespace {

const QString kShipped = QStringLiteral(LF_SHIPPED_LANGUAGE_DIR);

// The texts of window that do not fit: a text wider than its control, a
// control that runs out of its parent or under a sibling, a tab or a column
// title narrower than its text. "objectName: text" each.
QStringList cutOffTexts(QWidget &window) {
    QStringList cut;
    const auto report = [&cut](const QWidget *w, const QString &text) {
        cut << w->objectName() + QStringLiteral(": ") + text;
    };
    // Out of its parent, or running into a sibling on its right on the same
    // line (rows placed by pixel may touch by a pixel or two).
    const auto outOfRoom = [&window](const QWidget *w) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        if (!parent->rect().contains(w->geometry()))
            return true;
        const QRect mine = w->geometry();
        for (const QObject *object : parent->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(object);
            if (!sibling || sibling == w || !sibling->isVisibleTo(&window) || sibling->isWindow())
                continue;
            const QRect common = sibling->geometry().intersected(mine);
            if (!common.isEmpty() && sibling->x() > mine.x() &&
                common.height() * 2 > qMin(mine.height(), sibling->height()))
                return true;
        }
        return false;
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = label->textFormat() == Qt::RichText
                                     ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                     : label->text();
            if (text.trimmed().isEmpty())
                continue;
            const bool tooNarrow =
                label->wordWrap()
                    ? label->heightForWidth(label->contentsRect().width()) > label->height()
                    : metrics.horizontalAdvance(text) > label->contentsRect().width();
            if (tooNarrow || outOfRoom(label))
                report(label, text);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            const bool tooNarrow =
                qobject_cast<QPushButton *>(button)
                    ? metrics.horizontalAdvance(button->text()) + 8 > button->width()
                    : button->sizeHint().width() > button->width();
            if (tooNarrow || outOfRoom(button))
                report(button, button->text());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabRect(i).right() >= tabs->width() ||
                    tabs->tabRect(i).width() < metrics.horizontalAdvance(tabs->tabText(i)))
                    report(tabs, tabs->tabText(i));
            }
        } else if (auto *grid = qobject_cast<RuleGrid *>(w)) {
            const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QString text = grid->horizontalHeaderItem(c)->text();
                if (!grid->isColumnHidden(c) &&
                    header.horizontalAdvance(text) + 6 > grid->columnWidth(c))
                    report(grid, text);
            }
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // As the list shows them: a TAB as a blank.
            for (int i = 0; i < list->count(); ++i) {
                QString item = list->itemText(i);
                item.replace(u'\t', u' ');
                if (metrics.horizontalAdvance(item) + 24 > list->width())
                    report(list, item);
            }
        }
    }
    return cut;
}

// The screenshot names that windows and tab pages have had; any other is
// named by its objectName.
QString shotName(const QWidget &w) {
    static const QHash<QString, QString> names = {{"FNew_Project", "new_configuration"},
                                                  {"FOpenConf", "open_configuration"},
                                                  {"FAbout", "about"},
                                                  {"FSoftOptions", "options"},
                                                  {"TS_Language", "language"},
                                                  {"TS_Con_Options", "connection"},
                                                  {"TS_Soft_Settings", "settings"},
                                                  {"FParGen", "pargen"},
                                                  {"FBoot", "update"},
                                                  {"FLoRa_Set_Access", "lorawan"},
                                                  {"TS_LoRa_Uplink", "uplink"},
                                                  {"TS_LoRa_Downlink", "downlink"}};
    return names.value(w.objectName(), w.objectName());
}

class GermanWindows : public ::testing::Test, public test::WindowFixture {
protected:
    GermanWindows() {
        home.makeFolder(QStringLiteral("LANGUAGE"));
        for (const char *file : {"Deutsch.lng", "Deutsch.bmp"})
            QFile::copy(kShipped + '/' + file, home.file(QStringLiteral("LANGUAGE/") + file));
        // Variable ports, so that every column shows, and a few rules.
        home.write(QStringLiteral("PROJECTS/Plant/ParGen.xml"),
                   test::parGenXml({{"LoRa_Payload_Size", "51"}, {"LoRa_FPort", "Variable"}}));
        home.write(QStringLiteral("PROJECTS/Plant/LoRaWAN_SetAccess.xml"),
                   test::ruleXml({test::uplinkRow("Y", "0", "10", "Y"),
                                  test::uplinkRow("Y", "10", "4", "N", "Y", "Y", "600", "3")},
                                 {test::downlinkRow("Y", "100", "8")}));
    }
    // Starts with language in the settings, as the tool starts: the panel
    // captions of the parameter window are made once, in the language of the
    // start.
    std::unique_ptr<MainWindow> start(const QString &language) {
        Settings settings;
        settings.language = language;
        EXPECT_TRUE(writeSettingsFile(context.settingsFilePath(), settings).ok());
        auto window = std::make_unique<MainWindow>(context);
        EXPECT_EQ(context.settings.language, language);
        return window;
    }
    // Opens the configuration "Plant" through Step 1.
    void openPlant(MainWindow &window) {
        dialogs.actions << [](QDialog &dialog) {
            auto &open = static_cast<OpenConfigurationDialog &>(dialog);
            open.ListBox1->setCurrentRow(0);
            return int(QDialog::Accepted);
        };
        window.Btn_Open->click();
    }

    // The main window before and after the configuration "Plant" opens, then
    // every window of the registry, opened by its button, on each of its tab
    // pages; act on each while it is shown.
    void everyWindow(MainWindow &window,
                     const std::function<void(QWidget &, const QString &)> &act) {
        window.show();
        act(window, QStringLiteral("main"));
        openPlant(window);
        act(window, QStringLiteral("main_configuration_open"));
        for (const WindowRegistry::Listing &listed : window.windows().listing()) {
            auto *opener = window.findChild<QPushButton *>(QLatin1String(listed.opener));
            ASSERT_NE(opener, nullptr) << listed.opener;
            bool opened = false;
            dialogs.actions << [&](QDialog &d) {
                opened = true;
                EXPECT_EQ(d.metaObject(), listed.type) << listed.opener;
                if (d.findChild<CategoryPanelGroup *>()) {
                    d.resize(d.width(), 1000); // every panel at once
                    QApplication::processEvents();
                }
                const QString name = shotName(d);
                auto *tabs = d.findChild<QTabWidget *>();
                if (!tabs)
                    act(d, name);
                for (int page = 0; tabs && page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    act(d, name + u'_' + shotName(*tabs->widget(page)));
                }
                return int(QDialog::Rejected);
            };
            opener->click();
            if (!opened) {
                ADD_FAILURE() << listed.opener << " opened no window";
                dialogs.actions.clear();
            }
        }
    }
};

TEST_F(GermanWindows, EveryTextAWindowTakesIsListedAsShownOrHidden) {
    QSet<int> reads;
    context.strings.recordReads(&reads);
    auto window = start(QStringLiteral("English"));
    everyWindow(*window, [](QWidget &, const QString &) {});
    context.strings.recordReads(nullptr);
    const QSet<int> hidden(hiddenTextIndices().begin(), hiddenTextIndices().end());
    ASSERT_GT(reads.size(), 150);
    for (int index : reads)
        EXPECT_TRUE(isShownText(index) || hidden.contains(index)) << "not listed: " << index;
}

TEST_F(GermanWindows, TheOptionsOfferTheShippedGermanWithItsFlag) {
    auto window = start(QStringLiteral("English"));
    messages.answers = {true};
    dialogs.actions << [&](QDialog &d) {
        auto &o = static_cast<OptionsDialog &>(d);
        EXPECT_EQ(o.SL_Languages, (QStringList{"Deutsch.lng", "English.lng"}));
        EXPECT_EQ(o.L_L[0]->text(), "Deutsch");
        EXPECT_TRUE(o.I_L[0]->isVisibleTo(o.TS_Language));
        EXPECT_EQ(o.I_L[0]->pixmap().size(), QSize(48, 48));
        o.LangClick(1);
        EXPECT_EQ(messages.shown.last().text,
                  QStringLiteral("Do you want to change the Language from English to Deutsch?"));
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Software-Optionen"));
        o.Btn_OK->click();
        return o.result();
    };
    window->Btn_Opz->click();
    EXPECT_EQ(context.settings.language, "Deutsch");
    EXPECT_EQ(window->Btn_Prm_Gen->text(), QStringLiteral("Kommunikation einstellen"));
    EXPECT_EQ(window->window<ParameterWindow>().L_Serial_Parity->text(),
              QStringLiteral("Parit\u00E4t"));
}

TEST_F(GermanWindows, NothingIsCutOffInEnglishOrGerman) {
    for (const char *language : {"English", "Deutsch"}) {
        auto window = start(QString::fromLatin1(language));
        everyWindow(*window, [&](QWidget &w, const QString &name) {
            EXPECT_EQ(cutOffTexts(w), QStringList()) << language << ' ' << name.toStdString();
        });
    }
}

TEST_F(GermanWindows, Screenshots) {
    auto window = start(QStringLiteral("Deutsch"));
    everyWindow(*window, [](QWidget &w, const QString &name) {
        test::saveScreenshot(w, QStringLiteral("de_") + name);
    });
}

// A pseudo-language that writes every text of the string table and every
// message of the tool in full-width letters ("Ｓａｖｅ ａｎｙｗａｙ?"): many
// German words are the English ones, so only such a mark tells a translated
// text from one that never went through the language file, also where one
// message is filled into another. The letter of a placeholder ("%d") stays.
QString pseudoText(const QString &text) {
    QString pseudo;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool latin = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        pseudo += latin && !(i > 0 && text.at(i - 1) == u'%') ? QChar(c + 0xFEE0) : QChar(c);
    }
    return pseudo;
}

QByteArray pseudoLanguageFile() {
    QStringList lines{QStringLiteral("LOCALE = de")};
    for (const IndexedText &entry : builtinTexts())
        lines << languageLine(entry.index, pseudoText(QString::fromUtf8(entry.text)));
    for (int id = 0; id < kToolMessagesCount; ++id)
        lines << messageLine(toolMessageKey(ToolMessage(id)),
                             pseudoText(englishToolMessage(ToolMessage(id))));
    return "\xEF\xBB\xBF" + lines.join(u'\n').toUtf8() + '\n';
}

// The text when, without the names that no language translates, it still
// holds a plain Latin letter: an English text left untranslated. Else empty.
QString untranslated(const QString &text, const QStringList &names) {
    QString rest = text;
    for (const QString &name : names)
        rest.remove(name);
    static const QRegularExpression latinLetter(QStringLiteral("[A-Za-z]"));
    return rest.contains(latinLetter) ? text : QString();
}

// Every text a person reads in the window: captions, labels, buttons, hints,
// tabs, column titles, list items, placeholder texts. What the user typed or
// the project files hold (fields, grid cells, the list of configurations) is
// data; the parameter window's list items are written into the files as they
// are and stay English by design.
QStringList readableTexts(QWidget &window) {
    QStringList texts{window.windowTitle()};
    const bool designListItems = window.objectName() == QLatin1String("FParGen");
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window))
            continue;
        texts << w->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        else if (auto *table = qobject_cast<QTableWidget *>(w))
            for (int c = 0; c < table->columnCount(); ++c) {
                if (QTableWidgetItem *header = table->horizontalHeaderItem(c);
                    header && !table->isColumnHidden(c))
                    texts << header->text() << header->toolTip();
            }
        else if (auto *list = qobject_cast<QComboBox *>(w); list && !designListItems)
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->placeholderText();
    }
    return texts;
}

// Every window and every question the walk meets, in a language that marks
// its texts: nothing unmarked but names, paths, numbers and the design's list
// items.
TEST_F(GermanWindows, EveryTextOfEveryWindowAndQuestionComesFromTheLanguage) {
    home.write(QStringLiteral("LANGUAGE/Pseudo.lng"), pseudoLanguageFile());
    const QStringList names{QDir::toNativeSeparators(home.path()),
                            home.path(),
                            kSiteName,
                            kSoftwareCode,
                            kDocumentCode,
                            kVersionText,
                            kWebAddress,
                            QStringLiteral("Plant"),
                            QStringLiteral("Pseudo"),
                            QStringLiteral("English"),
                            QStringLiteral("Deutsch")};
    auto window = start(QStringLiteral("Pseudo"));
    const auto check = [&](const QString &where, const QStringList &texts) {
        for (const QString &text : texts) {
            EXPECT_EQ(untranslated(text, names), QString())
                << where.toStdString() << ": " << text.toStdString();
        }
    };
    // Questions and refusals on the way: a step without a configuration, an
    // empty name, a language change, a short key, edits left unsaved.
    window->show();
    window->Btn_Prm_Gen->click();
    dialogs.actions << [](QDialog &d) {
        static_cast<NewConfigurationDialog &>(d).Btn_OK->click();
        return int(QDialog::Rejected);
    };
    window->Btn_New->click();
    everyWindow(*window, [&](QWidget &w, const QString &name) {
        check(name, readableTexts(w));
        if (name == QLatin1String("options_language")) {
            auto &options = static_cast<OptionsDialog &>(w);
            messages.answers = {false};
            options.LangClick(2); // English, refused
        }
        if (name == QLatin1String("pargen")) {
            auto *key = w.findChild<HexKeyEdit *>(QStringLiteral("E_LoRa_JoinEUI"));
            ASSERT_NE(key, nullptr);
            key->setText(QStringLiteral("12"));
            key->pasteText(QStringLiteral("xyz"));
            messages.answers = {false, true};
            w.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();     // save anyway? No
            w.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->click(); // discard? Yes
        }
    });
    QStringList kinds;
    for (const auto &shown : messages.shown)
        kinds << shown.kind;
    EXPECT_EQ(kinds, (QStringList{"error", "error", "confirm", "error", "confirm", "confirm"}));
    check(QStringLiteral("message boxes"), messages.texts());
}

// Qt's own texts follow the language's locale: the buttons of every message
// box and the context menu of an edit field.
TEST_F(GermanWindows, QtsOwnTextsFollowTheLanguage) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's German translation is not installed (qt6-translations-l10n)";
    const auto yesText = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text().remove(u'&');
    };
    auto english = start(QStringLiteral("English"));
    EXPECT_EQ(yesText(), "Yes");
    english.reset();
    auto window = start(QStringLiteral("Deutsch"));
    EXPECT_EQ(yesText(), "Ja");
    EXPECT_EQ(window->windowTitle(),
              toolMessage(ToolMessage::MainWindowTitle, {kSiteName, kSoftwareCode}));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Konfigurator")));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy").remove(u'&'), "Kopieren");
    // Back to English through the options: Qt follows at once.
    messages.answers = {true};
    dialogs.actions << [](QDialog &d) {
        auto &o = static_cast<OptionsDialog &>(d);
        o.LangClick(o.SL_Languages.indexOf(QStringLiteral("English.lng")) + 1);
        return int(QDialog::Rejected);
    };
    window->Btn_Opz->click();
    EXPECT_EQ(yesText(), "Yes");
    EXPECT_EQ(toolMessage(ToolMessage::DiscardEdits),
              "The changes made in this window are not saved. Discard them?");
}

} // namespace
} // namespace lf
