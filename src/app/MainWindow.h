#pragma once

#include "app/WindowRegistry.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QFrame;

namespace lf {

struct AppContext;
class VersionCheck;

// The main window: start-up of the process-wide values, the four steps, and
// the settings written when it closes. Closing it ends the program.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Problems met at start-up, to be told once when the window is shown.
    const QStringList &startupProblems() const { return m_startupProblems; }
    void showStartupProblems();

    // The buttons whose window needs work before or after it is shown; the
    // others open their window as the registry lists it (openListed).
    void Create_New_Project(); // Btn_New
    void Open_Project();       // Btn_Open
    void openOptions();        // Btn_Opz
    void Update_Device();      // Btn_CreateBin
    void Set_Lang();
    void Change_Language();
    // Writes the settings file; a failure is shown to the user.
    bool Save_Setting();
    void L_TorvexClick();
    void LL_UpdateLinkClick();
    // The background update check: one check, then the timer re-armed with
    // the long interval.
    void Timer_UpdateTimer();

    // The window of that class, created the first time it is needed.
    template <class Window> Window &window() const { return m_windows->get<Window>(); }
    // The same for a class of the registry's listing.
    QDialog &window(const QMetaObject &type) const { return m_windows->window(type); }
    const WindowRegistry &windows() const { return *m_windows; }
    QTimer *timerUpdate() const { return Timer_Update; }

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *L_Begin = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_Opz = nullptr;
    QPushButton *Btn_Close = nullptr;
    QLabel *L_Step[9] = {};
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Open = nullptr;
    QPushButton *Btn_Prm_Gen = nullptr;
    QPushButton *Btn_LoRaWAN_Access = nullptr;
    QPushButton *Btn_CreateBin = nullptr;
    // The tool's own: the open configuration exported for a network server,
    // beside the step that sends it to the device.
    QPushButton *m_exportButton = nullptr; // NetworkServerExportButton
    QLabel *L_Torvex = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *LL_Update = nullptr;
    QTimer *Timer_Update = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void layOutControls();
    void showConfigurationLabels();
    void updateTimerState();
    bool configurationRequired();
    void openListed(const WindowRegistry::Listing &listed);

    AppContext &m_context;
    QStringList m_startupProblems;
    std::unique_ptr<WindowRegistry> m_windows;
    std::unique_ptr<VersionCheck> m_versionCheck;
};

} // namespace lf
