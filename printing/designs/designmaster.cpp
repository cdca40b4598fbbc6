/*
 * Holds one design's master row in a dataset that serves as an edit buffer, and stores it
 * explicitly in save(). open() fills the buffer from the table, startNew() fills it with one
 * appended row, and save() tells the two cases apart by the dataset's Insert state. The statements
 * run through a separate writer inside save()'s transaction, after which the dataset is posted as
 * already stored. code(), number() and startRow() read the buffer, so they give the values being
 * edited rather than those in the table.
 */
#include "printing/designs/designmaster.h"

#include "core/counters/counterlock.h"
#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "platform/db/transaction.h"
#include "printing/designs/designrows.h"
#include "printing/printingmessages.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;

struct DesignMaster::Private
{
    explicit Private(core::Session &s)
        : record(s.DBConn)
    {
    }

    platform::QueryDataset record;
    std::unique_ptr<platform::StatementUpdater> writer;
};

DesignMaster::DesignMaster(core::Session &session, const QString &kind, const QString &exists)
    : m_session(session)
    , m_kind(kind)
    , m_exists(exists)
    , d(std::make_unique<Private>(session))
{
    core::AlanlariOlustur(session, Firm, d->record);
    // The record's own writes are the save's: the dataset only takes them.
    d->writer = core::UpdateSQLOlustur(session, Firm).updater();
    d->record.setUpdater(core::UpdateSQLOlustur(session, Firm).updater());
}

DesignMaster::~DesignMaster() = default;

platform::QueryDataset &DesignMaster::record() const
{
    return d->record;
}

void DesignMaster::open(const QString &code, const QString &number)
{
    const platform::SqlCondition master = designRows(m_kind, code, number) && isMasterRow();
    d->record.close();
    // Should several master rows match, the one with the lowest RAPHARNO comes first and is the
    // current row.
    d->record.setSql(u"SELECT * FROM YRAPHAR"_s + master.where() + u" ORDER BY RAPHARNO"_s, master.params());
    d->record.open();
}

bool DesignMaster::exists() const
{
    return d->record.isActive() && !d->record.isEmpty();
}

bool DesignMaster::isNew() const
{
    return d->record.state() == platform::Dataset::State::Insert;
}

QString DesignMaster::code() const
{
    return exists() ? d->record.fieldByName(u"RKODU"_s).asString() : QString();
}

QString DesignMaster::number() const
{
    // Trimmed, so a RAPNO of blanks counts as empty in the callers' checks.
    return exists() ? d->record.fieldByName(u"RAPNO"_s).asString().trimmed() : QString();
}

// SECTIP is among the blanks, which makes the row one that isItemRow() selects. RAPHARNO is left
// alone because the two editors key their rows at different times.
void DesignMaster::startRow(platform::Dataset &row) const
{
    const auto set = [&row](const QString &field, const QVariant &value) { row.fieldByName(field).setValue(value); };
    set(u"PRJKOD"_s, EditorProduct);
    set(u"RKODU"_s, code());
    set(u"RAPNO"_s, number());
    set(u"SECDIZ"_s, m_kind);
    for (const char *blank : {"SECTIP", "DOKTIP", "DEFRAP", "SAHA", "SADI", "TIP", "DOSYA", "DEF2"})
        set(QLatin1String(blank), QString());
}

void DesignMaster::startNew(const QString &code)
{
    platform::QueryDataset &r = d->record;
    r.close();
    // The condition matches no row, so the appended record is the only one, and isNew() holds
    // until it is posted or cancelled.
    r.setSql(u"SELECT * FROM YRAPHAR WHERE 1 = 0"_s);
    r.open();
    r.append();
    const auto set = [&r](const QString &field, const QVariant &value) { r.fieldByName(field).setValue(value); };
    set(u"PRJKOD"_s, EditorProduct);
    set(u"RKODU"_s, code);
    set(u"RAPNO"_s, u"01"_s);
    set(u"SECTIP"_s, u"M"_s);
    set(u"SECDIZ"_s, m_kind);
    for (const char *blank : {"DOKTIP", "DEFRAP", "SAHA", "SADI", "TIP", "DOSYA", "DEF2"})
        set(QLatin1String(blank), QString());
    set(u"XLEFT"_s, 5);
    set(u"XTOP"_s, 5);
    set(u"XWIDTH"_s, 0);
    set(u"XHEIGHT"_s, 0);
    set(u"YCINS"_s, u"D"_s);
    if (m_kind == FormKind)
        set(u"YAZTIP"_s, u"D"_s);
}

void DesignMaster::save(const RowsWrite &rows)
{
    platform::QueryDataset &r = d->record;
    if (!r.isEditing())
        return;
    r.updateRecord();
    checkNumber();
    const QString code = r.fieldByName(u"RKODU"_s).asString();
    const QString number = r.fieldByName(u"RAPNO"_s).asString().trimmed();
    const bool isNew = this->isNew();
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    core::lockCounter(db, Counter);
    if (isNew) {
        // SECDIZ is not part of the test, so a list design "02" blocks a new form master "02" of
        // the same code.
        const platform::SqlCondition taken = platform::SqlCondition::equals(u"RKODU"_s, code)
                                             && platform::SqlCondition::equals(u"RAPNO"_s, number);
        if (db.scalar(u"SELECT COUNT(*) FROM YRAPHAR"_s + taken.where(), taken.params()).toInt() > 0)
            core::refuse(db, m_exists);
        // Drawn after the refusal and before rows() runs, so rows that draw their keys there come
        // after the master's.
        r.fieldByName(u"RAPHARNO"_s).setValue(core::NoAl(m_session, Counter, Firm, u"RAPHARNO"_s));
    }
    if (rows)
        rows(tx, code, number);
    if (isNew)
        d->writer->insertRow(db, r);
    else
        d->writer->modifyRow(db, r);
    tx.commit();
    // Posting waits for the commit: an exception before this leaves the record in Insert or Edit,
    // so a repeated save() takes the same branch, and a new master draws a fresh key.
    r.post(platform::Dataset::RowWrite::AlreadyStored);
}

void DesignMaster::checkNumber() const
{
    if (d->record.isEditing() && d->record.fieldByName(u"RAPNO"_s).asString().trimmed().isEmpty())
        core::refuse(m_session, messages::MasterRequired);
}

void DesignMaster::cancel()
{
    if (d->record.isEditing())
        d->record.cancel();
}

} // namespace vexa::printing
