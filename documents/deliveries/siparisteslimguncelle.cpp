/*
 * Derives the delivered quantities and open states of orders from the stock lines that name their
 * lines. One entry point starts from a document and follows its stock lines to the order lines,
 * the other takes one order as a whole; both build on the same SQL pieces, so they count a
 * delivery alike. Each writes TESLIMEDILEN first, then the line's KAPALI from it, then the order's
 * KAPALI from its lines. Each step reads what the one before it wrote, so the order of the
 * statements must stay.
 */
#include "documents/deliveries/siparisteslimguncelle.h"

#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace vexa::documents {

namespace {

/// The kinds of stock line that deliver an order line; returns of both
/// directions add to the delivered quantity like the rest.
const QVariantList deliveringKinds{QStringLiteral("Alış"),           QStringLiteral("Satış"),
                                   QStringLiteral("Konsinye giriş"), QStringLiteral("Konsinye çıkış"),
                                   QStringLiteral("İade alınan"),    QStringLiteral("İade verilen")};

/// The stock lines that deliver the order line of SIPH's current row.
platform::SqlCondition deliveriesOfLine()
{
    // A NULL REFNOK counts as 0, so only lines with another value drop out. The text names SIPH
    // without an alias and therefore works only inside a statement whose current row is SIPH under
    // that name.
    return platform::SqlCondition(QStringLiteral("S.SIPHNO = SIPH.SIPHNO AND COALESCE(S.REFNOK, 0) = 0"))
           && platform::SqlCondition::in(QStringLiteral("S.FISTURU"), deliveringKinds);
}

/// What `deliveries` add up to for SIPH's current row, in its unit. A unit
/// row without a factor converts like no unit row.
QString deliveredSql(const platform::SqlCondition &deliveries)
{
    // For example, 3 in another unit with a factor of 12 is 36, and over an order unit factor of 6
    // it counts as 6. NULLIF and COALESCE turn a zero or absent factor into 1, which avoids a
    // division by zero. Without deliveries the sum is 0, not NULL. The join counts on at most one
    // matching STOKBIRIM row, since a second would add the same delivery twice.
    return QStringLiteral("(SELECT COALESCE(SUM(CASE WHEN S.BIRIM = SIPH.BIRIM THEN S.MIKTAR "
                          "ELSE (S.MIKTAR * S.BCARPAN) / COALESCE(NULLIF(B.BCARPAN, 0), 1) END), 0) "
                          "FROM STOKHAR S "
                          "LEFT OUTER JOIN STOKBIRIM B ON B.STOKKOD = S.STOKKOD AND B.BIRIM = SIPH.BIRIM "
                          "AND COALESCE(B.MBIRIM, '') = S.BIRIM "
                          "WHERE %1)")
        .arg(deliveries.sql());
}

/// A line's state by what it has received.
const QString LineState = QStringLiteral("COALESCE(CASE WHEN TESLIMEDILEN >= MIKTAR THEN 'E' "
                                         "WHEN TESLIMEDILEN > 0 AND TESLIMEDILEN < MIKTAR THEN 'K' ELSE 'H' END, 'H')");

/// An order's state by its lines' states.
const QString OrderState = QStringLiteral(
    "CASE "
    "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'K') > 0 THEN 'K' "
    "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'E') > 0 "
    "AND (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'H') > 0 THEN 'K' "
    "WHEN (SELECT COUNT(*) FROM SIPH WHERE SIPH.SIPNO = SIPM.SIPNO AND SIPH.KAPALI = 'E') > 0 THEN 'E' "
    "ELSE 'H' END");

} // namespace

void SiparisTeslimGuncelle(core::Session &session, DocumentLink link, OwnLines own, double documentKey)
{
    platform::Database &db = session.DBConn;
    const QString column = linkColumn(link);
    const platform::SqlParams key{{QStringLiteral("FISNO"), documentKey}};

    // For a slip this set is narrower than the one below: order lines reached only through a
    // waybill's stock lines keep their quantity here, but their state is still refreshed.
    const QString recomputed = deliveringOrderLines(link);
    // The states follow every order line the document's stock lines name.
    const QString named = QStringLiteral("SELECT SIPHNO FROM STOKHAR WHERE %1 = :FISNO").arg(column);

    platform::SqlCondition deliveries = deliveriesOfLine();
    // COALESCE keeps the stock lines whose link column is NULL; a bare comparison with NULL would
    // drop them from the sum as well.
    if (own == OwnLines::Excluded)
        deliveries = deliveries && platform::SqlCondition(QStringLiteral("COALESCE(S.%1, 0) <> :FISNO").arg(column));

    platform::Transaction tx(db);
    // The exclusion above names :FISNO without bringing a parameter, so the key added here serves
    // both it and the sub-select.
    db.exec(QStringLiteral("UPDATE SIPH SET TESLIMEDILEN = %1 WHERE SIPHNO IN (%2)").arg(deliveredSql(deliveries), recomputed),
            deliveries.params() + key);
    // With a MIKTAR of 10, a delivered 10 gives "E", 4 gives "K" and 0 gives "H"; a NULL in either
    // column ends at "H".
    db.exec(QStringLiteral("UPDATE SIPH SET KAPALI = %1 WHERE SIPHNO IN (%2)").arg(LineState, named), key);
    // The state is judged from all lines of each order reached, not just those this document
    // names.
    db.exec(QStringLiteral("UPDATE SIPM SET KAPALI = %1 WHERE SIPNO IN (SELECT SIPNO FROM SIPH WHERE SIPHNO IN (%2))")
                .arg(OrderState, named),
            key);
    tx.commit();
}

std::optional<QString> recomputeOrderDeliveries(core::Session &session, double sipNo, GivenQuantities given)
{
    platform::Database &db = session.DBConn;
    const platform::SqlParams key{{QStringLiteral("SIPNO"), sipNo}};
    const platform::SqlCondition deliveries = deliveriesOfLine();
    const QString delivered = deliveredSql(deliveries);
    // The lines stock lines name, whatever their kind, as SiparisTeslimGuncelle
    // follows them.
    const QString named = QStringLiteral("EXISTS (SELECT 1 FROM STOKHAR N WHERE N.SIPHNO = SIPH.SIPHNO)");
    const bool cleared = given == GivenQuantities::Cleared;

    platform::Transaction tx(db);
    // The -1 stands in for NULL, so a line never computed differs from a sum of 0 and gets its 0
    // written. When clearing, a line whose delivered quantity is already right is still written if
    // its VERILEN is not 0.
    db.exec(QStringLiteral("UPDATE SIPH SET TESLIMEDILEN = %1%2 WHERE SIPNO = :SIPNO AND (COALESCE(TESLIMEDILEN, -1) <> %1%3)")
                .arg(delivered, cleared ? QStringLiteral(", VERILEN = 0") : QString(),
                     cleared ? QStringLiteral(" OR COALESCE(VERILEN, -1) <> 0") : QString()),
            deliveries.params() + key);
    // Lines that no stock line names keep the state they have, whatever their quantities say.
    db.exec(QStringLiteral("UPDATE SIPH SET KAPALI = %1 WHERE SIPNO = :SIPNO AND %2 AND COALESCE(KAPALI, '') <> %1")
                .arg(LineState, named),
            key);
    platform::Query reached(db, QStringLiteral("SELECT COUNT(*) FROM SIPH WHERE SIPNO = :SIPNO AND %1").arg(named));
    reached.exec(key);
    // When no stock line names a line of the order, the order's own state is left alone and the
    // caller gets none back.
    const bool delivering = reached.next() && reached.value(0).toInt() > 0;
    reached.finish();
    std::optional<QString> state;
    if (delivering) {
        db.exec(QStringLiteral("UPDATE SIPM SET KAPALI = %1 WHERE SIPNO = :SIPNO AND COALESCE(KAPALI, '') <> %1").arg(OrderState),
                key);
        // The state is read back because the update skips a row that already holds the right
        // value, and so cannot tell what it is.
        platform::Query stored(db, QStringLiteral("SELECT KAPALI FROM SIPM WHERE SIPNO = :SIPNO"));
        stored.exec(key);
        if (stored.next())
            state = stored.value(0).toString();
    }
    tx.commit();
    return state;
}

} // namespace vexa::documents
