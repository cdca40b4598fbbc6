/*
 * A stock statement is read from the database and built up row by row with running balances.
 * runStockStatement() leads: it reads the movements in order, then the quantities before the first
 * date, then on a financial run the costs from a FIFO pass. It walks the movements once, opening a
 * stock whenever the code changes and adding each line to the stock opened last. Costs are matched
 * to lines by REFNO, openings by stock code. The walk depends on the query's order by stock, date
 * and REFNO.
 */
#include "stock/statement/stockstatement.h"

#include "core/session/session.h"
#include "framework/lists/rangeconditions.h"
#include "framework/progress/progress.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "stock/costing/fifopass.h"
#include "stock/statement/statementmessages.h"
#include "treasury/rates/reportcurrency.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::SqlCondition;

// A slip number of blanks alone counts as missing. The number chosen is returned untrimmed.
QString StatementMovement::evrakNo() const
{
    return FEVRAKNO.trimmed().isEmpty() ? IEVRAKNO : FEVRAKNO;
}

StockStatement::StockStatement(StatementOptions options)
    : m_options(std::move(options))
{
}

// Overwrites the row range and sums the caller passed in. Since add() only ever appends to the
// last stock, starting at the present row count keeps each stock's rows together. The running
// amount belongs to the stock in progress and starts again here.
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
    // Without this check, back() below would be called on an empty vector.
    if (m_stocks.empty())
        throw platform::LogicError(u"A statement's movement came before its stock"_s);
    StatementStock &stock = m_stocks.back();
    // Compares with the previous line only, so repeats must arrive next to each other, as the
    // query's order has them. The count check keeps the comparison inside the present stock.
    if (stock.rowCount > 0 && m_rows.back().REFNO == row.REFNO)
        return;
    // Any code other than "G" is treated as an exit.
    row.incoming = row.GC == u"G"_s;
    // Each balance builds on the row before it: from an opening of 10, an entry of 5 and an exit
    // of 3 give 15 and then 12.
    const double before = stock.rowCount > 0 ? m_rows.back().balance : stock.opening();
    row.balance = before + (row.incoming ? row.MIKTAR : -row.MIKTAR);
    // By average the value is carried from line to line. From 100, an entry of 10 for 50 gives a
    // unit cost of 5 and a value of 150; an exit of 4 at MALIYET 5 costs 20 and leaves 130.
    if (m_options.financial && m_options.costing == StatementCosting::Average) {
        if (row.incoming) {
            row.cost = row.TUTARD;
            // An entry without an amount or a quantity shows 0 instead of dividing.
            row.unitCost = row.TUTARD > 0 && row.MIKTAR > 0 ? row.TUTARD / row.MIKTAR : 0;
            m_balanceAmount += row.TUTARD;
        } else {
            row.cost = row.MALIYET * row.MIKTAR;
            row.unitCost = row.MALIYET;
            m_balanceAmount -= row.cost;
        }
        row.balanceAmount = m_balanceAmount;
    } else if (m_options.financial) {
        // By FIFO the pass has already worked out the line's cost and the value after it, so the
        // running amount is not used.
        row.cost = row.MALIYET;
        row.balanceAmount = row.fifoValue;
    }
    (row.incoming ? stock.incoming : stock.outgoing) += row.MIKTAR;
    (row.incoming ? stock.incomingAmount : stock.outgoingAmount) += row.TUTARD;
    // Goes with the push_back() below: firstRow and rowCount must go on describing exactly the
    // rows stored.
    ++stock.rowCount;
    m_rows.push_back(std::move(row));
}

QString StockStatement::title() const
{
    return m_options.financial ? u"Finansal Stok Ekstresi("_s + m_options.currency + u')'
                               : u"Stok Ekstre Listesi ("_s + m_options.currency + u')';
}

namespace {

// A count line of quantity 0 is no movement.
const QString CountLinesWithQuantity = u"NOT (COALESCE(H.FISTURU, '') = 'Sayım' AND COALESCE(H.MIKTAR, 0) = 0)"_s;
// Used by both the opening and the listing, so that their quantities add up in one unit: 3 with a
// factor of 12 counts as 36.
const QString BaseQuantity = u"H.MIKTAR * H.BCARPAN"_s;

// Only the value is bound; column, operator and name go into the SQL text and come from constants
// here. For example "S.STOKTIPI = :STOKTIPI". Conditions joined into one statement need different
// parameter names.
SqlCondition compare(const QString &column, const char *op, const QString &name, const QVariant &value)
{
    return SqlCondition(u"%1 %2 :%3"_s.arg(column, QLatin1String(op), name), {{name, value}});
}

/// The stocks of the run (the card's conditions, the card joined as S) in
/// its depot and shelf: what every statement of the run reads.
SqlCondition stocksAndPlace(const StatementOptions &o)
{
    // The conditions name the aliases S and H, so a statement using them must join STOK as S and
    // the movements as H.
    SqlCondition where = framework::textRange(u"S.STOKKOD"_s, u"STOK"_s, o.stockFrom, o.stockTo);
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

// Strictly earlier, so a line at the very start of the day is not part of the opening.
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
    return where && framework::dateRange(u"H.TARIH"_s, u"TARIH"_s, o.from, o.to);
}

/// What came in and went out of each stock before the first date, of
/// every kind, in the run's depot and shelf.
struct Opening
{
    double MIKG = 0;
    double MIKC = 0;
};

QHash<QString, Opening> openings(core::Session &session, const StatementOptions &o)
{
    QHash<QString, Opening> result;
    // Without a first date nothing lies before the run; the empty result makes every opening 0.
    if (!o.from.isValid())
        return result;
    // The account is left out on purpose of the quantity: with an account chosen, the opening is
    // still the stock's whole quantity in that depot and shelf.
    const SqlCondition where = stocksAndPlace(o) && before(o.from, u"TARIH1"_s);
    platform::Query q(session.DBConn,
                      u"SELECT S.STOKKOD AS STOKKOD, "
                      "SUM(CASE WHEN H.GC = 'G' THEN %1 ELSE 0 END) AS MIKG, "
                      "SUM(CASE WHEN H.GC = 'C' THEN %1 ELSE 0 END) AS MIKC "
                      "FROM STOKHAR_M_VIEW H JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s.arg(BaseQuantity)
                          + where.where() + u" GROUP BY S.STOKKOD"_s);
    q.bind(where.params()).exec();
    while (q.next())
        result.insert(q.text(u"STOKKOD"_s), {q.number(u"MIKG"_s), q.number(u"MIKC"_s)});
    return result;
}

// The order is part of the contract: it keeps each stock's lines together, puts them in balance
// order and brings repeats of one REFNO side by side for add() to drop. The left joins keep
// movements that have no account card, slip or waybill; a join that matches twice repeats the
// movement.
QString movementsSql(const SqlCondition &where)
{
    return u"SELECT S.STOKKOD AS STOKKOD, S.CINSI, H.KODU, H.TARIH, H.GC, H.ACIKLAMA, H.REFNO, H.DEPOKOD, "
           "%1 AS MIKTAR, K.FIRMA AS CFIRMA, F.EVRAKNO AS FEVRAKNO, I.EVRAKNO AS IEVRAKNO "
           "FROM STOKHAR_M_VIEW H JOIN STOK S ON S.STOKKOD = H.STOKKOD "
           "LEFT JOIN KART K ON K.KODU = H.KODU "
           "LEFT JOIN STKFIS F ON F.FISNO = H.FISNO "
           "LEFT JOIN IRSM I ON I.FISNO = H.IFISNO"_s.arg(BaseQuantity)
        + where.where() + u" ORDER BY S.STOKKOD, H.TARIH, H.REFNO"_s;
}

std::vector<StatementMovement> listedMovements(core::Session &session, const StatementOptions &o, framework::Progress &progress)
{
    const SqlCondition where = movements(o);
    platform::Query q(session.DBConn, movementsSql(where));
    q.bind(where.params()).exec();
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
        row.CFIRMA = q.text(u"CFIRMA"_s);
        row.FEVRAKNO = q.text(u"FEVRAKNO"_s);
        row.IEVRAKNO = q.text(u"IEVRAKNO"_s);
        // Called for each row so that a cancel can end a long read midway.
        progress.checkpoint();
    }
    return rows;
}

/// What the financial statement takes of a line: its amount in the report
/// currency, its cost by the run's method and, by FIFO, the value on hand
/// after it.
struct LineCost
{
    double TUTARD = 0;
    double MALIYET = 0;
    double fifoValue = 0;
};

/// The run's line costs by REFNO (the one key that cannot differ from the
/// card's code in case), each with its stock's value on hand before the
/// first date.
struct StockStatementCosts
{
    struct Line
    {
        LineCost line;
        /// In `openings`; -1 for none.
        int stock = -1;
    };
    // The key is a double and is matched by exact equality, so both reads must yield the same
    // REFNO value.
    QHash<double, Line> lines;
    std::vector<double> openings;

    // A line the pass did not return has stock -1 and so an opening value of 0.
    double openingOf(const Line &line) const { return line.stock >= 0 ? openings[std::size_t(line.stock)] : 0; }
};

/// The financial statement's costs of the listed stocks from one FIFO pass
/// over their lines in the run's depot, shelf and currency. The opening
/// value is that of the lines before the first date: by FIFO the value on
/// hand after the last of them, by average what the purchases less the
/// slips' exits left, at their average.
StockStatementCosts statementCosts(core::Session &session, const StatementOptions &o,
                                   const std::vector<StatementMovement> &rows, framework::Progress &progress)
{
    // Comparing with the last code alone is enough because the rows are sorted by stock: A, A, B
    // gives A, B.
    QVariantList codes;
    for (const StatementMovement &row : rows)
        if (codes.isEmpty() || codes.last().toString() != row.STOKKOD)
            codes << row.STOKKOD;
    const bool average = o.costing == StatementCosting::Average;
    // In milliseconds, to compare with the lines' day. The 0 used without a first date is never
    // compared, as the test below checks the date first.
    const qint64 firstDay = o.from.isValid() ? platform::civilDateTime(o.from).toMSecsSinceEpoch() : 0;
    progress.setTotal(codes.size());
    progress.setText(u"Maliyetler hesaplanıyor"_s);
    StockStatementCosts costs;
    // The run is given the listed stocks but no dates: lines before the first date are needed for
    // the opening value and for the costs that follow from them.
    const FifoRun run{.depot = o.depot, .shelf = o.shelf, .currency = o.currency,
                      .stocks = SqlCondition::in(u"H.STOKKOD"_s, codes), .counted = {}};
    fifoPass(session, run, [&](const FifoStock &stock) {
        const std::vector<FifoLineFigures> figures = stock.lineFigures();
        double opening = 0;
        // The position this stock's opening will take. It is noted on the lines before the value
        // is known, so exactly one push_back() must follow the loop.
        const int index = int(costs.openings.size());
        for (std::size_t i = 0; i < stock.lines.size(); ++i) {
            const FifoLine &line = stock.lines[i];
            const FifoLineFigures &f = figures[i];
            LineCost cost{.TUTARD = line.amount};
            if (average) {
                cost.MALIYET = f.averageCost;
            } else {
                cost.MALIYET = f.cost;
                cost.fifoValue = f.valueAfter;
            }
            // Overwritten by each earlier line, so the last one before the first date stands:
            // values of 40 and then 70 before it give an opening of 70. With no earlier line it
            // stays 0.
            if (o.from.isValid() && line.day < firstDay)
                opening = average ? f.averageValue : f.valueAfter;
            costs.lines.insert(line.refno, {cost, index});
        }
        costs.openings.push_back(opening);
    }, progress);
    return costs;
}

// Conditions are skipped when empty, so an edit holding only blanks must become empty here or it
// would filter for blanks.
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
    // Comes before any reading, so an unusable currency ends the run early.
    treasury::reportCurrencyName(session, o.currency);
    progress.setTotal(0);
    progress.setText(u"Stok hareketleri okunuyor"_s);
    std::vector<StatementMovement> rows = listedMovements(session, o, progress);
    // Stops before the opening and cost queries, which would have no stocks to work on.
    if (rows.empty())
        throw platform::UserError(messages::StatementNoRows);
    const QHash<QString, Opening> opening = openings(session, o);
    // The plain statement skips the pass; its empty costs make every lookup below return zeros.
    const StockStatementCosts costs = o.financial ? statementCosts(session, o, rows, progress) : StockStatementCosts();

    StockStatement statement(o);
    for (StatementMovement &row : rows) {
        // A REFNO without costs gives a default line: zero amounts and no stock.
        const StockStatementCosts::Line cost = costs.lines.value(row.REFNO);
        // The first row of a new code opens its stock, and that row's cost line leads to the
        // stock's opening value.
        if (statement.stocks().empty() || statement.stocks().back().STOKKOD != row.STOKKOD) {
            // A stock with nothing before the first date is not in the hash and gets zeros.
            const Opening before = opening.value(row.STOKKOD);
            statement.beginStock({.STOKKOD = row.STOKKOD,
                                  .CINSI = row.CINSI,
                                  .MIKG = before.MIKG,
                                  .MIKC = before.MIKC,
                                  .BAKIYETUT = costs.openingOf(cost)});
        }
        // The costs must be on the row before add(), which derives the balances and sums from them
        // and then takes the row over.
        row.TUTARD = cost.line.TUTARD;
        row.MALIYET = cost.line.MALIYET;
        row.fifoValue = cost.line.fifoValue;
        statement.add(std::move(row));
    }
    return statement;
}

} // namespace vexa::stock
