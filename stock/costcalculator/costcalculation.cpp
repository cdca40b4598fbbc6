/*
 * Computes purchase cost, profit and floor price ratios for the lines of a document or list and
 * keeps them as a result dataset. The lines are first copied in with takeLines; compute then walks
 * that copy twice, once to collect the stocks of each day for the cost lookup and once to work out
 * a row for each line. Finished rows wait in a vector until the overall profit percentage is set,
 * and only then replace the result dataset. Before the first compute the result has no fields.
 * satDip later sums over chosen result rows without recomputing anything.
 */
#include "stock/costcalculator/costcalculation.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/grid/displayformats.h"
#include "framework/progress/progress.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/costing/averagecost.h"
#include "stock/costing/currencyconverter.h"
#include "stock/costing/stockchunks.h"

#include <QHash>
#include <QMap>

namespace vexa::stock {

using namespace Qt::StringLiterals;
using platform::FieldType;

namespace {

const QString LineBasedText = u"Hareket Bazlı Alış Fiyat"_s;

/// What the calculator reads of a stock card; a missing card has an empty
/// name and a coefficient of 0.
struct Card
{
    QString cinsi;
    double alisKatsayi = 0;
    double masrafYuzde = 0;
    double girFiyat = 0;
    QString girPcns;
};

/// One computed row, in the result's field order.
struct CostRow
{
    QString stokKod, cinsi;
    double miktar = 0, tutar = 0, alisTutar = 0, alisIndirim = 0, alisMasraf = 0, alisNet = 0, kar = 0, kary = 0,
           alisKatsayi = 0, indirim = 0, netFiyat = 0, dipFiyat = 0, dipTutar = 0, satDip = 0, birimSFiyat = 0,
           birimAFiyat = 0, netFiyat2 = 0, girFiyat = 0;
    QString girPcns;
};

// The order is binding: compute fills the fields by index from an array laid out the same way, so
// a field added, removed or moved here needs the same change there. CTR has no member in CostRow
// and is written as 0.
const struct
{
    const char *name;
    FieldType type;
    int size;
    const char *label;
} resultFields[] = {
    {"STOKKOD", FieldType::Text, 30, "Stok Kodu"},     {"CINSI", FieldType::Text, 255, "Cinsi"},
    {"MIKTAR", FieldType::Float, 0, "Miktar"},         {"TUTAR", FieldType::Float, 0, "Satış Tutarı"},
    {"ALISTUTAR", FieldType::Float, 0, "Alış Tutarı"}, {"ALISINDIRIM", FieldType::Float, 0, "Alış İndirim"},
    {"ALISMASRAF", FieldType::Float, 0, "Alış Masraf"}, {"ALISNET", FieldType::Float, 0, "Net Alış"},
    {"KAR", FieldType::Float, 0, "Kar"},               {"KARY", FieldType::Float, 0, "Kar %"},
    {"ALISKATSAYI", FieldType::Float, 0, "Alış Katsayısı"}, {"INDIRIM", FieldType::Float, 0, "Satış İndirim"},
    {"NETFIYAT", FieldType::Float, 0, "Net Satış"},    {"DIPFIYAT", FieldType::Float, 0, "Dip Fiyat"},
    {"DIPTUTAR", FieldType::Float, 0, "Dip Tutar"},    {"SAT_DIP", FieldType::Float, 0, "Satış / Dip"},
    {"CTR", FieldType::Float, 0, "CTR"},               {"BIRIMSFIYAT", FieldType::Float, 0, "Birim Satış Fiyatı"},
    {"BIRIMAFIYAT", FieldType::Float, 0, "Birim Alış Fiyatı"}, {"NETFIYAT2", FieldType::Float, 0, "Net Fiyat"},
    {"GIRFIYAT", FieldType::Float, 0, "Kart Alış Fiyatı"}, {"GIRPCNS", FieldType::Text, 3, "Alış Döviz"},
};

// LinePrice has no shared counterpart and would come out as CardPrice, so compute asks only for
// the other methods.
CostMethod sharedMethod(CalculatorMethod method)
{
    switch (method) {
    case CalculatorMethod::AverageAll:
        return CostMethod::AverageAll;
    case CalculatorMethod::AverageToDate:
        return CostMethod::AverageToDate;
    case CalculatorMethod::CardPrice:
    case CalculatorMethod::LinePrice:
        break;
    }
    return CostMethod::CardPrice;
}

} // namespace

struct CostCalculation::Private
{
    platform::MemoryDataset lines;
    platform::MemoryDataset rows;
    double tnKary = 100;
};

QStringList calculatorMethodTexts()
{
    return {costMethodText(CostMethod::AverageAll), costMethodText(CostMethod::AverageToDate),
            costMethodText(CostMethod::CardPrice), LineBasedText};
}

// The line based text is tested first because it is this calculator's own addition to the shared
// methods. A text neither side knows gives nullopt, which compute takes as "no purchase cost".
std::optional<CalculatorMethod> calculatorMethodOf(const QString &text)
{
    if (text.compare(LineBasedText, Qt::CaseInsensitive) == 0)
        return CalculatorMethod::LinePrice;
    const std::optional<CostMethod> shared = costMethodOf(text);
    if (!shared)
        return std::nullopt;
    switch (*shared) {
    case CostMethod::AverageAll:
        return CalculatorMethod::AverageAll;
    case CostMethod::AverageToDate:
        return CalculatorMethod::AverageToDate;
    case CostMethod::CardPrice:
        break;
    }
    return CalculatorMethod::CardPrice;
}

CostCalculation::CostCalculation()
    : d(std::make_unique<Private>())
{
}

CostCalculation::~CostCalculation() = default;

// Rebuilds the fields from the source on each call, so sources with different columns can follow
// one another. Records are read by number, starting at 1, which leaves the source's cursor alone;
// the copy ends on its first record.
void CostCalculation::takeLines(const platform::Dataset &source)
{
    platform::MemoryDataset &copy = d->lines;
    copy.close();
    copy.clearFields();
    for (int i = 0; i < source.fieldCount(); ++i)
        copy.addField(source.field(i).name(), source.field(i).type(), source.field(i).size());
    copy.open();
    copy.disableControls();
    for (int recNo = 1; recNo <= source.recordCount(); ++recNo) {
        copy.append();
        for (int i = 0; i < source.fieldCount(); ++i)
            copy.field(i).setValue(source.valueAt(recNo, i));
        copy.post();
    }
    copy.enableControls();
    copy.first();
}

platform::MemoryDataset &CostCalculation::lines() const
{
    return d->lines;
}

// Runs on each compute but builds the fields only once, since a second pass would add them all
// again. The labels are read as UTF-8 because they hold Turkish letters.
void CostCalculation::makeFields(const core::Session &session)
{
    platform::MemoryDataset &rows = d->rows;
    if (rows.fieldCount() > 0)
        return;
    for (const auto &f : resultFields)
        rows.addField(QString::fromLatin1(f.name), f.type, f.size).setLabel(QString::fromUtf8(f.label));
    framework::FormatAyarlaUni(rows, session);
    rows.open();
}

platform::MemoryDataset &CostCalculation::rows() const
{
    return d->rows;
}

double CostCalculation::tnKary() const
{
    return d->tnKary;
}

void CostCalculation::compute(core::Session &session, const CostCalculatorTerms &terms, std::optional<CalculatorMethod> method,
                              const QString &currency, framework::Progress &progress)
{
    makeFields(session);
    const QString local = session.slot<core::Formats>().DovKod1;
    const QString report = currency.trimmed().isEmpty() ? local : currency.trimmed();
    // Only this origin dates each line by its own TARIH; for the others terms.dTarih serves all
    // lines, and stocksOf then has a single day.
    const bool ownDates = terms.cGelYer == u"StokMaliyetLst"_s;
    const bool quotation = terms.cGelYer == u"TeklifMaliyet"_s;
    CurrencyConverter convert(session, report, terms.lKurAl);
    // Also receives terms.rates and converts the sales side, while purchase and floor prices go
    // through `convert`, which works without them.
    CurrencyConverter convertFrozen(session, report, terms.lKurAl, terms.rates);

    platform::MemoryDataset &lines = d->lines;
    const auto text = [&lines](const QString &name) { return lines.fieldByName(name).asString(); };
    const auto number = [&lines](const QString &name) { return lines.fieldByName(name).asFloat(); };
    const auto dayOf = [&]() { return ownDates ? lines.fieldByName(u"TARIH"_s).asDateTime().date() : terms.dTarih; };

    QStringList stocks;
    QMap<QDate, QStringList> stocksOf;
    for (lines.first(); !lines.eof(); lines.next()) {
        stocks << text(u"STOKKOD"_s);
        stocksOf[dayOf()] << stocks.last();
    }
    // The shared methods cost every stock of a day in one go.
    QMap<QDate, QHash<QString, PurchaseCost>> costs;
    // With no method or with LinePrice the map stays empty; LinePrice takes its price from the
    // line itself in the loop below.
    if (method && *method != CalculatorMethod::LinePrice)
        costs = purchaseCostsByDay(session, stocksOf,
                                   CostBasis{.method = sharedMethod(*method),
                                             .amount = PurchaseAmount::Gross,
                                             .invoicesOnly = false,
                                             .currency = report,
                                             .useRateTable = terms.lKurAl});
    QHash<QString, Card> cards;
    stocks.removeDuplicates();
    overStockChunks(session, stocks, u"SELECT STOKKOD, CINSI, ALISKATSAYI, MASRAFYUZDE, GIRFIYAT, GIRPCNS FROM STOK "
                                     "WHERE STOKKOD IN (%1)"_s,
                    {}, [&cards](platform::Query &q) {
                        // Filed under stockKey and looked up the same way in the loop, so the code
                        // as stored and the code on the line meet under one key.
                        cards.insert(stockKey(q.text(u"STOKKOD"_s)),
                                     {q.text(u"CINSI"_s), q.number(u"ALISKATSAYI"_s), q.number(u"MASRAFYUZDE"_s),
                                      q.number(u"GIRFIYAT"_s), q.text(u"GIRPCNS"_s)});
                    });
    // The averages and the card's price are per base unit, the line's own
    // price per the line's unit.
    const bool withFactor = lines.findField(u"BCARPAN"_s) != nullptr;
    const bool withDiscount = lines.findField(u"GIRISKONTO"_s) != nullptr;

    // Collected here first, so the result dataset keeps the rows of the previous run until every
    // line is computed.
    std::vector<CostRow> computed;
    computed.reserve(size_t(lines.recordCount()));
    double sumKar = 0;
    double sumAlisNet = 0;
    progress.setTotal(lines.recordCount());
    for (lines.first(); !lines.eof(); lines.next()) {
        const QDate day = dayOf();
        const QString stock = text(u"STOKKOD"_s);
        const double miktar = number(u"MIKTAR"_s);
        const double factor = withFactor ? number(u"BCARPAN"_s) : 1;
        const Card card = cards.value(stockKey(stock));

        // The purchase amount A of Q base units and the purchase discount D.
        double a = 0;
        double q = 0;
        double discount = 0;
        double coefficient = 0;
        double units = miktar;
        if (method) {
            if (*method == CalculatorMethod::LinePrice) {
                // The price is for one unit of the line, so q is 1 and units stays at miktar: 4
                // pieces at 50 give 200 without BCARPAN.
                a = convert(text(u"GIRPCNS"_s), day, number(u"GIRFIYAT"_s));
                q = 1;
                coefficient = number(u"ALISKATSAYI"_s);
            } else {
                const PurchaseCost cost = costs.value(day).value(stock);
                a = cost.amount;
                q = cost.quantity;
                // Brings the line to base units, as the cost is. For 3 boxes with BCARPAN 12,
                // units is 36; at an amount of 1200 for 100 base units the line costs 432. A
                // factor of zero or less counts as 1.
                units = miktar * (factor > 0 ? factor : 1);
                if (*method == CalculatorMethod::CardPrice)
                    coefficient = card.alisKatsayi;
            }
            // GIRISKONTO is a percentage, so 10 on 4 units at 50 takes off 20. The average methods
            // get no discount here.
            if ((*method == CalculatorMethod::CardPrice || *method == CalculatorMethod::LinePrice) && withDiscount)
                discount = number(u"GIRISKONTO"_s) * units * a / 100;
        }
        // A positive percentage in the terms overrides the card's; zero or negative values on both
        // sides mean no expense.
        const double expense = terms.nMasrafYuzde > 0 ? terms.nMasrafYuzde : (card.masrafYuzde > 0 ? card.masrafYuzde : 0);

        CostRow row;
        row.stokKod = stock;
        row.cinsi = card.cinsi;
        row.miktar = miktar;
        // Expense is charged on the amount after discount: 200 less 20 at 5 percent gives an
        // expense of 9 and a net of 189. Without a purchase quantity, q is 0 and both amount and
        // net stay 0 instead of dividing by it.
        row.alisTutar = q > 0 ? units * a / q : 0;
        row.alisMasraf = expense > 0 ? (row.alisTutar - discount) * expense / 100 : 0;
        row.alisNet = q > 0 ? row.alisTutar + row.alisMasraf - discount : 0;
        row.alisIndirim = discount;
        row.alisKatsayi = miktar * coefficient;

        // A quotation's TUTAR is in the line's own currency DOVKOD; elsewhere TUTARTL is read, in
        // local currency.
        const double sales = quotation ? convertFrozen(text(u"DOVKOD"_s), day, number(u"TUTAR"_s))
                                       : convertFrozen(local, day, number(u"TUTARTL"_s));
        const double salesDiscount = convertFrozen(local, day, number(u"INDIRIM"_s));
        // Taken out of tutar and indirim, and so out of birimSFiyat: at 25 percent the divisor is
        // 1.25 and 1000 becomes 800. netFiyat, and with it the profit, uses the amounts before
        // this division.
        const double dealer = (terms.nBayiYuzde + 100) / 100;
        row.tutar = sales / dealer;
        row.indirim = salesDiscount / dealer;
        row.netFiyat = sales - salesDiscount;
        row.netFiyat2 = number(u"NETFIYAT"_s);
        // A line of no quantity has no unit prices, and the rest goes on.
        row.birimSFiyat = miktar != 0 ? (row.tutar - row.indirim) / miktar : 0;
        row.birimAFiyat = miktar != 0 ? row.alisTutar / miktar : 0;
        row.girFiyat = card.girFiyat;
        row.girPcns = card.girPcns;

        sumAlisNet += row.alisNet;
        // A line with a coefficient keeps kar and kary at 0, though its alisNet is already in the
        // overall divisor. Otherwise a net sale of 250 against a net purchase of 200 gives 50, or
        // 25 percent; with no purchase cost the percentage is set to 100.
        if (coefficient == 0) {
            row.kar = row.netFiyat - row.alisNet;
            row.kary = row.alisNet > 0 ? row.kar / row.alisNet * 100 : 100;
        }
        sumKar += row.kar;
        row.dipFiyat = convert(local, day, number(u"DIPFIYAT"_s));
        row.dipTutar = convert(local, day, number(u"DIPTUTAR"_s));
        row.satDip = row.dipTutar > 0 ? row.netFiyat / row.dipTutar : 0;
        computed.push_back(row);
        progress.checkpoint();
    }
    lines.first();

    // The footers read the overall percentage when the rows are shown.
    d->tnKary = sumAlisNet > 0 ? sumKar / sumAlisNet * 100 : 100;
    platform::MemoryDataset &rows = d->rows;
    rows.disableControls();
    rows.close();
    rows.open();
    for (const CostRow &r : computed) {
        rows.append();
        const QVariant values[] = {r.stokKod,    r.cinsi,     r.miktar,     r.tutar,    r.alisTutar,   r.alisIndirim,
                                   r.alisMasraf, r.alisNet,   r.kar,        r.kary,     r.alisKatsayi, r.indirim,
                                   r.netFiyat,   r.dipFiyat,  r.dipTutar,   r.satDip,   0.0,           r.birimSFiyat,
                                   r.birimAFiyat, r.netFiyat2, r.girFiyat, r.girPcns};
        for (int i = 0; i < rows.fieldCount(); ++i)
            rows.field(i).setValue(values[i]);
        rows.post();
    }
    rows.first();
    rows.enableControls();
}

// Divides the sums instead of averaging the row ratios. Rows without a positive DIPTUTAR are left
// out of both sums: net 300 on floor 200 plus net 100 on floor 0 gives 1.5, not 2. Returns 0 when
// no row has a floor or the fields are not built yet.
double CostCalculation::satDip(const std::vector<int> &records) const
{
    const platform::MemoryDataset &rows = d->rows;
    const platform::Field *net = rows.findField(u"NETFIYAT"_s);
    const platform::Field *floor = rows.findField(u"DIPTUTAR"_s);
    if (!net || !floor)
        return 0;
    double nets = 0;
    double floors = 0;
    for (int recNo : records) {
        const double amount = rows.floatAt(recNo, floor->index());
        if (amount > 0) {
            nets += rows.floatAt(recNo, net->index());
            floors += amount;
        }
    }
    return floors > 0 ? nets / floors : 0;
}

} // namespace vexa::stock
