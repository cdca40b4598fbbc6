/*
 * Works out how many days of a period each listed stock item was in stock and how many of those
 * days one sold unit took. Loading reads the items first, then queries, sorts and counts the
 * movements of each one, and fills the in-memory dataset shown in the grid as its last step. An
 * exception on the way therefore leaves the earlier rows in place. The day count itself uses
 * neither session nor database and relies on getting its movements in day order.
 */
#include "stock/analysis/salesduration.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/rangeconditions.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// Two decimals, an exact half to the even neighbour.
double toEvenCents(double x)
{
    // nearbyint follows the current rounding mode, which by default takes halves to even: 0.125
    // becomes 12.5, then 12, so 0.12, while 0.375 becomes 37.5, then 38, so 0.38.
    return std::nearbyint(x * 100.0) / 100.0;
}

/// A listed item and its figures, when the day count gave any.
struct DurationRow
{
    QString STOKKOD, CINSI;
    double XSTOKBAKIYE = 0;
    std::optional<SalesDuration> figures;
};

/// The movement kinds the day count reads.
QVariantList durationKinds()
{
    return {u"Alış"_s, u"Satış"_s, u"İade alınan"_s, u"İade verilen"_s};
}

} // namespace

// One pass with running totals. For a period from day 1 to day 31 with 10 in on day 1, 10 out on
// day 5 and 5 in on day 9, the gap is 4 days, stockDays is 30 - 4 = 26 and daysPerUnit is 26 / 10
// = 2.6. Without movements the gap is 0 and daysPerUnit equals the length of the period.
SalesDuration surehesap(const QDate &from, const QDate &to, const std::vector<DurationMovement> &movements,
                        int quantityDecimals)
{
    SalesDuration r;
    bool outOfStock = false;
    QDate outOfStockDay;
    for (const DurationMovement &m : movements) {
        // Tested before the quantity is added, so the entry that ends a gap closes it on its own
        // day. An exit while out of stock leaves the gap running from its first day.
        if (outOfStock && m.gc == u"G"_s) {
            r.gapDays += outOfStockDay.daysTo(m.day);
            outOfStock = false;
        }
        if (m.gc == u"C"_s)
            r.out += m.quantity;
        else
            r.in += m.quantity;
        if (core::Yuvarla(quantityDecimals, r.in) == core::Yuvarla(quantityDecimals, r.out)) {
            outOfStock = true;
            outOfStockDay = m.day;
        }
    }
    r.stockDays = from.daysTo(to) - r.gapDays;
    // The test on out avoids a division by zero for an item with nothing sold.
    r.daysPerUnit = toEvenCents(r.out != 0 ? double(r.stockDays) / r.out : double(r.stockDays));
    return r;
}

struct SalesDurationList::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
        rows.addField(u"STOKKOD"_s, platform::FieldType::Text, 30);
        rows.addField(u"CINSI"_s, platform::FieldType::Text, 255);
        rows.addField(u"XSTOKBAKIYE"_s, platform::FieldType::Float);
        rows.addField(u"BASTAR"_s, platform::FieldType::DateTime);
        rows.addField(u"BITTAR"_s, platform::FieldType::DateTime);
        for (const QString &name : {u"FTC"_s, u"FGUN"_s, u"FSURE"_s, u"FARAGUN"_s})
            rows.addField(name, platform::FieldType::Float);
        rows.open();
        framework::FormatAyarlaJvMem(rows, session);
    }

    std::vector<DurationRow> items(const SalesDurationOptions &o) const
    {
        SqlCondition where = framework::textRange(u"STOKKOD"_s, u"STOKKOD"_s, o.stockFrom, o.stockTo)
            && framework::equalWhenGiven("SGRUP1", o.group) && framework::equalWhenGiven("OK1", o.code1) && framework::equalWhenGiven("OK2", o.code2)
            && framework::equalWhenGiven("OK3", o.code3);
        if (!o.withZeroBalance)
            where = where && SqlCondition(u"XSTOKBAKIYE <> 0"_s);
        platform::Query q(session.DBConn,
                          u"SELECT STOKKOD, CINSI, XSTOKBAKIYE FROM STOKDURUM_VIEW"_s + where.where() + u" ORDER BY STOKKOD"_s);
        q.exec(where.params());
        std::vector<DurationRow> listed;
        while (q.next())
            listed.push_back({q.text(u"STOKKOD"_s), q.text(u"CINSI"_s), q.number(u"XSTOKBAKIYE"_s), std::nullopt});
        return listed;
    }

    /// The item's movements of the period by day, then REFNO, whatever
    /// order the server keeps among the lines of one day.
    std::vector<DurationMovement> movements(const QString &code, const SalesDurationOptions &o) const
    {
        const SqlCondition where = SqlCondition::equals(u"STOKKOD"_s, code)
            && SqlCondition::in(u"FISTURU"_s, durationKinds()) && framework::dateRange(u"TARIH"_s, u"TARIH"_s, o.from, o.to);
        // There is no ORDER BY because the sort below sets the order. It works on the day without
        // its time, so lines of one day go by REFNO even if their hours differ.
        platform::Query q(session.DBConn, u"SELECT REFNO, TARIH, GC, MIKTAR FROM STOKHAR"_s + where.where());
        q.exec(where.params());
        std::vector<std::pair<double, DurationMovement>> read;
        while (q.next())
            read.push_back({q.number(u"REFNO"_s), {q.dateTime(u"TARIH"_s).date(), q.text(u"GC"_s), q.number(u"MIKTAR"_s)}});
        // Pairs compare by day and, on a tie, by REFNO: day 5 with REFNO 20 comes before day 6
        // with REFNO 3.
        std::sort(read.begin(), read.end(), [](const auto &a, const auto &b) {
            return std::pair(a.second.day, a.first) < std::pair(b.second.day, b.first);
        });
        std::vector<DurationMovement> ordered;
        ordered.reserve(read.size());
        for (auto &[key, m] : read)
            ordered.push_back(std::move(m));
        return ordered;
    }

    /// The listed rows replace those of the dataset.
    void show(const std::vector<DurationRow> &listed, const SalesDurationOptions &o)
    {
        // Declared before the dataset closes, so it spans the whole refill and ends only when the
        // function returns.
        const platform::HeldControls held(rows);
        rows.close();
        rows.open();
        for (const DurationRow &r : listed) {
            rows.append();
            rows.fieldByName(u"STOKKOD"_s).setValue(r.STOKKOD);
            rows.fieldByName(u"CINSI"_s).setValue(r.CINSI);
            rows.fieldByName(u"XSTOKBAKIYE"_s).setValue(r.XSTOKBAKIYE);
            // A quotient that rounds to 0.00, such as 1 stock day over 300 units, also leaves the
            // period and figure fields unset. Code, name and balance are written either way.
            if (r.figures && r.figures->daysPerUnit != 0) {
                rows.fieldByName(u"BASTAR"_s).setValue(o.from.startOfDay());
                rows.fieldByName(u"BITTAR"_s).setValue(o.to.startOfDay());
                rows.fieldByName(u"FTC"_s).setValue(r.figures->out);
                rows.fieldByName(u"FGUN"_s).setValue(double(r.figures->stockDays));
                rows.fieldByName(u"FSURE"_s).setValue(r.figures->daysPerUnit);
                rows.fieldByName(u"FARAGUN"_s).setValue(double(r.figures->gapDays));
            }
            rows.post();
        }
        framework::FormatAyarlaJvMem(rows, session);
        rows.first();
    }

    core::Session &session;
    mutable platform::MemoryDataset rows;
};

SalesDurationList::SalesDurationList(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

// Defined here because the unique_ptr can delete Private only where that type is complete.
SalesDurationList::~SalesDurationList() = default;

platform::MemoryDataset &SalesDurationList::rows() const
{
    return d->rows;
}

void SalesDurationList::load(const SalesDurationOptions &options, framework::Progress &progress)
{
    std::vector<DurationRow> listed = d->items(options);
    progress.setTotal(qint64(listed.size()));
    progress.setText(u"Satış süreleri hesaplanıyor"_s);
    // One movement query runs per item, so the time grows with the list. The figures stay in the
    // local vector until show, and a cancel at checkpoint can't leave a half-filled dataset.
    for (DurationRow &r : listed) {
        r.figures = surehesap(options.from, options.to, d->movements(r.STOKKOD, options),
                              d->session.slot<core::Formats>().StkMikDec);
        progress.checkpoint();
    }
    d->show(listed, options);
}

} // namespace vexa::stock
