/*
 * Builds the configurator's drop-down list. A proxy style keeps the popup a scrolling list of nine
 * rows, and a delegate shows a TAB in an item as a blank without changing the stored text.
 */
#include "ui/DropDownList.h"

#include "ui/Look.h"

#include <QAbstractItemView>

namespace lf {

namespace {
// A list popup that honours the number of visible rows, whatever the style's
// habit.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        // Zero asks for the list popup, where maxVisibleItems applies, instead of a menu-like
        // popup.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent) {
    auto *style = new ListPopupStyle;
    // setStyle does not take ownership; parenting the style to the list deletes it along with the
    // list.
    style->setParent(this);
    setStyle(style);
    setMaxVisibleItems(kVisibleRows);
    setItemDelegate(new TabAsBlankDelegate(this));
}

DropDownList *makeDropDownList(QWidget *parent, const char *name, const QStringList &items) {
    auto *list = new DropDownList(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(formFont());
    list->setEditable(false);
    list->addItems(items);
    return list;
}

QString TabAsBlankDelegate::displayText(const QVariant &value, const QLocale &locale) const {
    QString text = QStyledItemDelegate::displayText(value, locale);
    text.replace(u'\t', u' ');
    return text;
}

} // namespace lf
