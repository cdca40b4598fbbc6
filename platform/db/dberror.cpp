/*
 * Joins what the server and the driver said about a failure into one text, which fromSqlError()
 * builds and the constructor stores. For a time limit text() answers with a fixed sentence
 * instead, while details() still gives the log the stored wording.
 */
#include "platform/db/dberror.h"

#include <QSqlError>
#include <QStringList>

namespace vexa::platform {

DbError::DbError(Kind kind, const QString &driverText, const QString &statement, const SqlParams &params)
    : std::runtime_error(driverText.toStdString())
    , m_kind(kind)
    , m_driverText(driverText)
    , m_statement(statement)
    , m_params(params)
{
}

DbError DbError::fromSqlError(const QSqlError &error, const QString &statement, const SqlParams &params, Kind kind)
{
    QStringList parts;
    if (!error.databaseText().isEmpty())
        parts << error.databaseText().trimmed();
    // The driver's text is dropped when the server's already contains it, so the message does not
    // say the same thing twice. With both empty the joined text is empty.
    if (!error.driverText().isEmpty() && !error.databaseText().contains(error.driverText()))
        parts << error.driverText().trimmed();
    return DbError(kind, parts.join(QLatin1String(": ")), statement, params);
}

QString DbError::text() const
{
    // The servers word a cancelled statement in their own ways.
    if (m_kind == Kind::TimeLimit)
        return QStringLiteral("Sorgu süre sınırını aştı ve durduruldu");
    return m_driverText;
}

QString DbError::details() const
{
    QStringList lines;
    lines << m_driverText;
    if (!m_statement.isEmpty())
        lines << QLatin1String("SQL: ") + m_statement;
    for (const SqlParam &p : m_params)
        lines << QLatin1String("  :") + p.name + QLatin1String(" = ") + p.value.toString();
    return lines.join(QLatin1Char('\n'));
}

} // namespace vexa::platform
