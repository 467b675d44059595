#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

namespace lf {

// The text being typed into a cell of a view, before the edit ends: so that
// what depends on the cell can follow every key, not only the finished edit.
class TypedCell : public QObject {
    Q_OBJECT
public:
    explicit TypedCell(QObject *parent = nullptr) : QObject(parent) {}
    void watch(QAbstractItemView *view);
    // The view being typed into; nullptr while no cell is edited.
    QAbstractItemView *view() const { return m_editor ? m_view : nullptr; }
    QModelIndex cell() const { return m_cell; }
    QString text() const;

Q_SIGNALS:
    // A key changed the text, or the edit ended.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_editor;
    QAbstractItemView *m_view = nullptr;
    QPersistentModelIndex m_cell;
};

} // namespace lf
