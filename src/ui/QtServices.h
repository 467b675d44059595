/*
 * Qt-backed versions of the message box and URL opener services, each method forwarding to the
 * matching Qt call.
 */
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/UrlOpener.h"
#include "ui/DialogRunner.h"

class QWidget;

namespace lf {

class QtMessageBoxes : public MessageBoxes {
public:
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, DefaultAnswer byDefault) override;
};

class DesktopUrlOpener : public UrlOpener {
public:
    void open(const QUrl &url) override;
};

} // namespace lf
