/*
 * Composes the list's SELECT as text with its bound parameters and leaves running it to the
 * caller; the database is asked only which history tables exist. Table and column names cannot be
 * bound, so they pass through checkedIdentifier into the text, while values travel as parameters.
 */
#include "shell/history/historylistquery.h"

#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "shell/history/historykinds.h"

#include "platform/db/civiltime.h"

namespace vexa::shell {

namespace {

/// `expression` as a dictionary column of type `tip`, with such a column's
/// text rules (the collation follows the cast, where the server has one).
QString castAs(const platform::SqlDialect &dialect, const QString &expression, QChar tip, int size = 0)
{
    // A type such as "VARCHAR(20) COLLATE X" is split at the collation, giving "CAST(e AS
    // VARCHAR(20)) COLLATE X"; a type without one stays whole inside the cast.
    const QString type = dialect.columnType(tip, size);
    const qsizetype collate = type.indexOf(QLatin1String(" COLLATE "));
    return QLatin1String("CAST(") + expression + QLatin1String(" AS ") + (collate < 0 ? type : type.left(collate))
         + QLatin1Char(')') + (collate < 0 ? QString() : type.mid(collate));
}

QString column(const QString &name, const QString &constant)
{
    return name.isEmpty() ? constant : platform::SqlDialect::checkedIdentifier(name);
}

} // namespace

std::optional<framework::SqlStatement> historyListStatement(platform::Database &db, const HistoryListFilter &filter)
{
    const platform::SqlDialect &dialect = db.dialect();
    framework::SqlStatement statement;
    QStringList branches;
    for (const HistoryKind *kind : filter.kinds) {
        const QString table = platform::SqlDialect::checkedIdentifier(kind->historyTable());
        // One missing table would make the whole union fail, so its branch is left out.
        if (!dialect.tableExists(db, table))
            continue;
        // Counts the branches kept, not the kinds asked for, so parameter names stay unique
        // without gaps: if the second of three kinds has no table, the suffixes are 0 and 1.
        const QString n = QString::number(branches.size());
        statement.params << platform::SqlParam{QLatin1String("TBLNAME") + n, kind->table}
                         << platform::SqlParam{QLatin1String("ISLEM") + n, kind->islem};
        // UNION ALL matches columns by position, so every branch must keep this order and these
        // types.
        branches << QStringLiteral("SELECT %1 AS TBLNAME, %2 AS ISLEM, LOGREFNO, LOGUSER, LOGTARIH, LOGTIP, %3 AS FISNO, "
                                   "%4 AS KODU, %5 AS GACIK, %6 AS SISNO FROM %7")
                        .arg(castAs(dialect, QLatin1String(":TBLNAME") + n, u'V', 20),
                             castAs(dialect, QLatin1String(":ISLEM") + n, u'V', 30),
                             castAs(dialect, column(kind->fisno, QStringLiteral("0")), u'F'),
                             castAs(dialect, column(kind->kodu, QStringLiteral("''")), u'V', 100),
                             castAs(dialect, column(kind->gacik, QStringLiteral("''")), u'T'),
                             castAs(dialect, column(kind->sisno, QStringLiteral("''")), u'V', 50), table);
    }
    // Without a branch the text would read "FROM ()", which is no valid SQL.
    if (branches.isEmpty())
        return std::nullopt;

    // The upper bound is the day after, exclusive: with a last day of 31 January, a row logged at
    // 23:59 that day is still found.
    QString where = QStringLiteral(" WHERE LOGTIP <> :REVIZYON AND LOGTARIH >= :ILKGUN AND LOGTARIH < :SONRAKIGUN");
    statement.params << platform::SqlParam{QStringLiteral("REVIZYON"), QStringLiteral("R")}
                     << platform::SqlParam{QStringLiteral("ILKGUN"), platform::civilDateTime(filter.firstDay)}
                     << platform::SqlParam{QStringLiteral("SONRAKIGUN"), platform::civilDateTime(filter.lastDay.addDays(1))};
    if (!filter.logTip.isEmpty()) {
        where += QStringLiteral(" AND LOGTIP = :LOGTIP");
        statement.params << platform::SqlParam{QStringLiteral("LOGTIP"), filter.logTip};
    }
    // A user of blanks only counts as no user.
    if (!filter.user.trimmed().isEmpty()) {
        where += QStringLiteral(" AND LOGUSER = :LOGUSER");
        statement.params << platform::SqlParam{QStringLiteral("LOGUSER"), filter.user.trimmed()};
    }
    // The filter stands outside the union, so its parameters are bound once and not per branch.
    // LOGREFNO settles the order of rows logged at the same moment.
    statement.sql = QLatin1String("SELECT * FROM (") + branches.join(QLatin1String(" UNION ALL ")) + QLatin1String(") H")
                  + where + QLatin1String(" ORDER BY ISLEM, LOGTARIH, LOGREFNO");
    return statement;
}

} // namespace vexa::shell
