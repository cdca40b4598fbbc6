/*
 * Opens one SQLite file read-only and answers simple questions about it: a single value or a
 * number of rows. Both queries are put together the same way. Table and field names cannot be
 * bound as parameters, so they pass through checkedIdentifier, while the values of the condition
 * travel in params.
 */
#include "schema/systemdefinition.h"

#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "schema/schemaversion.h"

#include <QCoreApplication>
#include <QDir>

namespace vexa::schema {

SystemDefinition::SystemDefinition(const QString &path)
{
    platform::ConnectionSettings settings;
    settings.backend = platform::Backend::Sqlite;
    settings.database = path;
    settings.readOnly = true;
    m_db.open(settings);
}

QString SystemDefinition::besideProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(SystemDefinitionFileName));
}

QVariant SystemDefinition::SistemDegerAl(const QString &table, const QString &field, const QString &condition,
                                         const platform::SqlParams &params)
{
    QString sql = QStringLiteral("SELECT %1 AS FLD FROM %2").arg(platform::SqlDialect::checkedIdentifier(field), platform::SqlDialect::checkedIdentifier(table));
    // The condition joins the text as it stands, so its values belong in params under their :NAME
    // placeholders.
    if (!condition.isEmpty())
        sql += QLatin1String(" WHERE ") + condition;
    return m_db.scalar(sql, params);
}

int SystemDefinition::SistemKayitSay(const QString &table, const QString &condition, const platform::SqlParams &params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS CNT FROM %1").arg(platform::SqlDialect::checkedIdentifier(table));
    if (!condition.isEmpty())
        sql += QLatin1String(" WHERE ") + condition;
    try {
        return m_db.scalar(sql, params).toInt();
    } catch (const platform::DbError &) {
        // -1 keeps a failed query apart from 0, an existing table without a matching row.
        return -1;
    }
}

} // namespace vexa::schema
