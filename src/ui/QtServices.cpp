/*
 * Provides the dialog runner, the message boxes and the URL opener through Qt's modal exec,
 * QMessageBox and QDesktopServices.
 */
#include "ui/QtServices.h"

#include "common/BuildInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

namespace lf {

namespace {
// Boxes belong to the window the user is working in, so they stay on top of it.
QWidget *owner() {
    // May be nullptr when no window of the application is active; the box then shows without an
    // owner.
    return QApplication::activeWindow();
}
QString title() {
    return kSiteName;
}
} // namespace

int ModalDialogRunner::run(QDialog &dialog) {
    // exec blocks in its own event loop until the window closes, then returns its result code.
    return dialog.exec();
}

void QtMessageBoxes::error(const QString &text) {
    QMessageBox::critical(owner(), title(), text);
}

void QtMessageBoxes::warning(const QString &text) {
    QMessageBox::warning(owner(), title(), text);
}

void QtMessageBoxes::information(const QString &text) {
    QMessageBox::information(owner(), title(), text);
}

bool QtMessageBoxes::confirm(const QString &text, DefaultAnswer byDefault) {
    // True only for Yes; the default button is No only when byDefault is No.
    return QMessageBox::question(owner(), title(), text, QMessageBox::Yes | QMessageBox::No,
                                 byDefault == DefaultAnswer::No
                                     ? QMessageBox::No
                                     : QMessageBox::Yes) == QMessageBox::Yes;
}

void DesktopUrlOpener::open(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

} // namespace lf
