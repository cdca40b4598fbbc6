/*
 * Writes a dataset's current record by running one of three SQL statements with its placeholders
 * bound from fields. The constructor scans each statement once for names, and every later write
 * goes through run(), which looks the fields up and binds them. Insert, modify and delete differ
 * only in the statement, in whether a plain name takes the new value or the one read, and in
 * whether meeting no row is an error.
 */
#include "platform/data/statementupdater.h"

#include "platform/data/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace vexa::platform {

namespace {

// ASCII only, so a letter such as Ş ends a name. A digit cannot start one, which keeps the :30 of
// an unquoted 12:30 from counting as a placeholder.
bool isNameChar(QChar c, bool first)
{
    return c == QLatin1Char('_') || (c.unicode() < 128 && (c.isLetter() || (!first && c.isDigit())));
}

} // namespace

StatementUpdater::StatementUpdater(const QString &insertSql, const QString &modifySql, const QString &deleteSql)
    : m_insert{insertSql, placeholders(insertSql)}
    , m_modify{modifySql, placeholders(modifySql)}
    , m_delete{deleteSql, placeholders(deleteSql)}
{
}

void StatementUpdater::insertRow(Database &db, const Dataset &dataset)
{
    run(db, m_insert, dataset, Values::Current, RowRequired::No);
}

void StatementUpdater::modifyRow(Database &db, const Dataset &dataset)
{
    run(db, m_modify, dataset, Values::Current, RowRequired::Yes);
}

void StatementUpdater::deleteRow(Database &db, const Dataset &dataset)
{
    run(db, m_delete, dataset, Values::AsRead, RowRequired::Yes);
}

QStringList StatementUpdater::placeholders(const QString &sql)
{
    QStringList names;
    // Holds the quote character that opened the current quoted part, or null outside quotes. A
    // doubled quote, as in 'it''s', closes and at once reopens the part, so its text stays
    // skipped.
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        // Both colons of a cast such as A::TEXT are passed over: the first has no name character
        // after it, the second has a colon before it.
        if (c != QLatin1Char(':') || i + 1 >= sql.size() || !isNameChar(sql[i + 1], true)
            || (i > 0 && sql[i - 1] == QLatin1Char(':')))
            continue;
        qsizetype end = i + 1;
        while (end < sql.size() && isNameChar(sql[end], false))
            ++end;
        const QString name = sql.mid(i + 1, end - i - 1);
        // The comparison is case-sensitive, so :KODU and :kodu are kept as two names.
        if (!names.contains(name))
            names << name;
        // Leaves i on the name's last character, as the loop's own step moves on to the one after
        // it. For ":AB," at 0, end is 3 and i becomes 2.
        i = end - 1;
    }
    return names;
}

void StatementUpdater::run(Database &db, const Statement &statement, const Dataset &dataset, Values values,
                           RowRequired rowRequired)
{
    static const QString oldPrefix = QStringLiteral("OLD_");
    Query q(db, statement.sql);
    for (const QString &name : statement.names) {
        // For OLD_KODU this looks up KODU. If the dataset has no such field, the full name is
        // tried next, so a field really called OLD_KODU can still be bound, and then like any
        // plain name.
        const Field *asRead = name.startsWith(oldPrefix, Qt::CaseInsensitive) ? dataset.findField(name.mid(4)) : nullptr;
        const Field *field = asRead ? asRead : dataset.findField(name);
        if (!field)
            throw DbError(DbError::Kind::Statement, QStringLiteral("%1 parametresinin alanı yok").arg(name),
                          statement.sql);
        // The condition covers both names and modes: an OLD_ name that found its field takes the
        // old value in any statement, and a delete takes old values for plain names too.
        q.bind(name, asRead || values == Values::AsRead ? field->oldValue() : field->value());
    }
    q.exec();
    // Checked only after the statement has run, and not for an insert.
    if (rowRequired == RowRequired::Yes && q.rowsAffected() == 0)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Kayıt bulunamadı: başka bir kullanıcı değiştirmiş ya da silmiş olabilir"),
                      statement.sql);
}

} // namespace vexa::platform
