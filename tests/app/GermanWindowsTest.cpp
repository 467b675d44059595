// Every window in the shipped German: the texts that the windows take are the
// ones a translator is told about, the options offer the file, and nothing is
// cut off in the windows' fixed sizes.
#include "app/MainWindow.h"
#include "app/OpenConfigurationDialog.h"
#include "app/OptionsDialog.h"
#include "lang/ShownTexts.h"
#include "lorawan/ui/RuleGrid.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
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

} // namespace
} // namespace lf
