#include "app/MainWindow.h"

#include "app/NewConfigurationDialog.h"
#include "app/OpenConfigurationDialog.h"
#include "app/OptionsDialog.h"
#include "common/BuildInfo.h"
#include "common/ToolMessages.h"
#include "image/CompileConfiguration.h"
#include "lang/TextIds.h"
#include "platform/UrlOpener.h"
#include "session/AppContext.h"
#include "session/SettingsFile.h"
#include "session/Startup.h"
#include "session/VersionCheck.h"
#include "ui/DialogRunner.h"
#include "ui/Look.h"
#include "ui/QtTranslations.h"
#include "ui/WindowMessages.h"
#include "update/ui/UpdateWindow.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <utility>

namespace lf {

namespace {

constexpr int kClientWidth = 694;
constexpr int kFirstCheckInterval = 60000;
constexpr int kLaterCheckInterval = 7200000;

QFrame *makeShape(QWidget *parent, const char *name, int left, int top, int width, int height) {
    auto *shape = new QFrame(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(left, top, width, height);
    shape->setFrameShape(height <= 1 ? QFrame::HLine : QFrame::Box);
    shape->setStyleSheet(QStringLiteral("QFrame { border: 1px solid silver; }"));
    return shape;
}

// The style's pictures of a glyph, one PNG per size, each decoded only when a
// size it would be picked for is first asked for: the window paints one size
// of the three. The pictures decoded are handed to a plain icon, which scales
// and shades them as the style's own icon does; it picks among the decoded
// ones the same picture as among all, since the picture for a size (the
// smallest not smaller, else the largest) is decoded before the size is asked.
class GlyphPictures final : public QIconEngine {
public:
    explicit GlyphPictures(QString path) : m_path(std::move(path)) {}

    static constexpr int kSizes[] = {16, 32, 128};

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        decoded(size);
        return m_decoded.pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = picked(size);
        QSize actual(side, side);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        return {QSize(kSizes[0], kSizes[0]), QSize(kSizes[1], kSizes[1]),
                QSize(kSizes[2], kSizes[2])};
    }
    QIconEngine *clone() const override { return new GlyphPictures(*this); }
    QString key() const override { return QStringLiteral("GlyphPictures"); }

private:
    // The side of the picture the style's icon scales to size: the smallest
    // not smaller in area, else the largest.
    static int picked(const QSize &size) {
        const qint64 wanted = qint64(size.width()) * size.height();
        for (const int side : kSizes)
            if (qint64(side) * side >= wanted)
                return side;
        return kSizes[std::size(kSizes) - 1];
    }
    void decoded(const QSize &size) {
        const int side = picked(size);
        const int index =
            int(std::find(std::begin(kSizes), std::end(kSizes), side) - std::begin(kSizes));
        if (m_done[index])
            return;
        QImageReader reader(m_path.arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        m_decoded.addPixmap(QPixmap::fromImage(reader.read()));
        m_done[index] = true;
    }

    QString m_path; // its one place marker is the size
    QIcon m_decoded;
    bool m_done[std::size(kSizes)] = {};
};

// The style's icon for glyph. Qt's own style reads its pictures through an
// image reader that loads every image-format plugin, and the libraries behind
// them, to ask each whether it reads PNG; the same pictures read as PNG by
// name skip that. Only where the style would take them from its own pictures:
// another style, or an icon theme that has the glyph, keeps its icon.
QIcon glyphIcon(const QStyle &style, QStyle::StandardPixmap glyph) {
    struct Glyph {
        QStyle::StandardPixmap glyph;
        const char *themeName; // the name the style asks the icon theme for
        const char *picture;   // its own pictures, :/qt-project.org/styles/commonstyle/images/
    };
    static constexpr Glyph kGlyphs[] = {
        {QStyle::SP_FileDialogDetailedView, "view-list-details", "viewdetailed"},
        {QStyle::SP_DialogCloseButton, "window-close", "standardbutton-close"},
    };
    const auto known = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                    [glyph](const Glyph &g) { return g.glyph == glyph; });
    if (known == std::end(kGlyphs) || style.name() != QLatin1String("fusion") ||
        QIcon::hasThemeIcon(QLatin1String(known->themeName)))
        return style.standardIcon(glyph);
    const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                             .arg(QLatin1String(known->picture));
    for (const int side : GlyphPictures::kSizes)
        if (!QFile::exists(path.arg(side)))
            return style.standardIcon(glyph);
    return QIcon(new GlyphPictures(path));
}

QPushButton *makeGlyphButton(QWidget *parent, const char *name, int left,
                             QStyle::StandardPixmap glyph) {
    QPushButton *button = makeButton(parent, name, left, 8, 50, 50);
    button->setFlat(true);
    button->setIcon(glyphIcon(*parent->style(), glyph));
    button->setIconSize(QSize(32, 32));
    // A flat button draws no focus mark of its own; the keyboard user needs one.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid transparent; background: transparent; }"
                       "QPushButton:focus { border: 1px dotted palette(text); }"
                       "QPushButton:pressed { background: palette(midlight); }"));
    return button;
}

} // namespace

MainWindow::MainWindow(AppContext &context, QWidget *parent) : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("FLinkforgereFirmWare"));
    // A single fixed border with the system menu's close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    FormCreate();
    // The other windows are created when first opened: the start-up pays for
    // none of them, and each reads the string table as it stands then.
    m_windows = std::make_unique<WindowRegistry>(m_context, this);
    connect(m_windows.get(), &WindowRegistry::created, this, [this](QDialog *created) {
        if (auto *options = qobject_cast<OptionsDialog *>(created))
            connect(options, &OptionsDialog::languageLoaded, this, &MainWindow::Change_Language);
    });
    // The buttons of the windows that need nothing of the main window but
    // their showing open them as the registry lists them.
    for (const WindowRegistry::Listing &listed : m_windows->listing()) {
        if (listed.opening == WindowRegistry::Opening::ByMainWindow)
            continue;
        auto *opener = findChild<QPushButton *>(QLatin1String(listed.opener));
        Q_ASSERT_X(opener, "MainWindow", listed.opener);
        connect(opener, &QPushButton::clicked, this, [this, listed] { openListed(listed); });
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::FormCreate() {
    layOutControls();
    m_startupProblems =
        startUp(m_context, {m_context.applicationFolder, m_context.applicationFolderRule});

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(kFirstCheckInterval);
    connect(Timer_Update, &QTimer::timeout, this, &MainWindow::Timer_UpdateTimer);
    updateTimerState();

    setLabelText(L_SW_Code, kSoftwareCode);
    followLocaleInQt(m_context.strings.locale());
    Set_Lang();
}

void MainWindow::layOutControls() {
    applyFormLook(*this);
    L_SW_Code = makeLabel(this, "L_SW_Code", 16, 8);
    L_SW_Code->setFont(formFont(32));
    L_SW_Desc = makeLabel(this, "L_SW_Desc", 16, 42, true);
    L_Begin = makeLabel(this, "L_Begin", 16, 84, true);
    Shape2 = makeShape(this, "Shape2", 80, 70, 348, 36);
    L_Name_Conf = makeLabel(this, "L_Name_Conf", 87, 75);
    L_Name_Conf_L2 = makeLabel(this, "L_Name_Conf_L2", 87, 88);
    Btn_Info = makeGlyphButton(this, "Btn_Info", 516, QStyle::SP_MessageBoxInformation);
    Btn_Opz = makeGlyphButton(this, "Btn_Opz", 574, QStyle::SP_FileDialogDetailedView);
    Btn_Close = makeGlyphButton(this, "Btn_Close", 632, QStyle::SP_DialogCloseButton);

    static const char *const stepNames[] = {"",         "L_Step_1", "L_Step_2",
                                            "L_Step_3", "L_Step_4", "L_Step_5",
                                            "L_Step_6", "L_Step_7", "L_Step_8"};
    for (int step = 1; step <= 8; ++step) {
        // Steps 5 to 8 belong to other gateway models and stay hidden. The
        // others show with the window: showing a label before it has a text
        // would only size it to nothing, at the cost of a text layout.
        L_Step[step] = makeLabel(this, stepNames[step], 16, 128 + 44 * (step - 1), true);
        if (step > 4)
            L_Step[step]->hide();
    }
    Btn_New = makeButton(this, "Btn_New", 80, 112, 170, 36);
    Btn_Open = makeButton(this, "Btn_Open", 258, 112, 170, 36);
    Btn_Prm_Gen = makeButton(this, "Btn_Prm_Gen", 80, 156, 170, 36);
    Btn_LoRaWAN_Access = makeButton(this, "Btn_LoRaWAN_Access", 80, 200, 170, 36);
    Btn_CreateBin = makeButton(this, "Btn_CreateBin", 80, 244, 170, 36);
    m_exportButton = makeButton(this, "NetworkServerExportButton", 258, 244, 170, 36);

    L_Torvex = makeLabel(this, "L_Torvex", 565, L_Step[4]->y(), true);
    L_Torvex->setCursor(Qt::PointingHandCursor);
    L_Torvex->installEventFilter(this);
    setLabelText(L_Torvex, kWebAddress);
    // The address ends at the right margin whatever its length.
    L_Torvex->move(qMin(565, kClientWidth - 10 - L_Torvex->width()), L_Torvex->y());
    Shape1 = makeShape(this, "Shape1", 10, Btn_CreateBin->y() + 51, 674, 1);

    LL_Update = makeLabel(this, "LL_Update", 208, 19, true);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, [this] { LL_UpdateLinkClick(); });

    connect(Btn_New, &QPushButton::clicked, this, &MainWindow::Create_New_Project);
    connect(Btn_Open, &QPushButton::clicked, this, &MainWindow::Open_Project);
    connect(Btn_Opz, &QPushButton::clicked, this, &MainWindow::openOptions);
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(Btn_CreateBin, &QPushButton::clicked, this, &MainWindow::Update_Device);
    // The keyboard starts where the work starts, on a button that shows its
    // focus, rather than on the glyphs.
    setTabOrder(Btn_New, Btn_Open);
    setTabOrder(Btn_Open, Btn_Prm_Gen);
    setTabOrder(Btn_Prm_Gen, Btn_LoRaWAN_Access);
    setTabOrder(Btn_LoRaWAN_Access, Btn_CreateBin);
    setTabOrder(Btn_CreateBin, m_exportButton);
    setTabOrder(m_exportButton, Btn_Info);
    setTabOrder(Btn_Info, Btn_Opz);
    setTabOrder(Btn_Opz, Btn_Close);
    Btn_New->setFocus();

    setFixedSize(kClientWidth, Btn_CreateBin->y() + 152);
}

void MainWindow::showStartupProblems() {
    for (const QString &problem : m_startupProblems)
        showWarning(m_context, problem);
    m_startupProblems.clear();
}

void MainWindow::Set_Lang() {
    namespace T = txt::mainWindow;
    const StringTable &t = m_context.strings;
    setWindowTitle(toolMessage(ToolMessage::MainWindowTitle, {kSiteName, kSoftwareCode}));
    setLabelText(L_SW_Desc, toolMessage(ToolMessage::SoftwareDescription));
    setLabelText(L_Begin, t[T::kBegin]);
    for (int step = 1; step <= 8; ++step)
        setLabelText(L_Step[step], t[T::kFirstStep + step - 1]);
    Btn_Info->setToolTip(t[T::kInfoHint]);
    Btn_Opz->setToolTip(t[T::kOptionsHint]);
    Btn_Close->setToolTip(t[T::kCloseHint]);
    Btn_New->setText(t[T::kNew]);
    Btn_Open->setText(t[T::kOpen]);
    Btn_CreateBin->setText(t[T::kUpdateDevice]);
    Btn_Prm_Gen->setText(t[T::kSetCommunication]);
    Btn_LoRaWAN_Access->setText(t[T::kSetLoRaWANAccess]);
    Btn_New->setToolTip(t[T::kNewHint]);
    Btn_Open->setToolTip(t[T::kOpenHint]);
    Btn_Prm_Gen->setToolTip(t[T::kSetCommunicationHint]);
    Btn_LoRaWAN_Access->setToolTip(t[T::kSetLoRaWANAccessHint]);
    Btn_CreateBin->setToolTip(t[T::kUpdateDeviceHint]);
    m_exportButton->setText(toolMessage(ToolMessage::MainExportButton));
    m_exportButton->setToolTip(toolMessage(ToolMessage::MainExportButtonHint));
    showConfigurationLabels();
}

void MainWindow::showConfigurationLabels() {
    const StringTable &t = m_context.strings;
    if (m_context.isConfigurationOpen()) {
        setLabelText(L_Name_Conf, t[txt::mainWindow::kOpenedConfiguration]);
        setLabelText(L_Name_Conf_L2, m_context.settings.configurationName);
    } else {
        setLabelText(L_Name_Conf, t[txt::mainWindow::kNoConfiguration]);
        setLabelText(L_Name_Conf_L2, t[txt::mainWindow::kUseStep1]);
    }
}

void MainWindow::Change_Language() {
    // Qt's own texts (the message boxes' buttons, context menus) follow too.
    followLocaleInQt(m_context.strings.locale());
    Set_Lang();
    m_windows->applyTexts();
}

bool MainWindow::configurationRequired() {
    if (m_context.isConfigurationOpen())
        return true;
    showError(m_context, m_context.strings[txt::mainWindow::kProjectNotValid]);
    return false;
}

void MainWindow::openListed(const WindowRegistry::Listing &listed) {
    if (listed.opening == WindowRegistry::Opening::WithConfiguration && !configurationRequired())
        return;
    m_context.services.dialogs->run(m_windows->window(*listed.type));
}

void MainWindow::Update_Device() {
    if (!configurationRequired())
        return;
    const CompileOutcome outcome = compileConfiguration(m_context);
    switch (outcome.kind) {
    case CompileOutcome::Kind::PayloadCheckFailed:
        showError(m_context, payloadCheckFault(m_context.strings, outcome.error));
        return;
    case CompileOutcome::Kind::CheckFailed:
        // The first fault, as Step 2 and Step 3 refuse OK with it.
        showError(m_context, outcome.faults.first());
        return;
    case CompileOutcome::Kind::Error:
        showError(m_context, outcome.error);
        return;
    case CompileOutcome::Kind::Written:
        m_context.services.dialogs->run(window<UpdateWindow>());
        return;
    }
}

void MainWindow::Create_New_Project() {
    if (m_context.services.dialogs->run(window<NewConfigurationDialog>()) == QDialog::Accepted)
        showConfigurationLabels();
}

void MainWindow::Open_Project() {
    OpenConfigurationDialog &dialog = window<OpenConfigurationDialog>();
    if (m_context.services.dialogs->run(dialog) != QDialog::Accepted)
        return;
    dialog.openChosenConfiguration();
    showConfigurationLabels();
}

bool MainWindow::Save_Setting() {
    const Status saved = writeSettingsFile(m_context.settingsFilePath(), m_context.settings);
    if (!saved)
        showError(m_context, saved.error());
    return saved.ok();
}

void MainWindow::L_TorvexClick() {
    m_context.services.urls->open(QUrl(kHomePageUrl));
}

void MainWindow::updateTimerState() {
    if (!m_context.settings.enableInternet || !m_context.settings.enableUpdate) {
        Timer_Update->stop();
        return;
    }
    // A countdown under way keeps going, and a check under way re-arms the
    // timer when it ends.
    if (!Timer_Update->isActive() && !(m_versionCheck && m_versionCheck->isRunning()))
        Timer_Update->start();
}

void MainWindow::openOptions() {
    if (m_context.services.dialogs->run(window<OptionsDialog>()) != QDialog::Accepted)
        return;
    Save_Setting();
    updateTimerState();
}

void MainWindow::LL_UpdateLinkClick() {
    m_context.services.urls->open(downloadPageUrl());
}

void MainWindow::Timer_UpdateTimer() {
    // Ticks never overlap: the timer is off while a check runs, then re-armed
    // with the long interval. The check is answered later, so the window
    // never waits for the server.
    Timer_Update->stop();
    if (!m_context.services.http) {
        Timer_Update->setInterval(kLaterCheckInterval);
        updateTimerState();
        return;
    }
    if (!m_versionCheck)
        m_versionCheck = std::make_unique<VersionCheck>(m_context.services.http->newGetter(),
                                                        m_context.versionCheckLimitMs);
    m_versionCheck->start([this](const VersionVerdict &verdict) {
        if (verdict.newer) {
            setLinkText(LL_Update, downloadPageUrl(),
                        m_context.strings[txt::mainWindow::kNewVersionLink]);
            LL_Update->show();
        } else {
            LL_Update->hide();
        }
        Timer_Update->setInterval(kLaterCheckInterval);
        updateTimerState();
    });
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // A settings file that cannot be written is reported, but does not keep
    // the user from leaving.
    Save_Setting();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (pressFocusedButton(*this, *event))
        return;
    QWidget::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == L_Torvex && event->type() == QEvent::MouseButtonRelease) {
        L_TorvexClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lf
