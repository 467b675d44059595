/*
 * Lets the user pick one of the existing configurations. Each showing reloads the folder names
 * into SL and the list, preselects the open configuration or else the first entry, and stores that
 * choice in Name_Conf. A change of row also updates Name_Conf. OK only accepts; the caller then
 * runs openChosenConfiguration. The window can be resized, and resizeEvent lays out the title
 * panel, the list and the button panel from its size.
 */
#include "app/TFOpenConf.h"

#include "session/AppContext.h"
#include "session/Configurations.h"
#include "ui/Look.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lf {

namespace {
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 351;
constexpr int kButtonPanelHeight = 40;
constexpr int kListLeft = 16;
constexpr int kListTop = 94;
constexpr int kListRightMargin = 26;
constexpr int kListGapAboveButtons = 8;
} // namespace

TFOpenConf::TFOpenConf(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context) {
    const TitlePanel title = setUpWindow(*this, "FOpenConf", kClientWidth, false);
    m_titlePanel = title.panel;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = makeLabel(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    Btn_OK = makeButton(P_Button, "Btn_OK", 0, 6, 110, 28);
    // Both buttons start at x 0; resizeEvent gives them their real places.
    Btn_Cancel = makeButton(P_Button, "Btn_Cancel", 0, 6, 110, 28);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The width can never go below 377, but the height can shrink to 200.
    setMinimumSize(kClientWidth, 200);
    resize(kClientWidth, kClientHeight);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[200]);
    setLabelText(L_SW_Desc, t[201]);
    setLabelText(Label1, t[202]);
    Btn_OK->setText(t[203]);
    Btn_Cancel->setText(t[204]);
    ListBox1->setToolTip(t[205]);
    Btn_OK->setToolTip(t[206]);
    Btn_Cancel->setToolTip(t[207]);
}

void TFOpenConf::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The list follows the window on all four sides; the buttons keep to the
    // right edge of the panel at the bottom.
    m_titlePanel->resize(width(), m_titlePanel->height());
    const int panelTop = height() - kButtonPanelHeight;
    // At the starting size 377 x 351, panelTop is 311, so the list is 377 - 16 - 26 = 335 wide and
    // 311 - 8 - 94 = 209 high. At the minimum height of 200 it is 58 high.
    ListBox1->setGeometry(kListLeft, kListTop, width() - kListLeft - kListRightMargin,
                          panelTop - kListGapAboveButtons - kListTop);
    P_Button->setGeometry(0, panelTop, width(), kButtonPanelHeight);
    // Cancel keeps 26 pixels from the right edge, and OK sits 8 pixels to its left. At width 377
    // this puts Cancel at x 241 and OK at x 123.
    Btn_Cancel->move(width() - kListRightMargin - Btn_Cancel->width(), 6);
    Btn_OK->move(Btn_Cancel->x() - 8 - Btn_OK->width(), 6);
}

void TFOpenConf::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFOpenConf::Load_Existing_Configuration() {
    SL = lf::Load_Existing_Configuration(m_context.projectsFolder);
}

void TFOpenConf::FormShow() {
    Load_Existing_Configuration();
    // Stops currentRowChanged while the list is refilled, so ListBox1Click cannot change Name_Conf
    // in the middle of the rebuild; Name_Conf is set directly below instead.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    int selected = Search_Open_Conf(SL, activeConfigurationName(m_context));
    // A negative index means the open configuration is not in the list, and the first entry is
    // taken instead. An empty list leaves no row selected.
    if (selected < 0 && !SL.isEmpty())
        selected = 0;
    if (selected >= 0) {
        ListBox1->setCurrentRow(selected);
        Name_Conf = SL.at(selected);
    }
}

void TFOpenConf::ListBox1Click() {
    // Null when no row is current; Name_Conf then keeps its earlier value.
    if (QListWidgetItem *item = ListBox1->currentItem())
        Name_Conf = item->text();
}

void TFOpenConf::openChosenConfiguration() {
    openConfiguration(m_context, Name_Conf);
}

} // namespace lf
