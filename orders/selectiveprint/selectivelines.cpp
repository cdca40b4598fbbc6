/*
 * Builds the SELECT for an order's lines joined to their stock cards, adding the configured stock
 * columns and, on request, a restriction to given line keys. It only composes text and parameters;
 * running the statement is left to the caller.
 */
#include "orders/selectiveprint/selectivelines.h"

#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/db/sqlcondition.h"
#include "printing/formprint/formprintdata.h"


namespace vexa::orders {

using namespace Qt::StringLiterals;

framework::SqlStatement selectiveLines(core::Session &session, const QString &stockColumns, double sipno,
                                       const std::optional<QList<double>> &ticked)
{
    // Column names cannot be bound as parameters and go into the SQL as text, so the list passes
    // through printing::stockColumns first.
    const QString checked = printing::stockColumns(session, u"SIPSTSQL"_s, stockColumns);
    const core::TableDictionary lines = core::TableDictionary::read(session.DBConn, u"SIPH"_s);
    QString extra;
    for (const QString &part : checked.split(u',', Qt::SkipEmptyParts)) {
        // Drops the two-character alias: "K.RENK" becomes RENK and is added as ", K.RENK", unless
        // the line or the fixed part of the SELECT already supplies that name.
        const QString name = part.trimmed().mid(2);
        if (!lines.column(name) && name != u"STOKADI"_s && name != u"SEC"_s)
            extra += u", K."_s + name;
    }
    framework::SqlStatement statement;
    statement.sql = u"SELECT 'H' AS SEC, H.*, K.CINSI AS STOKADI"_s + extra
                    + u" FROM SIPH H LEFT OUTER JOIN STOK K ON K.STOKKOD = H.STOKKOD WHERE H.SIPNO = :FISNO"_s;
    statement.params << platform::SqlParam{u"FISNO"_s, sipno};
    // No list means all lines, while an empty list means none; the two must not be confused.
    if (ticked) {
        QVariantList keys;
        for (const double key : *ticked)
            keys << key;
        const platform::SqlCondition only = platform::SqlCondition::in(u"H.SIPHNO"_s, keys);
        statement.sql += u" AND "_s + only.sql();
        statement.params += only.params();
    }
    statement.sql += u" ORDER BY H.SIRANO"_s;
    return statement;
}

} // namespace vexa::orders
