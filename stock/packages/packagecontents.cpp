/*
 * Keeps the component rows of a package as a list in memory and stores them in STOKPAKET as a
 * whole. Rows are loaded or newly made, filled from a component's card and moved within the list;
 * SIRANO carries their order. The shares are recomputed from quantities and prices on loading and
 * again on writing. writePackage does not check the rows itself, so a caller has to ask
 * packageRowsRefusal first.
 */
#include "stock/packages/packagecontents.h"

#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/stockmessages.h"
#include "treasury/rates/rates.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

double nextSirano(core::Session &session)
{
    return core::NoAl(session, u"STOKPAKETSN"_s, u"STOKPAKET"_s, u"SIRANO"_s);
}

// A total of 0, as in a package without prices, gives a share of 0 instead of a division by zero.
double share(double part, double total) { return total == 0 ? 0 : part / total; }

} // namespace

// Needs two passes, because each share is measured against the full total. Rows of 2 × 30 and 1 ×
// 40 total 100 and get ORAN 0.6 and 0.4; the purchase side is worked out the same way.
PackageTotals PaketOranlari(QList<PackageRow> &rows)
{
    PackageTotals totals;
    for (const PackageRow &row : rows) {
        totals.sales += row.MIKTAR * row.FIYAT;
        totals.purchase += row.MIKTAR * row.ALISFIYAT;
    }
    for (PackageRow &row : rows) {
        row.ORAN = share(row.MIKTAR * row.FIYAT, totals.sales);
        row.ALISORAN = share(row.MIKTAR * row.ALISFIYAT, totals.purchase);
    }
    return totals;
}

QList<PackageRow> loadPackage(core::Session &session, const QString &package)
{
    // The outer join keeps a component whose card is missing from STOK; an inner join would drop
    // it from the list, and the next writePackage would then delete it.
    platform::Query q(session.DBConn,
                      u"SELECT P.STOKKOD, P.ALTSTOKKOD, S.CINSI, P.MIKTAR, P.FIYAT, P.ORAN, P.ALISFIYAT, P.ALISORAN, P.SIRANO "
                      "FROM STOKPAKET P LEFT OUTER JOIN STOK S ON S.STOKKOD = P.ALTSTOKKOD "
                      "WHERE P.STOKKOD = :STOKKOD ORDER BY COALESCE(P.SIRANO, 0), P.ALTSTOKKOD"_s);
    q.bind(u"STOKKOD"_s, package).exec();
    QList<PackageRow> rows;
    while (q.next())
        rows.append({q.text(u"STOKKOD"_s), q.text(u"ALTSTOKKOD"_s), q.text(u"CINSI"_s), q.number(u"MIKTAR"_s),
                     q.number(u"FIYAT"_s), q.number(u"ORAN"_s), q.number(u"ALISFIYAT"_s), q.number(u"ALISORAN"_s),
                     q.number(u"SIRANO"_s)});
    q.finish();
    // A row stored without a place takes one after every other, in memory
    // only: showing a package writes nothing.
    double last = 0;
    // With places 0, 0, 5 and 8 the highest is 8, so the first two rows get 9 and 10 and end up
    // last after the sort.
    for (const PackageRow &row : rows)
        last = std::max(last, row.SIRANO);
    for (PackageRow &row : rows)
        if (!(row.SIRANO > 0))
            row.SIRANO = ++last;
    // Being stable, the sort leaves rows with the same SIRANO in the ALTSTOKKOD order of the
    // query.
    std::stable_sort(rows.begin(), rows.end(), [](const PackageRow &a, const PackageRow &b) { return a.SIRANO < b.SIRANO; });
    PaketOranlari(rows);
    return rows;
}

PackageRow newPackageRow(core::Session &session, const QString &package)
{
    // Stands before nextSirano, so that no number is drawn for a package without a code.
    if (package.trimmed().isEmpty())
        core::refuse(session, messages::SaveCardFirst);
    PackageRow row;
    row.STOKKOD = package;
    row.MIKTAR = 1;
    row.SIRANO = nextSirano(session);
    return row;
}

void takeComponent(core::Session &session, PackageRow &row, const QString &component, const QString &packageCurrency)
{
    // The code is checked before anything in the row is changed.
    core::requireCode(session, u"STOK"_s, u"STOKKOD"_s, component);
    platform::Query q(session.DBConn,
                      u"SELECT CINSI, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    q.bind(u"STOKKOD"_s, component).exec();
    row.ALTSTOKKOD = component;
    if (!q.next())
        return; // a blank code
    const treasury::FrozenRates none;
    row.STOKADI = q.text(u"CINSI"_s);
    // Both prices are converted from the card's currency to the package's at the session's day, so
    // that the rows can be added up. The shares are not updated here; PaketOranlari has to run for
    // that.
    row.FIYAT = treasury::DovizCevir(session, q.text(u"SATPCNS"_s), packageCurrency, true, session.Bugun,
                                     q.number(u"SATFIYAT"_s), none);
    row.ALISFIYAT = treasury::DovizCevir(session, q.text(u"GIRPCNS"_s), packageCurrency, true, session.Bugun,
                                         q.number(u"GIRFIYAT"_s), none);
}

int KayitTasi(QList<PackageRow> &rows, int current, RowMove move)
{
    const int other = move == RowMove::Up ? current - 1 : current + 1;
    // Moving the first row up or the last one down changes nothing and returns the same index, as
    // does an index outside the list.
    if (current < 0 || current >= rows.size() || other < 0 || other >= rows.size())
        return current;
    // The rows trade their places and the sort then moves them: with 3 and 7, moving the second up
    // gives it 3 and the other 7.
    std::swap(rows[current].SIRANO, rows[other].SIRANO);
    // Copied, because after the sort the index may point to another row.
    const PackageRow moved = rows[current];
    std::stable_sort(rows.begin(), rows.end(), [](const PackageRow &a, const PackageRow &b) { return a.SIRANO < b.SIRANO; });
    const auto at = std::find_if(rows.cbegin(), rows.cend(), [&moved](const PackageRow &r) {
        // SIRANO alone may occur twice, so the component's code is compared as well.
        return r.SIRANO == moved.SIRANO && r.ALTSTOKKOD == moved.ALTSTOKKOD;
    });
    return int(at - rows.cbegin());
}

std::optional<PackageRefusal> packageRowsRefusal(platform::Database &db, const QList<PackageRow> &rows)
{
    QList<PackageComponent> components;
    for (const PackageRow &row : rows)
        components.append({row.ALTSTOKKOD, row.MIKTAR});
    return packageRefusal(components, componentKinds(db, components));
}

void refusePackageRows(core::Session &session, const PackageRefusal &refusal)
{
    // Shows all messages but the last as warnings; the last goes out with the refusal itself. Of
    // three messages, two are warnings. An empty list still refuses, with an empty text.
    for (qsizetype i = 0; i + 1 < refusal.messages.size(); ++i)
        core::UyariGoster(refusal.messages.at(i));
    core::refuse(session, refusal.messages.isEmpty() ? QString() : refusal.messages.back());
}

void writePackage(platform::Database &db, const QString &package, QList<PackageRow> &rows)
{
    // Quantities and prices may have changed since loading, so the shares are brought up to date
    // before they are stored.
    PaketOranlari(rows);
    // Removes the old rows first, so components taken off the list disappear and an empty list
    // leaves the package without any. The delete and the inserts belong together, and a
    // transaction around them has to come from the caller.
    db.exec(u"DELETE FROM STOKPAKET WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, package}});
    platform::Query insert(db, u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, ORAN, ALISFIYAT, ALISORAN, SIRANO) "
                               "VALUES (:STOKKOD, :ALTSTOKKOD, :MIKTAR, :FIYAT, :ORAN, :ALISFIYAT, :ALISORAN, :SIRANO)"_s);
    // The code comes from the parameter and not from row.STOKKOD, so rows loaded from one package
    // can be stored under another.
    for (const PackageRow &row : rows)
        insert.exec({{u"STOKKOD"_s, package},
                     {u"ALTSTOKKOD"_s, row.ALTSTOKKOD},
                     {u"MIKTAR"_s, row.MIKTAR},
                     {u"FIYAT"_s, row.FIYAT},
                     {u"ORAN"_s, row.ORAN},
                     {u"ALISFIYAT"_s, row.ALISFIYAT},
                     {u"ALISORAN"_s, row.ALISORAN},
                     {u"SIRANO"_s, row.SIRANO}});
}

} // namespace vexa::stock
