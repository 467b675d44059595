/*
 * Tests the about box through the window fixture. Each test queues one action, and the fixture's
 * dialog runner calls it while it shows the box modally; links opened are recorded in urls.opened.
 * The tests cover the fixed size and title-bar buttons, the literal texts without any string
 * table, how the working-folder line is shortened, the two links, the OK button, centring on a
 * parent, layout overlap and a screenshot.
 */
#include "app/AboutBox.h"
#include "support/ui/WindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace lf {
namespace {

// The only page that either link may open, once per left click.
const QUrl kHomePage("http://www.linkforger.example/HOME/default.asp?frompg=VOR8A31");

class AboutTest : public ::testing::Test, public test::WindowFixture {
protected:
    // Shows the box as the main window would and runs act on it.
    int open(std::function<int(AboutBox &)> act) {
        // The runner hands over a plain QDialog, so the action casts it back to the box; the int
        // the action returns stands as the box's result.
        dialogs.actions << [act](QDialog &dialog) { return act(static_cast<AboutBox &>(dialog)); };
        return context.services.dialogs->run(about);
    }
    // One box per test, built on the fixture's context.
    AboutBox about{context};
};

TEST_F(AboutTest, FixedSizeBoxWithOnlyTheCloseBox) {
    EXPECT_EQ(about.objectName(), "FAbout");
    EXPECT_EQ(about.windowTitle(), "About...");
    // 148 pixels for the logo and the texts, and one line for the working folder.
    EXPECT_EQ(about.size(), QSize(425, 166));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    const Qt::WindowFlags flags = about.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(AboutTest, ShowsTheSoftwaresCodesWhateverTheLanguage) {
    // The fixture loads no string table: these texts are the box's own.
    ASSERT_EQ(context.strings.size(), 0);
    open([](AboutBox &w) {
        // These are literal texts, so the trailing blanks in some labels are part of what is
        // expected.
        EXPECT_EQ(w.Label1->text(), "Software Linkforger ");
        EXPECT_EQ(w.Label2->text(), "Serial / LoRaWAN - Converter");
        EXPECT_EQ(w.Label3->text(), "Software Code : ");
        EXPECT_EQ(w.L_SW_Code->text(), "VOR8A31");
        EXPECT_EQ(w.Label5->text(), "Version :");
        EXPECT_EQ(w.L_Version->text(), "1.000");
        EXPECT_EQ(w.Label6->text(), "Document Code :");
        EXPECT_EQ(w.L_Doc_Code->text(), "MNQ8N31");
        EXPECT_EQ(w.Label4->text(), "www.linkforger.example");
        EXPECT_EQ(w.Btn_OK->text(), "OK");
        // The logo, drawn by the SVG image plugin, fills its place.
        EXPECT_EQ(w.Image1->pixmap().deviceIndependentSize(), QSizeF(w.Image1->size()));
        return int(QDialog::Rejected);
    });
}

TEST_F(AboutTest, SaysWhichFolderTheToolWorksIn) {
    // An 80-character folder name makes the line longer than the label can show.
    context.setApplicationFolder(home.file("a/" + QString(80, u'x') + "/home"));
    open([this](AboutBox &w) {
        const QString line =
            "Working folder: " + QDir::toNativeSeparators(context.applicationFolder);
        // The tooltip keeps the full line, with native separators, while the label shows a
        // shortened one.
        EXPECT_EQ(w.L_Working_Folder->toolTip(), line);
        // A long path is shortened in its middle and keeps its ends.
        const QString shown = w.L_Working_Folder->text();
        EXPECT_TRUE(shown.startsWith("Working folder: ")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("home")) << shown.toStdString();
        // The label stays 16 pixels clear of the box's right edge.
        EXPECT_LE(w.L_Working_Folder->geometry().right(), w.width() - 16);
        return int(QDialog::Rejected);
    });
}

TEST_F(AboutTest, TheLogoAndTheAddressEachOpenTheHomePageOnce) {
    open([this](AboutBox &w) {
        for (QWidget *link : {static_cast<QWidget *>(w.Image1), static_cast<QWidget *>(w.Label4)}) {
            const std::string name = link->objectName().toStdString();
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
            // Cleared for each link, so that each check counts only that link's own clicks.
            urls.opened.clear();
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_EQ(urls.opened, QList<QUrl>{kHomePage}) << name;
            // Other buttons open nothing.
            QTest::mouseClick(link, Qt::RightButton);
            EXPECT_EQ(urls.opened.size(), 1) << name;
        }
        // Following a link leaves the box open, so its result is still the unset one.
        EXPECT_TRUE(w.isVisible());
        return w.result();
    });
}

TEST_F(AboutTest, OkAccepts) {
    EXPECT_EQ(open([](AboutBox &w) {
                  w.Btn_OK->click();
                  EXPECT_FALSE(w.isVisible());
                  return w.result();
              }),
              QDialog::Accepted);
    // Closing with OK opens no page.
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(AboutTest, OpensCentredOnItsParent) {
    // A real parent window, shown outside the dialog runner, so that the box can centre itself on
    // the parent's geometry.
    QWidget parent;
    parent.setGeometry(200, 150, 694, 396);
    parent.show();
    AboutBox box(context, &parent);
    box.show();
    // Within a pixel: an odd width has no exact middle.
    const QPoint offset = box.geometry().center() - parent.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();
}

TEST_F(AboutTest, NothingIsCutOffOrOverlaps) {
    open([](AboutBox &w) {
        QList<QWidget *> shown;
        // Only the box's direct, visible children are checked, each against the box and against
        // those before it.
        for (QWidget *child : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(&w))
                continue;
            const std::string name = child->objectName().toStdString();
            EXPECT_TRUE(w.rect().contains(child->geometry())) << name;
            if (auto *label = qobject_cast<QLabel *>(child)) {
                // A label narrower than its size hint would cut off its text.
                EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            }
            for (QWidget *other : shown) {
                EXPECT_FALSE(child->geometry().intersects(other->geometry()))
                    << name << " and " << other->objectName().toStdString();
            }
            shown << child;
        }
        // Twelve visible children in all, so a control that is missing or added also fails the
        // test.
        EXPECT_EQ(shown.size(), 12);
        return int(QDialog::Rejected);
    });
}

TEST_F(AboutTest, Screenshots) {
    open([](AboutBox &w) {
        test::saveScreenshot(w, "about");
        return int(QDialog::Rejected);
    });
}

} // namespace
} // namespace lf
