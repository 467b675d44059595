/*
 * Tests that DropDownList shows a tab in an item text as a blank while keeping the stored text,
 * that its popup opens with kVisibleRows rows visible, and that a screenshot of the open list can
 * be saved.
 */
#include "ui/DropDownList.h"

#include "params/RegionalRules.h"
#include "support/ui/WindowFixture.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(DropDownList, ShowsATabAsABlankAndKeepsTheText) {
    DropDownList list;
    list.addItems(dataRateItems("AS923"));
    const QString stored = list.itemText(0);
    EXPECT_TRUE(stored.contains(u'\t')); // the files and the banks depend on it
    auto *delegate = qobject_cast<TabAsBlankDelegate *>(list.view()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QString shown = delegate->displayText(stored, QLocale());
    // Only the delegate's display text changes; currentText still returns the text with the tab.
    EXPECT_EQ(shown, QString(stored).replace(u'\t', u' '));
    EXPECT_EQ(list.currentText(), stored);
}

TEST(DropDownList, DropsDownNineRows) {
    QWidget window;
    window.resize(400, 600);
    auto *list = new DropDownList(&window);
    list->setGeometry(10, 10, 300, 22);
    list->addItems(dataRateItems("AU915")); // thirteen items
    window.show();
    list->showPopup();
    QAbstractItemView *view = list->view();
    ASSERT_TRUE(view->isVisible());
    // The number of rows shown is the viewport height divided by the height of one row; with
    // thirteen items, the popup must still stop at kVisibleRows.
    const int rows = view->viewport()->height() / view->sizeHintForRow(0);
    EXPECT_EQ(rows, DropDownList::kVisibleRows);
    list->hidePopup();
}

TEST(DropDownList, Screenshots) {
    QWidget window;
    window.resize(400, 320);
    auto *list = new DropDownList(&window);
    list->setGeometry(10, 10, 300, 22);
    list->addItems(dataRateItems("AS923"));
    window.show();
    list->showPopup();
    // The popup lives in its own top-level window, so that window is grabbed rather than the list.
    test::saveScreenshot(*list->view()->window(), "datarate_popup_as923");
    list->hidePopup();
}

} // namespace
} // namespace lf
