/*
 * Reads form designs for printing and changes stored designs with plain SQL, without an editing
 * dataset. formDesign() finds a master through readMaster(), then loads its items with readItems()
 * from the table that held it. copyDesign(), deleteDesign() and setDefault() share one sequence:
 * open a transaction, lock the counter, change the rows, commit. An exception on the way skips
 * commit(), so the transaction ends without storing anything.
 */
#include "printing/designs/designstore.h"

#include "core/counters/counterlock.h"
#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "printing/designs/designrows.h"
#include "printing/printingmessages.h"
#include "schema/rowcopy.h"

#include <algorithm>
#include <optional>

namespace vexa::printing {

using platform::Query;
using platform::SqlCondition;

namespace {


// readMaster() fetches its fields by these names, so a new field of FormDesignMaster has to be
// added both here and there.
const QString MasterColumns = QStringLiteral(
    "RKODU, RAPNO, SADI, XLEFT, XTOP, XHEIGHT, XWIDTH, YCINS, YAZTIP, YAZFONTNAME, YAZFONTSIZE, "
    "YAZPRNNAME, YAZSATIRARA, KAGITBOYUT, KAGITKAYNAK");

// `table` is Firm or Shipped, never data.
std::optional<FormDesignMaster> readMaster(platform::Database &db, const QString &table, const QString &code,
                                           const QString &number)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE SECDIZ = 'F' AND COALESCE(SECTIP, '') = 'M' AND RKODU = :RKODU ")
                      .arg(MasterColumns, table);
    // An empty number asks for the default master, marked "E" in DEFRAP. The SQL then has no
    // :RAPNO, which is why the bind below has the same condition.
    sql += number.isEmpty() ? QStringLiteral("AND DEFRAP = 'E' ") : QStringLiteral("AND RAPNO = :RAPNO ");
    // Several default masters: the lowest number wins.
    Query q(db, sql + QStringLiteral("ORDER BY RAPNO, RAPHARNO"));
    q.bind(QStringLiteral("RKODU"), code);
    if (!number.isEmpty())
        q.bind(QStringLiteral("RAPNO"), number);
    q.exec();
    if (!q.next())
        return std::nullopt;
    FormDesignMaster m;
    m.RKODU = q.text(QStringLiteral("RKODU"));
    m.RAPNO = q.text(QStringLiteral("RAPNO"));
    m.SADI = q.text(QStringLiteral("SADI"));
    m.XLEFT = int(q.integer(QStringLiteral("XLEFT")));
    m.XTOP = int(q.integer(QStringLiteral("XTOP")));
    m.XHEIGHT = int(q.integer(QStringLiteral("XHEIGHT")));
    m.XWIDTH = int(q.integer(QStringLiteral("XWIDTH")));
    m.YCINS = q.text(QStringLiteral("YCINS"));
    m.YAZTIP = q.text(QStringLiteral("YAZTIP"));
    m.YAZFONTNAME = q.text(QStringLiteral("YAZFONTNAME"));
    m.YAZFONTSIZE = int(q.integer(QStringLiteral("YAZFONTSIZE")));
    m.YAZPRNNAME = q.text(QStringLiteral("YAZPRNNAME"));
    m.YAZSATIRARA = int(q.integer(QStringLiteral("YAZSATIRARA")));
    m.KAGITBOYUT = q.text(QStringLiteral("KAGITBOYUT"));
    m.KAGITKAYNAK = q.text(QStringLiteral("KAGITKAYNAK"));
    return m;
}

// Uses the master's own code and number, not the request's: for a default design the requested
// number is empty, and the real one is known only from the master row.
QList<FormDesignItem> readItems(platform::Database &db, const QString &table, const FormDesignMaster &master)
{
    Query q(db, QStringLiteral("SELECT SADI, DOSYA, SAHA, YATAY, DIKEY, BOY, DOKTIP, GETDEC, TOPLAM FROM %1 "
                               "WHERE SECDIZ = 'F' AND COALESCE(SECTIP, '') = '' AND RKODU = :RKODU AND RAPNO = :RAPNO "
                               "ORDER BY RAPHARNO")
                    .arg(table));
    q.bind(QStringLiteral("RKODU"), master.RKODU).bind(QStringLiteral("RAPNO"), master.RAPNO).exec();
    QList<FormDesignItem> items;
    while (q.next()) {
        FormDesignItem item;
        item.SADI = q.text(QStringLiteral("SADI"));
        item.DOSYA = q.text(QStringLiteral("DOSYA"));
        item.SAHA = q.text(QStringLiteral("SAHA"));
        item.YATAY = int(q.integer(QStringLiteral("YATAY")));
        item.DIKEY = int(q.integer(QStringLiteral("DIKEY")));
        item.BOY = int(q.integer(QStringLiteral("BOY")));
        item.DOKTIP = q.text(QStringLiteral("DOKTIP"));
        // Kept as a QVariant so that NULL stays distinct from a stored 0.
        item.GETDEC = q.value(QStringLiteral("GETDEC"));
        item.TOPLAM = q.text(QStringLiteral("TOPLAM"));
        items << item;
    }
    return items;
}

} // namespace

DesignStore::DesignStore(core::Session &session) : m_session(session) {}

FormDesign DesignStore::formDesign(const QString &code, const QString &number) const
{
    platform::Database &db = m_session.DBConn;
    FormDesign design;
    std::optional<FormDesignMaster> master = readMaster(db, Firm, code, number);
    design.table = Firm;
    if (!master && number.isEmpty()) {
        master = readMaster(db, Shipped, code, number);
        // The table goes with the master, since the same code and number may hold different items
        // in the other table.
        design.table = Shipped;
    }
    if (!master)
        throw platform::UserError(messages::NoDesign);
    design.master = *master;
    design.items = readItems(db, design.table, design.master);
    return design;
}

void DesignStore::copyDesign(const QString &kind, const QString &code, const QString &number, const QString &newNumber)
{
    if (!isDesignNumber(newNumber))
        throw platform::UserError(messages::TwoDigitNumber);
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    core::lockCounter(db, Counter);
    // Any row counts here, so a list "03" stops the copying of form "01" to "03".
    const SqlCondition taken = SqlCondition::equals(QStringLiteral("RKODU"), code)
                               && SqlCondition::equals(QStringLiteral("RAPNO"), newNumber);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR") + taken.where(), taken.params()).toInt() > 0)
        throw platform::UserError(messages::NumberTaken);
    const schema::RowCopy copy(db, Firm, db, core::TableDictionary::read(db, Firm));
    QList<schema::RowCopy::Row> rows = copy.read(designRows(kind, code, number), {QStringLiteral("RAPHARNO")});
    if (rows.isEmpty())
        throw platform::UserError(messages::NoDesign);
    for (schema::RowCopy::Row &row : rows) {
        // These three values replace the ones read. Clearing DEFRAP matters when the source is the
        // default: a copy of default "01" as "03" would otherwise give the code two defaults.
        row.insert(QStringLiteral("RAPHARNO"), core::NoAl(m_session, Counter, Firm, QStringLiteral("RAPHARNO")));
        row.insert(QStringLiteral("RAPNO"), newNumber);
        row.insert(QStringLiteral("DEFRAP"), QString());
    }
    copy.insert(rows);
    tx.commit();
}

// The rows go in one statement selected by kind, code and number, so item rows cannot outlive
// their master. A design without rows is no error here, unlike in copyDesign().
void DesignStore::deleteDesign(const QString &kind, const QString &code, const QString &number)
{
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    core::lockCounter(db, Counter);
    const SqlCondition rows = designRows(kind, code, number);
    db.exec(QStringLiteral("DELETE FROM YRAPHAR") + rows.where(), rows.params());
    tx.commit();
}

void DesignStore::setDefault(const QString &kind, const QString &code, const QString &number)
{
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    core::lockCounter(db, Counter);
    const SqlCondition all = SqlCondition::equals(QStringLiteral("SECDIZ"), kind)
                             && SqlCondition::equals(QStringLiteral("RKODU"), code);
    // The mark is cleared on all rows of the code and kind before it is set on the chosen master;
    // the other order would wipe the new mark as well. With "01" as the default and "02"
    // requested, both are blank after the first statement, and "02" holds "E" after the second.
    db.exec(QStringLiteral("UPDATE YRAPHAR SET DEFRAP = ''") + all.where(), all.params());
    const SqlCondition master = designRows(kind, code, number) && isMasterRow();
    db.exec(QStringLiteral("UPDATE YRAPHAR SET DEFRAP = 'E'") + master.where(), master.params());
    tx.commit();
}

bool isDesignNumber(const QString &text)
{
    // The range test is spelled out because QChar::isDigit() also accepts digits of other scripts.
    // "07" passes; "7", "00", "1a" and an empty text fail.
    return text.size() == 2 && text != QLatin1String("00")
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace vexa::printing
