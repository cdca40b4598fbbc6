#include "stock/subitems/subitems.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "framework/codelists/okodekle.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/transaction.h"
#include "stock/subitems/subitemsmessages.h"

#include <QRegularExpression>


using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// The size the dictionary gives `column` of `table`; 0 when it gives none.
int columnSize(platform::Database &db, const QString &table, const QString &column)
{
    const core::TableDictionary dictionary = core::TableDictionary::read(db, table);
    const core::TableDictionary::Column *found = dictionary.column(column);
    return found ? found->size : 0;
}

/// Splits the pasted lines into those that fit `size` characters (blanks at
/// the end are never stored) and the failures.
QStringList fittingLines(const QString &text, int size, BulkAddResult &result)
{
    QStringList fitting;
    for (const QString &line : pastedLines(text)) {
        QString stored = line;
        while (stored.endsWith(u' '))
            stored.chop(1);
        if (size > 0 && stored.size() > size)
            result.failed << line + messages::LineTooLong + u" ("_s + QString::number(size) + u')';
        else
            fitting << line;
    }
    return fitting;
}

/// Inserts one row per line, the line as `column` beside the fixed values,
/// skipping a row whose key the table has (`conflict`): many rows to a
/// statement, so that a long paste costs few round trips. Gives the number
/// of rows inserted.
int insertLines(platform::Database &db, const QString &table, const platform::SqlParams &fixed, const QString &column,
                const QString &conflict, const QStringList &lines)
{
    QStringList columns = platform::RowInserts::columnsOf(fixed);
    columns << column;
    // A line the table has is no failure: skipped by the insert, so that
    // PostgreSQL's transaction goes on.
    platform::RowInserts inserts(db, table, columns, u"ON CONFLICT ("_s + conflict + u") DO NOTHING"_s);
    for (const QString &line : lines) {
        QVariantList row;
        for (const platform::SqlParam &value : fixed)
            row << value.value;
        row << line;
        inserts.add(row);
    }
    return inserts.finish();
}

} // namespace

QStringList pastedLines(const QString &text)
{
    QStringList lines;
    for (QString line : text.split(QRegularExpression(u"\r\n|\n|\r"_s))) {
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

BulkAddResult addSubItems(core::Session &session, const QString &stockCode, const QString &kind, const QString &text)
{
    platform::Database &db = session.DBConn;
    BulkAddResult result;
    const QStringList lines = fittingLines(text, columnSize(db, u"STOKALT"_s, u"ALTSTOKKOD"_s), result);
    if (lines.isEmpty())
        return result;
    platform::Transaction transaction(db);
    result.added = insertLines(db, u"STOKALT"_s, {{u"STOKKOD"_s, stockCode}, {u"TIPI"_s, kind}}, u"ALTSTOKKOD"_s,
                               u"STOKKOD, TIPI, ALTSTOKKOD"_s, lines);
    transaction.commit();
    return result;
}

BulkAddResult addFaultCodes(core::Session &session, const QString &stockCode, const QString &list, const QString &text)
{
    platform::Database &db = session.DBConn;
    BulkAddResult result;
    const QStringList lines = fittingLines(text, columnSize(db, u"STOKARZKOD"_s, u"STARZKOD"_s), result);
    if (lines.isEmpty())
        return result;
    platform::Transaction transaction(db);
    result.added = insertLines(db, u"STOKARZKOD"_s, {{u"STOKKOD"_s, stockCode}, {u"FALAN"_s, list}}, u"STARZKOD"_s,
                               u"STOKKOD, FALAN, STARZKOD"_s, lines);
    // So that the fault-code window accepts every code.
    for (const QString &line : lines)
        framework::OkodEkle(session, FaultCodeGroup, line, QString(), QString());
    transaction.commit();
    return result;
}

bool isFaultCodeDefined(platform::Database &db, const QString &code)
{
    platform::Query q(db, u"SELECT COUNT(*) FROM OKOD WHERE FALAN = :FALAN AND OKOD = :OKOD"_s);
    q.bind(u"FALAN"_s, FaultCodeGroup).bind(u"OKOD"_s, code).exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

bool isFaultCodeUsed(platform::Database &db, const QString &code)
{
    platform::Query q(db, u"SELECT COUNT(*) FROM ARZ WHERE STARZKOD1 = :KOD OR STARZKOD2 = :KOD OR STARZKOD3 = :KOD"_s);
    q.bind(u"KOD"_s, code).exec();
    return q.next() && q.value(0).toLongLong() > 0;
}

QString subItemsSql()
{
    return u"SELECT * FROM STOKALT WHERE STOKKOD = :STOKKOD AND TIPI = :TIPI ORDER BY ALTSTOKKOD"_s;
}

platform::SqlParams subItemsParams(const QString &stockCode, const QString &kind)
{
    return {{u"STOKKOD"_s, stockCode}, {u"TIPI"_s, kind}};
}

QString faultCodesSql()
{
    return u"SELECT A.STOKKOD, A.FALAN, A.STARZKOD, A.ACIKLAMA, O.ACIKLAMA AS XACIKLAMA FROM STOKARZKOD A "
           "LEFT OUTER JOIN OKOD O ON O.FALAN = 'STARZKOD' AND O.OKOD = A.STARZKOD "
           "WHERE A.STOKKOD = :STOKKOD AND A.FALAN = :FALAN ORDER BY A.STARZKOD"_s;
}

platform::SqlParams faultCodesParams(const QString &stockCode, const QString &list)
{
    return {{u"STOKKOD"_s, stockCode}, {u"FALAN"_s, list}};
}

} // namespace vexa::stock
