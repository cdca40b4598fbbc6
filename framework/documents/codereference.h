#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// The table and column whose codes a column holds, as the field dictionary
/// says (YSAHA's PDOSYA and PSAHA): BELGE's and EVRAKT's KODU name the
/// accounts' table, so the forms here reach it without naming it.
struct CodeReference
{
    QString table;
    QString column;

    bool isSet() const { return !table.isEmpty() && !column.isEmpty(); }
};

CodeReference codeReference(platform::Database &db, const QString &table, const QString &column);

} // namespace vexa::framework
