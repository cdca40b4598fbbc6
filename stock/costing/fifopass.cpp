#include "stock/costing/fifopass.h"

#include "core/session/session.h"
#include "framework/progress/progress.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/resultcolumns.h"
#include "platform/db/resultvalues.h"
#include "platform/db/turkishtext.h"
#include "stock/costing/amountconversion.h"
#include "stock/prices/fifowalk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace vexa::stock {

namespace {

qint64 msecs(const QDateTime &day)
{
    return day.toMSecsSinceEpoch();
}

/// The layers of a walk as they are appended, with their running sums, so
/// that a walk starts at the layer where the units already issued end
/// instead of stepping over every layer before it. With a layer or an
/// issued quantity below 0 the sums do not order and the walk takes every
/// layer.
class Layers
{
public:
    void add(const FifoLine &line)
    {
        m_layers.push_back({line.quantity, line.unitPrice});
        m_ordered = m_ordered && line.quantity >= 0;
        m_quantities.push_back(m_quantities.back() + line.quantity);
        m_values.push_back(m_values.back() + line.quantity * line.unitPrice);
    }

    FifoCost walk(double alreadyIssued, double issuing) const
    {
        if (!m_ordered || alreadyIssued < 0 || issuing < 0)
            return fifoWalk(m_layers, alreadyIssued, issuing);
        // The layers whose running sum stays within what was issued are
        // consumed whole.
        const auto whole = std::upper_bound(m_quantities.begin() + 1, m_quantities.end(), alreadyIssued);
        const auto skipped = std::size_t(whole - (m_quantities.begin() + 1));
        FifoCost cost = fifoWalk(std::span<const FifoLayer>(m_layers).subspan(skipped),
                                 alreadyIssued - m_quantities[skipped], issuing);
        cost.consumedCost += m_values[skipped];
        return cost;
    }

private:
    std::vector<FifoLayer> m_layers;
    std::vector<double> m_quantities{0};
    std::vector<double> m_values{0};
    bool m_ordered = true;
};

QString passSql(const FifoRun &run, platform::SqlCondition &where)
{
    where = platform::SqlCondition(QStringLiteral("H.STOKKOD IS NOT NULL AND H.TARIH IS NOT NULL"));
    if (!run.depot.trimmed().isEmpty())
        where = where && platform::SqlCondition::equals(QStringLiteral("H.DEPOKOD"), run.depot);
    if (!run.shelf.trimmed().isEmpty())
        where = where && platform::SqlCondition::equals(QStringLiteral("H.RAFKODU"), run.shelf);
    where = where && run.stocks;
    const QString counted = run.counted.isEmpty() ? QStringLiteral("1")
                                                  : QStringLiteral("CASE WHEN ") + run.counted.sql()
                                                        + QStringLiteral(" THEN 1 ELSE 0 END");
    return QStringLiteral("SELECT H.STOKKOD, H.TARIH, H.REFNO, H.GC, H.FISNO, H.FISTURU, COALESCE(H.MIKTAR * H.BCARPAN, 0), "
                          "H.NETFIYATD2, H.NETTUTARD2, H.DOVKOD, ")
        + counted + QStringLiteral(" FROM STOKHAR_M_VIEW H") + where.where()
        // No key is NULL here (REFNO never is), so where NULLs would go is
        // said as the index has it: PostgreSQL then reads the lines in the
        // index's order instead of sorting them.
        + QStringLiteral(" ORDER BY H.STOKKOD NULLS LAST, H.TARIH NULLS LAST, H.REFNO");
}

/// Whether a text column holds `word` as the database compares texts:
/// the bytes themselves at once, else by the Turkish case rules.
bool holds(const platform::ResultValues &v, int column, std::string_view word)
{
    if (v.kind(column) != platform::ResultValues::Kind::Text)
        return !v.value(column).isNull() && platform::turkish::compare(v.value(column).toString(), QString::fromUtf8(word)) == 0;
    const std::string_view text = v.utf8(column);
    return text == word || platform::turkish::compareUtf8(text, word) == 0;
}

} // namespace

double FifoStock::valueOnHand(const QDateTime &day) const
{
    const qint64 t = msecs(day);
    Layers layers;
    double issued = 0;
    double entries = 0;
    for (const FifoLine &line : lines) {
        if (line.day > t)
            break;
        if (line.layer)
            layers.add(line);
        if (line.exit && line.slip && line.day < t)
            issued += line.quantity;
        if (line.entry && line.slip)
            entries += line.amount;
    }
    return entries - layers.walk(issued, 0).consumedCost;
}

double FifoStock::periodExitCost(const QDateTime &day, const QDateTime &from, const QDateTime &to) const
{
    const qint64 t = msecs(day);
    const qint64 start = msecs(from);
    const qint64 end = msecs(to);
    Layers layers;
    double before = 0;
    double during = 0;
    for (const FifoLine &line : lines) {
        if (line.layer && line.day <= t)
            layers.add(line);
        if (!line.exit || !line.slip)
            continue;
        if (line.day < start)
            before += line.quantity;
        else if (line.day <= end)
            during += line.quantity;
    }
    return layers.walk(before, during).issuedCost;
}

double FifoStock::lineCost(const QDateTime &day, double refno) const
{
    const qint64 t = msecs(day);
    Layers layers;
    double before = 0;
    double issuing = 0;
    for (const FifoLine &line : lines) {
        const bool earlier = line.day < t || (line.day == t && line.refno < refno);
        if (line.layer && (earlier || (line.day == t && (refno == 0 || line.refno <= refno))))
            layers.add(line);
        if (line.exit && line.slip && earlier)
            before += line.quantity;
        if (line.exit && line.refno == refno)
            issuing += line.quantity;
    }
    return layers.walk(before, issuing).issuedCost;
}

std::vector<FifoLineFigures> FifoStock::lineFigures() const
{
    // The lines come by TARIH and REFNO, REFNO a line's own key: what comes
    // before a line is what lies before it in the order.
    std::vector<FifoLineFigures> figures;
    figures.reserve(lines.size());
    Layers layers;
    double issued = 0;
    double entries = 0;
    double purchased = 0;
    double purchasedQuantity = 0;
    for (const FifoLine &line : lines) {
        FifoLineFigures f;
        if (line.layer)
            layers.add(line);
        if (line.layer && line.slip) {
            purchased += line.amount;
            purchasedQuantity += line.quantity;
        }
        if (line.exit)
            f.cost = layers.walk(issued, line.quantity).issuedCost;
        if (line.exit && line.slip)
            issued += line.quantity;
        if (line.entry && line.slip)
            entries += line.amount;
        f.valueAfter = entries - layers.walk(issued, 0).consumedCost;
        f.averageCost = purchasedQuantity == 0 ? 0 : purchased / purchasedQuantity;
        f.averageValue = (purchasedQuantity - issued) * f.averageCost;
        figures.push_back(f);
    }
    return figures;
}

void fifoPass(core::Session &session, const FifoRun &run, const std::function<void(const FifoStock &)> &each,
              framework::Progress &progress)
{
    platform::SqlCondition where;
    platform::Query q(session.DBConn, passSql(run, where));
    q.bind(where.params()).bind(run.counted.params()).exec();
    AmountConversion convert(session, run.currency);
    FifoStock stock;
    std::string codeBytes;
    QString currency;
    std::string currencyBytes;
    const auto flush = [&] {
        if (stock.lines.empty())
            return;
        each(stock);
        stock.lines.clear();
        progress.checkpoint();
    };
    q.readRows([&](const platform::ResultValues &v) {
        // A stock's lines come together: its code is read once, and a code
        // in other bytes is another stock unless the database holds it equal.
        if (v.kind(0) != platform::ResultValues::Kind::Text || v.utf8(0) != codeBytes) {
            const QString code = platform::resultText(v, 0);
            if (platform::turkish::compare(code, stock.STOKKOD) != 0) {
                flush();
                stock.STOKKOD = code;
            }
            codeBytes = code.toStdString();
        }
        // The lines share a few currencies: one text for each run of them.
        if (v.kind(9) != platform::ResultValues::Kind::Text || v.utf8(9) != currencyBytes) {
            currency = platform::resultText(v, 9);
            currencyBytes = currency.toStdString();
        }
        FifoLine line;
        const std::optional<qint64> day = v.civilDateTime(1);
        line.day = day ? *day : platform::resultDateTime(v, 1).toMSecsSinceEpoch();
        line.refno = platform::resultNumber(v, 2);
        // GC, FISTURU and FISNO as the function's conditions take them.
        line.entry = holds(v, 3, "G");
        line.exit = !line.entry && holds(v, 3, "C");
        line.slip = platform::resultNumber(v, 4) > 0;
        line.layer = line.entry && (holds(v, 5, "Alış") || holds(v, 5, "Üretim işlem"));
        line.quantity = platform::resultNumber(v, 6);
        line.price = platform::resultNumber(v, 7);
        const QDate date = platform::civilFromMsecs(line.day).date();
        line.unitPrice = convert(currency, date, line.price);
        line.amount = convert(currency, date, platform::resultNumber(v, 8));
        line.DOVKOD = currency;
        line.counted = platform::resultNumber(v, 10) != 0;
        stock.lines.push_back(std::move(line));
    });
    flush();
}

} // namespace vexa::stock
