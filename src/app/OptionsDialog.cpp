/*
 * The options dialog has three tabs: language, connection and software settings. FormShow copies
 * the settings into working fields and controls, and Btn_OKClick copies them back before
 * accepting. The language tab shows the offered language files a page at a time, each slot a flag
 * and a name. A click, or Space or Enter on a name, goes through eventFilter to LangClick.
 * LangClick asks for confirmation, loads the language into the shared string table and emits
 * languageLoaded. The connection tab can also run a version check on demand, answered later
 * through a callback. done cancels that check when the dialog closes.
 */
#include "app/OptionsDialog.h"

#include "common/ToolMessages.h"
#include "lang/LanguageFile.h"
#include "lang/TextIds.h"
#include "platform/UrlOpener.h"
#include "session/AppContext.h"
#include "session/VersionCheck.h"
#include "ui/Look.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lf {

namespace {
namespace T = txt::options;

constexpr int kClientWidth = 460;
constexpr int kClientHeight = 400;
constexpr int kFlagSize = 48;
constexpr int kSlotLefts[] = {20, 240};
constexpr int kSlotTops[] = {40, 100, 160};

// A language file's name without its extension.
QString withoutExtension(const QString &fileName) {
    // The last four characters are dropped: a dot and a three-letter extension, so "Name.abc"
    // gives "Name".
    return fileName.left(fileName.size() - 4);
}

// The built-in language's flag, drawn at the slot's size through Qt's SVG
// image plugin, which loads the SVG library only when the options open.
QPixmap builtinLanguageFlag() {
    QImageReader reader(QStringLiteral(":/app/images/English.svg"), "svg");
    // Only the plugin that reads SVG, not every plugin asked in turn.
    reader.setAutoDetectImageFormat(false);
    // The SVG is rendered directly at the slot's 48 by 48 pixels rather than at its own default
    // size.
    reader.setScaledSize(QSize(kFlagSize, kFlagSize));
    return QPixmap::fromImage(reader.read());
}

// The flag of a language: its own picture, else for the built-in language its
// built-in flag, else the default flag; a null pixmap when there is none.
QPixmap languageFlag(const QStringList &languageFolders, const QString &language) {
    const QString picture = flagPicturePath(languageFolders, language);
    // A picture counts as the language's own only when its file name does not start with
    // "DefaultFlag". The built-in language then gets its SVG flag in preference to the default
    // one.
    const bool own = !picture.isEmpty() &&
                     !QFileInfo(picture).fileName().startsWith(QLatin1String("DefaultFlag"));
    if (!own && language.compare(QLatin1String(kBuiltinLanguage), Qt::CaseInsensitive) == 0)
        return builtinLanguageFlag();
    return picture.isEmpty() ? QPixmap() : QPixmap(picture);
}
} // namespace

OptionsDialog::OptionsDialog(AppContext &context, QWidget *parent)
    : ConfiguratorDialog(context, "FSoftOptions", true, parent) {
    PC_Options = new QTabWidget(body());
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setFont(formFont());
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(PC_Options);
    // Each page is created without a parent; addTab gives it one. Set_Lang finds tabs by indexOf,
    // so the order of these calls sets only the order shown.
    const auto page = [this](const char *name) {
        auto *tab = new QWidget;
        tab->setObjectName(QLatin1String(name));
        PC_Options->addTab(tab, QString());
        return tab;
    };
    TS_Language = page("TS_Language");
    TS_Con_Options = page("TS_Con_Options");
    TS_Soft_Settings = page("TS_Soft_Settings");

    L_Sel_Lang = makeLabel(TS_Language, "L_Sel_Lang", 12, 10, true);
    for (int k = 0; k < kSlotsPerPage; ++k) {
        // Slots fill column by column, three rows each. Slot k = 4 goes to column 4 / 3 = 1 (left
        // 240) and row 4 % 3 = 1 (top 100).
        const int left = kSlotLefts[k / 3];
        const int top = kSlotTops[k % 3];
        QLabel *flag = makeLabel(TS_Language, "", left, top);
        // Object names count from 1, like the slot numbers eventFilter hands to LangClick.
        flag->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        flag->setFixedSize(kFlagSize, kFlagSize);
        flag->setScaledContents(true);
        QLabel *name = makeLabel(TS_Language, "", left + kFlagSize + 8, top + 16, false, Qt::black);
        name->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        for (QLabel *clickable : {flag, name}) {
            clickable->setCursor(Qt::PointingHandCursor);
            clickable->installEventFilter(this);
        }
        // The names take the keyboard focus, so that a language can be
        // chosen without a mouse (Space or Enter).
        name->setFocusPolicy(Qt::StrongFocus);
        I_L[std::size_t(k)] = flag;
        L_L[std::size_t(k)] = name;
    }
    // Below the built-in language's slot, the only one shown then.
    L_No_Lang = makeLabel(TS_Language, "L_No_Lang", 12, kSlotTops[1], false, Qt::black);
    // The folder's path may be long: the line wraps within the page.
    L_No_Lang->setWordWrap(true);
    // Plain text, so a folder path containing "<" or "&" shows literally.
    L_No_Lang->setTextFormat(Qt::PlainText);
    L_Page_Lang = makeLabel(TS_Language, "L_Page_Lang", 12, 232);
    Btn_Prev = makeButton(TS_Language, "Btn_Prev", 236, 226, 100, 28);
    Btn_Next = makeButton(TS_Language, "Btn_Next", 344, 226, 100, 28);

    CB_En_Con = makeCheckBox(TS_Con_Options, "CB_En_Con", 16, 16);
    // This box is indented under CB_En_Con because Update_CheckBox enables it only while CB_En_Con
    // is checked.
    CB_Update = makeCheckBox(TS_Con_Options, "CB_Update", 36, 44);
    Btn_Check_Update = makeButton(TS_Con_Options, "Btn_Check_Update", 16, 84, 220, 28);
    LL_Check_Update = makeLabel(TS_Con_Options, "LL_Check_Update", 16, 128, false, Qt::black);
    // Qt does not follow links itself; the link goes through services.urls in the handler
    // connected below.
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                             Qt::LinksAccessibleByKeyboard);

    CB_Soft_Set_Jump_Table = makeCheckBox(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size = makeCheckBox(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 16, 44);

    Btn_OK = buttons()->addButton("Btn_OK");
    Btn_Cancel = buttons()->addButton("Btn_Cancel");

    // Both buttons share Btn_NextClick, which tells them apart by the pointer passed.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    // Any toggle re-evaluates which of CB_Update and Btn_Check_Update can be used.
    for (QCheckBox *box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::toggled, this, &OptionsDialog::Update_CheckBox);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &OptionsDialog::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString &link) { m_context.services.urls->open(QUrl(link)); });
    connect(Btn_OK, &QPushButton::clicked, this, &OptionsDialog::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kClientWidth, kClientHeight);
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::Set_Lang() {
    const StringTable &t = m_context.strings;
    setWindowTitle(t[T::kCaption]);
    setLabelText(L_SW_Desc, t[T::kSubtitle]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), t[T::kLanguagePage]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), t[T::kConnectionPage]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), t[T::kSettingsPage]);
    showSelectedLanguage();
    // qMax keeps the page total at least 1 before any list is read, while SL_Languages is still
    // empty.
    setLabelText(L_Page_Lang, t[T::kPage] + QString::number(Show_Page) + t[T::kPageOf] +
                                  QString::number(qMax(1, pageCount())));
    Btn_Prev->setText(t[T::kPrevious]);
    Btn_Next->setText(t[T::kNext]);
    const auto check = [](QCheckBox *box, const QString &text) {
        box->setText(text);
        // The box is resized to fit, since the same option's text differs in length between
        // languages.
        box->adjustSize();
    };
    check(CB_En_Con, t[T::kEnableInternet]);
    check(CB_Update, t[T::kCheckAtStart]);
    Btn_Check_Update->setText(t[T::kCheckNow]);
    Btn_OK->setText(t[T::kOk]);
    Btn_Cancel->setText(t[T::kCancel]);
    check(CB_Soft_Set_Jump_Table, t[T::kJumpWithEnter]);
    check(CB_DoubleClick_Auto_Size, t[T::kAutoSize]);
}

void OptionsDialog::FormShow() {
    // Language_In_Use is a working copy. The settings change only in Btn_OKClick.
    Language_In_Use = m_context.settings.language;
    Create_Lang_List();
    // This runs before the setChecked calls below, because setChecked emits toggled only when a
    // state actually changes. The enables must be right even when nothing changes.
    Update_CheckBox();
    // Hides the result left by a check in an earlier showing.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(m_context.settings.enableInternet);
    CB_Update->setChecked(m_context.settings.enableUpdate);
    CB_Soft_Set_Jump_Table->setChecked(m_context.settings.enableJumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(m_context.settings.doubleClickAutoSize);
}

void OptionsDialog::Create_Lang_List() {
    // The built-in language is always offered, so there is a way back to it.
    SL_Languages = offeredLanguageFiles(m_context.languageFolders());
    // Set when the folders hold no language file at all, even though the list still offers the
    // built-in language. The page then shows L_No_Lang.
    m_noLanguageFile = languageFileNames(m_context.languageFolders()).isEmpty();
    // Each rebuilt list starts again at page 1.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

int OptionsDialog::pageCount() const {
    // The division rounds up, so one file beyond a full page adds a page. An empty list gives 0
    // pages.
    return int((SL_Languages.size() + kSlotsPerPage - 1) / kSlotsPerPage);
}

QString OptionsDialog::languageName(int listIndex) const {
    // value() gives an empty string for an index outside the list, so such an index yields an
    // empty name.
    return withoutExtension(SL_Languages.value(listIndex));
}

void OptionsDialog::showSelectedLanguage() {
    setLabelText(L_Sel_Lang, m_context.strings[T::kSelectedLanguage] + Language_In_Use);
}

void OptionsDialog::Update_Lang_Page(int Num_Page) {
    const StringTable &t = m_context.strings;
    const int pages = pageCount();
    showSelectedLanguage();
    setLabelText(L_Page_Lang,
                 t[T::kPage] + QString::number(Num_Page) + t[T::kPageOf] + QString::number(pages));
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);
    L_No_Lang->setVisible(m_noLanguageFile);
    if (m_noLanguageFile) {
        L_No_Lang->setText(toolMessage(ToolMessage::NoLanguageFile,
                                       {QDir::toNativeSeparators(m_context.languageFolder)}));
        // The page width less a 12-pixel margin on each side and 8 more.
        const int width = kClientWidth - 2 * 12 - 8;
        // The label's height is the height its wrapped text needs at that width.
        L_No_Lang->resize(width, L_No_Lang->heightForWidth(width));
    }
    // This is the number of slots filled on this page. Were a page 6 slots with 8 files, page 2
    // would fill 8 − 6 = 2 slots. qBound keeps the result between 0 and a full page.
    const int used =
        qBound(0, int(SL_Languages.size()) - kSlotsPerPage * (Num_Page - 1), kSlotsPerPage);
    for (int k = 0; k < kSlotsPerPage; ++k) {
        QLabel *flag = I_L[std::size_t(k)];
        QLabel *name = L_L[std::size_t(k)];
        if (k >= used) {
            flag->hide();
            name->hide();
            continue;
        }
        const QString language = languageName(kSlotsPerPage * (Num_Page - 1) + k);
        setLabelText(name, language);
        name->show();
        const QPixmap picture = languageFlag(m_context.languageFolders(), language);
        // A language without any flag still shows its name, with its flag slot hidden.
        if (picture.isNull()) {
            flag->hide();
        } else {
            flag->setPixmap(picture);
            flag->show();
        }
    }
}

void OptionsDialog::Btn_NextClick(QObject *sender) {
    // Next moves only below the last page and Prev only above the first. Otherwise the same page
    // is simply redrawn.
    if (sender == Btn_Next && pageCount() >= Show_Page + 1)
        ++Show_Page;
    else if (sender == Btn_Prev && Show_Page >= 2)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void OptionsDialog::LangClick(int k) {
    // k counts from 1. On page 2, slot 3 with 6 slots per page gives 6 + 3 − 1 = 8.
    const int index = kSlotsPerPage * (Show_Page - 1) + k - 1;
    if (k < 1 || k > kSlotsPerPage || index >= SL_Languages.size())
        return;
    const QString language = languageName(index);
    const StringTable &t = m_context.strings;
    // Declining the question leaves the language and the page untouched.
    if (!ask(t[T::kChangeLanguageFrom] + Language_In_Use + t[T::kChangeLanguageTo] + language +
             t[T::kChangeLanguageEnd]))
        return;
    // The choice is kept even if loading it fails below.
    Language_In_Use = language;
    // The process-wide language changes only on OK.
    QString loaded = language;
    const Status read = Select_Language(m_context.strings, loaded, m_context.languageFolders());
    if (!read)
        showError(read.error());
    // This is emitted even after a failed read. MainWindow connects it to Change_Language, which
    // re-applies the texts of all its windows.
    Q_EMIT languageLoaded();
    // Redraws the page, so the selected-language line shows the new name in the texts now loaded.
    Update_Lang_Page(Show_Page);
}

void OptionsDialog::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // The button is usable only while update checks are allowed and no check of this dialog is
    // running.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() &&
                                 !(m_check && m_check->isRunning()));
}

void OptionsDialog::Btn_Check_UpdateClick() {
    // With no HTTP service, or a check already running, the click does nothing.
    if (!m_context.services.http || (m_check && m_check->isRunning()))
        return;
    // The checker is created on the first click and reused for later ones.
    if (!m_check)
        m_check = std::make_unique<VersionCheck>(m_context.services.http->newGetter(),
                                                 m_context.versionCheckLimitMs);
    setLabelText(LL_Check_Update, toolMessage(ToolMessage::CheckingForUpdate));
    LL_Check_Update->show();
    // The callback runs when the check answers. It shows the result and re-evaluates the button.
    m_check->start([this](const VersionVerdict &verdict) {
        showCheckResult(verdict.newer);
        Update_CheckBox();
    });
    // Disables the button while the check just started is running.
    Update_CheckBox();
}

void OptionsDialog::showCheckResult(bool newer) {
    const StringTable &t = m_context.strings;
    if (newer) {
        setLinkText(LL_Check_Update, downloadPageUrl(), t[T::kNewVersion]);
    } else {
        setLabelText(LL_Check_Update, t[T::kNoUpdate]);
    }
    LL_Check_Update->show();
}

void OptionsDialog::Btn_OKClick() {
    Settings &s = m_context.settings;
    // The options reach the settings only here. MainWindow::openOptions then writes the settings
    // file and updates its update timer.
    s.language = Language_In_Use;
    s.enableInternet = CB_En_Con->isChecked();
    s.enableUpdate = CB_Update->isChecked();
    s.enableJumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    s.doubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

void OptionsDialog::done(int result) {
    // A check still running when the dialog closes is abandoned.
    if (m_check)
        m_check->cancel();
    ConfiguratorDialog::done(result);
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event) {
    // Maps a slot's flag or name label to its slot number, counting from 1; any other object gives
    // 0.
    const auto slotOf = [this](QObject *object) {
        for (int k = 0; k < kSlotsPerPage; ++k) {
            if (object == I_L[std::size_t(k)] || object == L_L[std::size_t(k)])
                return k + 1;
        }
        return 0;
    };
    const int k = slotOf(watched);
    if (k > 0) {
        const bool click = event->type() == QEvent::MouseButtonRelease;
        // Return and the keypad's Enter both count, along with Space.
        const bool key = event->type() == QEvent::KeyPress &&
                         (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space ||
                          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (click || key) {
            LangClick(k);
            // The event is consumed, so the label does nothing further with it.
            return true;
        }
        // A label draws no focus of its own: a frame shows where the keyboard is.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto *name = L_L[std::size_t(k - 1)];
            // Only the name labels take focus, so only they get the frame.
            if (watched == name) {
                name->setFrameStyle(event->type() == QEvent::FocusIn ? QFrame::Box | QFrame::Plain
                                                                     : QFrame::NoFrame);
                // Resized because the frame changes the room the text needs.
                name->adjustSize();
            }
        }
    }
    return ConfiguratorDialog::eventFilter(watched, event);
}

} // namespace lf
