/*
 * Builds an address entry from four line edits set side by side with a dot label in each gap, and
 * routes the dot key between them. The widget filters key presses on its own fields: a typed "."
 * is swallowed and, through fieldAfter, moves the focus to the next octet, or past the fourth to
 * the first octet of the input given with setNext.
 */
#include "ui/AddressInput.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace lf {

namespace {
// A dot stands just left of the octet it leads to, on the text's base line.
constexpr int kDotLeftOfOctet = 4;
constexpr int kDotTop = 3;
} // namespace

AddressInput::AddressInput(QWidget *parent, const std::array<const char *, 4> &octetNames)
    : QWidget(parent) {
    for (std::size_t i = 0; i < 4; ++i) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QLatin1String(octetNames[i]));
        field->setFont(formFont());
        // Octet i starts at x = 61·i, so the widget is 3·61 + 55 = 238 wide; dot i sits at 61·i −
        // 4, inside the 6-pixel gap before octet i.
        field->setGeometry(int(i) * kOctetStep, 0, kOctetWidth, kHeight);
        field->installEventFilter(this);
        m_octets[i] = field;
        if (i > 0) {
            QLabel *dot = makeLabel(this, "", int(i) * kOctetStep - kDotLeftOfOctet, kDotTop, false,
                                    Qt::black);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(i));
            setLabelText(dot, QStringLiteral("."));
            m_dots[i - 1] = dot;
        }
    }
    // The dots are drawn over the gaps, after the fields.
    for (QLabel *dot : m_dots)
        dot->raise();
    setFixedSize(3 * kOctetStep + kOctetWidth, kHeight);
}

std::array<QString, 4> AddressInput::texts() const {
    std::array<QString, 4> texts;
    for (std::size_t i = 0; i < 4; ++i)
        texts[i] = m_octets[i]->text();
    return texts;
}

void AddressInput::setTexts(const std::array<QString, 4> &texts) {
    for (std::size_t i = 0; i < 4; ++i)
        m_octets[i]->setText(texts[i]);
}

void AddressInput::setOctetHints(const std::array<QString, 4> &hints) {
    for (std::size_t i = 0; i < 4; ++i)
        m_octets[i]->setToolTip(hints[i]);
}

void AddressInput::setFieldsEnabled(bool enabled) {
    for (QLineEdit *field : m_octets)
        field->setEnabled(enabled);
}

QLineEdit *AddressInput::fieldAfter(QLineEdit *field) const {
    for (std::size_t i = 0; i + 1 < 4; ++i) {
        if (m_octets[i] == field)
            return m_octets[i + 1];
    }
    // For the fourth octet, or a field not among these four, the next input's first octet; null
    // when none is set.
    return m_next ? m_next->octet(0) : nullptr;
}

bool AddressInput::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == QLatin1String(".")) {
        // The dot is swallowed even when there is nowhere to go, e.g. in the fourth octet without
        // a next input, or when that field is hidden or disabled.
        QLineEdit *next = fieldAfter(static_cast<QLineEdit *>(watched));
        if (next && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
            Q_EMIT movedTo(next);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lf
