/*
 * Computes a table of stocks against depots, orders and months from four SQL reads and publishes
 * it as an in-memory dataset. run() lets build() fill one vector of figures per value column and
 * turn these into rows at the end, then declares the dataset's fields in the same column order and
 * opens it, which copies the figures in. The order lines are read without any filter; the stock,
 * account and date conditions are applied to them in memory.
 */
#include "orders/crosstab/ordercrosstab.h"

#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/rowstore.h"
#include "platform/db/query.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using platform::FieldType;

// These are compared exactly with FISTURU; a line of any other kind has both flags false, so it
// gets no order column and sign() gives it no weight.
const QString Received = u"Alınan"_s;
const QString Given = u"Verilen"_s;

// The stock card's columns, in the report's order, and where each comes from.
struct CardColumn
{
    const char16_t *name;
    const char16_t *source;
};
// The position matters in three places: the select list, the card texts build() reads by index and
// the fields run() declares. STOKKOD has to stay first because build() takes the first text as the
// key of the row. A new name also needs a tag that crossTabTag() knows, or its column counts as
// Other.
constexpr CardColumn CardColumns[] = {
    {u"aaaSTOKKOD", u"STOKKOD"}, {u"aaaCINSI", u"CINSI"},    {u"aaaUYERI", u"OK1"},
    {u"ok2ÖKod2", u"OK2"},       {u"ok3Kod3", u"OK3"},       {u"ok4ÖKod4", u"OK4"},
    {u"sg1SGrup1", u"SGRUP1"},   {u"tg0TGrup0", u"TEKGRUP0"}, {u"tg1TGrup1", u"TEKGRUP1"},
    {u"tg2TGrup2", u"TEKGRUP2"},
};

// A line of SIPH as the cross-tab reads it.
struct Line
{
    QString stock;
    qint64 order = 0;
    QString account;
    bool received = false;
    bool given = false;
    double open = 0;
    bool lineOpen = false;
    bool headerOpen = false;
    QDate date;
    QDate due;
    bool accountCard = false;
    QString accountGroup;
};

// "KAPALI not 'E'" as the server compares it: a missing flag is not open.
bool openFlag(const QVariant &value)
{
    // A line without a SIPM row arrives with a null MKAPALI from the left join, so its header
    // counts as not open.
    return !value.isNull() && value.toString() != u"E"_s;
}

// Numbers the months consecutively across years, so keys sort and compare by time: March 2024
// gives 2024 * 12 + 3 - 1 = 24290.
int monthKey(const QDate &date)
{
    return date.year() * 12 + date.month() - 1;
}

// Reverses monthKey(): 24290 / 12 is 2024 and 24290 % 12 + 1 is 3, padded to two digits, which
// gives "@2024-03".
QString monthSuffix(int key)
{
    return u"@%1-%2"_s.arg(key / 12).arg(key % 12 + 1, 2, 10, QChar(u'0'));
}

// Each parameter is added under the same test that makes stockWhere() write its placeholder. The
// two must change together, or a statement is run with a placeholder unbound or a value left over.
platform::SqlParams stockParams(const CrossTabConditions &c)
{
    platform::SqlParams params;
    if (!c.stock.isEmpty())
        params.append({u"STOKKOD"_s, c.stock});
    if (!c.stockGroup.isEmpty())
        params.append({u"SGRUP1"_s, c.stockGroup});
    return params;
}

QString stockWhere(const CrossTabConditions &c)
{
    QStringList where;
    if (c.orderedOnly)
        where << u"EXISTS (SELECT 1 FROM SIPH H WHERE H.STOKKOD = S.STOKKOD)"_s;
    if (!c.stock.isEmpty())
        where << u"S.STOKKOD = :STOKKOD"_s;
    if (!c.stockGroup.isEmpty())
        where << u"S.SGRUP1 = :SGRUP1"_s;
    // The leading space is part of the result because the callers append it directly to their
    // text. Both callers name the table S, which the conditions rely on.
    return where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s);
}

QString stockStatement(const CrossTabConditions &c)
{
    QStringList sources;
    for (const CardColumn &column : CardColumns)
        sources << u"S."_s + QString::fromUtf16(column.source);
    return u"SELECT "_s + sources.join(u", "_s) + u" FROM STOK S"_s + stockWhere(c) + u" ORDER BY S.STOKKOD"_s;
}

const QString DepotStatement = u"SELECT DEPOKOD FROM DEPO ORDER BY DEPOKOD"_s;

// Each stock's balance per depot, in base units.
QString movementStatement(const CrossTabConditions &c)
{
    // 'G' adds and 'C' subtracts, each times the line's factor: 10 in at factor 12 and 5 out at
    // factor 1 give 115. Reusing stockWhere() in the subselect keeps the movements to the stocks
    // that the stock statement returns.
    return u"SELECT M.STOKKOD, M.DEPOKOD, "
           "SUM(CASE WHEN M.GC = 'G' THEN M.MIKTAR * M.BCARPAN ELSE 0 END) "
           "- SUM(CASE WHEN M.GC = 'C' THEN M.MIKTAR * M.BCARPAN ELSE 0 END) AS BAKIYE "
           "FROM STOKHAR M WHERE M.STOKKOD IN (SELECT S.STOKKOD FROM STOK S"_s
           + stockWhere(c) + u") GROUP BY M.STOKKOD, M.DEPOKOD"_s;
}

// The left joins keep lines that have no header or no account card; a null KKODU is how
// readLines() recognises the missing card. COALESCE keeps a null TESLIMEDILEN from making the open
// quantity null: 10 ordered, 4 delivered at factor 12 leaves 72. The sort decides the order in
// which order columns appear within a month.
const QString LineStatement =
    u"SELECT H.STOKKOD, H.SIPNO, H.KODU, H.FISTURU, "
    "(H.MIKTAR - COALESCE(H.TESLIMEDILEN, 0)) * H.BCARPAN AS ACIK, H.KAPALI, P.KAPALI AS MKAPALI, H.TARIH, H.TERMINTAR, "
    "K.KODU AS KKODU, K.GRKOD "
    "FROM SIPH H LEFT JOIN SIPM P ON P.SIPNO = H.SIPNO LEFT JOIN KART K ON K.KODU = H.KODU "
    "ORDER BY H.SIPNO, H.SIPHNO"_s;

QDate dateOf(const QVariant &value)
{
    return value.isNull() ? QDate() : platform::Query::toDateTime(value).date();
}

std::vector<Line> readLines(platform::Database &db, const QString &sql)
{
    std::vector<Line> lines;
    platform::Query q(db, sql);
    q.exec();
    while (q.next()) {
        const QString kind = q.value(3).toString();
        // The indexes follow the select list of LineStatement, so a column added there must go at
        // the end or shift these numbers.
        lines.push_back({.stock = q.value(0).toString(),
                         .order = q.value(1).toLongLong(),
                         .account = q.value(2).toString(),
                         .received = kind == Received,
                         .given = kind == Given,
                         .open = q.value(4).toDouble(),
                         .lineOpen = openFlag(q.value(5)),
                         .headerOpen = openFlag(q.value(6)),
                         .date = dateOf(q.value(7)),
                         .due = dateOf(q.value(8)),
                         .accountCard = !q.value(9).isNull(),
                         .accountGroup = q.value(10).toString()});
    }
    return lines;
}

// The account filters of the order columns.
bool accountPasses(const Line &l, const CrossTabConditions &c)
{
    if (!c.account.isEmpty() && l.account != c.account)
        return false;
    // With a group condition set, a line whose account has no card is refused, as it has no group
    // to compare.
    if (!c.accountGroup.isEmpty() && (!l.accountCard || l.accountGroup != c.accountGroup))
        return false;
    return true;
}

bool dueFrom(const Line &l, const QDate &reportDate)
{
    // Without a report date every line passes, even one with no due date; with one, a line lacking
    // a due date is refused. A due date equal to the report date passes.
    return !reportDate.isValid() || (l.due.isValid() && l.due >= reportDate);
}

double sign(const Line &l)
{
    // Given orders will raise the stock and received ones will lower it, which is how they enter
    // the projected balance.
    return l.given ? 1 : (l.received ? -1 : 0);
}

// The columns and, per stock row, the figures of the value columns (those
// after the card's columns), a NaN standing for null.
struct Table
{
    // names and captions run parallel to the figures in each row of values, and cards runs
    // parallel to values; openCursor() relies on both.
    QStringList names;
    QStringList captions;
    std::vector<QStringList> cards;
    std::vector<std::vector<double>> values;
};

} // namespace

// build() picks these by position, so their order here is fixed: depots, stocks, movements, lines.
std::vector<framework::SqlStatement> crossTabStatements(const CrossTabConditions &conditions)
{
    return {{DepotStatement, {}},
            {stockStatement(conditions), stockParams(conditions)},
            {movementStatement(conditions), stockParams(conditions)},
            {LineStatement, {}}};
}

CrossTabTag crossTabTag(const QString &columnName)
{
    // A name shorter than three characters is taken whole, matches no tag and ends as Other.
    const QStringView tag = QStringView(columnName).left(3);
    if (tag == u"aaa")
        return CrossTabTag::Stock;
    if (tag == u"ok2" || tag == u"ok3" || tag == u"ok4" || tag == u"sg1" || tag == u"tg0" || tag == u"tg1" || tag == u"tg2")
        return CrossTabTag::CardCode;
    if (tag == u"DEP")
        return CrossTabTag::Depot;
    if (tag == u"ALS")
        return CrossTabTag::Received;
    if (tag == u"VES")
        return CrossTabTag::Given;
    if (tag == u"~~~")
        return CrossTabTag::Projected;
    return CrossTabTag::Other;
}

QString crossTabCaption(const QString &columnName)
{
    return columnName.mid(3);
}

QString projectedColumnName(int month)
{
    static const char16_t *const names[] = {u"OCAK",   u"ŞUBAT",   u"MART",  u"NISAN", u"MAYIS", u"HAZİRAN",
                                            u"TEMMUZ", u"AĞUSTOS", u"EYLÜL", u"EKİM",  u"KASIM", u"ARALIK"};
    // The month must be at least 1, since 0 would give the index -1.
    return u"~~~"_s + QString::fromUtf16(names[(month - 1) % 12]);
}

namespace {

// The result's rows, written straight into the store when opened.
class CrossTabRows final : public platform::Dataset
{
public:
    Table table;

protected:
    void openCursor() override
    {
        for (std::size_t r = 0; r < table.cards.size(); ++r) {
            // Values go in by position, the card texts first and then the figures, exactly as
            // run() declared the fields.
            platform::RowStore &row = addLoadedRow();
            for (const QString &text : table.cards[r])
                row.addValue(text);
            for (const double v : table.values[r]) {
                // NaN is the only value unequal to itself, so this comparison finds the nulls.
                if (v != v)
                    row.addNull();
                else
                    row.addReal(v);
            }
        }
    }
};

} // namespace

struct OrderCrossTab::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
    }

    core::Session &session;
    CrossTabRows rows;

    void build(const CrossTabConditions &c, Table &t);
};

OrderCrossTab::OrderCrossTab(core::Session &session)
    : d(std::make_unique<Private>(session))
{
}

// Defined here because the unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
OrderCrossTab::~OrderCrossTab() = default;

platform::Dataset &OrderCrossTab::rows() const
{
    return d->rows;
}

void OrderCrossTab::Private::build(const CrossTabConditions &c, Table &t)
{
    platform::Database &db = session.DBConn;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<framework::SqlStatement> statements = crossTabStatements(c);

    QStringList depots;
    {
        platform::Query q(db, statements[0].sql);
        q.exec();
        while (q.next())
            depots << q.value(0).toString();
    }

    QHash<QString, int> rowOf;
    {
        platform::Query q(db, statements[1].sql);
        q.exec(statements[1].params);
        while (q.next()) {
            QStringList card;
            for (int i = 0; i < int(std::size(CardColumns)); ++i)
                card << q.value(i).toString();
            // Maps the stock code to the index of its row; movements and order lines find their
            // row through it.
            rowOf.insert(card.first(), int(t.cards.size()));
            t.cards.push_back(std::move(card));
        }
    }
    const int stockCount = int(t.cards.size());

    // The value columns: a figure per stock row, each column's name kept
    // once (a name that comes again takes its month after "@").
    QSet<QString> taken;
    // The card's names are reserved first, so no value column can take one of them. Upper case
    // makes the check ignore letter case.
    for (const CardColumn &column : CardColumns)
        taken.insert(QString::fromUtf16(column.name).toUpper());
    std::vector<std::vector<double>> columns;
    // Returns an index rather than a reference, because a later call can reallocate the outer
    // vector. The key is used only when a name is already taken; the caption is made from the name
    // before any suffix, so repeated columns share it.
    const auto addColumn = [&](const QString &name, double initial, int key) {
        QString unique = name;
        if (taken.contains(unique.toUpper()))
            unique += monthSuffix(key);
        taken.insert(unique.toUpper());
        t.names << unique;
        t.captions << crossTabCaption(name);
        columns.emplace_back(std::size_t(stockCount), initial);
        return int(columns.size()) - 1;
    };

    // Depots, and each stock's balance over all its movements.
    std::vector<double> balance(std::size_t(stockCount), 0);
    {
        QHash<QString, int> depotColumn;
        for (const QString &depot : depots)
            depotColumn.insert(depot, addColumn(u"DEP"_s + depot, 0, 0));
        platform::Query q(db, statements[2].sql);
        q.exec(statements[2].params);
        while (q.next()) {
            const auto row = rowOf.constFind(q.value(0).toString());
            if (row == rowOf.cend())
                continue;
            const double quantity = q.value(2).toDouble();
            // The total is added before the depot is looked up, so movements of a depot that has
            // no column still count in the stock's balance.
            balance[std::size_t(*row)] += quantity;
            const auto depot = depotColumn.constFind(q.value(1).toString());
            if (depot != depotColumn.cend())
                columns[std::size_t(*depot)][std::size_t(*row)] += quantity;
        }
    }

    const std::vector<Line> lines = readLines(db, statements[3].sql);
    const auto rowOfLine = [&](const Line &l) {
        const auto row = rowOf.constFind(l.stock);
        return row == rowOf.cend() ? -1 : *row;
    };

    if (c.report == CrossTabReport::General) {
        const int received = addColumn(u"ALSAlınan Sipariş"_s, 0, 0);
        const int given = addColumn(u"VESVerilen Siprariş"_s, 0, 0);
        const int projected = addColumn(u"~~~Bakiye"_s, 0, 0);
        // The projection starts from the stock on hand; the open lines are then added or taken
        // off. A balance of 100 with 30 given and 20 received ends at 110.
        for (int r = 0; r < stockCount; ++r)
            columns[std::size_t(projected)][std::size_t(r)] = balance[std::size_t(r)];
        for (const Line &l : lines) {
            const int r = rowOfLine(l);
            if (r < 0 || !l.lineOpen)
                continue;
            // The account conditions apply to the two order columns but not to the projection
            // below, which takes in the orders of all accounts and needs a due date in any case.
            if ((l.received || l.given) && dueFrom(l, c.reportDate) && accountPasses(l, c))
                columns[std::size_t(l.received ? received : given)][std::size_t(r)] += l.open;
            if (l.due.isValid() && dueFrom(l, c.reportDate))
                columns[std::size_t(projected)][std::size_t(r)] += sign(l) * l.open;
        }
    } else {
        // The months of the lines dated from the report date on, by their
        // due date or, without one, their date.
        std::vector<int> months;
        for (const Line &l : lines) {
            // This tests the line's own date, not its due date: with a report date of 1 May, a
            // line dated 20 April and due in June adds no month. Stock, kind and open flags play
            // no part here.
            if (c.reportDate.isValid() && (!l.date.isValid() || l.date < c.reportDate))
                continue;
            const QDate month = l.due.isValid() ? l.due : l.date;
            if (month.isValid())
                months.push_back(monthKey(month));
        }
        // unique() removes only neighbouring repeats, and the binary searches below need ascending
        // keys, so the sort must come first.
        std::sort(months.begin(), months.end());
        months.erase(std::unique(months.begin(), months.end()), months.end());
        const auto monthIndex = [&](int key) {
            const auto at = std::lower_bound(months.begin(), months.end(), key);
            return at != months.end() && *at == key ? int(at - months.begin()) : -1;
        };

        // The order columns of each month: received orders, then given
        // ones, each (order, account) pair as the lines first bring it.
        struct PairKey
        {
            int month;
            bool received;
            qint64 order;
            QString account;
            bool operator<(const PairKey &o) const
            {
                // The map treats two keys as equal only if all four fields agree, so an order due
                // in two months has one key in each.
                return std::tie(month, received, order, account) < std::tie(o.month, o.received, o.order, o.account);
            }
        };
        // Each month has two lists, received orders at m * 2 and given ones at m * 2 + 1; for the
        // third month, m = 2, these are 4 and 5.
        std::vector<std::vector<PairKey>> pairsOfMonth(months.size() * 2);
        std::map<PairKey, int> pairColumn;
        for (const Line &l : lines) {
            if (!(l.received || l.given) || !l.due.isValid() || !l.accountCard)
                continue;
            // Received orders get a column by their header's flag and given ones by the line's
            // own, while the figures further down are taken from open lines in both cases.
            if (!(l.received ? l.headerOpen : l.lineOpen) || !dueFrom(l, c.reportDate) || !accountPasses(l, c))
                continue;
            const int m = monthIndex(monthKey(l.due));
            if (m < 0)
                continue;
            PairKey key{m, l.received, l.order, l.account};
            // The -1 only reserves the key, and the column index replaces it below. Pushing a key
            // only when it is new gives each order one column, in the order the lines were read.
            if (pairColumn.emplace(key, -1).second)
                pairsOfMonth[std::size_t(m * 2 + (l.received ? 0 : 1))].push_back(std::move(key));
        }

        std::vector<int> projectedColumn(months.size());
        // Columns are created month by month: received orders, given orders, then that month's
        // projection. This creation order is the order of the fields. Order columns start as NaN
        // so that stocks without a line stay null.
        for (std::size_t m = 0; m < months.size(); ++m) {
            for (int side = 0; side < 2; ++side)
                for (const PairKey &key : pairsOfMonth[m * 2 + std::size_t(side)])
                    pairColumn[key] = addColumn((key.received ? u"ALS"_s : u"VES"_s) + key.account + u"-N0="_s
                                                    + QString::number(key.order),
                                                nan, months[m]);
            projectedColumn[m] = addColumn(projectedColumnName(months[m] % 12 + 1), 0, months[m]);
        }

        // Each open line adds to its order's column of its due month and
        // to the projected balance of that month and every later one.
        std::vector<std::vector<double>> change(std::size_t(stockCount), std::vector<double>(months.size() + 1, 0));
        for (const Line &l : lines) {
            const int r = rowOfLine(l);
            if (r < 0 || !l.lineOpen || !l.due.isValid() || !(l.received || l.given))
                continue;
            const int key = monthKey(l.due);
            // A due month that has no column counts from the next one that does: with March and
            // May present, April goes to May. One later than all of them lands in the extra last
            // slot, which exists to keep the index in range and is not read by the sum below.
            const auto from = std::lower_bound(months.begin(), months.end(), key) - months.begin();
            change[std::size_t(r)][std::size_t(from)] += sign(l) * l.open;
            const int m = monthIndex(key);
            if (m < 0)
                continue;
            const auto column = pairColumn.find(PairKey{m, l.received, l.order, l.account});
            if (column == pairColumn.end())
                continue;
            double &cell = columns[std::size_t(column->second)][std::size_t(r)];
            // The first quantity replaces the NaN, since adding to NaN would stay NaN; further
            // lines of the same order and stock add up.
            cell = (cell != cell ? 0 : cell) + l.open;
        }
        for (int r = 0; r < stockCount; ++r) {
            // Carries the balance from month to month: 50 on hand, 20 given in March and 30
            // received in April show 70 and then 40.
            double running = balance[std::size_t(r)];
            for (std::size_t m = 0; m < months.size(); ++m) {
                running += change[std::size_t(r)][m];
                columns[std::size_t(projectedColumn[m])][std::size_t(r)] = running;
            }
        }
    }

    // Turns the figures from one vector per column into one per stock row, the form in which
    // openCursor() writes them.
    t.values.assign(std::size_t(stockCount), std::vector<double>(columns.size()));
    for (std::size_t col = 0; col < columns.size(); ++col)
        for (int r = 0; r < stockCount; ++r)
            t.values[std::size_t(r)][col] = columns[col][std::size_t(r)];
}

void OrderCrossTab::run(const CrossTabConditions &conditions)
{
    Table table;
    // Built into a local table before the dataset is touched, so an exception from a query leaves
    // the previous result in place.
    d->build(conditions, table);
    CrossTabRows &rows = d->rows;
    rows.close();
    // The number and names of the columns depend on the data, so the fields are declared anew on
    // each run, while the dataset is closed.
    rows.clearFields();
    for (const CardColumn &column : CardColumns) {
        const QString name = QString::fromUtf16(column.name);
        rows.addField(name, FieldType::Text, 255).setLabel(crossTabCaption(name));
    }
    for (qsizetype i = 0; i < table.names.size(); ++i)
        rows.addField(table.names[i], FieldType::Float).setLabel(table.captions[i]);
    framework::FormatAyarlaDxMem(rows, d->session);
    // openCursor() reads the table during open(), so it must be in place by then. The rows are
    // then in the store, and the table is emptied rather than kept as a second copy.
    rows.table = std::move(table);
    rows.open();
    rows.table = {};
}

} // namespace vexa::orders
