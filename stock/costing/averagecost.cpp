#include "stock/costing/averagecost.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "treasury/rates/rates.h"

#include <QList>

#include <array>
#include <functional>

namespace vexa::stock {

namespace {

const std::array<std::pair<CostMethod, const char *>, 3> methodTexts{{
    {CostMethod::AverageAll, "Ortalama (Tamamı)"},
    {CostMethod::AverageToDate, "Ortalama (Tarih Kontrol) "},
    {CostMethod::CardPrice, "Stok Kart Alış Fiyatı"},
}};

/// Stock codes bound per statement, well below what either server takes.
constexpr qsizetype ChunkSize = 500;

QString keyOf(const QString &stock)
{
    return stock.toCaseFolded();
}

/// Converts into one currency, looking each currency's rate of a day up
/// once; a blank currency is the local one.
class Converter
{
public:
    Converter(core::Session &session, const QString &target)
        : m_session(session)
        , m_target(orLocal(target))
    {
    }

    double operator()(const QString &source, const QDate &day, double amount)
    {
        const QString from = orLocal(source);
        if (amount == 0 || from.compare(m_target, Qt::CaseInsensitive) == 0)
            return amount;
        const QString key = from + QLatin1Char('|') + day.toString(Qt::ISODate);
        auto found = m_factors.constFind(key);
        if (found == m_factors.cend())
            found = m_factors.insert(key, treasury::DovizCevir(m_session, from, m_target, true, day, 1.0, {}));
        return amount * *found;
    }

private:
    QString orLocal(const QString &code) const
    {
        return code.trimmed().isEmpty() ? m_session.slot<core::Formats>().DovKod1 : code.trimmed();
    }

    core::Session &m_session;
    QString m_target;
    QHash<QString, double> m_factors;
};

/// Runs `sql`, whose stock condition is `IN (%1)`, over `stocks` in chunks.
void overChunks(core::Session &session, const QStringList &stocks, const QString &sql, const platform::SqlParams &params,
                const std::function<void(platform::Query &)> &row)
{
    for (qsizetype from = 0; from < stocks.size(); from += ChunkSize) {
        const QStringList chunk = stocks.mid(from, ChunkSize);
        QStringList names;
        platform::SqlParams bound = params;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            names << QStringLiteral(":S%1").arg(i);
            bound.append({QStringLiteral("S%1").arg(i), chunk.at(i)});
        }
        platform::Query q(session.DBConn, sql.arg(names.join(QLatin1Char(','))));
        q.exec(bound);
        while (q.next())
            row(q);
    }
}

/// The averages' purchase sums per folded stock code.
QHash<QString, PurchaseCost> purchaseSums(core::Session &session, const QStringList &stocks, const CostBasis &basis)
{
    const bool gross = basis.amount != PurchaseAmount::NetLocal;
    // Converted lines are summed per currency and day, or per currency alone
    // when all convert at one day.
    const bool byDay = gross && !basis.rateDay.isValid();
    QString amount = QStringLiteral("TUTAR");
    if (basis.amount == PurchaseAmount::NetLocal)
        amount = QStringLiteral("NETTUTAR");
    else if (basis.amount == PurchaseAmount::LineNet)
        amount = QStringLiteral("CASE WHEN COALESCE(NETTUTARD2, 0) > 0 THEN NETTUTARD2 ELSE COALESCE(TUTAR, 0) END");
    if (basis.amount == PurchaseAmount::LineNet && basis.withoutVat)
        amount = QStringLiteral("(%1) / (1 + COALESCE(KDV, 0) / 100.0)").arg(amount);
    QString sql = QStringLiteral("SELECT STOKKOD, ") + (gross ? QStringLiteral("DOVKOD, ") : QString())
        + (byDay ? QStringLiteral("TARIH, ") : QString()) + QStringLiteral("SUM(MIKTAR * BCARPAN) AS XMIKTAR, SUM(") + amount
        + QStringLiteral(") AS XTUTAR ");
    sql += basis.amount == PurchaseAmount::LineNet ? QStringLiteral("FROM STOKHAR_M_VIEW ") : QStringLiteral("FROM STOKHAR ");
    sql += basis.lines == PurchaseLines::Purchases
        ? QStringLiteral("WHERE GC = 'G' AND FISTURU = 'Alış' AND FISNO > 0 AND STOKKOD IN (%1)")
        : QStringLiteral("WHERE GC = 'G' AND COALESCE(FISTURU, '') <> 'İade alınan' AND STOKKOD IN (%1)");
    platform::SqlParams params;
    if (!basis.lineCondition.isEmpty()) {
        sql += QStringLiteral(" AND (") + basis.lineCondition.sql() + QLatin1Char(')');
        params.append(basis.lineCondition.params());
    }
    if (basis.invoicesOnly)
        sql += QStringLiteral(" AND KAYNAK = 'F'");
    if (basis.method == CostMethod::AverageToDate) {
        sql += QStringLiteral(" AND TARIH < :XSONRAKI");
        params.append({QStringLiteral("XSONRAKI"), platform::civilDateTime(basis.upTo.addDays(1))});
    }
    sql += byDay ? QStringLiteral(" GROUP BY STOKKOD, DOVKOD, TARIH")
                 : gross ? QStringLiteral(" GROUP BY STOKKOD, DOVKOD") : QStringLiteral(" GROUP BY STOKKOD");
    Converter convert(session, basis.currency);
    QHash<QString, PurchaseCost> sums;
    overChunks(session, stocks, sql, params, [&](platform::Query &q) {
        PurchaseCost &sum = sums[keyOf(q.text(QStringLiteral("STOKKOD")))];
        sum.quantity += q.number(QStringLiteral("XMIKTAR"));
        const double amount = q.number(QStringLiteral("XTUTAR"));
        const QDate day = byDay ? q.dateTime(QStringLiteral("TARIH")).date() : basis.rateDay;
        sum.amount += gross ? convert(q.text(QStringLiteral("DOVKOD")), day, amount) : amount;
    });
    return sums;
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
    QHash<QString, PurchaseCost> costs;
    QStringList codes;
    for (const QString &stock : stocks) {
        costs.insert(stock, {});
        if (!stock.trimmed().isEmpty() && !codes.contains(stock))
            codes << stock;
    }
    if (codes.isEmpty())
        return costs;

    const bool average = basis.method != CostMethod::CardPrice;
    QHash<QString, PurchaseCost> sums;
    if (average)
        sums = purchaseSums(session, codes, basis);
    QStringList priced;
    for (const QString &code : std::as_const(codes)) {
        const PurchaseCost sum = sums.value(keyOf(code));
        if (average && (sum.amount != 0 || !basis.cardFallback))
            costs[code] = sum;
        else
            priced << code;
    }
    if (priced.isEmpty())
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
    overChunks(session, priced, QStringLiteral("SELECT STOKKOD, GIRFIYAT, GIRPCNS FROM STOK WHERE STOKKOD IN (%1)"), {},
               [&](platform::Query &q) {
                   const QVariant price = q.value(QStringLiteral("GIRFIYAT"));
                   cards.insert(keyOf(q.text(QStringLiteral("STOKKOD"))),
                                {price.isNull() ? emptyPrice : price.toDouble(), q.text(QStringLiteral("GIRPCNS"))});
               });
    Converter convert(session, basis.currency);
    for (const QString &code : std::as_const(priced)) {
        const Card card = cards.value(keyOf(code), Card{emptyPrice, QString()});
        costs[code] = PurchaseCost{convert(card.currency, basis.cardDay, card.price), 1};
    }
    return costs;
}

PurchaseCost purchaseCost(core::Session &session, const QString &stock, const CostBasis &basis)
{
    return purchaseCosts(session, {stock}, basis).value(stock);
}

} // namespace vexa::stock
