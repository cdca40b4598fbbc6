/*
 * Edits a list design in memory: its columns live in a MemoryDataset, and save() replaces the
 * stored ones in the same transaction as the master. Since save() does nothing unless the master
 * is in edit, rowChanging() puts it in edit when a column is added, edited or deleted. The flag
 * NoChange is set while DizaynSatirlariYukle() loads stored rows, so that the handlers set in the
 * constructor do not treat loading as a user's change. Without a stored master the columns dataset
 * stays closed, and insertColumn() refuses.
 */
#include "printing/designs/listdesignedit.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/refusal.h"
#include "core/registry/registry.h"
#include "core/counters/keys.h"
#include "core/session/session.h"
#include "framework/lists/designseed.h"
#include "framework/lists/listdesign.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "printing/designs/designlookups.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/designrows.h"
#include "printing/designs/designstore.h"
#include "printing/printingmessages.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

const QString Saha = u"SAHA"_s;
const QString Toplam = u"TOPLAM"_s;

/// The rows of a layout but its master.
platform::SqlCondition layoutRows(const QString &code, const QString &number)
{
    // Loading and saving share this condition, so the rows save() deletes are of the sort the
    // editor writes back. COALESCE is needed because NULL <> 'M' is not true in SQL, and rows with
    // a NULL SECTIP would drop out.
    return designRows(ListKind, code, number) && platform::SqlCondition(u"COALESCE(SECTIP, '') <> 'M'"_s);
}

} // namespace

struct ListDesignEdit::Private
{
    explicit Private(core::Session &s)
        : master(s, ListKind, messages::ListMasterExists)
    {
    }

    DesignMaster master;
    platform::MemoryDataset columns;
    /// The statement that stores a column row, from the dictionary.
    QString insertSql;
};

ListDesignEdit::ListDesignEdit(core::Session &session)
    : m_session(session)
    , d(std::make_unique<Private>(session))
{
    platform::MemoryDataset &rows = d->columns;
    core::AlanlariOlustur(session, Firm, rows);
    d->insertSql = core::UpdateSQLOlustur(session, Firm).insertSql;
    rows.events().onNewRecord = [this](Dataset &row) {
        if (NoChange)
            return;
        const DesignMaster &m = d->master;
        if (m.number().isEmpty())
            core::refuse(m_session, messages::ListMasterFirst);
        // The key is the save's.
        row.fieldByName(u"RAPHARNO"_s).setValue(0);
        m.startRow(row);
        rowChanging();
    };
    rows.events().beforeEdit = [this](Dataset &) { rowChanging(); };
    rows.events().beforeDelete = [this](Dataset &) { rowChanging(); };
    rows.events().beforePost = [this](Dataset &row) {
        if (!NoChange)
            core::BosAlanKontrol(row);
    };
    rows.fieldByName(Saha).setOnChange([this](platform::Field &saha) {
        if (NoChange)
            return;
        // A field found in YSAHA fills SADI, TIP and BOY; an unknown name leaves them as they are.
        // Under NoChange this is skipped, or loading could replace the layout's own values with
        // the dictionary's.
        platform::Query q(m_session.DBConn, u"SELECT SACIK, TIP, BOY FROM YSAHA WHERE DOSYA = :DOSYA AND SADI = :SADI"_s);
        q.bind(u"DOSYA"_s, listTable()).bind(u"SADI"_s, saha.asString().trimmed()).exec();
        if (!q.next())
            return;
        Dataset &row = saha.dataset();
        row.fieldByName(u"SADI"_s).setValue(q.text(u"SACIK"_s));
        row.fieldByName(u"TIP"_s).setValue(q.text(u"TIP"_s));
        row.fieldByName(u"BOY"_s).setValue(q.integer(u"BOY"_s));
    });
    rows.fieldByName(Toplam).setOnChange([this](platform::Field &toplam) {
        if (NoChange)
            return;
        const QString mark = toplam.asString().trimmed();
        // "x" or "1" turns into "X", and blank stays blank. Should setValue() fire this handler
        // again, the mark is then "X" and it stops.
        if (!mark.isEmpty() && mark != u"X"_s)
            toplam.setValue(u"X"_s);
    });
}

ListDesignEdit::~ListDesignEdit() = default;

DesignMaster &ListDesignEdit::master() const
{
    return d->master;
}

platform::MemoryDataset &ListDesignEdit::columns() const
{
    return d->columns;
}

void ListDesignEdit::open(const QString &code, const QString &number)
{
    m_code = code;
    m_number = number;
    // Runs before the master is read, so that rows it adds for the code are found.
    framework::seedDesigns(m_session, code, ListKind);
    d->master.open(code, number);
    DizaynSatirlariYukle();
}

void ListDesignEdit::DizaynSatirlariYukle()
{
    platform::MemoryDataset &rows = d->columns;
    rows.close();
    if (!d->master.exists() || d->master.isNew())
        return;
    const platform::SqlCondition stored = layoutRows(d->master.code(), d->master.number());
    platform::Query q(m_session.DBConn, u"SELECT * FROM YRAPHAR"_s + stored.where() + u" ORDER BY RAPHARNO"_s);
    q.bind(stored.params()).exec();
    NoChange = true;
    rows.disableControls();
    rows.open();
    // Each result column's field, found once.
    QList<platform::Field *> fields;
    // A result column without a field in the dataset gives a null entry, kept so that index i
    // still matches the query's column; the loop below skips it.
    for (int i = 0; i < q.fieldCount(); ++i)
        fields << rows.findField(q.fieldName(i));
    while (q.next()) {
        rows.append();
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i))
                fields.at(i)->setValue(q.value(i));
        rows.post();
    }
    rows.first();
    rows.enableControls();
    NoChange = false;
}

void ListDesignEdit::rowChanging()
{
    if (NoChange)
        return;
    platform::QueryDataset &m = d->master.record();
    if (d->master.exists() && !m.isEditing())
        m.edit();
}

void ListDesignEdit::startNew()
{
    if (d->columns.isEditing())
        d->columns.post();
    d->columns.close();
    d->master.startNew(m_code);
}

void ListDesignEdit::save()
{
    DesignMaster &m = d->master;
    if (!m.record().isEditing())
        return;
    // The number and the layout are checked before DesignMaster::save() opens its transaction. The
    // pending column is posted ahead of checkLayout(), so that the check and the write include it.
    m.record().updateRecord();
    m.checkNumber();
    if (d->columns.isEditing())
        d->columns.post();
    checkLayout(m.code());
    m.save([this](platform::Transaction &tx, const QString &code, const QString &number) {
        DizaynSatirlariKaydet(tx, code, number);
    });
    // Read again because the memory rows still carry their old keys, 0 for added ones; the new
    // keys went just into the INSERT.
    DizaynSatirlariYukle();
}

void ListDesignEdit::checkLayout(const QString &code) const
{
    const Dataset &rows = d->columns;
    QList<framework::ListDesignRow> design;
    if (rows.isActive())
        for (int r = 1; r <= rows.recordCount(); ++r) {
            const auto value = [&](const char *field) { return rows.valueAt(r, rows.fieldByName(QLatin1String(field)).index()); };
            framework::ListDesignRow row;
            row.SECTIP = value("SECTIP").toString();
            row.SADI = value("SADI").toString();
            row.SAHA = value("SAHA").toString();
            row.BOY = value("BOY").toInt();
            row.TOPLAM = value("TOPLAM").toString();
            row.GETDEC = value("GETDEC");
            row.TIP = value("TIP").toString();
            design << row;
        }
    // The result is dropped; should building throw, save() stops before its transaction opens.
    framework::buildListLayout(m_session.DBConn, code, framework::ListGrid::Plain, framework::HistoryColumns::Omit, design,
                               m_session.registry().part<framework::SuppliedListColumns>().of(code));
}

void ListDesignEdit::DizaynSatirlariKaydet(platform::Transaction &, const QString &code, const QString &number)
{
    platform::Database &db = m_session.DBConn;
    const platform::SqlCondition stored = layoutRows(code, number);
    // The stored columns are deleted and written anew, so removed, added and changed ones need no
    // separate handling. With no rows in memory, the deletion is all that happens.
    db.exec(u"DELETE FROM YRAPHAR"_s + stored.where(), stored.params());
    const Dataset &rows = d->columns;
    if (!rows.isActive() || rows.isEmpty())
        return;
    platform::Query insert(db, d->insertSql);
    for (int r = 1; r <= rows.recordCount(); ++r) {
        // The loop binds the fields as they stand in memory; the binds after it must follow,
        // because they replace the row's key, code and number. If the grid holds keys 10, 0, 11
        // and the counter next gives 51, 52, 53, the rows get those in grid order, and ORDER BY
        // RAPHARNO brings them back the same way.
        for (int i = 0; i < rows.fieldCount(); ++i)
            insert.bind(rows.field(i).name(), rows.valueAt(r, i));
        // In grid order, each under a key above the one before.
        insert.bind(u"RAPHARNO"_s, core::NoAl(m_session, Counter, Firm, u"RAPHARNO"_s))
            .bind(u"RKODU"_s, code)
            .bind(u"RAPNO"_s, number)
            .exec();
    }
}

void ListDesignEdit::discard()
{
    if (d->columns.isEditing())
        d->columns.cancel();
    d->master.cancel();
    d->master.open(m_code, m_number);
    DizaynSatirlariYukle();
}

void ListDesignEdit::remove()
{
    if (d->master.isNew()) {
        d->master.cancel();
        return;
    }
    if (d->master.exists())
        DesignStore(m_session).deleteDesign(ListKind, d->master.code(), d->master.number());
}

void ListDesignEdit::insertColumn()
{
    platform::MemoryDataset &rows = d->columns;
    if (!rows.isActive())
        core::refuse(m_session, messages::ListMasterFirst);
    if (rows.isEmpty())
        rows.append();
    else
        rows.insert();
}

void ListDesignEdit::removeColumn()
{
    platform::MemoryDataset &rows = d->columns;
    // Takes the row out of memory only; beforeDelete puts the master in edit, and the stored row
    // goes with the next save().
    if (rows.isActive() && !rows.isEmpty())
        rows.deleteRecord();
}

void ListDesignEdit::close()
{
    // Column changes not saved are dropped, unlike the form editor's pending row, which is posted.
    d->master.cancel();
    d->columns.close();
}

// Drops the code's first two characters and takes the rest as the table, apart from three names.
// "01FATDET" gives "STOKHAR", "01sipdet" gives "SIPH" and "01cari" gives "CARI"; a code of two
// characters or fewer gives an empty name.
QString ListDesignEdit::listTable() const
{
    const QString rest = m_code.mid(2).toUpper();
    if (rest == u"FATDET"_s || rest == u"IRSDET"_s)
        return u"STOKHAR"_s;
    if (rest == u"SIPDET"_s)
        return u"SIPH"_s;
    return rest;
}

std::optional<framework::LookupRequest> ListDesignEdit::fieldLookup() const
{
    const Dataset &rows = d->columns;
    const QString current = rows.isActive() && !rows.isEmpty() ? rows.fieldByName(Saha).asString() : QString();
    return printing::fieldLookup(m_session, listTable(), current);
}

} // namespace vexa::printing
