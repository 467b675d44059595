#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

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

    // Also forgets the messages and the locale: English throughout.
    void reset(QStringList texts);
    // Ignored outside 0 .. bound() - 1.
    void replace(int index, const QString &text);

    // The language's texts of the tool's own messages (common/ToolMessages),
    // one per id in enum order; an empty text keeps the English one.
    const std::vector<QString> &messages() const { return m_messages; }
    void replaceMessage(int id, const QString &text);

    // The language's locale ("de", "pt_BR"): Qt's own texts follow it. Empty
    // for a language of unknown locale.
    QString locale() const { return m_locale; }
    void setLocale(const QString &locale) { m_locale = locale; }

    // From now on every index read is added to reads (nullptr stops it): how
    // the tests learn which entries the windows take, so that the list of the
    // shown texts cannot miss one.
    void recordReads(QSet<int> *reads) const { m_reads = reads; }

private:
    QStringList m_texts;
    std::vector<QString> m_messages;
    QString m_locale;
    int m_bound = 0;
    mutable QSet<int> *m_reads = nullptr;
};

} // namespace lf
