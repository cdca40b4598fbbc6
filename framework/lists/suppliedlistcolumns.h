#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexa::framework {

/// The columns a list's statement gives beside those of the list's table,
/// by list code: a form whose statement joins figures to its table (the
/// project card's worked hours and totals) lets its list design show them
/// as plain columns. A part of the registry, filled by the modules.
class SuppliedListColumns
{
public:
    void add(const QString &code, const QStringList &columns) { m_columns[code.toUpper()] += columns; }
    /// The columns of the list `code`; a history list ("L_TEKPROJE_LOG")
    /// has those of the list whose design it shows, which its builder leaves
    /// out, since the history table has none of them.
    QStringList of(const QString &code) const
    {
        QString list = code.toUpper();
        if (list.endsWith(QLatin1String("_LOG")))
            list.chop(4);
        return m_columns.value(list);
    }

private:
    QHash<QString, QStringList> m_columns;
};

} // namespace vexa::framework
