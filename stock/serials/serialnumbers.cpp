/*
 * Moves the serial numbers of movement and count lines between their tables and a memory dataset,
 * and works out which serials are in stock. The public movement and count routines are thin: they
 * choose a table and pass it to the shared load, countsMatch, remove and save. A document is
 * loaded first and edited in memory. Saving then checks the counts, deletes the stored rows and
 * inserts the memory's rows again. The in-stock queries share one join and one HAVING test, and
 * serialStockCondition supplies a WHERE condition whose values the caller binds.
 */
#include "stock/serials/serialnumbers.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/stockmessages.h"

#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;
using vexa::platform::Dataset;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

/// One of the two serial tables and the line column its quantity is in.
struct SerialTable
{
    QString name;
    QString quantity;
};

// The name goes into the SQL text unquoted and the quantity is looked up as a field of the line
// dataset, so both have to be fixed identifiers and not input.
const SerialTable Movements{u"STOKHAR_SNO"_s, u"MIKTAR"_s};
const SerialTable Counts{u"SAYIM_SNO"_s, u"DEPOSAY"_s};

double number(const Dataset &dataset, const QString &field)
{
    return dataset.fieldByName(field).asFloat();
}

/// Runs `work` on the current line, or on every line from the first (the
/// dataset left on its first line).
void forLines(Dataset &lines, SerialLines which, const std::function<void()> &work)
{
    // An empty dataset has no current line, so nothing runs. `work` must not move `lines`, because
    // the loop below steps on from wherever it leaves them.
    if (which == SerialLines::Current) {
        if (!lines.isEmpty())
            work();
        return;
    }
    {
        // The inner block ends the hold before the closing move to the first line.
        const platform::HeldControls held(lines);
        for (lines.first(); !lines.eof(); lines.next())
            work();
    }
    lines.first();
}

/// A line's serials in the order they were entered (their place, SIRANO);
/// rows of no place (copied to a line rather than entered on it, or stored
/// before places were kept) first, by serial.
const QString EntryOrder = u" ORDER BY COALESCE(SIRANO, 0), SERINO"_s;

/// The memory column a line's serials are told by, and the line's value
/// of it.
QString memoryKeyColumn(SerialKey key)
{
    // This pairs with lineKeyColumn: a memory row belongs to a line when the two columns hold
    // equal values. By REFNO the names differ, STHARREFNO in the memory against REFNO on the line;
    // by UREFNO they are the same.
    return key == SerialKey::Urefno ? u"UREFNO"_s : u"STHARREFNO"_s;
}
QString lineKeyColumn(SerialKey key)
{
    return key == SerialKey::Urefno ? u"UREFNO"_s : u"REFNO"_s;
}

// Replaces whatever the memory held, so serials typed but not saved are lost. The stored rows are
// only read.
void load(core::Session &session, const SerialTable &table, SerialKey key, Dataset &memory, Dataset &lines,
          SerialLines which)
{
    if (!memory.isActive())
        memory.open();
    {
        const platform::HeldControls held(memory);
        // Deleting shortens the dataset, so the loop takes the first row each time until none is
        // left instead of stepping through.
        while (!memory.isEmpty()) {
            memory.first();
            memory.deleteRecord(Dataset::RowWrite::AlreadyStored);
        }
        const QString column = memoryKeyColumn(key);
        // One statement is run again for each line with a new key. SIRANO only sorts here and is
        // not copied, so from now on a serial's place is simply its position in the memory. Stored
        // places 0, 0 and 3 are saved back as 1, 2 and 3.
        platform::Query q(session.DBConn, u"SELECT STHARREFNO, SERINO, ACIKLAMA, UREFNO FROM "_s + table.name
                                              + u" WHERE "_s + column + u" = :KEY"_s + EntryOrder);
        forLines(lines, which, [&] {
            q.bind(u"KEY"_s, number(lines, lineKeyColumn(key))).exec();
            while (q.next()) {
                memory.append();
                for (const QString &name : {u"STHARREFNO"_s, u"SERINO"_s, u"ACIKLAMA"_s, u"UREFNO"_s})
                    memory.fieldByName(name).setValue(q.value(name));
                memory.post(Dataset::RowWrite::AlreadyStored);
            }
        });
    }
}

// Counts the memory rows per key once, then compares each line with its count. A line of quantity
// 3 fails with 2 serials and passes with 3 or with none. A fractional quantity such as 2.5 fails
// as soon as the line has a serial. With a closed memory there are no counts, so every line
// passes.
bool countsMatch(const SerialTable &table, SerialKey key, Dataset &memory, Dataset &lines, SerialLines which)
{
    QHash<double, int> counts;
    if (memory.isActive()) {
        const int column = memory.fieldByName(memoryKeyColumn(key)).index();
        for (int recNo = 1; recNo <= memory.recordCount(); ++recNo)
            ++counts[memory.valueAt(recNo, column).toDouble()];
    }
    bool match = true;
    forLines(lines, which, [&] {
        const int count = counts.value(number(lines, lineKeyColumn(key)));
        // forLines cannot be stopped early, so after the first mismatch the remaining lines are
        // walked without comparing them.
        if (match && count > 0 && double(count) != number(lines, table.quantity))
            match = false;
    });
    return match;
}

/// The distinct STHARREFNO values of the memory rows, in order.
QList<double> storedKeys(Dataset &memory)
{
    // The set finds repeats while the list keeps the order of first appearance, so remove runs one
    // delete per key. A closed memory gives no keys and so deletes nothing.
    QList<double> keys;
    if (!memory.isActive())
        return keys;
    QSet<double> seen;
    const int column = memory.fieldByName(u"STHARREFNO"_s).index();
    for (int recNo = 1; recNo <= memory.recordCount(); ++recNo) {
        const double key = memory.valueAt(recNo, column).toDouble();
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    }
    return keys;
}

/// The origin of the current line when it is one line, itself a
/// counterpart; none otherwise.
std::optional<double> currentOrigin(Dataset &lines, SerialLines which)
{
    if (which == SerialLines::All || lines.isEmpty())
        return std::nullopt;
    const double origin = number(lines, u"REFNOK"_s);
    return origin > 0 ? std::optional<double>(origin) : std::nullopt;
}

void remove(core::Session &session, const SerialTable &table, SerialKey key, Dataset &memory, Dataset &lines,
            SerialLines which, bool counterparts)
{
    const std::optional<double> origin = currentOrigin(lines, which);
    QString sql = u"DELETE FROM "_s + table.name + u" WHERE STHARREFNO = :KEY"_s;
    if (origin)
        sql += u" OR STHARREFNO = :ORIGIN"_s;
    else if (counterparts && key == SerialKey::Refno)
        sql += u" OR STHARREFNO IN (SELECT REFNO FROM STOKHAR WHERE REFNOK = :KEY)"_s;
    platform::Query q(session.DBConn, sql);
    for (const double stored : storedKeys(memory)) {
        // The subquery form uses :KEY twice, and this one bind is meant for both places.
        q.bind(u"KEY"_s, stored);
        if (origin)
            q.bind(u"ORIGIN"_s, *origin);
        q.exec();
    }
}

void save(core::Session &session, const SerialTable &table, SerialKey key, Dataset &memory, Dataset &lines,
          double movementKey, SerialLines which, bool counterparts)
{
    // The check has to come before the delete, because nothing later in this routine restores
    // deleted rows.
    if (!countsMatch(table, key, memory, lines, which))
        core::refuse(session, messages::SerialCountDiffers);
    // With Current this set holds a single key, so the memory rows of other lines are dropped
    // below as well.
    QSet<double> lineKeys;
    forLines(lines, which, [&] { lineKeys.insert(number(lines, lineKeyColumn(key))); });
    // For All, forLines has just returned to the first line, so this is the first line's UREFNO. A
    // line dataset without that column gives 0.
    const double currentUrefNo = lines.isEmpty() || !lines.findField(u"UREFNO"_s) ? 0 : number(lines, u"UREFNO"_s);

    // This must run before the memory is pruned. The rows of a line taken off the document are
    // still in the memory here, and their keys are what gets its stored serials deleted.
    remove(session, table, key, memory, lines, which, counterparts);
    if (!memory.isActive())
        return;
    const platform::HeldControls held(memory);
    const QString keyColumn = memoryKeyColumn(key);
    // The loop steps only when it keeps a row: after a delete the following row is the current
    // one, and a further next() would skip it.
    for (memory.first(); !memory.eof();) {
        if (!lineKeys.contains(number(memory, keyColumn)))
            memory.deleteRecord(Dataset::RowWrite::AlreadyStored);
        else
            memory.next();
    }
    platform::Query insert(session.DBConn, u"INSERT INTO "_s + table.name
                                               + u" (STHARREFNO, SERINO, ACIKLAMA, UREFNO, SIRANO) "
                                                 "VALUES (:STHARREFNO, :SERINO, :ACIKLAMA, :UREFNO, :SIRANO)"_s);
    // These references are fetched once and read the memory's current row, so their values change
    // as the loop below moves.
    const platform::Field &stharRefNo = memory.fieldByName(u"STHARREFNO"_s);
    const platform::Field &serial = memory.fieldByName(u"SERINO"_s);
    const platform::Field &note = memory.fieldByName(u"ACIKLAMA"_s);
    const platform::Field &line = memory.fieldByName(keyColumn);
    // Each serial's place among its line's, in the order the memory holds them.
    QHash<double, int> places;
    for (memory.first(); !memory.eof(); memory.next()) {
        const bool byRefNo = key == SerialKey::Refno;
        // By UREFNO the row's own STHARREFNO is ignored and every serial goes under `movementKey`.
        insert.bind(u"STHARREFNO"_s, byRefNo ? stharRefNo.asFloat() : movementKey)
            .bind(u"SERINO"_s, serial.asString())
            .bind(u"ACIKLAMA"_s, note.asString())
            .bind(u"UREFNO"_s, byRefNo ? 0.0 : currentUrefNo)
            .bind(u"SIRANO"_s, ++places[line.asFloat()])
            .exec();
    }
}

} // namespace

void defineSerialFields(core::Session &session, Dataset &memory)
{
    core::AlanlariOlustur(session, u"STOKHAR_SNO"_s, memory);
}

void SeriNoYukle(core::Session &session, SerialKey key, Dataset &memory, Dataset &lines, SerialLines which)
{
    load(session, Movements, key, memory, lines, which);
}

bool serialCountsMatch(SerialKey key, Dataset &memory, Dataset &lines, SerialLines which)
{
    return countsMatch(Movements, key, memory, lines, which);
}

void SeriNoKaydet(core::Session &session, SerialKey key, Dataset &memory, Dataset &lines, double movementKey,
                  SerialLines which)
{
    save(session, Movements, key, memory, lines, movementKey, which, true);
}

void SeriNoSil(core::Session &session, SerialKey key, Dataset &memory, Dataset &lines, SerialLines which)
{
    remove(session, Movements, key, memory, lines, which, true);
}

QStringList lineSerials(platform::Database &db, double refNo)
{
    platform::Query q(db, u"SELECT SERINO FROM STOKHAR_SNO WHERE STHARREFNO = :REFNO"_s + EntryOrder);
    q.exec({{u"REFNO"_s, refNo}});
    QStringList serials;
    while (q.next())
        serials << q.value(0).toString();
    return serials;
}

void SeriNoFisSil(core::Session &session, const QString &gc, double fisNo)
{
    // The subquery yields NULL when no line matches, and an equality with NULL is never true, so
    // nothing is deleted then.
    session.DBConn.exec(u"DELETE FROM STOKHAR_SNO WHERE STHARREFNO = "
                        "(SELECT REFNO FROM STOKHAR WHERE FISNO = :FISNO AND GC = :GC ORDER BY REFNO LIMIT 1)"_s,
                        {{u"FISNO"_s, fisNo}, {u"GC"_s, gc}});
}

void SayimSeriNoYukle(core::Session &session, Dataset &memory, Dataset &lines, SerialLines which)
{
    load(session, Counts, SerialKey::Refno, memory, lines, which);
}

bool countSerialCountsMatch(Dataset &memory, Dataset &lines, SerialLines which)
{
    return countsMatch(Counts, SerialKey::Refno, memory, lines, which);
}

void SayimSeriNoKaydet(core::Session &session, Dataset &memory, Dataset &lines, SerialLines which)
{
    // The movement key is 0 because saving by REFNO never reads it. The last argument keeps the
    // delete away from the STOKHAR subquery.
    save(session, Counts, SerialKey::Refno, memory, lines, 0, which, false);
}

void SayimSeriNoSil(core::Session &session, Dataset &memory, Dataset &lines, SerialLines which)
{
    remove(session, Counts, SerialKey::Refno, memory, lines, which, false);
}

SqlCondition serialStockCondition(const QString &stockCode, const QString &depot,
                                  const std::optional<BeforeLine> &before, const QString &alias)
{
    const auto column = [&alias](const QString &name) -> QString { return alias + u'.' + name; };
    SqlCondition condition =
        SqlCondition::equals(column(u"STOKKOD"_s), stockCode) && SqlCondition::equals(column(u"DEPOKOD"_s), depot);
    if (!before)
        return condition;
    const QString date = column(u"TARIH"_s);
    const QString refNo = column(u"REFNO"_s);
    const QString origin = u"COALESCE("_s + column(u"REFNOK"_s) + u", 0)"_s;
    const SqlCondition earlier(date + u" < :SN_TARIH OR ("_s + date + u" = :SN_TARIH AND "_s + origin + u" = 0 AND "_s
                                   + refNo + u" < :SN_REFNO) OR ("_s + origin + u" > 0 AND "_s + origin
                                   + u" < :SN_REFNO)"_s,
                               {{u"SN_TARIH"_s, before->TARIH}, {u"SN_REFNO"_s, before->REFNO}});
    return condition && earlier;
}

namespace {

/// A serial is in stock when more entry lines than exit lines carry it.
const QString InStock = u" HAVING SUM(CASE WHEN S.GC = 'G' THEN 1 ELSE 0 END) "
                        "- SUM(CASE WHEN S.GC = 'C' THEN 1 ELSE 0 END) > 0"_s;
// Conditions passed to the queries below must use these aliases, N for the serial row and S for
// the movement. The inner join leaves out serial rows whose movement is gone.
const QString SerialsOfMovements = u" FROM STOKHAR_SNO N JOIN STOKHAR S ON S.REFNO = N.STHARREFNO"_s;

} // namespace

QString serialsInStockSql(const SqlCondition &condition)
{
    // MAX passes over NULL, so exit lines add no description, and of several entry descriptions
    // the one sorting last is taken. A serial entered twice and taken out once has a balance of 1
    // and is listed; at 0 it is not.
    return u"SELECT N.SERINO, MAX(CASE WHEN S.GC = 'G' THEN N.ACIKLAMA END) AS ACIKLAMA"_s + SerialsOfMovements
           + condition.where() + u" GROUP BY N.SERINO"_s + InStock + u" ORDER BY N.SERINO"_s;
}

QHash<QString, QStringList> depotSerialsInStock(platform::Database &db, const QString &depot,
                                                const SqlCondition &items)
{
    const SqlCondition condition = SqlCondition::equals(u"S.DEPOKOD"_s, depot) && items;
    // Grouping by item as well keeps a balance for each item, so a serial used by two items is
    // judged separately for each.
    platform::Query q(db, u"SELECT S.STOKKOD, N.SERINO"_s + SerialsOfMovements + condition.where()
                              + u" GROUP BY S.STOKKOD, N.SERINO"_s + InStock + u" ORDER BY S.STOKKOD, N.SERINO"_s);
    q.bind(condition.params()).exec();
    QHash<QString, QStringList> serials;
    while (q.next())
        serials[q.value(0).toString()] << q.value(1).toString();
    return serials;
}

QStringList serialsInStock(platform::Database &db, const SqlCondition &condition)
{
    platform::Query q(db, serialsInStockSql(condition));
    q.bind(condition.params()).exec();
    QStringList serials;
    while (q.next())
        serials << q.value(0).toString();
    return serials;
}

bool isSerialInStock(platform::Database &db, const QString &serial, const SqlCondition &condition)
{
    // The extra equality goes into the WHERE clause, before the grouping, so only this serial's
    // movements are summed and the result has at most one row.
    return !serialsInStock(db, condition && SqlCondition::equals(u"N.SERINO"_s, serial)).isEmpty();
}

} // namespace vexa::stock
