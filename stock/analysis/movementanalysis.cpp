/*
 * Prepares stock movement lines for a pivot: one row per line, with each figure split into an
 * incoming and an outgoing column. movementKinds is the only function that queries the database;
 * movementAnalysisStatement just returns the text and its parameters. Nothing is summed here, that
 * is left to the pivot. The names in movementAnalysisColumns must match the aliases of the SELECT,
 * so change both together.
 */
#include "stock/analysis/movementanalysis.h"

#include "framework/lists/rangeconditions.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

using framework::textRange;
using platform::SqlCondition;

namespace {

/// `expression` (0 for NULL) of an incoming (G) or outgoing line, else 0.
QString ofDirection(bool incoming, const QString &expression)
{
    // An incoming line of 5 with factor 12 gives GMIKTAR 60 and CMIKTAR 0. As NULL also becomes 0,
    // both columns hold a number on every line.
    return u"CASE WHEN H.GC = '%1' THEN COALESCE(%2, 0.0) ELSE 0.0 END"_s.arg(incoming ? u"G"_s : u"C"_s, expression);
}

} // namespace

QStringList movementKinds(platform::Database &db)
{
    // GROUP BY without an aggregate returns each kind once.
    platform::Query q(db, u"SELECT FISTURU FROM STOKHAR WHERE FISTURU IS NOT NULL AND FISTURU <> '' "
                          "GROUP BY FISTURU ORDER BY FISTURU"_s);
    q.exec();
    QStringList kinds;
    while (q.next())
        kinds << q.value(0).toString();
    return kinds;
}

framework::SqlStatement movementAnalysisStatement(const MovementAnalysisOptions &o)
{
    // Must cover each condition on a K column, or the SQL would name a table it does not join. The
    // account range tests H.KODU, yet it asks for the join too, so lines whose code has no KART
    // row then drop out.
    const bool accounts = !o.accountFrom.isEmpty() || !o.accountTo.isEmpty() || !o.accountCode1.isEmpty()
                          || !o.accountCode2.isEmpty() || !o.accountCode3.isEmpty();
    QVariantList kinds;
    for (const QString &k : o.kinds)
        kinds << k;
    SqlCondition where = SqlCondition::in(u"H.FISTURU"_s, kinds);
    // Single values are added only when filled, since comparing with an empty text would look for
    // lines with a blank code; the ranges below leave out their empty sides themselves.
    if (!o.depot.isEmpty())
        where = where && SqlCondition::equals(u"H.DEPOKOD"_s, o.depot);
    if (!o.shelf.isEmpty())
        where = where && SqlCondition::equals(u"H.RAFKODU"_s, o.shelf);
    where = where && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to)
            && textRange(u"H.STOKKOD"_s, u"STOKKOD"_s, o.stockFrom, o.stockTo)
            && textRange(u"S.OK1"_s, u"OK1"_s, o.code1From, o.code1To)
            && textRange(u"S.OK2"_s, u"OK2"_s, o.code2From, o.code2To)
            && textRange(u"H.OZELKOD"_s, u"OZELKOD"_s, o.lineCodeFrom, o.lineCodeTo)
            && textRange(u"S.SGRUP1"_s, u"SGRUP1"_s, o.groupFrom, o.groupTo)
            && textRange(u"H.ADRESKOD"_s, u"ADRESKOD"_s, o.addressFrom, o.addressTo);
    if (!o.cardType.isEmpty())
        where = where && SqlCondition::equals(u"S.STOKTIPI"_s, o.cardType);
    if (!o.currency.isEmpty())
        where = where && SqlCondition::equals(u"H.DOVKOD"_s, o.currency);
    where = where && textRange(u"H.KODU"_s, u"KODU"_s, o.accountFrom, o.accountTo);
    // The members refer to the strings in `o` without copying them, which holds because the table
    // does not outlive the call.
    const struct
    {
        const char *column;
        const QString &value;
    } accountCodes[] = {{"K.OZELKOD1", o.accountCode1}, {"K.OZELKOD2", o.accountCode2}, {"K.OZELKOD3", o.accountCode3}};
    for (const auto &c : accountCodes)
        if (!c.value.isEmpty())
            where = where && SqlCondition::equals(QLatin1String(c.column), c.value);

    // Brings the quantity to the base unit. In withVat below, an amount of 200 less a discount of
    // 20 at 10 percent gives 180 × 1.10 = 198; the 100.00 keeps the division from being done in
    // whole numbers, where 10 / 100 would be 0.
    const QString quantity = u"H.MIKTAR * H.BCARPAN"_s;
    // A line without a discount or a VAT rate still has its amount.
    const QString withVat =
        u"(COALESCE(H.TUTARTL, 0.0) - COALESCE(H.INDIRIM, 0.0)) * (1 + COALESCE(H.KDV, 0.0) / 100.00)"_s;
    // FIRMA comes from a subquery, not from the optional KART join, so a line without a known
    // account keeps its row and has a NULL name. STOK is an inner join in any case, which the
    // conditions on S rely on; lines without a stock card are left out.
    const QString sql =
        u"SELECT H.KODU, (SELECT F.FIRMA FROM KART F WHERE F.KODU = H.KODU) AS FIRMA, H.STOKKOD, "_s
        + ofDirection(true, quantity) + u" AS GMIKTAR, "_s + ofDirection(false, quantity) + u" AS CMIKTAR, "_s
        + ofDirection(true, u"H.TUTARTL"_s) + u" AS GTUTAR, "_s + ofDirection(false, u"H.TUTARTL"_s)
        + u" AS CTUTAR, "_s + ofDirection(true, u"H.INDIRIM"_s) + u" AS GINDIRIM, "_s
        + ofDirection(false, u"H.INDIRIM"_s) + u" AS CINDIRIM, "_s + ofDirection(true, withVat) + u" AS GKDV, "_s
        + ofDirection(false, withVat)
        + u" AS CKDV, H.FISTURU, H.FOZELKOD, H.TARIH, H.GC, H.KULLANICI, H.KDV FROM STOKHAR H "
          "INNER JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
        + (accounts ? u" INNER JOIN KART K ON K.KODU = H.KODU"_s : QString()) + where.where()
        + u" ORDER BY H.STOKKOD, H.REFNO"_s;
    return {sql, where.params()};
}

const QList<MovementAnalysisColumn> &movementAnalysisColumns()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. STOKKOD alone starts as a row; the amounts are summed data and the other texts are
    // filters that count. TARIH, GC, KULLANICI and KDV are selected by the statement but not
    // listed here.
    static const QList<MovementAnalysisColumn> columns{
        {"KODU", "M.Kodu", 2, 1},           {"FIRMA", "Firma", 2, 1},           {"STOKKOD", "Stok Kod", 1, 1},
        {"GMIKTAR", "Gir.Miktar", 3, 0},    {"CMIKTAR", "Çık.Miktar", 3, 0},    {"GTUTAR", "Gir.Tutar", 3, 0},
        {"CTUTAR", "Çık.Tutar", 3, 0},      {"GINDIRIM", "Top.Gir.İsk", 3, 0},  {"CINDIRIM", "Top.Çık.İsk", 3, 0},
        {"GKDV", "Kdvli Gir.Tut", 3, 0},    {"CKDV", "Kdvli Çık.Tut", 3, 0},    {"FISTURU", "Fiş Türü", 2, 1},
        {"FOZELKOD", "Fat.Ö.Kod", 2, 1},
    };
    return columns;
}

} // namespace vexa::stock
