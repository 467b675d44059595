#include "app/AboutBox.h"

#include "common/BuildInfo.h"
#include "common/ToolMessages.h"
#include "platform/UrlOpener.h"
#include "session/AppContext.h"
#include "session/Startup.h"
#include "ui/Look.h"

#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include <algorithm>

namespace lf {

namespace {
constexpr int kClientWidth = 425;
// 148 pixels for the logo and the texts, and one line below the logo for
// the working folder.
constexpr int kFolderLineTop = 120;
constexpr int kClientHeight = 166;
constexpr int kMargin = 16;
constexpr int kLogoSize = 96;
constexpr int kTextLeft = kMargin + kLogoSize + 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
// Between a caption and its value, and between the address and OK.
constexpr int kGap = 6;
const QColor kValueColour(64, 64, 64);

// The logo drawn at size on the box's background, through Qt's SVG image
// plugin: the SVG library is loaded when the box first opens, not at the
// start of every run. Drawn on the background colour rather than on a
// transparent image, its edges blend with the box as if drawn there directly.
QPixmap logoPicture(QSize size, qreal pixelRatio) {
    QImageReader reader(QStringLiteral(":/app/images/Logo.svg"), "svg");
    // Only the plugin that reads SVG, not every plugin asked in turn.
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(size * pixelRatio);
    reader.setBackgroundColor(kFormColour);
    QPixmap picture = QPixmap::fromImage(reader.read());
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}
} // namespace

AboutBox::AboutBox(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    applyFormLook(*this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kMargin, kMargin, kLogoSize, kLogoSize);

    Label1 = makeLabel(this, "Label1", kTextLeft, 14, true);
    Label1->setFont(formFont(14, true));
    Label2 = makeLabel(this, "Label2", kTextLeft, 38, true);
    Label3 = makeLabel(this, "Label3", kTextLeft, 60);
    Label5 = makeLabel(this, "Label5", kTextLeft, 76);
    Label6 = makeLabel(this, "Label6", kTextLeft, 92);
    L_SW_Code = makeLabel(this, "L_SW_Code", kTextLeft, Label3->y(), false, kValueColour);
    L_Version = makeLabel(this, "L_Version", kTextLeft, Label5->y(), false, kValueColour);
    L_Doc_Code = makeLabel(this, "L_Doc_Code", kTextLeft, Label6->y(), false, kValueColour);

    L_Working_Folder =
        makeLabel(this, "L_Working_Folder", kMargin, kFolderLineTop, false, kValueColour);

    Btn_OK = makeButton(this, "Btn_OK", kClientWidth - kMargin - kButtonWidth,
                        kClientHeight - 12 - kButtonHeight, kButtonWidth, kButtonHeight);
    Btn_OK->setDefault(true);
    Label4 = makeLabel(this, "Label4", kTextLeft, 0, true);

    for (QWidget *link : {static_cast<QWidget *>(Image1), static_cast<QWidget *>(Label4)}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    setWindowTitle(toolMessage(ToolMessage::AboutTitle));
    setFixedSize(kClientWidth, kClientHeight);
}

void AboutBox::FormShow() {
    const qreal pixelRatio = devicePixelRatioF();
    if (Image1->pixmap().isNull() || Image1->pixmap().devicePixelRatio() != pixelRatio)
        Image1->setPixmap(logoPicture(Image1->size(), pixelRatio));
    // Its own texts, read at every opening, so they follow the language.
    setWindowTitle(toolMessage(ToolMessage::AboutTitle));
    Btn_OK->setText(toolMessage(ToolMessage::AboutOk));
    setLabelText(Label1, toolMessage(ToolMessage::AboutSoftware, {kSiteName}));
    setLabelText(Label2, toolMessage(ToolMessage::SoftwareDescription));
    setLabelText(Label3, toolMessage(ToolMessage::AboutSoftwareCode));
    setLabelText(L_SW_Code, kSoftwareCode);
    setLabelText(Label5, toolMessage(ToolMessage::AboutVersion));
    setLabelText(L_Version, kVersionText);
    setLabelText(Label6, toolMessage(ToolMessage::AboutDocumentCode));
    setLabelText(L_Doc_Code, kDocumentCode);
    setLabelText(Label4, kWebAddress);
    // A long path is shortened in its middle; the whole one is the hint.
    const QString folderLine = workingFolderLine(m_context.applicationFolder);
    const int width = kClientWidth - 2 * kMargin;
    setLabelText(L_Working_Folder,
                 L_Working_Folder->fontMetrics().elidedText(folderLine, Qt::ElideMiddle, width));
    L_Working_Folder->setToolTip(folderLine);
    layOutTexts();
}

void AboutBox::layOutTexts() {
    // The values line up in one column after the widest caption.
    const int valueLeft =
        kTextLeft + std::max({Label3->width(), Label5->width(), Label6->width()}) + kGap;
    for (QLabel *value : {L_SW_Code, L_Version, L_Doc_Code})
        value->move(valueLeft, value->y());
    // The address ends just before OK, on the button's middle line.
    Label4->move(Btn_OK->x() - kGap * 2 - Label4->width(),
                 Btn_OK->y() + (Btn_OK->height() - Label4->height()) / 2);
}

void AboutBox::Label4Click() {
    m_context.services.urls->open(QUrl(kHomePageUrl));
}

void AboutBox::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == Image1 || watched == Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lf
