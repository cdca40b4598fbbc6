#pragma once

#include "platform/db/database.h"
#include "platform/db/sqlparam.h"

#include <QString>
#include <QVariant>

namespace vexa::schema {

/// The system-definition file, open read-only on a connection of its own.
/// The upgrade reads the new dictionary, the designs and the other shipped
/// rows from it; nothing ever writes to it.
class SystemDefinition
{
public:
    /// Opens the file; throws DbError when it cannot be opened.
    explicit SystemDefinition(const QString &path);

    /// The file beside the running program.
    static QString besideProgram();

    platform::Database &db() { return m_db; }
    QString path() const { return m_db.settings().database; }

    /// The value of `field` in the first row of `table` that meets
    /// `condition` (SQL with :NAME placeholders, empty for none); an invalid
    /// QVariant without such a row. Throws DbError.
    QVariant SistemDegerAl(const QString &table, const QString &field, const QString &condition = QString(),
                           const platform::SqlParams &params = {});
    /// The number of rows of `table` that meet `condition`; -1 when the
    /// query fails (the table is missing).
    int SistemKayitSay(const QString &table, const QString &condition = QString(),
                       const platform::SqlParams &params = {});

private:
    platform::Database m_db;
};

} // namespace vexa::schema
