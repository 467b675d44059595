#pragma once

#include <QComboBox>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace lf {

// The drop-down lists of the configurator: nine rows when dropped down (some
// styles show every item in a menu instead), and items whose TAB is shown as
// a blank. The item texts themselves keep their TABs: the project files and
// the banks depend on them; only the popup would otherwise render a TAB as a
// wide tab stop and cut the text.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 9;
    explicit DropDownList(QWidget *parent = nullptr);
};

// A drop-down list with an objectName, in the form's font, offering items.
DropDownList *makeDropDownList(QWidget *parent, const char *name, const QStringList &items = {});

// Shows a TAB of an item as a blank.
class TabAsBlankDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace lf
