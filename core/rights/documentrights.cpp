/*
 * Keeps the document tables sorted by name, one entry per name, and answers which module right a
 * document needs.
 */
#include "core/rights/documentrights.h"

#include <algorithm>

namespace vexa::core {

void DocumentRights::registerTable(DocumentTable document)
{
    // Borrows `document`, so both searches must run before the move below.
    const auto same = [&](const DocumentTable &t) { return t.table == document.table; };
    m_tables.erase(std::remove_if(m_tables.begin(), m_tables.end(), same), m_tables.end());
    const auto at = std::find_if(m_tables.begin(), m_tables.end(),
                                 [&](const DocumentTable &t) { return document.table < t.table; });
    m_tables.insert(at, std::move(document));
}

const DocumentTable *DocumentRights::find(const QString &table) const
{
    // The pointer returned is into m_tables and holds only until the next registerTable.
    for (const DocumentTable &t : m_tables)
        if (t.table == table)
            return &t;
    return nullptr;
}

QList<const DocumentTable *> DocumentRights::all() const
{
    QList<const DocumentTable *> tables;
    for (const DocumentTable &t : m_tables)
        tables << &t;
    return tables;
}

QString DocumentRights::rightOf(const QString &table, const DocumentKindName &kind) const
{
    const DocumentTable *document = find(table);
    // An entry without a `right` function also gives an empty right, since calling an empty
    // std::function would throw.
    return document && document->right ? document->right(kind) : QString();
}

} // namespace vexa::core
