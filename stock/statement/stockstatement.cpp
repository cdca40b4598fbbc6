#include "stock/statement/stockstatement.h"

#include "core/session/session.h"
#include "framework/progress/progress.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "stock/costing/fifopass.h"
#include "stock/statement/statementmessages.h"

#include <QHash>
#include <QVariantList>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

QString StatementMovement::evrakNo() const
{
    return FEVRAKNO.trimmed().isEmpty() ? IEVRAKNO : FEVRAKNO;
}

StockStatement::StockStatement(StatementOptions options)
    : m_options(std::move(options))
{
}

void StockStatement::beginStock(StatementStock stock)
{
    stock.firstRow = int(m_rows.size());
    stock.rowCount = 0;
    stock.incoming = stock.outgoing = stock.incomingAmount = stock.outgoingAmount = 0;
    m_balanceAmount = stock.BAKIYETUT;
    m_stocks.push_back(std::move(stock));
}

void StockStatement::add(StatementMovement row)
{
    if (m_stocks.empty())
        throw platform::LogicError(u"A statement's movement came before its stock"_s);
    StatementStock &stock = m_stocks.back();
    if (stock.rowCount > 0 && m_rows.back().REFNO == row.REFNO)
        return;
    row.incoming = row.GC == u"G"_s;
    const double before = stock.rowCount > 0 ? m_rows.back().balance : stock.opening();
    row.balance = before + (row.incoming ? row.MIKTAR : -row.MIKTAR);
    if (m_options.financial && m_options.costing == StatementCosting::Average) {
        if (row.incoming) {
            row.cost = row.TUTARD;
            row.unitCost = row.TUTARD > 0 && row.MIKTAR > 0 ? row.TUTARD / row.MIKTAR : 0;
            m_balanceAmount += row.TUTARD;
        } else {
            row.cost = row.MALIYET * row.MIKTAR;
            row.unitCost = row.MALIYET;
            m_balanceAmount -= row.cost;
        }
        row.balanceAmount = m_balanceAmount;
    } else if (m_options.financial) {
        row.cost = row.MALIYET;
        row.balanceAmount = row.fifoValue;
    }
    (row.incoming ? stock.incoming : stock.outgoing) += row.MIKTAR;
    (row.incoming ? stock.incomingAmount : stock.outgoingAmount) += row.TUTARD;
    ++stock.rowCount;
    m_rows.push_back(std::move(row));
}

QString StockStatement::title() const
{
    return m_options.financial ? u"Finansal Stok Ekstresi("_s + m_options.currency + u')'
                               : u"Stok Ekstre Listesi ("_s + m_options.currency + u')';
}

namespace {

// The kinds whose entries are purchases, with the slip's key.
const QString Purchases = u"H.GC = 'G' AND H.FISNO > 0 AND H.FISTURU IN ('Alış', 'Üretim işlem')"_s;
// A count line of quantity 0 is no movement.
const QString CountLinesWithQuantity = u"NOT (COALESCE(H.FISTURU, '') = 'Sayım' AND COALESCE(H.MIKTAR, 0) = 0)"_s;
const QString BaseQuantity = u"H.MIKTAR * H.BCARPAN"_s;

SqlCondition compare(const QString &column, const char *op, const QString &name, const QVariant &value)
{
    return SqlCondition(u"%1 %2 :%3"_s.arg(column, QLatin1String(op), name), {{name, value}});
}

/// The stocks of the run (the card's conditions, the card joined as S) in
/// its depot and shelf: what every statement of the run reads.
SqlCondition stocksAndPlace(const StatementOptions &o)
{
    SqlCondition where;
    if (!o.stockFrom.isEmpty())
        where = where && compare(u"S.STOKKOD"_s, ">=", u"STOK1"_s, o.stockFrom);
    if (!o.stockTo.isEmpty())
        where = where && compare(u"S.STOKKOD"_s, "<=", u"STOK2"_s, o.stockTo);
    if (!o.group.isEmpty())
        where = where && compare(u"COALESCE(S.SGRUP1, '')"_s, "=", u"SGRUP1"_s, o.group);
    if (!o.cardType.isEmpty())
        where = where && compare(u"S.STOKTIPI"_s, "=", u"STOKTIPI"_s, o.cardType);
    if (!o.depot.isEmpty())
        where = where && compare(u"H.DEPOKOD"_s, "=", u"DEPOKOD"_s, o.depot);
    if (!o.shelf.isEmpty())
        where = where && compare(u"H.RAFKODU"_s, "=", u"RAFKODU"_s, o.shelf);
    return where;
}

SqlCondition before(const QDate &day, const QString &name)
{
    return compare(u"H.TARIH"_s, "<", name, platform::civilDateTime(day));
}

/// The listed movements: the run's stocks and place, the account and the
/// dates, count lines of quantity 0 left out.
SqlCondition movements(const StatementOptions &o)
{
    SqlCondition where = stocksAndPlace(o) && SqlCondition(CountLinesWithQuantity);
    if (!o.account.isEmpty())
        where = where && compare(u"COALESCE(H.KODU, '')"_s, "=", u"KODU"_s, o.account);
    if (o.from.isValid())
        where = where && compare(u"H.TARIH"_s, ">=", u"TARIH1"_s, platform::civilDateTime(o.from));
    if (o.to.isValid())
        where = where && before(o.to.addDays(1), u"TARIH2"_s);
    return where;
}

void checkCurrency(core::Session &session, StatementOptions &o)
{
    o.currency = o.currency.trimmed().toUpper();
    if (o.currency.isEmpty())
        throw platform::UserError(messages::StatementNoCurrency);
    platform::Query q(session.DBConn, u"SELECT DOVKOD FROM DOVIZ WHERE DOVKOD = :DOVKOD"_s);
    q.bind(u"DOVKOD"_s, o.currency).exec();
    if (!q.next())
        throw platform::UserError(messages::StatementUnknownCurrency);
}

/// A stock's movements before the first date.
struct Opening
{
    double MIKG = 0;
    double MIKC = 0;
    /// The slips' exits (FISNO above 0), which the average opening value
    /// takes off the purchases.
    double slipExits = 0;
};

QHash<QString, Opening> openings(core::Session &session, const StatementOptions &o)
{
    QHash<QString, Opening> result;
    if (!o.from.isValid())
        return result;
    const SqlCondition where = stocksAndPlace(o) && before(o.from, u"TARIH1"_s);
    platform::Query q(session.DBConn,
                      u"SELECT S.STOKKOD AS STOKKOD, "
                      "SUM(CASE WHEN H.GC = 'G' THEN %1 ELSE 0 END) AS MIKG, "
                      "SUM(CASE WHEN H.GC = 'C' THEN %1 ELSE 0 END) AS MIKC, "
                      "SUM(CASE WHEN H.GC = 'C' AND H.FISNO > 0 THEN %1 ELSE 0 END) AS CIKIS "
                      "FROM STOKHAR_M_VIEW H JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s.arg(BaseQuantity)
                          + where.where() + u" GROUP BY S.STOKKOD"_s);
    q.bind(where.params()).exec();
    while (q.next())
        result.insert(q.text(u"STOKKOD"_s), {q.number(u"MIKG"_s), q.number(u"MIKC"_s), q.number(u"CIKIS"_s)});
    return result;
}

/// A purchase of a stock in the report currency.
struct Purchase
{
    QDateTime TARIH;
    double REFNO = 0;
    double quantity = 0;
    double amount = 0;
};

/// The run's purchases per stock, in the statement's order, up to its last
/// date.
QHash<QString, std::vector<Purchase>> purchases(core::Session &session, const StatementOptions &o)
{
    SqlCondition where = stocksAndPlace(o) && SqlCondition(Purchases);
    if (o.to.isValid())
        where = where && before(o.to.addDays(1), u"TARIH2"_s);
    platform::Query q(session.DBConn, u"SELECT S.STOKKOD AS STOKKOD, H.TARIH, H.REFNO, %1 AS MIKTAR, "
                                      "paracevir(H.DOVKOD, :RAPORDOVKOD, H.TARIH, H.NETTUTARD2) AS TUTAR "
                                      "FROM STOKHAR_M_VIEW H JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s.arg(BaseQuantity)
                                          + where.where() + u" ORDER BY S.STOKKOD, H.TARIH, H.REFNO"_s);
    q.bind(where.params()).bind(u"RAPORDOVKOD"_s, o.currency).exec();
    QHash<QString, std::vector<Purchase>> result;
    while (q.next())
        result[q.text(u"STOKKOD"_s)].push_back(
            {q.dateTime(u"TARIH"_s), q.number(u"REFNO"_s), q.number(u"MIKTAR"_s), q.number(u"TUTAR"_s)});
    return result;
}

/// The average purchase price of a stock as its movements pass in order:
/// the purchases up to a line (an earlier date, or the same with a REFNO up
/// to the line's) summed once each. No quantity costs 0.
class AverageWalk
{
public:
    explicit AverageWalk(const std::vector<Purchase> &purchases)
        : m_purchases(purchases)
    {
    }

    /// The average of the purchases dated before `day`.
    double averageBefore(const QDateTime &day) const
    {
        double quantity = 0;
        double amount = 0;
        for (const Purchase &p : m_purchases) {
            if (p.TARIH >= day)
                break;
            quantity += p.quantity;
            amount += p.amount;
        }
        return ratio(amount, quantity);
    }

    double quantityBefore(const QDateTime &day) const
    {
        double quantity = 0;
        for (const Purchase &p : m_purchases) {
            if (p.TARIH >= day)
                break;
            quantity += p.quantity;
        }
        return quantity;
    }

    /// The average up to the line (`day`, `refno`); lines come in order.
    double averageUpTo(const QDateTime &day, double refno)
    {
        while (m_next < m_purchases.size()) {
            const Purchase &p = m_purchases[m_next];
            if (p.TARIH > day || (p.TARIH == day && p.REFNO > refno))
                break;
            m_quantity += p.quantity;
            m_amount += p.amount;
            ++m_next;
        }
        return ratio(m_amount, m_quantity);
    }

private:
    static double ratio(double amount, double quantity) { return quantity != 0 ? amount / quantity : 0; }

    const std::vector<Purchase> &m_purchases;
    std::size_t m_next = 0;
    double m_quantity = 0;
    double m_amount = 0;
};

QString movementsSql(const StatementOptions &o, const SqlCondition &where)
{
    const QString amount = o.financial ? u"paracevir(H.DOVKOD, :RAPORDOVKOD, H.TARIH, H.NETTUTARD2)"_s : u"0"_s;
    return u"SELECT S.STOKKOD AS STOKKOD, S.CINSI, H.KODU, H.TARIH, H.GC, H.ACIKLAMA, H.REFNO, H.DEPOKOD, "
           "%1 AS MIKTAR, %2 AS TUTARD, K.FIRMA AS CFIRMA, F.EVRAKNO AS FEVRAKNO, I.EVRAKNO AS IEVRAKNO "
           "FROM STOKHAR_M_VIEW H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
           "LEFT JOIN KART K ON K.KODU = H.KODU "
           "LEFT JOIN STKFIS F ON F.FISNO = H.FISNO "
           "LEFT JOIN IRSM I ON I.FISNO = H.IFISNO"_s.arg(BaseQuantity, amount)
        + where.where() + u" ORDER BY S.STOKKOD, H.TARIH, H.REFNO"_s;
}

std::vector<StatementMovement> listedMovements(core::Session &session, const StatementOptions &o, framework::Progress &progress)
{
    const SqlCondition where = movements(o);
    platform::Query q(session.DBConn, movementsSql(o, where));
    q.bind(where.params());
    if (o.financial)
        q.bind(u"RAPORDOVKOD"_s, o.currency);
    q.exec();
    std::vector<StatementMovement> rows;
    while (q.next()) {
        StatementMovement &row = rows.emplace_back();
        row.STOKKOD = q.text(u"STOKKOD"_s);
        row.CINSI = q.text(u"CINSI"_s);
        row.KODU = q.text(u"KODU"_s);
        row.TARIH = q.dateTime(u"TARIH"_s);
        row.GC = q.text(u"GC"_s);
        row.ACIKLAMA = q.text(u"ACIKLAMA"_s);
        row.REFNO = q.number(u"REFNO"_s);
        row.DEPOKOD = q.text(u"DEPOKOD"_s);
        row.MIKTAR = q.number(u"MIKTAR"_s);
        row.TUTARD = q.number(u"TUTARD"_s);
        row.CFIRMA = q.text(u"CFIRMA"_s);
        row.FEVRAKNO = q.text(u"FEVRAKNO"_s);
        row.IEVRAKNO = q.text(u"IEVRAKNO"_s);
        progress.checkpoint();
    }
    return rows;
}

/// A line's FIFO figures and the value on hand of its stock before the
/// first date.
struct FifoCost
{
    double cost = 0;
    double valueAfter = 0;
    double opening = 0;
};

/// The listed stocks' FIFO figures by each line's REFNO (the one key that
/// cannot differ from the card's code in case), from one pass over their
/// lines in the run's depot, shelf and currency. The opening is the value
/// after the last line dated before the first date: the value the first
/// day's movements start from.
QHash<double, FifoCost> fifoCosts(core::Session &session, const StatementOptions &o,
                                  const std::vector<StatementMovement> &rows, framework::Progress &progress)
{
    QVariantList codes;
    for (const StatementMovement &row : rows)
        if (codes.isEmpty() || codes.last().toString() != row.STOKKOD)
            codes << row.STOKKOD;
    const qint64 firstDay = o.from.isValid() ? platform::civilDateTime(o.from).toMSecsSinceEpoch() : 0;
    progress.setTotal(codes.size());
    progress.setText(u"FIFO maliyetleri hesaplanıyor"_s);
    QHash<double, FifoCost> result;
    const FifoRun run{.depot = o.depot, .shelf = o.shelf, .currency = o.currency,
                      .stocks = SqlCondition::in(u"H.STOKKOD"_s, codes), .counted = {}};
    fifoPass(session, run, [&](const FifoStock &stock) {
        const std::vector<FifoLineFigures> figures = stock.lineFigures();
        double opening = 0;
        for (std::size_t i = 0; i < figures.size() && o.from.isValid() && stock.lines[i].day < firstDay; ++i)
            opening = figures[i].valueAfter;
        for (std::size_t i = 0; i < figures.size(); ++i)
            result.insert(stock.lines[i].refno, {figures[i].cost, figures[i].valueAfter, opening});
    }, progress);
    return result;
}

StatementOptions trimmed(StatementOptions o)
{
    for (QString *text : {&o.stockFrom, &o.stockTo, &o.depot, &o.shelf, &o.group, &o.account, &o.cardType})
        *text = text->trimmed();
    return o;
}

} // namespace

StockStatement runStockStatement(core::Session &session, StatementOptions options, framework::Progress &progress)
{
    StatementOptions o = trimmed(std::move(options));
    checkCurrency(session, o);
    progress.setTotal(0);
    progress.setText(u"Stok hareketleri okunuyor"_s);
    std::vector<StatementMovement> rows = listedMovements(session, o, progress);
    if (rows.empty())
        throw platform::UserError(messages::StatementNoRows);

    const QHash<QString, Opening> opening = openings(session, o);
    const bool average = o.financial && o.costing == StatementCosting::Average;
    const QHash<QString, std::vector<Purchase>> bought = average ? purchases(session, o) : QHash<QString, std::vector<Purchase>>();
    const bool byFifo = o.financial && !average;
    const QHash<double, FifoCost> fifo = byFifo ? fifoCosts(session, o, rows, progress) : QHash<double, FifoCost>();
    const std::vector<Purchase> none;

    StockStatement statement(o);
    std::optional<AverageWalk> walk;
    const QDateTime firstDay = o.from.isValid() ? platform::civilDateTime(o.from) : QDateTime();
    for (StatementMovement &row : rows) {
        if (statement.stocks().empty() || statement.stocks().back().STOKKOD != row.STOKKOD) {
            StatementStock stock;
            stock.STOKKOD = row.STOKKOD;
            stock.CINSI = row.CINSI;
            const Opening before = opening.value(row.STOKKOD);
            stock.MIKG = before.MIKG;
            stock.MIKC = before.MIKC;
            if (average) {
                const auto found = bought.constFind(row.STOKKOD);
                walk.emplace(found != bought.cend() ? *found : none);
                if (firstDay.isValid())
                    stock.BAKIYETUT = (walk->quantityBefore(firstDay) - before.slipExits) * walk->averageBefore(firstDay);
            } else if (byFifo) {
                stock.BAKIYETUT = fifo.value(row.REFNO).opening;
            }
            statement.beginStock(std::move(stock));
        }
        if (average) {
            row.MALIYET = walk->averageUpTo(row.TARIH, row.REFNO);
        } else if (byFifo) {
            const FifoCost figures = fifo.value(row.REFNO);
            row.MALIYET = figures.cost;
            row.fifoValue = figures.valueAfter;
        }
        statement.add(std::move(row));
    }
    return statement;
}

} // namespace vexa::stock
