/*
 * Looks up registered history kinds by table, ignoring case and blanks around the name asked for.
 */
#include "shell/history/historykinds.h"

#include "core/registry/placedentries.h"

namespace vexa::shell {

QString HistoryKind::viewerObjkod() const
{
    // An empty screenOf is not called, as that would throw; a kind with neither gives empty text.
    return objkod.isEmpty() && screenOf ? screenOf() : objkod;
}

void HistoryKinds::add(HistoryKind kind)
{
    core::insertInPlace(m_kinds, std::move(kind));
}

// The pointer leads into m_kinds, so a later add() can invalidate it.
const HistoryKind *HistoryKinds::of(const QString &table) const
{
    for (const HistoryKind &kind : m_kinds)
        if (kind.table.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

} // namespace vexa::shell
