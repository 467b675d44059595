#pragma once

#include <QString>
#include <QStringList>

namespace lf {

// Every user-visible text by fixed index. Windows and messages read it by index
// only; a language file replaces entries in place and never adds one.
class StringTable {
public:
    static constexpr int kSize = 6400;

    // The text at index; empty for an index outside the table.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }

    int size() const { return int(m_texts.size()); }
    // The highest index + 1 that a language file may set.
    int bound() const { return m_bound; }

    void reset(QStringList texts);
    // Ignored outside 0 .. bound() - 1.
    void replace(int index, const QString &text);

private:
    QStringList m_texts;
    int m_bound = 0;
};

} // namespace lf
