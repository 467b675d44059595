#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace lf {

// A dotted address typed in four fields, one per octet, with a dot between
// them. The dot key never lands in a field: it moves on to the next octet,
// from the fourth to the first octet of the next input when one is set, and
// selects it. Texts are kept as typed; checking them is the window's task.
class AddressInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOctetWidth = 55;
    static constexpr int kOctetStep = 61;
    static constexpr int kHeight = 21;

    // The four fields get the given objectNames, as the windows name them.
    AddressInput(QWidget *parent, const std::array<const char *, 4> &octetNames);

    QLineEdit *octet(int index) const { return m_octets[std::size_t(index)]; }
    const std::array<QLineEdit *, 4> &octets() const { return m_octets; }

    std::array<QString, 4> texts() const;
    void setTexts(const std::array<QString, 4> &texts);
    void setOctetHints(const std::array<QString, 4> &hints);
    // Only the fields: the dots keep their look.
    void setFieldsEnabled(bool enabled);

    // Where the dot key goes after the fourth octet.
    void setNext(AddressInput *next) { m_next = next; }

Q_SIGNALS:
    // The dot key moved the focus to field.
    void movedTo(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *fieldAfter(QLineEdit *field) const;

    std::array<QLineEdit *, 4> m_octets{};
    std::array<QLabel *, 3> m_dots{};
    AddressInput *m_next = nullptr;
};

} // namespace lf
