#include "stock/subitems/subitems.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "framework/codelists/okodekle.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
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
    // A line the card has already is no failure: skipped by the insert, so
    // that PostgreSQL's transaction goes on.
    platform::Query insert(db, u"INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES (:STOKKOD, :ALTSTOKKOD, :TIPI) "
                               "ON CONFLICT (STOKKOD, TIPI, ALTSTOKKOD) DO NOTHING"_s);
    insert.bind(u"STOKKOD"_s, stockCode).bind(u"TIPI"_s, kind);
    for (const QString &line : lines) {
        insert.bind(u"ALTSTOKKOD"_s, line).exec();
        result.added += insert.rowsAffected() > 0 ? 1 : 0;
    }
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
    platform::Query insert(db, u"INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD) VALUES (:STOKKOD, :FALAN, :STARZKOD) "
                               "ON CONFLICT (STOKKOD, FALAN, STARZKOD) DO NOTHING"_s);
    insert.bind(u"STOKKOD"_s, stockCode).bind(u"FALAN"_s, list);
    for (const QString &line : lines) {
        insert.bind(u"STARZKOD"_s, line).exec();
        result.added += insert.rowsAffected() > 0 ? 1 : 0;
        // So that the fault-code window accepts the code.
        framework::OkodEkle(session, FaultCodeGroup, line, QString(), QString());
    }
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
