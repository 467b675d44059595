#include "app/MainWindow.h"
#include "app/NewConfigurationDialog.h"
#include "lorawan/RuleFile.h"
#include "lorawan/RuleTables.h"
#include "lorawan/ui/RuleGrid.h"
#include "lorawan/ui/RuleTablesWindow.h"
#include "params/ui/ParameterWindow.h"
#include "support/ui/WindowFixture.h"
#include "ui/Look.h"
#include "update/ui/UpdateWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace lf {
namespace {

// A user without a mouse: every key goes to the control that has the focus
// in the window at hand, and the focus moves only by keys.
class KeyboardOnly : public ::testing::Test, public test::WindowFixture {
protected:
    static void press(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *focused = window.focusWidget();
        ASSERT_NE(focused, nullptr) << window.objectName().toStdString();
        QTest::keyClick(focused, key, modifiers);
    }
    // Key by key: the first key typed into a cell opens its editor, which
    // takes the next ones.
    static void type(QWidget &window, const QString &text) {
        for (const QChar c : text) {
            QWidget *focused = window.focusWidget();
            ASSERT_NE(focused, nullptr) << window.objectName().toStdString();
            QTest::keyClick(focused, c.toLatin1());
        }
    }
    // The window comes to the front as a shown window does for the user.
    static void activate(QWidget &window) {
        // Directly: the platform's activation would wait for the key event
        // that opened the window to end.
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(QApplication::activeWindow(), &window) << window.objectName().toStdString();
    }
    // Tab until target has the focus; false when a whole round of the
    // window's controls does not reach it.
    static bool tabTo(QWidget &window, const QWidget *target) {
        for (int presses = 0; presses < 200 && window.focusWidget() != target; ++presses)
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        return window.focusWidget() == target;
    }
};

TEST_F(KeyboardOnly, FromStartThroughEveryStepWithoutTheMouse) {
    installFocusMarks(*qApp); // as the program does at its start
    MainWindow main(context);
    main.show();
    activate(main);
    // The focus starts on Step 1 and is marked from the start.
    EXPECT_EQ(main.focusWidget(), main.Btn_New);
    EXPECT_TRUE(main.testAttribute(Qt::WA_KeyboardFocusChange));

    // Step 1: a new configuration, its name typed where the focus is.
    dialogs.actions << [](QDialog &dialog) {
        auto &w = static_cast<NewConfigurationDialog &>(dialog);
        activate(w);
        EXPECT_EQ(w.focusWidget(), w.E_New_Proj);
        type(w, QStringLiteral("Plant"));
        press(w, Qt::Key_Return);
        return w.result();
    };
    press(main, Qt::Key_Return);
    ASSERT_EQ(context.settings.configurationName, "Plant");

    // Step 2, twice: each opening starts on the first field, also after the
    // last one ended on OK.
    QWidget *firstParameter = nullptr;
    for (int opening = 0; opening < 2; ++opening) {
        dialogs.actions << [&, opening](QDialog &dialog) {
            auto &w = static_cast<ParameterWindow &>(dialog);
            activate(w);
            EXPECT_TRUE(w.testAttribute(Qt::WA_KeyboardFocusChange));
            EXPECT_EQ(w.focusWidget(), firstField(w)) << opening;
            EXPECT_NE(w.focusWidget(), w.Btn_OK) << opening;
            firstParameter = w.focusWidget();
            EXPECT_TRUE(tabTo(w, w.Btn_OK));
            press(w, Qt::Key_Return); // the keys' question is answered Yes
            return w.result();
        };
        activate(main);
        EXPECT_TRUE(tabTo(main, main.Btn_Prm_Gen));
        press(main, Qt::Key_Return);
    }
    EXPECT_NE(qobject_cast<QLineEdit *>(firstParameter), nullptr);

    // Step 3: a rule typed cell by cell, the grid left with Tab, OK.
    dialogs.actions << [](QDialog &dialog) {
        auto &w = static_cast<RuleTablesWindow &>(dialog);
        activate(w);
        RuleGrid *up = w.ACG_LoRa_Uplink;
        EXPECT_EQ(w.focusWidget(), up);
        EXPECT_EQ(up->currentGridRow(), 1);
        EXPECT_EQ(up->currentColumn(), rules::kEnable);
        press(w, Qt::Key_Tab);
        type(w, QStringLiteral("8")); // Start Byte: typing opens the editor
        press(w, Qt::Key_Tab);
        type(w, QStringLiteral("4")); // Num. Byte
        press(w, Qt::Key_Tab);
        press(w, Qt::Key_Space); // On Change
        for (int presses = 0; presses < 10 && up->currentColumn() != rules::kUplinkMnemonic;
             ++presses)
            press(w, Qt::Key_Tab);
        type(w, QStringLiteral("Pump"));
        press(w, Qt::Key_Tab); // the last cell of the last used row: out
        EXPECT_FALSE(w.focusWidget() == up || up->isAncestorOf(w.focusWidget()));
        EXPECT_TRUE(tabTo(w, w.Btn_OK));
        press(w, Qt::Key_Return);
        return w.result();
    };
    activate(main);
    EXPECT_TRUE(tabTo(main, main.Btn_LoRaWAN_Access));
    press(main, Qt::Key_Return);
    const Result<RuleTables> rules = readRuleFile(context.ruleFilePath());
    ASSERT_TRUE(rules.ok());
    ASSERT_EQ(rules->uplink.size(), 1);
    EXPECT_EQ(rules->uplink[0],
              QStringList({"Y", "8", "4", "Y", "", "", "",
                           cellOf(rules->uplink[0], rules::kUplinkFPort), "Pump"}));

    // Step 4: compiled, the update window opened and left with Esc.
    dialogs.actions << [](QDialog &dialog) {
        auto &w = static_cast<UpdateWindow &>(dialog);
        activate(w);
        EXPECT_NE(w.focusWidget(), nullptr);
        press(w, Qt::Key_Escape);
        return w.result();
    };
    activate(main);
    EXPECT_TRUE(tabTo(main, main.Btn_CreateBin));
    press(main, Qt::Key_Return);

    EXPECT_EQ(dialogs.shownWindows,
              QStringList({"FNew_Project", "FParGen", "FParGen", "FLoRa_Set_Access", "FBoot"}));
    EXPECT_TRUE(dialogs.actions.isEmpty());
    // Only the question about the default's empty keys, twice.
    for (const test::RecordingMessageBoxes::Shown &shown : messages.shown)
        EXPECT_EQ(shown.kind, "confirm") << shown.text.toStdString();
}

} // namespace
} // namespace lf
