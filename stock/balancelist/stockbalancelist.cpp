/*
 * Computes the rows of the stock balance list or the inventory, one per card with movements, and
 * keeps them in a memory dataset. load() first settles the options for the kind of list, then
 * read() runs stockBalanceStatement for quantities and amounts. For an inventory, price() adds
 * values from the card, the average or a FIFO pass. The work is done on a list of Row; the
 * dataset, the options and the currency name change only at the end, so an exception while
 * computing leaves the earlier result in place.
 */
#include "stock/balancelist/stockbalancelist.h"

#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/rangeconditions.h"
#include "framework/progress/progress.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"
#include "platform/usererror.h"
#include "stock/costing/averagecost.h"
#include "stock/costing/fifopass.h"
#include "treasury/rates/reportcurrency.h"

#include <QHash>
#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

namespace {

/// `column` (a card's or a line's code, "S.OK1") from `from` to `to`; the
/// values are bound under the column's name.
SqlCondition between(const QString &column, const QString &from, const QString &to)
{
    // The part after the last dot names the values: "S.OK1" gives XBOK1, and "OZELKOD" without a
    // prefix gives XBOZELKOD. Two ranges on columns of the same name in one statement would
    // therefore clash.
    return framework::textRange(column, u"XB"_s + column.section(u'.', -1), from, to);
}

// An empty value gives an empty condition, which adds nothing when joined to others.
SqlCondition equalUnlessEmpty(const QString &column, const QString &value)
{
    return value.isEmpty() ? SqlCondition() : SqlCondition::equals(column, value);
}

/// The conditions on the movements, their columns after `prefix` ("H."
/// in the listing, none for the averages' own statement).
SqlCondition movementConditions(const StockBalanceOptions &o, const QString &prefix)
{
    SqlCondition where = equalUnlessEmpty(prefix + u"DEPOKOD"_s, o.depot) && equalUnlessEmpty(prefix + u"RAFKODU"_s, o.shelf)
        && between(prefix + u"OZELKOD"_s, o.movementCodeFrom, o.movementCodeTo)
        && framework::dateRange(prefix + u"TARIH"_s, u"XBTARIH"_s, o.from, o.to);
    // A line without a GARANTI counts as 'H', so "E" leaves it out and "H" keeps it. Any other
    // option value does not filter.
    if (o.warranty == u"E"_s)
        where = where && SqlCondition(u"COALESCE(%1GARANTI, 'H') = 'E'"_s.arg(prefix));
    else if (o.warranty == u"H"_s)
        where = where && SqlCondition(u"COALESCE(%1GARANTI, 'H') <> 'E'"_s.arg(prefix));
    return where;
}

// The columns carry the alias S, so a statement using these conditions has to name STOK as S, as
// the listing and the FIFO subselect do.
SqlCondition cardConditions(const StockBalanceOptions &o)
{
    return between(u"S.STOKKOD"_s, o.stockFrom, o.stockTo) && between(u"S.OK1"_s, o.code1From, o.code1To)
        && between(u"S.OK2"_s, o.code2From, o.code2To) && between(u"S.OK3"_s, o.code3From, o.code3To)
        && between(u"S.OK4"_s, o.code4From, o.code4To) && equalUnlessEmpty(u"S.SGRUP1"_s, o.group)
        && equalUnlessEmpty(u"S.SATICIKOD"_s, o.supplier) && equalUnlessEmpty(u"S.STOKTIPI"_s, o.cardKind)
        && equalUnlessEmpty(u"S.MARKA"_s, o.brand);
}

/// Binds the statement's values under names of their own.
class Binder
{
public:
    QString operator()(const QVariant &value)
    {
        // Numbered by the values bound so far: XP1, XP2 and so on. The returned text is the
        // placeholder to put into the statement.
        const QString name = u"XP%1"_s.arg(params.size() + 1);
        params.append({name, value});
        return u':' + name;
    }
    platform::SqlParams params;
};

// The quantity in the base unit, for one direction of movement ("G" in, "C" out): 3 with a BCARPAN
// of 12 counts as 36. A line lacking either factor counts as 0.
QString baseQuantityOf(const char *gc)
{
    return u"SUM(CASE WHEN H.GC = '%1' THEN COALESCE(H.MIKTAR * H.BCARPAN, 0) ELSE 0 END)"_s.arg(QLatin1String(gc));
}

/// A line's amount in its own currency: NETTUTARD2 when above 0, else TUTAR.
QString lineAmount(bool withoutVat)
{
    const QString amount = u"CASE WHEN COALESCE(H.NETTUTARD2, 0) > 0 THEN H.NETTUTARD2 ELSE COALESCE(H.TUTAR, 0) END"_s;
    // An amount of 120 at a KDV of 20 becomes 120 / 1.2 = 100. The divisor is written 100.0
    // because a division of whole numbers would drop the fraction.
    return withoutVat ? u"(%1) / (1 + COALESCE(H.KDV, 0) / 100.0)"_s.arg(amount) : amount;
}

// The GROUP BY list. A card column selected outside a sum has to stand here, and so does KDV,
// which the price without VAT uses.
const QString CardColumns = u"S.STOKKOD, S.CINSI, S.BIRIM, S.SATICIKOD, S.GIRPCNS, S.GIRFIYAT, S.SATFIYAT, S.SATPCNS, "
                            "S.KRTSTOK, S.KDV, S.OK4, S.SGRUP1"_s;

// read() matches these names against the statement's aliases, so a renamed alias would leave its
// field unset.
const char *const TextColumns[] = {"STOKKOD", "CINSI", "BIRIM", "SATICIKOD", "GIRPCNS", "SATPCNS", "OK4", "SGRUP1"};
const char *const CardNumbers[] = {"GIRFIYAT", "SATFIYAT", "KRTSTOK"};
const char *const ListAmounts[] = {"GMIKTAR", "CMIKTAR", "BAKIYE", "GIRTOP", "CIKTOP", "GCFARK"};
// The fields after BAKIYE, apart from CIKTOP, are not in the statement; price() sets them
// according to the method.
const char *const InventoryAmounts[] = {"GMIKTAR", "CMIKTAR", "BAKIYE", "BIRIMFIYAT", "CIKTOP", "BAKMIK", "BIRIMFIYATCIK",
                                        "BFIYAT", "SMMALIYET", "BTUTAR"};

/// One listed card as the computation goes.
struct Row
{
    QHash<QString, QVariant> values;
    // A field not set yet reads as 0.
    double number(const char *field) const { return values.value(QLatin1String(field)).toDouble(); }
    void set(const char *field, double value) { values.insert(QLatin1String(field), value); }
};

/// The divisor of a price without VAT at `rate` percent.
double vatDivisor(const QVariant &rate)
{
    // A rate of 20 gives 1.2; a rate that is null gives 1 and leaves the price as it is.
    return 1 + rate.toDouble() / 100;
}

} // namespace

// Builds one grouped select over the cards and their movements. The quantities are the same for
// each kind of list; the amounts differ by list and method. Expects options as load() settles
// them.
framework::SqlStatement stockBalanceStatement(core::Session &session, const StockBalanceOptions &o)
{
    Binder bind;
    // Bound once; each conversion in the statement refers to the same placeholder.
    const QString to = bind(o.currency);
    const auto converted = [&](const QString &source, const QString &day, const QString &amount) {
        return u"paracevir(%1, %2, %3, %4)"_s.arg(source, to, day, amount);
    };
    const auto sumOf = [](const char *gc, const QString &value) {
        return u"SUM(CASE WHEN H.GC = '%1' THEN %2 ELSE 0 END)"_s.arg(QLatin1String(gc), value);
    };
    const bool withoutVat = o.inventory && o.withoutVat;
    const QString girfiyat = withoutVat ? u"S.GIRFIYAT / (1 + COALESCE(S.KDV, 0) / 100.0)"_s : u"S.GIRFIYAT"_s;
    QString sql = u"SELECT S.STOKKOD, S.CINSI, S.BIRIM, S.SATICIKOD, S.GIRPCNS, "_s + girfiyat
        + u" AS GIRFIYAT, S.SATFIYAT, S.SATPCNS, S.KRTSTOK, S.KDV, S.OK4, S.SGRUP1, "_s + baseQuantityOf("G")
        + u" AS GMIKTAR, "_s + baseQuantityOf("C") + u" AS CMIKTAR"_s;
    const QString quantity = u"COALESCE(H.MIKTAR * H.BCARPAN, 0)"_s;
    // The balance list at card prices: each line's base quantity times the card's purchase or
    // sales price, converted at the day of the movement.
    if (!o.inventory && o.method == BalanceMethod::CardPrice) {
        sql += u", "_s + sumOf("G", quantity + u" * "_s + converted(u"S.GIRPCNS"_s, u"H.TARIH"_s, u"COALESCE(S.GIRFIYAT, 0)"_s))
            + u" AS GIRTOP, "_s
            + sumOf("C", quantity + u" * "_s + converted(u"S.SATPCNS"_s, u"H.TARIH"_s, u"COALESCE(S.SATFIYAT, 0)"_s))
            + u" AS CIKTOP"_s;
    } else if (!o.inventory) {
        // The balance list by movements sums the lines' own amounts, with VAT left in.
        const QString amount = converted(u"H.DOVKOD"_s, u"H.TARIH"_s, lineAmount(false));
        sql += u", "_s + sumOf("G", amount) + u" AS GIRTOP, "_s + sumOf("C", amount) + u" AS CIKTOP"_s;
    } else {
        // The inventory sums only the exits here; its entries are valued in price(). The rates are
        // those of the working date or of each line's own day.
        const QString day = o.rateDate == RateDate::Today ? bind(platform::civilDateTime(session.Bugun)) : u"H.TARIH"_s;
        sql += u", "_s + sumOf("C", converted(u"H.DOVKOD"_s, day, lineAmount(o.withoutVat))) + u" AS CIKTOP"_s;
    }

    // The inner join and the conditions on H leave out a card without a matching movement, even
    // when zero balances are asked for.
    const SqlCondition where = cardConditions(o) && movementConditions(o, u"H."_s);
    sql += u" FROM STOK S JOIN STOKHAR_M_VIEW H ON H.STOKKOD = S.STOKKOD"_s + where.where() + u" GROUP BY "_s + CardColumns;
    // HAVING needs the sums written out again, since a select alias is not accepted there by every
    // database.
    const QString balance = baseQuantityOf("G") + u" - "_s + baseQuantityOf("C");
    QStringList having;
    if (!o.withZeroBalances)
        having << balance + u" <> 0"_s;
    // A critical stock of 10 lists a balance of 7 but not one of 10. A card without a KRTSTOK
    // counts as 0 and is listed only with a negative balance.
    if (o.criticalOnly && !o.inventory)
        having << u"COALESCE(S.KRTSTOK, 0) > "_s + balance;
    if (!having.isEmpty())
        sql += u" HAVING "_s + having.join(u" AND "_s);
    // The code settles the order among cards of the same name.
    sql += o.order == BalanceOrder::Name ? u" ORDER BY S.CINSI, S.STOKKOD"_s : u" ORDER BY S.STOKKOD"_s;
    platform::SqlParams params = bind.params;
    params.append(where.params());
    return {sql, params};
}

// The state behind StockBalanceList: the session, the kind of list, the dataset shown and the
// options it was loaded with.
struct StockBalanceList::Private
{
    Private(core::Session &s, bool inventory)
        : session(s)
        , inventory(inventory)
    {
        for (const char *column : TextColumns)
            rows.addField(QLatin1String(column), platform::FieldType::Text);
        for (const char *column : CardNumbers)
            rows.addField(QLatin1String(column), platform::FieldType::Float);
        rows.addField(u"KDV"_s, platform::FieldType::Integer);
        // The fields are fixed here by the kind of list, which is why that kind cannot change
        // after construction.
        if (inventory)
            for (const char *column : InventoryAmounts)
                rows.addField(QLatin1String(column), platform::FieldType::Float);
        else
            for (const char *column : ListAmounts)
                rows.addField(QLatin1String(column), platform::FieldType::Float);
        // The formats are set on the finished fields, before the dataset opens.
        framework::FormatAyarlaJvMem(rows, session);
        rows.open();
    }

    QList<Row> read(const StockBalanceOptions &o) const
    {
        const framework::SqlStatement statement = stockBalanceStatement(session, o);
        platform::Query q(session.DBConn, statement.sql);
        q.exec(statement.params);
        QList<Row> read;
        while (q.next()) {
            Row row;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                const QString name = rows.field(i).name();
                // Only fields the statement returns are copied; the others, such as GCFARK or
                // BFIYAT, are set later by the computation.
                if (const int column = q.indexOf(name); column >= 0)
                    row.values.insert(name, q.value(column));
            }
            // The statement returns no balance of its own, so it is taken here from the two
            // quantities.
            row.set("BAKIYE", row.number("GMIKTAR") - row.number("CMIKTAR"));
            read << row;
        }
        return read;
    }

    /// The inventory's prices by its method.
    void price(QList<Row> &read, const StockBalanceOptions &o, framework::Progress &progress) const
    {
        // The costs are fetched for the listed cards together, in one call, not card by card.
        QStringList stocks;
        for (const Row &row : std::as_const(read))
            stocks << row.values.value(u"STOKKOD"_s).toString();
        if (o.method == BalanceMethod::CardPrice) {
            CostBasis card;
            card.method = CostMethod::CardPrice;
            card.currency = o.currency;
            card.cardDay = session.Bugun;
            const QHash<QString, PurchaseCost> costs = purchaseCosts(session, stocks, card);
            for (Row &row : read) {
                double price = costs.value(row.values.value(u"STOKKOD"_s).toString()).amount;
                // The VAT is taken off here, since the cost basis above does not ask for it: 12 at
                // 20 percent becomes 10.
                if (o.withoutVat)
                    price /= vatDivisor(row.values.value(u"KDV"_s));
                // With card prices both fields hold the unit price; the other two methods keep a
                // total in BIRIMFIYAT.
                row.set("BIRIMFIYAT", price);
                row.set("BFIYAT", price);
                row.set("SMMALIYET", price * row.number("CMIKTAR"));
                row.set("BTUTAR", price * row.number("BAKIYE"));
                progress.checkpoint();
            }
            return;
        }
        // The average's incoming amounts and quantities serve the FIFO
        // method's BAKMIK too.
        CostBasis entries;
        entries.amount = PurchaseAmount::LineNet;
        entries.currency = o.currency;
        entries.lines = PurchaseLines::EntriesButReceivedReturns;
        // The same movement conditions as the listing's, but without a prefix, so that average and
        // quantities rest on the same depot, shelf and period.
        entries.lineCondition = movementConditions(o, QString());
        // Only RateDate::Today fixes one day for the rates; otherwise an invalid date is passed.
        entries.rateDay = o.rateDate == RateDate::Today ? session.Bugun : QDate();
        entries.withoutVat = o.withoutVat;
        entries.cardFallback = false;
        const QHash<QString, PurchaseCost> averages = purchaseCosts(session, stocks, entries);
        // The FIFO values are written first; the loop below then adds only BAKMIK to these rows.
        if (o.method == BalanceMethod::Fifo)
            valueByFifo(read, o, progress);
        for (Row &row : read) {
            const PurchaseCost average = averages.value(row.values.value(u"STOKKOD"_s).toString());
            row.set("BAKMIK", average.quantity);
            if (o.method == BalanceMethod::Average) {
                // The total of the entries, not a price per unit.
                row.set("BIRIMFIYAT", average.amount);
                // An amount of 500 for 40 units gives 12.5. With a quantity of 0 the divisor is 1,
                // which avoids the division by zero and leaves the amount as the price.
                const double price = average.amount / (average.quantity != 0 ? average.quantity : 1);
                row.set("BFIYAT", price);
                row.set("SMMALIYET", price * row.number("CMIKTAR"));
                row.set("BTUTAR", price * row.number("BAKIYE"));
            }
            // The FIFO pass was given the progress itself, so its rows are not counted a second
            // time here.
            if (o.method != BalanceMethod::Fifo)
                progress.checkpoint();
        }
    }

    /// The valuation day V and the start S of the sold goods' period: the
    /// conditions' end and start, else the day after the latest movement
    /// and the day of the earliest.
    std::pair<QDateTime, QDateTime> fifoDays(const StockBalanceOptions &o) const
    {
        // Asks over all movements, whatever the depot or card, so the days used for open ends do
        // not depend on the other conditions.
        platform::Query q(session.DBConn, u"SELECT MIN(TARIH) AS ILK, MAX(TARIH) AS SON FROM STOKHAR"_s);
        q.exec();
        QDate first = session.Bugun, last = session.Bugun;
        if (q.next()) {
            first = q.dateTime(u"ILK"_s).date();
            last = q.dateTime(u"SON"_s).date();
        }
        // With a latest movement on 30 June the valuation day is 1 July, so that movement lies
        // before it. An end date from the conditions is taken as it is.
        const QDate valuation = o.to.isValid() ? o.to : last.addDays(1);
        const QDate start = o.from.isValid() ? o.from : first;
        return {platform::civilDateTime(valuation), platform::civilDateTime(start)};
    }

    /// BIRIMFIYAT, the FIFO value on hand at V, and BIRIMFIYATCIK, the FIFO
    /// cost of the exits from S to V, from one pass over the lines of the
    /// depot and shelf; then BFIYAT the value per unit on hand (the value
    /// itself at a balance of 0), SMMALIYET the exits' cost, BTUTAR the value
    /// of the balance.
    void valueByFifo(QList<Row> &read, const StockBalanceOptions &o, framework::Progress &progress) const
    {
        const auto [valuation, start] = fifoDays(o);
        FifoRun run;
        run.depot = o.depot;
        run.shelf = o.shelf;
        run.currency = o.currency;
        // The card conditions become a subselect, because the pass reads the movement lines and
        // not the cards. Without any, run.stocks is left as it is.
        if (const SqlCondition cards = cardConditions(o); !cards.isEmpty())
            run.stocks = SqlCondition(u"H.STOKKOD IN (SELECT S.STOKKOD FROM STOK S"_s + cards.where() + u')', cards.params());
        struct Values
        {
            double onHand, sold;
        };
        QHash<QString, Values> values;
        fifoPass(
            session, run,
            [&](const FifoStock &stock) {
                // Only the two figures needed are kept per stock. The code is lowered by Turkish
                // rules here and in the lookup below, so spellings that differ only in case meet.
                values.insert(platform::turkish::toLower(stock.STOKKOD),
                              {stock.valueOnHand(valuation), stock.periodExitCost(valuation, start, valuation)});
            },
            progress);
        for (Row &row : read) {
            // A listed card the pass did not report gets 0 for both values.
            const Values v = values.value(platform::turkish::toLower(row.values.value(u"STOKKOD"_s).toString()), {0, 0});
            const double balance = row.number("BAKIYE");
            // A value of 300 on a balance of 24 gives 12.5 and a BTUTAR of 300. At a balance of 0
            // the price is the value itself, and BTUTAR comes to 0.
            const double price = v.onHand / (balance != 0 ? balance : 1);
            row.set("BIRIMFIYAT", v.onHand);
            row.set("BIRIMFIYATCIK", v.sold);
            row.set("BFIYAT", price);
            row.set("SMMALIYET", v.sold);
            row.set("BTUTAR", price * balance);
        }
    }

    core::Session &session;
    const bool inventory;
    // Mutable because read() is const and still goes through the dataset's fields.
    mutable platform::MemoryDataset rows;
    QString currencyName_;
    StockBalanceOptions options;
};

StockBalanceList::StockBalanceList(core::Session &session, bool inventory)
    : d(std::make_unique<Private>(session, inventory))
{
}

// Defaulted here, where Private is complete, as the unique_ptr to it requires.
StockBalanceList::~StockBalanceList() = default;

platform::MemoryDataset &StockBalanceList::rows() const
{
    return d->rows;
}

QString StockBalanceList::currencyName() const
{
    return d->currencyName_;
}

const StockBalanceOptions &StockBalanceList::options() const
{
    return d->options;
}

// Takes the options by value and adjusts its copy; options() afterwards returns them as adjusted,
// not as passed in.
void StockBalanceList::load(StockBalanceOptions o, framework::Progress &progress)
{
    o.inventory = d->inventory;
    // The balance list knows two methods: anything but CardPrice, Average and Fifo included,
    // becomes Movements. Its amounts keep their VAT and use the rates of the movement days.
    if (!o.inventory) {
        o.rateDate = RateDate::Movement;
        o.withoutVat = false;
        if (o.method != BalanceMethod::CardPrice)
            o.method = BalanceMethod::Movements;
    } else {
        // The inventory has no critical-stock filter, and Movements, which gives it no price,
        // becomes Average.
        o.criticalOnly = false;
        if (o.method == BalanceMethod::Movements)
            o.method = BalanceMethod::Average;
    }
    // Looked up before the rows are read, but stored only once the new rows are in place.
    const QString name = treasury::reportCurrencyName(d->session, o.currency);
    progress.setText(o.inventory ? u"Stok envanteri hesaplanıyor"_s : u"Stok bakiyeleri okunuyor"_s);
    QList<Row> read = d->read(o);
    // One step per row read, matching the checkpoints in price().
    progress.setTotal(read.size());
    // The balance list needs only the difference, out less in: 140 out and 100 in give 40.
    if (o.inventory)
        d->price(read, o, progress);
    else
        for (Row &row : read)
            row.set("GCFARK", row.number("CIKTOP") - row.number("GIRTOP"));

    platform::MemoryDataset &rows = d->rows;
    {
        // Held for the whole refill; the block ends the hold once the first row is current again.
        const platform::HeldControls held(rows);
        // Closing and reopening empties the dataset before the new rows go in.
        rows.close();
        rows.open();
        for (const Row &row : std::as_const(read)) {
            rows.append();
            // Each name in a row needs its field in the dataset, so a name newly passed to
            // Row::set has to be added to the column lists above as well.
            for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
                rows.fieldByName(it.key()).setValue(it.value());
            rows.post();
        }
        rows.first();
    }
    d->currencyName_ = name;
    d->options = o;
}

} // namespace vexa::stock
