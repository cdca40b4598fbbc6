/*
 * Lists purchases, sales, cost and profit per stock code for a period. profitListStatement builds
 * one grouped statement, load reads its rows into a local vector, adds the cost and profit chunk
 * by chunk, and Private::show then puts the finished rows into the memory dataset. Because the
 * dataset is touched only in that last step, an exception on the way leaves the previous listing
 * in place. The two column tables tie the statement, ProfitRow and the dataset together by
 * position.
 */
#include "stock/profit/profitlist.h"

#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/rangeconditions.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/costing/averagecost.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// `amount` of the lines of direction `gc`, 0 for the others and for NULL.
QString ofDirection(const char *gc, const char *amount)
{
    // For "G" and "H.NETTUTAR" this gives SUM(CASE WHEN H.GC = 'G' THEN COALESCE(H.NETTUTAR, 0.0)
    // ELSE 0.0 END). Both arguments become part of the SQL text and are not bound, so pass only
    // fixed column expressions, never user input.
    return u"SUM(CASE WHEN H.GC = '%1' THEN COALESCE(%2, 0.0) ELSE 0.0 END)"_s.arg(QLatin1String(gc),
                                                                                   QLatin1String(amount));
}

/// A listed row: the grouped sums and what the cost pass adds.
struct ProfitRow
{
    QString STOKKOD, CINSI, SGRUP1;
    double ALISTUTAR = 0, SATISTUTAR = 0, ALISMIKTAR = 0, SATISMIKTAR = 0, VERGI = 0;
    double SATMALIYET = 0, KAR = 0;
};

/// The stocks costed between two checkpoints.
constexpr std::size_t CostChunk = 250;

/// The columns in the statement's and the dataset's order, texts first.
const std::pair<const char *, QString ProfitRow::*> TextColumns[] = {
    {"STOKKOD", &ProfitRow::STOKKOD}, {"CINSI", &ProfitRow::CINSI}, {"SGRUP1", &ProfitRow::SGRUP1}};
// Values are read and written by position, running on from the three texts: ALISTUTAR is result
// column 3 and KAR column 9. A new amount needs a ProfitRow member, an entry here and a SELECT
// column at the same place, or the later amounts shift into the wrong members.
const std::pair<const char *, double ProfitRow::*> AmountColumns[] = {
    {"ALISTUTAR", &ProfitRow::ALISTUTAR},   {"SATISTUTAR", &ProfitRow::SATISTUTAR}, {"ALISMIKTAR", &ProfitRow::ALISMIKTAR},
    {"SATISMIKTAR", &ProfitRow::SATISMIKTAR}, {"VERGI", &ProfitRow::VERGI},         {"SATMALIYET", &ProfitRow::SATMALIYET},
    {"KAR", &ProfitRow::KAR}};


} // namespace

const QStringList &profitListKinds()
{
    // These texts are compared with H.FISTURU in the statement, so they are data values and not
    // just captions; translating or respelling one would drop its lines from the list.
    static const QStringList kinds{u"Alış"_s,         u"Satış"_s,         u"İade alınan"_s,
                                   u"İade verilen"_s, u"Gider Faturası"_s, u"Gelir Faturası"_s};
    return kinds;
}

framework::SqlStatement profitListStatement(const ProfitListOptions &o)
{
    QVariantList kinds;
    for (const QString &kind : profitListKinds())
        kinds << kind;
    // The conditions on S test the joined card, so giving a group or code also leaves out movement
    // lines that have no card, since their S columns are NULL.
    SqlCondition where = SqlCondition(u"H.KAYNAK = 'F'"_s) && SqlCondition::in(u"H.FISTURU"_s, kinds);
    where = where && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to)
        && framework::textRange(u"H.STOKKOD"_s, u"STOKKOD"_s, o.stockFrom, o.stockTo) && framework::equalWhenGiven(u"S.SGRUP1"_s, o.group) && framework::equalWhenGiven(u"S.OK1"_s, o.code1)
        && framework::equalWhenGiven(u"S.OK2"_s, o.code2) && framework::equalWhenGiven(u"S.OK3"_s, o.code3)
        && framework::equalWhenGiven(u"H.FOZELKOD"_s, o.invoiceCode);
    // An outgoing line with NETTUTAR 200 and KDV 18 adds 200 / 100.0 * 18 = 36 to VERGI. A NULL
    // factor makes the whole product NULL, and that line then counts as 0. The two constant
    // columns at the end only fill the places of SATMALIYET and KAR until the cost pass.
    return {u"SELECT H.STOKKOD, S.CINSI, S.SGRUP1, "_s + ofDirection("G", "H.NETTUTAR") + u" AS ALISTUTAR, "_s
                + ofDirection("C", "H.NETTUTAR") + u" AS SATISTUTAR, "_s + ofDirection("G", "H.MIKTAR * H.BCARPAN")
                + u" AS ALISMIKTAR, "_s + ofDirection("C", "H.MIKTAR * H.BCARPAN") + u" AS SATISMIKTAR, "_s
                + ofDirection("C", "H.NETTUTAR / 100.0 * H.KDV")
                + u" AS VERGI, 0.0 AS SATMALIYET, 0.0 AS KAR FROM STOKHAR H LEFT JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                + where.where() + u" GROUP BY H.STOKKOD, S.CINSI, S.SGRUP1 ORDER BY H.STOKKOD"_s,
            where.params()};
}

struct ProfitList::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
        for (const auto &[column, member] : TextColumns)
            rows.addField(QLatin1String(column), platform::FieldType::Text, 255);
        for (const auto &[column, member] : AmountColumns)
            rows.addField(QLatin1String(column), platform::FieldType::Float);
        rows.open();
        framework::FormatAyarlaJvMem(rows, session);
    }

    /// The listed rows replace those of the dataset.
    void show(const std::vector<ProfitRow> &listed)
    {
        // Held to the end of the method, so that it spans the emptying, the filling and the move
        // to the first row.
        const platform::HeldControls held(rows);
        // Closing and reopening is what empties the dataset before the new rows are appended.
        rows.close();
        rows.open();
        for (const ProfitRow &r : listed) {
            rows.append();
            // One index runs through both loops, so the texts take fields 0 to 2 and the amounts 3
            // to 9, the order in which the constructor added them.
            int i = 0;
            for (const auto &[column, member] : TextColumns)
                rows.field(i++).setValue(r.*member);
            for (const auto &[column, member] : AmountColumns)
                rows.field(i++).setValue(r.*member);
            rows.post();
        }
        framework::FormatAyarlaJvMem(rows, session);
        rows.first();
    }

    core::Session &session;
    mutable platform::MemoryDataset rows;
};

ProfitList::ProfitList(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

ProfitList::~ProfitList() = default;

platform::MemoryDataset &ProfitList::rows() const
{
    return d->rows;
}

void ProfitList::load(const ProfitListOptions &options, framework::Progress &progress)
{
    std::vector<ProfitRow> listed;
    {
        // The block ends the query before the cost pass starts; by then every row is in the
        // vector.
        const framework::SqlStatement statement = profitListStatement(options);
        platform::Query q(d->session.DBConn, statement.sql);
        q.exec(statement.params);
        while (q.next()) {
            ProfitRow r;
            int i = 0;
            for (const auto &[column, member] : TextColumns)
                r.*member = q.value(i++).toString();
            for (const auto &[column, member] : AmountColumns)
                r.*member = q.value(i++).toDouble();
            listed.push_back(std::move(r));
        }
    }
    // The costs of a chunk of stocks at a time, in the routine's few
    // statements, so that a cancel is heard between them.
    const CostBasis basis{.method = options.method,
                          .amount = PurchaseAmount::NetLocal,
                          .invoicesOnly = true,
                          .currency = QString(),
                          .upTo = options.to,
                          .cardDay = options.to};
    progress.setTotal(qint64(listed.size()));
    progress.setText(u"Satış maliyetleri hesaplanıyor"_s);
    // With 600 rows the chunks are 0 to 249, 250 to 499 and 500 to 599, and the checkpoints report
    // 250, 250 and 100, which add up to the total set above. An empty listing skips the loop and
    // still replaces the old rows.
    for (std::size_t from = 0; from < listed.size(); from += CostChunk) {
        const std::size_t to = std::min(listed.size(), from + CostChunk);
        QStringList stocks;
        for (std::size_t i = from; i < to; ++i)
            stocks << listed[i].STOKKOD;
        const QHash<QString, PurchaseCost> costs = purchaseCosts(d->session, stocks, basis);
        for (std::size_t i = from; i < to; ++i) {
            ProfitRow &r = listed[i];
            // A stock without an entry in the hash is costed with a default PurchaseCost.
            r.SATMALIYET = costs.value(r.STOKKOD).costOf(r.SATISMIKTAR);
            // Profit sets the sales against the cost of the quantity sold, not against the
            // period's purchases, and VERGI stays out of it. Sales of 1000 for 10 pieces at a unit
            // cost of 70 give 1000 - 700 = 300.
            r.KAR = r.SATISTUTAR - r.SATMALIYET;
        }
        // A cancel leaves from here as an exception, before show is reached.
        progress.checkpoint(qint64(to - from));
    }
    d->show(listed);
}

} // namespace vexa::stock
