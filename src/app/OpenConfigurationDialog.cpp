/*
 * Step 1's dialog for picking an existing configuration. FormShow reads the configuration folders
 * into SL, fills the list and preselects the open configuration, or else the first one. Name_Conf
 * then follows the current row. The dialog only records the choice. The caller must call
 * openChosenConfiguration after the dialog is accepted, as MainWindow::Open_Project does.
 */
#include "app/OpenConfigurationDialog.h"

#include "lang/TextIds.h"
#include "session/AppContext.h"
#include "session/Configurations.h"
#include "ui/Look.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lf {

namespace {
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 351;
// The list follows the window on all four sides, inside these margins.
constexpr int kListLeft = 16;
constexpr int kListTop = 25;
constexpr int kListRight = 26;
constexpr int kListBottom = 8;
} // namespace

OpenConfigurationDialog::OpenConfigurationDialog(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FOpenConf", false, parent) {
    Label1 = makeLabel(body(), "Label1", 16, 1);
    ListBox1 = new QListWidget(body());
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list sits in a layout rather than at a fixed geometry, so it resizes with the dialog
    // within the margins above.
    auto *listArea = new QVBoxLayout(body());
    listArea->setContentsMargins(kListLeft, kListTop, kListRight, kListBottom);
    listArea->addWidget(ListBox1);
    buttons()->keepTo(Qt::AlignRight, kListRight);
    Btn_OK = buttons()->addButton("Btn_OK");
    Btn_Cancel = buttons()->addButton("Btn_Cancel");

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // Enter or a double click on a configuration opens it.
    connect(ListBox1, &QListWidget::itemActivated, this, [this] {
        // Name_Conf is set from the activated item before accepting, so OK always sees the row
        // that was activated.
        ListBox1Click();
        accept();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog can be resized, down to its full width and a height of 200.
    setMinimumSize(kClientWidth, 200);
    resize(kClientWidth, kClientHeight);
    Set_Lang();
}

void OpenConfigurationDialog::Set_Lang() {
    namespace T = txt::openConfiguration;
    const StringTable &t = m_context.strings;
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    setLabelText(Label1, t[T::kListLabel]);
    Btn_OK->setText(t[T::kOk]);
    Btn_Cancel->setText(t[T::kCancel]);
    ListBox1->setToolTip(t[T::kListHint]);
    Btn_OK->setToolTip(t[T::kOkHint]);
    Btn_Cancel->setToolTip(t[T::kCancelHint]);
}

void OpenConfigurationDialog::Load_Existing_Configuration() {
    SL = listConfigurations(m_context.projectsFolder);
}

int OpenConfigurationDialog::Search_Open_Conf(const QString &snc) const {
    return indexIgnoringAsciiCase(SL, snc);
}

void OpenConfigurationDialog::FormShow() {
    Load_Existing_Configuration();
    // The blocker stops currentRowChanged while the list is refilled, so ListBox1Click does not
    // fire during clear and setCurrentRow. Name_Conf is set directly below instead.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    // The match ignores ASCII letter case. An open configuration named "Plant" therefore selects a
    // folder listed as "plant".
    int selected = Search_Open_Conf(activeConfigurationName(m_context));
    // With no folders at all, selected stays -1 and no row is selected.
    if (selected < 0 && !SL.isEmpty())
        selected = 0;
    if (selected >= 0) {
        ListBox1->setCurrentRow(selected);
        Name_Conf = SL.at(selected);
    }
}

void OpenConfigurationDialog::ListBox1Click() {
    // When the list has no current item, Name_Conf is left unchanged.
    if (QListWidgetItem *item = ListBox1->currentItem())
        Name_Conf = item->text();
}

void OpenConfigurationDialog::openChosenConfiguration() {
    openConfiguration(m_context, Name_Conf);
}

} // namespace lf
