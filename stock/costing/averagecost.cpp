/*
 * Works out what stocks cost to buy, from the sums of their purchase lines or from the card's
 * price for one unit. The public functions turn their arguments into runs, a run being a list of
 * stocks with its own date bound and card day, and costRuns serves the runs together. It drops
 * blank and repeated codes, lets purchaseSums read the averages, and then prices the codes still
 * open from their cards. One CurrencyConverter goes through all these steps, so a factor found for
 * one run serves the others.
 */
#include "stock/costing/averagecost.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "stock/costing/currencyconverter.h"
#include "stock/costing/stockchunks.h"

#include <QSet>

#include <array>
#include <vector>

namespace vexa::stock {

namespace {

// Both directions of the text look-up read this table. costMethodOf compares whole texts, so the
// blank that ends the second one is part of its name.
const std::array<std::pair<CostMethod, const char *>, 3> methodTexts{{
    {CostMethod::AverageAll, "Ortalama (Tamamı)"},
    {CostMethod::AverageToDate, "Ortalama (Tarih Kontrol) "},
    {CostMethod::CardPrice, "Stok Kart Alış Fiyatı"},
}};

/// The averages' purchase sums per folded stock code.
QHash<QString, PurchaseCost> purchaseSums(core::Session &session, const QStringList &stocks, const CostBasis &basis,
                                          CurrencyConverter &convert)
{
    // NETTUTAR is already in the local currency, so it needs neither DOVKOD in the grouping nor a
    // conversion.
    const bool gross = basis.amount != PurchaseAmount::NetLocal;
    // Converted lines are summed per currency and day, or per currency alone
    // when all convert at one day.
    const bool byDay = gross && !basis.rateDay.isValid();
    QString amount = QStringLiteral("TUTAR");
    if (basis.amount == PurchaseAmount::NetLocal)
        amount = QStringLiteral("NETTUTAR");
    else if (basis.amount == PurchaseAmount::LineNet)
        amount = QStringLiteral("CASE WHEN COALESCE(NETTUTARD2, 0) > 0 THEN NETTUTARD2 ELSE COALESCE(TUTAR, 0) END");
    // Takes the tax out line by line, before the sum, as KDV may differ between lines: 120 at a
    // KDV of 20 counts as 100. An empty KDV counts as 0.
    if (basis.amount == PurchaseAmount::LineNet && basis.withoutVat)
        amount = QStringLiteral("(%1) / (1 + COALESCE(KDV, 0) / 100.0)").arg(amount);
    QString sql = QStringLiteral("SELECT STOKKOD, ") + (gross ? QStringLiteral("DOVKOD, ") : QString())
        + (byDay ? QStringLiteral("TARIH, ") : QString()) + QStringLiteral("SUM(MIKTAR * BCARPAN) AS XMIKTAR, SUM(") + amount
        + QStringLiteral(") AS XTUTAR ");
    sql += basis.amount == PurchaseAmount::LineNet ? QStringLiteral("FROM STOKHAR_M_VIEW ") : QStringLiteral("FROM STOKHAR ");
    // The %1 stays open here for the stock codes of a chunk. COALESCE keeps lines with an empty
    // FISTURU, which a plain <> would drop because comparing with NULL is never true.
    sql += basis.lines == PurchaseLines::Purchases
        ? QStringLiteral("WHERE GC = 'G' AND FISTURU = 'Alış' AND FISNO > 0 AND STOKKOD IN (%1)")
        : QStringLiteral("WHERE GC = 'G' AND COALESCE(FISTURU, '') <> 'İade alınan' AND STOKKOD IN (%1)");
    platform::SqlParams params;
    if (!basis.lineCondition.isEmpty()) {
        // The parentheses keep an OR inside the condition from loosening the conditions before it.
        sql += QStringLiteral(" AND (") + basis.lineCondition.sql() + QLatin1Char(')');
        params.append(basis.lineCondition.params());
    }
    if (basis.invoicesOnly)
        sql += QStringLiteral(" AND KAYNAK = 'F'");
    if (basis.method == CostMethod::AverageToDate) {
        // The bound is the day after, exclusive, so that a line with a time of day on upTo still
        // counts.
        sql += QStringLiteral(" AND TARIH < :XSONRAKI");
        params.append({QStringLiteral("XSONRAKI"), platform::civilDateTime(basis.upTo.addDays(1))});
    }
    sql += byDay ? QStringLiteral(" GROUP BY STOKKOD, DOVKOD, TARIH")
                 : gross ? QStringLiteral(" GROUP BY STOKKOD, DOVKOD") : QStringLiteral(" GROUP BY STOKKOD");
    QHash<QString, PurchaseCost> sums;
    overStockChunks(session, stocks, sql, params, [&](platform::Query &q) {
        // A stock can come back in several rows, one per currency or day, so they are added up
        // after conversion. Purchases of 10 for 100 and 30 for 500 make 600 over 40, and 4 units
        // then cost 60.
        PurchaseCost &sum = sums[stockKey(q.text(QStringLiteral("STOKKOD")))];
        sum.quantity += q.number(QStringLiteral("XMIKTAR"));
        const double amount = q.number(QStringLiteral("XTUTAR"));
        const QDate day = byDay ? q.dateTime(QStringLiteral("TARIH")).date() : basis.rateDay;
        sum.amount += gross ? convert(q.text(QStringLiteral("DOVKOD")), day, amount) : amount;
    });
    return sums;
}

/// One list of stocks costed with its own bound and card day.
struct CostRun
{
    QDate upTo;
    QDate cardDay;
    QStringList stocks;
};

std::vector<QHash<QString, PurchaseCost>> costRuns(core::Session &session, const CostBasis &basis,
                                                   const std::vector<CostRun> &runs)
{
    std::vector<QHash<QString, PurchaseCost>> costs(runs.size());
    std::vector<QStringList> codesOf(runs.size());
    QStringList everyCode;
    QSet<QString> seenAnywhere;
    for (size_t i = 0; i < runs.size(); ++i) {
        QSet<QString> seen;
        for (const QString &stock : runs[i].stocks) {
            // Entered before the checks, so that a blank code or one without purchases still has
            // an entry, at 0.
            costs[i].insert(stock, {});
            if (stock.trimmed().isEmpty() || seen.contains(stock))
                continue;
            seen.insert(stock);
            codesOf[i] << stock;
            if (!seenAnywhere.contains(stock)) {
                seenAnywhere.insert(stock);
                everyCode << stock;
            }
        }
    }
    // With no usable code left, no statement is run.
    if (everyCode.isEmpty())
        return costs;

    CurrencyConverter convert(session, basis.currency, basis.useRateTable);
    const bool average = basis.method != CostMethod::CardPrice;
    const bool dated = basis.method == CostMethod::AverageToDate;
    QHash<QString, PurchaseCost> undated;
    // Without a date bound the sums are the same for all runs, so they are read once over the
    // codes of all of them.
    if (average && !dated)
        undated = purchaseSums(session, everyCode, basis, convert);
    std::vector<QStringList> pricedOf(runs.size());
    QStringList everyPriced;
    QSet<QString> seenPriced;
    for (size_t i = 0; i < runs.size(); ++i) {
        QHash<QString, PurchaseCost> own;
        // Each dated run has its own bound and therefore needs sums of its own.
        if (average && dated && !codesOf[i].isEmpty()) {
            CostBasis bound = basis;
            bound.upTo = runs[i].upTo;
            own = purchaseSums(session, codesOf[i], bound, convert);
        }
        const QHash<QString, PurchaseCost> &sums = dated ? own : undated;
        for (const QString &code : std::as_const(codesOf[i])) {
            const PurchaseCost sum = sums.value(stockKey(code));
            // An average stands when its amount is not 0, or when the card may not step in.
            // CardPrice never passes here, so its codes all go on to the cards. Five units bought
            // for 0 with a card price of 12 become 12 for 1 unit; the purchased quantity is
            // dropped.
            if (average && (sum.amount != 0 || !basis.cardFallback)) {
                costs[i][code] = sum;
                continue;
            }
            pricedOf[i] << code;
            if (!seenPriced.contains(code)) {
                seenPriced.insert(code);
                everyPriced << code;
            }
        }
    }
    if (everyPriced.isEmpty())
        return costs;

    // The card's price for one unit; an average without purchases takes 1
    // for an empty price or a missing card, the card method costs those 0.
    const double emptyPrice = average ? 1.0 : 0.0;
    struct Card
    {
        double price;
        QString currency;
    };
    QHash<QString, Card> cards;
    overStockChunks(session, everyPriced, QStringLiteral("SELECT STOKKOD, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD IN (%1)"),
                    {}, [&](platform::Query &q) {
                        // Only a NULL price takes the substitute; a stored 0 stays 0.
                        const QVariant price = q.value(QStringLiteral("GIRFIYAT"));
                        cards.insert(stockKey(q.text(QStringLiteral("STOKKOD"))),
                                     {price.isNull() ? emptyPrice : price.toDouble(), q.text(QStringLiteral("GIRPCNS"))});
                    });
    for (size_t i = 0; i < runs.size(); ++i)
        for (const QString &code : std::as_const(pricedOf[i])) {
            // A missing card has a blank currency, which the converter reads as the local one, so
            // the substitute price is converted from there.
            const Card card = cards.value(stockKey(code), Card{emptyPrice, QString()});
            // A quantity of 1 makes costOf(units) the units times the price. The card is read
            // once, but its price is converted at the day of the run.
            costs[i][code] = PurchaseCost{convert(card.currency, runs[i].cardDay, card.price), 1};
        }
    return costs;
}

} // namespace

QString costMethodText(CostMethod method)
{
    for (const auto &[m, text] : methodTexts)
        if (m == method)
            return QString::fromUtf8(text);
    return {};
}

std::optional<CostMethod> costMethodOf(const QString &text)
{
    for (const auto &[m, name] : methodTexts)
        if (text.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return m;
    return std::nullopt;
}

QHash<QString, PurchaseCost> purchaseCosts(core::Session &session, const QStringList &stocks, const CostBasis &basis)
{
    // costRuns returns one result per run, even for an empty list, so front() has an element.
    return costRuns(session, basis, {CostRun{basis.upTo, basis.cardDay, stocks}}).front();
}

QMap<QDate, QHash<QString, PurchaseCost>> purchaseCostsByDay(core::Session &session, const QMap<QDate, QStringList> &stocksOf,
                                                             const CostBasis &basis)
{
    std::vector<CostRun> runs;
    // The map's day serves as both bound and card day; upTo and cardDay of the basis are not used.
    for (auto it = stocksOf.cbegin(); it != stocksOf.cend(); ++it)
        runs.push_back({it.key(), it.key(), it.value()});
    const std::vector<QHash<QString, PurchaseCost>> costs = costRuns(session, basis, runs);
    QMap<QDate, QHash<QString, PurchaseCost>> byDay;
    for (size_t i = 0; i < runs.size(); ++i)
        byDay.insert(runs[i].upTo, costs[i]);
    return byDay;
}

PurchaseCost purchaseCost(core::Session &session, const QString &stock, const CostBasis &basis)
{
    // The results are keyed by the code as given, so the same text finds its cost.
    return purchaseCosts(session, {stock}, basis).value(stock);
}

} // namespace vexa::stock
