/*
 * Holds the texts, the bound that language files may write below, the per-id messages and the
 * locale. reset sets the bound to the new size.
 */
#include "lang/StringTable.h"

namespace lf {

QString StringTable::text(int index) const {
    // Every requested index is recorded, even one outside the table.
    if (m_reads)
        m_reads->insert(index);
    if (index < 0 || index >= m_texts.size())
        return {};
    return m_texts.at(index);
}

void StringTable::reset(QStringList texts) {
    m_texts = std::move(texts);
    m_bound = int(m_texts.size());
    m_messages.clear();
    m_locale.clear();
}

void StringTable::replaceMessage(int id, const QString &text) {
    if (id < 0)
        return;
    // Grows the messages to id + 1, so id 5 on an empty list leaves ids 0 to 4 empty.
    if (std::size_t(id) >= m_messages.size())
        m_messages.resize(std::size_t(id) + 1);
    m_messages[std::size_t(id)] = text;
}

void StringTable::replace(int index, const QString &text) {
    if (index >= 0 && index < m_bound && index < m_texts.size())
        m_texts[index] = text;
}

} // namespace lf
