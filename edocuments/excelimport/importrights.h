#pragma once

#include <QHash>
#include <QString>

namespace vexa::edocuments {

/// The module right whose actions ("INS", "UPD", "DEL") the spreadsheet
/// import needs to write a table, a part of the application's registry
/// that modules fill for the tables their cards keep. A table nobody
/// registered is written by the administrator alone.
class ImportRights
{
public:
    /// Sets the right of `table` (exact upper-case name).
    void add(const QString &table, const QString &module) { m_modules.insert(table, module); }
    /// The right of `table`; empty for a table nobody registered.
    QString moduleOf(const QString &table) const { return m_modules.value(table); }

private:
    QHash<QString, QString> m_modules;
};

} // namespace vexa::edocuments
