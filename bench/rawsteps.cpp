/*
 * Issues the SQL of steps that whole paths share, through a RawConnection the caller owns. The
 * dictionary, form and list design functions read their results whole and keep nothing, so only
 * their statements and order matter. RawHistory does keep what it reads: the constructor works out
 * table layouts, write() decides whether to copy, and copy() selects records, takes their keys
 * with rawKey() and inserts them through RawRowInserts. It then calls itself for the child tables,
 * passing each new history key down as the parent.
 */
#include "bench/rawsteps.h"

#include "platform/db/sqldialect.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::bench {

// The counter ends on the last key of the block, so the first is count - 1 below it. With the
// counter at 40, a largest table key of 57 and count 3, the UPDATE gives 60 and the result is 58.
// With a largest key of 30 the subquery is NULL, the counter gives 43 and the result is 41.
double rawKey(RawConnection &raw, const QString &counter, const QString &table, const QString &column, int count)
{
    const QString sql = u"UPDATE NOLAR SET FLAGNO = COALESCE((SELECT MAX(%2) FROM %1 WHERE %2 > COALESCE(NOLAR.FLAGNO, 0)), "
                        "NOLAR.FLAGNO, 0) + :ADET WHERE FLAG = :FLAG RETURNING FLAGNO"_s.arg(table, column);
    const platform::SqlParams flag{{u"FLAG"_s, counter}};
    const platform::SqlParams taken{{u"ADET"_s, count}, {u"FLAG"_s, counter}};
    double key = 0;
    // False when the UPDATE met no row, which means the counter does not exist yet.
    const auto take = [&] { return raw.run(sql, taken, [&](const RawRow &row) { key = row.number(0); }) > 0; };
    if (take())
        return key - (count - 1);
    // Starts at 0, as the second take() lifts it over the table's keys anyway. DO NOTHING lets a
    // row inserted meanwhile by another connection stand.
    raw.run(u"INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, 0) ON CONFLICT (FLAG) DO NOTHING"_s, flag);
    if (!take())
        qFatal("the counter %s gives no key", qPrintable(counter));
    return key - (count - 1);
}

// 60 columns give 16 rows a statement (960 values), 30 columns are held to 25, and more than 1000
// columns still give 1. The inner max keeps an empty column list from dividing by zero.
RawRowInserts::RawRowInserts(RawConnection &raw, const QString &table, const QStringList &columns)
    : m_raw(raw)
    , m_table(table)
    , m_columns(columns)
    , m_rowsPerStatement(std::clamp(1000 / std::max<int>(1, int(columns.size())), 1, 25))
{
}

// Values lie flat, row after row, so `values` must hold exactly one per column: a short or long
// row would shift the ones after it.
void RawRowInserts::add(const QVariantList &values)
{
    m_values.append(values);
    if (m_values.size() < qsizetype(m_rowsPerStatement) * m_columns.size())
        return;
    if (m_full.isEmpty())
        m_full = statement(m_rowsPerStatement);
    m_raw.runPositional(m_full, m_values);
    m_values.clear();
}

// Must be called after the last add(): nothing else writes the rows still waiting, and the
// destructor does not.
void RawRowInserts::finish()
{
    if (m_values.isEmpty())
        return;
    m_raw.runPositional(statement(int(m_values.size() / m_columns.size())), m_values);
    m_values.clear();
}

// Placeholders are numbered through all rows, as runPositional() binds by a name's first place and
// a repeated name would take one value twice. With 3 columns the second row is (:V3, :V4, :V5).
// Table and column names go in as given, so they must already be fit for SQL.
QString RawRowInserts::statement(int rows) const
{
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (qsizetype c = 0; c < m_columns.size(); ++c)
            row << u":V"_s + QString::number(r * m_columns.size() + c);
        tuples << u'(' + row.join(u", "_s) + u')';
    }
    return u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s) + u") VALUES "_s + tuples.join(u", "_s);
}

void rawDictionary(RawConnection &raw, const QString &table)
{
    const platform::SqlParams of{{u"DOSYA"_s, table}};
    // NOTNULL is an operator keyword in SQLite and PostgreSQL, hence the quotes around the column.
    raw.readAll(u"SELECT SADI, SACIK, TIP, BOY, \"NOTNULL\" AS ZORUNLU FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"_s, of);
    raw.readAll(u"SELECT F.ALANADI FROM YIND I JOIN YINDFIELD F ON F.IKOD = I.IKOD WHERE I.DOSYA = :DOSYA AND I.PK = 'T' "
                "ORDER BY F.INDFLDNO"_s,
                of);
}

void rawFormItems(RawConnection &raw, const QString &menu, const QString &object, const QString &user)
{
    const platform::SqlParams form{{u"XOBJ"_s, object}};
    raw.readAll(u"SELECT DOSYA, FFIELD, TIP, BOY, FKEYFIELD, LDOSYA, LKEYFIELD, LRFIELD FROM YDBLOOKUP WHERE "
                "UPPER(MENU_DEFINE) = UPPER(:MENU) AND AKTIF = 'E' ORDER BY REFNO, DOSYA, FFIELD"_s,
                {{u"MENU"_s, menu}});
    raw.readAll(u"SELECT COUNT(*) AS CNT FROM YITMLKD WHERE XOBJ = :XOBJ"_s, form);
    raw.readAll(u"SELECT XOBJ, XOBJNAME, XITM, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, XITMTIP, XITMSAY, XLTABLE, "
                "XLFILTER, XLORDER, XLKEY, XINDEX, XTAB, XNULL, XREADONLY, XDEFVALUE, ITEMLIST, ITEMVALUE FROM YITML "
                "WHERE XOBJ = :XOBJ ORDER BY XTAB, XITM"_s,
                form);
    raw.readAll(u"SELECT NTOP, NLEFT, NWIDTH, NHEIGHT FROM FORMPOS WHERE KNO = :KNO AND FRMNAME = :FRMNAME ORDER BY REFNO "
                "LIMIT 1"_s,
                {{u"KNO"_s, user}, {u"FRMNAME"_s, menu}});
}

void rawListDesign(RawConnection &raw, const QString &code, const QString &table, ListDesignReads reads)
{
    const platform::SqlParams design{{u"RKODU"_s, code}, {u"RAPNO"_s, u"01"_s}};
    const QString defaultDesign = u"SELECT RAPNO FROM YRAPHAR WHERE SECDIZ = 'L' AND COALESCE(SECTIP, '') = 'M' AND "
                                  "RKODU = :RKODU AND DEFRAP = 'E' ORDER BY RAPHARNO"_s;
    QStringList layouts{u"YRAPHAR"_s};
    if (reads.ownLayouts)
        layouts << u"YRAPHARM"_s;
    raw.readAll(defaultDesign, {{u"RKODU"_s, code}});
    for (const QString &layout : std::as_const(layouts))
        raw.readAll(u"SELECT SECTIP, SADI, LSIRA, SAHA, BOY, TOPLAM, GETDEC, TIP FROM %1 WHERE SECDIZ = 'L' AND "
                    "RKODU = :RKODU AND RAPNO = :RAPNO ORDER BY RAPHARNO"_s.arg(layout),
                    design);
    raw.readAll(u"SELECT DOSYA, SADI FROM YSAHA WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, table}});
    // Asked first because a SELECT on an absent table would be refused by the server, and that
    // stops the program.
    if (raw.tableExists(u"YLISTEHESAP"_s))
        raw.readAll(u"SELECT SAHA, DUZGRID, IFADE FROM YLISTEHESAP"_s);
    if (!reads.columnOrder)
        return;
    raw.readAll(defaultDesign, {{u"RKODU"_s, code}});
    for (const QString &layout : std::as_const(layouts))
        raw.readAll(u"SELECT COALESCE(LSIRA, 0) AS LSIRA FROM %1 WHERE SECDIZ = 'L' AND COALESCE(SECTIP, '') = 'M' AND "
                    "RKODU = :RKODU AND RAPNO = :RAPNO ORDER BY RAPHARNO"_s.arg(layout),
                    design);
}

namespace {

// The order is tied to the values copy() puts first in each row. The names are also kept out of
// the copied columns, so none stands twice in the INSERT.
const QStringList LeadingColumns{u"LOGREFNO"_s, u"LOGREFNOUST"_s, u"LOGUSER"_s, u"LOGTARIH"_s, u"LOGTIP"_s, u"LOGACIK"_s};

} // namespace

RawHistory::RawHistory(RawConnection &raw, const QString &table, const QString &user, const QStringList &children)
    : m_raw(raw)
    , m_user(user)
    , m_header(layoutOf(table))
{
    for (const QString &child : children)
        m_children << layoutOf(child);
}

// Copies only columns found in both the table and its _LOG table, in the latter's order. `copied`
// keeps the plain names for lookup in a row, while `columns` holds them as SQL identifiers behind
// the leading ones; both must stay in step.
RawHistory::Layout RawHistory::layoutOf(const QString &table)
{
    Layout layout;
    layout.table = table;
    const QStringList own = m_raw.columnsOf(table);
    for (const QString &column : m_raw.columnsOf(table + u"_LOG"_s))
        if (!LeadingColumns.contains(column, Qt::CaseInsensitive) && own.contains(column, Qt::CaseInsensitive))
            layout.copied << column;
    m_raw.run(u"SELECT F.ALANADI FROM YINDFIELD F JOIN YIND I ON I.IKOD = F.IKOD WHERE I.DOSYA = :DOSYA AND I.PK = 'T' "
              "ORDER BY F.INDFLDNO"_s,
              {{u"DOSYA"_s, table}}, [&](const RawRow &row) { layout.keys << row.text(0).trimmed(); });
    layout.columns = LeadingColumns;
    for (const QString &c : std::as_const(layout.copied))
        layout.columns << platform::SqlDialect::identifier(c);
    return layout;
}

void RawHistory::write(const QString &where, const platform::SqlParams &params, const QString &kind)
{
    if (m_raw.scalar(u"SELECT LOGDOSYA FROM YDOSYAL WHERE DOSYA = :DOSYA"_s, {{u"DOSYA"_s, m_header.table}}).toString()
        != u"E"_s)
        return;
    // Read once and passed down, so header and child rows of one write carry the same time.
    const QVariant when = m_raw.scalar(u"SELECT GETDATE() AS BUGUN"_s);
    copy(m_header, where, params, 0, when, kind);
}

void RawHistory::copy(const Layout &layout, const QString &where, const platform::SqlParams &params, double parent,
                      const QVariant &when, const QString &kind)
{
    // The result is not used: the child tables copied are those given to the constructor.
    m_raw.run(u"SELECT DOSYA FROM YDOSYAL WHERE RLTNDOSYA = :RLTNDOSYA AND LOGDOSYA = 'E' ORDER BY DOSYA"_s,
              {{u"RLTNDOSYA"_s, layout.table}}, [](const RawRow &row) { row.readEach(); });
    QStringList order;
    for (const QString &key : layout.keys)
        order << platform::SqlDialect::identifier(key);
    // The records in plain lists, the copied and key columns found once by name.
    std::vector<QVariantList> records;
    std::vector<int> copied, keys;
    m_raw.run(u"SELECT * FROM "_s + layout.table + where + (order.isEmpty() ? QString() : u" ORDER BY "_s + order.join(u',')),
              params, [&](const RawRow &row) {
                  // Positions are the same for the whole result, so the first row settles them.
                  if (records.empty()) {
                      for (const QString &column : layout.copied)
                          copied.push_back(row.indexOf(column));
                      for (const QString &column : layout.keys)
                          keys.push_back(row.indexOf(column));
                  }
                  records.push_back(row.values());
              });
    // Leaves before rawKey(), so an empty selection does not move the counter.
    if (records.empty())
        return;
    const QString history = layout.table + u"_LOG"_s;
    const double firstKey = rawKey(m_raw, history + u"REFNO"_s, history, u"LOGREFNO"_s, int(records.size()));
    RawRowInserts inserts(m_raw, history, layout.columns);
    for (std::size_t r = 0; r < records.size(); ++r) {
        QVariantList values{firstKey + double(r), parent, m_user, when, kind, u""_s};
        for (const int c : copied)
            values << records[r].at(c);
        inserts.add(values);
    }
    inserts.finish();
    // Compared by address: only the header layout has children, which ends the recursion after one
    // level.
    if (&layout != &m_header)
        return;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const QVariantList &record = records[r];
        // Must equal the LOGREFNO inserted for this record above, since the child rows store it as
        // LOGREFNOUST.
        const double logKey = firstKey + double(r);
        // The children of this record: those of its key.
        QStringList conditions;
        platform::SqlParams keyValues;
        for (qsizetype k = 0; k < layout.keys.size(); ++k) {
            // arg() fills both places: key A gives (A = :A), and keys A and B join to ((A = :A)
            // AND (B = :B)). The child tables must therefore name these columns as the header
            // does.
            conditions << u"(%1 = :%1)"_s.arg(layout.keys.at(k));
            keyValues.append({layout.keys.at(k), record.at(keys[std::size_t(k)])});
        }
        const QString key = conditions.size() > 1 ? u'(' + conditions.join(u" AND "_s) + u')' : conditions.join(QString());
        for (const Layout &child : std::as_const(m_children))
            copy(child, u" WHERE "_s + key, keyValues, logKey, when, kind);
    }
}

} // namespace vexa::bench
