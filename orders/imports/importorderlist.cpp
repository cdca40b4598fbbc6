#include "orders/imports/importorderlist.h"

#include "platform/db/civiltime.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using platform::SqlCondition;

/// The days from `from` to the whole of `to` on `column`.
SqlCondition dayRange(const QString &column, const QDate &from, const QDate &to, const QString &prefix)
{
    SqlCondition range;
    if (from.isValid())
        range = range && SqlCondition(u"%1 >= :%2FROM"_s.arg(column, prefix),
                                      {{prefix + u"FROM"_s, platform::civilDateTime(from)}});
    if (to.isValid())
        range = range && SqlCondition(u"%1 < :%2TO"_s.arg(column, prefix),
                                      {{prefix + u"TO"_s, platform::civilDateTime(to.addDays(1))}});
    return range;
}

/// The codes of `column` from `lower` to `upper` as typed; a blank bound
/// leaves its side open.
SqlCondition codeRange(const QString &column, const QString &lower, const QString &upper, const QString &prefix)
{
    SqlCondition range;
    if (!lower.trimmed().isEmpty())
        range = range && SqlCondition(u"%1 >= :%2FROM"_s.arg(column, prefix), {{prefix + u"FROM"_s, lower}});
    if (!upper.trimmed().isEmpty())
        range = range && SqlCondition(u"%1 <= :%2TO"_s.arg(column, prefix), {{prefix + u"TO"_s, upper}});
    return range;
}

} // namespace

framework::SqlStatement importOrderListStatement(const ImportOrderListOptions &options)
{
    const SqlCondition purchases = SqlCondition(u"X.STOKKOD = H.STOKKOD AND X.FISTURU = :ALIS"_s, {{u"ALIS"_s, u"Alış"_s}})
                                   && dayRange(u"X.TARIH"_s, options.from, options.to, u"XTARIH"_s);
    const SqlCondition lines = SqlCondition(u"M.FISTURU2 = :ITHALAT"_s, {{u"ITHALAT"_s, u"T"_s}})
                               && dayRange(u"H.TARIH"_s, options.from, options.to, u"TARIH"_s)
                               && codeRange(u"S.STOKKOD"_s, options.stockFrom, options.stockTo, u"STOKKOD"_s)
                               && codeRange(u"M.KODU"_s, options.accountFrom, options.accountTo, u"KODU"_s);
    platform::SqlParams params = purchases.params();
    params += lines.params();
    return {u"SELECT H.STOKKOD, S.CINSI, H.BIRIM, SUM(H.MIKTAR) AS MIKTAR, "
            "SUM(COALESCE(H.TESLIMEDILEN, 0)) AS TESLIMEDILEN, "
            "COALESCE((SELECT MIN(X.NETFIYAT) FROM STOKHAR X"_s
                + purchases.where()
                + u"), 0) AS XNETFIYAT "
                  "FROM SIPH H INNER JOIN SIPM M ON M.SIPNO = H.SIPNO "
                  "INNER JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                + lines.where() + u" GROUP BY H.STOKKOD, S.CINSI, H.BIRIM ORDER BY H.STOKKOD, H.BIRIM"_s,
            params};
}

} // namespace vexa::orders
