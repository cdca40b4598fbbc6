/*
 * Reads and writes named panel arrangements, one table row per set and stage. Reading joins the
 * board's stage table with the set's rows; a hidden stage keeps its row but lacks the "X" in
 * AKTIF. Opening and saving both bring the set in line with the current stages, so stages added or
 * deleted since the last save are taken care of there. Values are bound as parameters, while table
 * and column names are put into the SQL text after a check in the constructor.
 */
#include "framework/boards/screensets.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::Query;
using platform::SqlParams;
using platform::Transaction;

namespace {

const QString SetName = u"EKRSETNAME"_s;

} // namespace

// The board is kept by reference and must outlive this object. Its names are checked once here,
// and the methods below then use them in SQL text without a further check.
ScreenSets::ScreenSets(platform::Database &db, const BoardDescription &board)
    : m_db(db)
    , m_board(board)
{
    platform::SqlCondition::checkIdentifier(board.stageTable);
    platform::SqlCondition::checkIdentifier(board.screenSetTable);
    for (const QString &column : board.stageColumns)
        platform::SqlCondition::checkIdentifier(column);
}

QStringList ScreenSets::names() const
{
    Query q(m_db, u"SELECT EKRSETNAME FROM %1 GROUP BY EKRSETNAME ORDER BY EKRSETNAME"_s.arg(m_board.screenSetTable));
    q.exec();
    QStringList names;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (!name.trimmed().isEmpty())
            names << name;
    }
    return names;
}

// Opens no transaction of its own, so that `save` can run it inside the one it already holds;
// other callers go through `complete`. The delete comes first and drops rows whose stage is gone,
// then the insert adds the missing ones.
void ScreenSets::completeIn(const QString &name) const
{
    const SqlParams set{{SetName, name}};
    m_db.exec(u"DELETE FROM %1 WHERE EKRSETNAME = :EKRSETNAME AND EKIPNO NOT IN (SELECT EKIPNO FROM %2)"_s.arg(
                  m_board.screenSetTable, m_board.stageTable),
              set);
    // The empty AKTIF is what keeps an added stage hidden: `open` asks for "X".
    m_db.exec(u"INSERT INTO %1 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) "
              "SELECT :EKRSETNAME, EKIPNO, 150, 200, 200, 200, '' FROM %2 "
              "WHERE EKIPNO NOT IN (SELECT EKIPNO FROM %1 WHERE EKRSETNAME = :EKRSETNAME)"_s.arg(m_board.screenSetTable,
                                                                                                m_board.stageTable),
              set);
}

void ScreenSets::complete(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return;
    Transaction tx(m_db);
    completeIn(name);
    tx.commit();
}

// `condition` becomes part of the SQL text, so it must be fixed text from this class, with its
// values passed in `params`. The join leaves out a stage that has no row in the set.
QList<StageRow> ScreenSets::read(const QString &condition, SqlParams params) const
{
    QString columns = u"M.EKIPNO, M.EKIPADI, M.DETAY, M.EKIPRENK, M.BTNRENK"_s;
    for (const QString &column : m_board.stageColumns)
        columns += u", M."_s + column;
    Query q(m_db, u"SELECT %1, T.NWIDTH, T.NHEIGHT, T.NLEFT, T.NTOP FROM %2 M, %3 T "
                  "WHERE T.EKIPNO = M.EKIPNO AND T.EKRSETNAME = :EKRSETNAME AND %4 ORDER BY M.EKIPNO"_s.arg(
                      columns, m_board.stageTable, m_board.screenSetTable, condition));
    q.exec(params);
    QList<StageRow> rows;
    while (q.next()) {
        StageRow row;
        row.EKIPNO = q.number(u"EKIPNO"_s);
        row.EKIPADI = q.text(u"EKIPADI"_s);
        row.detail = q.text(u"DETAY"_s).trimmed() == u"E"_s;
        row.EKIPRENK = quint32(q.integer(u"EKIPRENK"_s));
        row.BTNRENK = quint32(q.integer(u"BTNRENK"_s));
        row.place = QRect(int(q.integer(u"NLEFT"_s)), int(q.integer(u"NTOP"_s)), int(q.integer(u"NWIDTH"_s)),
                          int(q.integer(u"NHEIGHT"_s)));
        for (const QString &column : m_board.stageColumns)
            row.columns.insert(column, q.text(column));
        rows << row;
    }
    return rows;
}

QList<StageRow> ScreenSets::open(const QString &name) const
{
    complete(name);
    return read(u"T.AKTIF = :AKTIF"_s, {{SetName, name}, {u"AKTIF"_s, u"X"_s}});
}

// Does not complete the set first, unlike `open`, so a stage added since the last completion gives
// no result here.
std::optional<StageRow> ScreenSets::stage(double ekipno, const QString &name) const
{
    const QList<StageRow> rows = read(u"M.EKIPNO = :EKIPNO"_s, {{SetName, name}, {u"EKIPNO"_s, ekipno}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// Rewrites the whole set rather than updating rows. With stages 1, 2 and 3 and panels for 1 and 3,
// rows 1 and 3 are inserted with "X" and `completeIn` then adds 2 as hidden; a panel whose stage
// has since been deleted loses its row again.
void ScreenSets::save(const QString &name, const QList<PanelPlace> &panels) const
{
    Transaction tx(m_db);
    m_db.exec(u"DELETE FROM %1 WHERE EKRSETNAME = :EKRSETNAME"_s.arg(m_board.screenSetTable), {{SetName, name}});
    Query insert(m_db, u"INSERT INTO %1 (EKRSETNAME, EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, AKTIF) "
                       "VALUES (:EKRSETNAME, :EKIPNO, :NWIDTH, :NHEIGHT, :NLEFT, :NTOP, :AKTIF)"_s.arg(m_board.screenSetTable));
    for (const PanelPlace &panel : panels)
        insert.exec({{SetName, name},
                     {u"EKIPNO"_s, panel.EKIPNO},
                     {u"NWIDTH"_s, panel.place.width()},
                     {u"NHEIGHT"_s, panel.place.height()},
                     {u"NLEFT"_s, panel.place.x()},
                     {u"NTOP"_s, panel.place.y()},
                     {u"AKTIF"_s, u"X"_s}});
    completeIn(name);
    tx.commit();
}

void ScreenSets::remove(const QString &name) const
{
    Transaction tx(m_db);
    m_db.exec(u"DELETE FROM %1 WHERE EKRSETNAME = :EKRSETNAME"_s.arg(m_board.screenSetTable), {{SetName, name}});
    tx.commit();
}

} // namespace vexa::framework
