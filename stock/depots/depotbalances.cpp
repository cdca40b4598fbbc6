/*
 * Turns the filled-in conditions of the balance lists into SQL with its parameters; nothing is
 * executed here, the caller runs the result. Each builder joins its conditions into SqlConditions
 * and lets statement() put their WHERE clauses into a SELECT over STOKHAR. In and out quantities
 * come from one conditional sum per direction, GC 'G' for in and 'C' for out. The depot and shelf
 * lists sum in a subquery and join the cards afterwards, while the container and consignment lists
 * group in a single SELECT. The conditions name the aliases H, S and D, so a query that uses them
 * must give its tables the same aliases.
 */
#include "stock/depots/depotbalances.h"

#include "framework/lists/rangeconditions.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

using framework::equalWhenGiven;
using platform::SqlCondition;

namespace {

/// Σ of `quantity` over the lines of direction `gc`, 0 without any; a
/// real even then, so that a list's column keeps the type of a quantity.
QString directionSum(const char *gc, const QString &quantity)
{
    // A line with a null quantity counts as 0 here, and so does a line of the other direction, so
    // one pass over a group yields both sums side by side.
    return u"SUM(CASE WHEN H.GC = '%1' THEN COALESCE(%2, 0.0) ELSE 0.0 END)"_s.arg(QLatin1String(gc), quantity);
}

// The line's quantity times its unit factor: 2 units with a BCARPAN of 12 count as 24. If either
// column is null the product is null, which directionSum turns into 0.
const QString BaseQuantity = u"H.MIKTAR * H.BCARPAN"_s;

/// GMIKTAR and CMIKTAR of the lines in base units.
QString baseInAndOut()
{
    return directionSum("G", BaseQuantity) + u" AS GMIKTAR, "_s + directionSum("C", BaseQuantity) + u" AS CMIKTAR"_s;
}

// Needs STOK joined under the alias S. With a LEFT JOIN, S is null for a code without a card, so
// one filled condition is enough to drop that row.
SqlCondition cardConditions(const BalanceCardConditions &c)
{
    return equalWhenGiven(u"S.SGRUP1"_s, c.group) && equalWhenGiven(u"S.OK1"_s, c.code1)
        && equalWhenGiven(u"S.OK2"_s, c.code2) && equalWhenGiven(u"S.OK3"_s, c.code3)
        && equalWhenGiven(u"S.OK4"_s, c.code4) && equalWhenGiven(u"S.STOKTIPI"_s, c.cardKind);
}

/// The lines that carry a text in `column`.
SqlCondition filled(const QString &column)
{
    // COALESCE makes a null column equal to the empty text, so both kinds of unfilled line are
    // left out.
    return SqlCondition(u"COALESCE(%1, '') <> ''"_s.arg(column));
}

/// `sql` with the WHERE clause of `where` in place of %1.
framework::SqlStatement statement(const QString &sql, const SqlCondition &where)
{
    // The placeholder stands directly behind the table alias or the last join, so the clause has
    // to bring its own leading space and its WHERE.
    return {sql.arg(where.where()), where.params()};
}

/// `sql` with the WHERE clauses of the lines in place of %1 and of their
/// groups in place of %2.
framework::SqlStatement statement(const QString &sql, const SqlCondition &lines, const SqlCondition &groups)
{
    // Both clauses go in with one arg call, so a percent sign in the first cannot be taken for the
    // second placeholder. The parameters follow the order of the clauses in the text: lines first,
    // then groups.
    return {sql.arg(lines.where(), groups.where()), lines.params() + groups.params()};
}

/// The consignment lines: every kind whose name holds "Konsinye".
SqlCondition consignmentConditions(const ConsignmentOptions &o)
{
    return SqlCondition::contains(u"H.FISTURU"_s, u"Konsinye"_s) && equalWhenGiven(u"H.STOKKOD"_s, o.stock) && equalWhenGiven(u"H.KODU"_s, o.account)
        && equalWhenGiven(u"S.SGRUP1"_s, o.group);
}

} // namespace

framework::SqlStatement depotBalanceStatement(const DepotBalanceOptions &o)
{
    // These conditions sit inside the subquery and choose which lines are summed. With a start
    // date, MIKTAR is therefore the net movement since that day, not the stock on hand.
    const SqlCondition lines = framework::textRange(u"H.DEPOKOD"_s, u"DKODU"_s, o.depotFrom, o.depotTo)
        && equalWhenGiven(u"H.STOKKOD"_s, o.stock) && equalWhenGiven(u"H.ADRESKOD"_s, o.address)
        && equalWhenGiven(u"H.KODU"_s, o.account) && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to);
    // These apply outside the subquery, to finished sums: they choose which depot and stock rows
    // appear and leave the quantities alone.
    const SqlCondition groups = cardConditions(o.card) && equalWhenGiven(u"D.OK1"_s, o.depotCode);
    // The joins come after the grouping, so they cannot inflate the sums. In lines of 3 × 12 and
    // an out line of 5 × 1 give GMIKTAR 36, CMIKTAR 5 and MIKTAR 31. XSTOKBAKIYE is joined by
    // stock code alone, so it ignores the line conditions and repeats on each depot row of the
    // same stock.
    return statement(u"SELECT X.DEPOKOD, X.STOKKOD, X.GMIKTAR, X.CMIKTAR, X.GMIKTAR - X.CMIKTAR AS MIKTAR, "
                     "V.XSTOKBAKIYE, D.DEPOADI, D.OK1 AS DEPOOK1, S.CINSI, S.RAFKODU, S.GIRFIYAT, S.GIRPCNS, S.B001, "
                     "S.B002, S.SGRUP1, S.USTOKKOD, S.MARKA, S.OK1, S.OK2, S.BIRIM "
                     "FROM (SELECT H.DEPOKOD, H.STOKKOD, "_s
                         + baseInAndOut()
                         + u" FROM STOKHAR H%1 GROUP BY H.DEPOKOD, H.STOKKOD) X "
                           "LEFT JOIN STOK S ON S.STOKKOD = X.STOKKOD LEFT JOIN DEPO D ON D.DEPOKOD = X.DEPOKOD "
                           "LEFT JOIN STOKDURUM_VIEW V ON V.STOKKOD = X.STOKKOD%2 ORDER BY X.DEPOKOD, X.STOKKOD"_s,
                     lines, groups);
}

framework::SqlStatement shelfBalanceStatement(const ShelfBalanceOptions &o)
{
    SqlCondition lines = equalWhenGiven(u"H.RAFKODU"_s, o.shelf) && equalWhenGiven(u"H.DEPOKOD"_s, o.depot)
        && equalWhenGiven(u"H.STOKKOD"_s, o.stock)
        && framework::textRange(u"H.ADRESKOD"_s, u"ADRESKOD"_s, o.addressFrom, o.addressTo)
        && framework::textRange(u"H.KODU"_s, u"KODU"_s, o.accountFrom, o.accountTo)
        && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to);
    // Makes a difference when no shelf is given; a filled shelf condition already excludes the
    // lines without one.
    if (o.withoutEmptyShelves)
        lines = lines && filled(u"H.RAFKODU"_s);
    // The COALESCE in the select list and in GROUP BY must stay the same expression: it brings
    // null and empty shelves together in one row per stock.
    return statement(u"SELECT X.RAFKODU, X.STOKKOD, X.GMIKTAR, X.CMIKTAR, X.GMIKTAR - X.CMIKTAR AS MIKTAR, S.CINSI, "
                     "S.RAFKODU AS SRAFKODU, S.OK1, S.GIRFIYAT, S.GIRPCNS, S.B001, S.B002, S.SGRUP1, S.USTOKKOD, S.BIRIM "
                     "FROM (SELECT COALESCE(H.RAFKODU, '') AS RAFKODU, H.STOKKOD, "_s
                         + baseInAndOut()
                         + u" FROM STOKHAR H%1 GROUP BY COALESCE(H.RAFKODU, ''), H.STOKKOD) X "
                           "LEFT JOIN STOK S ON S.STOKKOD = X.STOKKOD%2 ORDER BY X.RAFKODU, X.STOKKOD"_s,
                     lines, cardConditions(o.card));
}

framework::SqlStatement containerBalanceStatement(const ContainerBalanceOptions &o)
{
    const SqlCondition lines = filled(u"H.KONTEYNO"_s) && equalWhenGiven(u"H.STOKKOD"_s, o.stock)
        && equalWhenGiven(u"H.DEPOKOD"_s, o.depot) && equalWhenGiven(u"H.KONTEYNO"_s, o.container);
    // The sums are kept as text and written out again for BAKIYE, because a select list cannot
    // refer to its own aliases. With 240 in and 200 out, BAKIYE is 40.
    const QString in = directionSum("G", BaseQuantity), out = directionSum("C", BaseQuantity);
    return statement(u"SELECT H.DEPOKOD, H.STOKKOD, H.KONTEYNO, "_s + in + u" AS GIREN, "_s + out + u" AS CIKAN, "_s + in
                         + u" - "_s + out
                         + u" AS BAKIYE FROM STOKHAR H%1 GROUP BY H.DEPOKOD, H.STOKKOD, H.KONTEYNO "
                           "ORDER BY H.KONTEYNO, H.DEPOKOD, H.STOKKOD"_s,
                     lines);
}

framework::SqlStatement consignmentBalanceStatement(const ConsignmentOptions &o)
{
    // Here the balance is out minus in, the reverse of the other lists: 10 given and 4 received
    // back leave a BAKIYE of 6.
    const QString given = directionSum("C", u"H.MIKTAR"_s), received = directionSum("G", u"H.MIKTAR"_s);
    return statement(u"SELECT H.STOKKOD, S.CINSI, H.KODU, K.FIRMA, "_s + given + u" AS CMIKTAR, "_s + received
                         + u" AS GMIKTAR, "_s + given + u" - "_s + received
                         + u" AS BAKIYE FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD "
                           "LEFT JOIN KART K ON K.KODU = H.KODU%1 GROUP BY H.STOKKOD, H.KODU, S.CINSI, K.FIRMA "
                           "ORDER BY H.KODU, H.STOKKOD"_s,
                     consignmentConditions(o));
}

framework::SqlStatement consignmentLinesStatement(const ConsignmentOptions &o)
{
    // The direction GC is not among the columns, so MIKTAR appears without a sign and FISTURU has
    // to tell the kind. REFNO serves the order alone, for lines of the same day and kind.
    return statement(u"SELECT H.STOKKOD, S.CINSI, H.KODU, K.FIRMA, H.TARIH, H.FISTURU, H.MIKTAR FROM STOKHAR H "
                     "LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD LEFT JOIN KART K ON K.KODU = H.KODU%1 "
                     "ORDER BY H.KODU, H.STOKKOD, H.TARIH, H.FISTURU, H.REFNO"_s,
                     consignmentConditions(o));
}

} // namespace vexa::stock
