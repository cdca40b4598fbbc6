/*
 * Stores statement templates, a MHMALIM header with its MHMALIH rows grouped by side, and offers
 * both one-off operations and an editing object. Adding, copying and deleting each run in a
 * transaction of their own. StatementTemplate works in steps: open() takes the record lock and
 * loads the template, the caller changes the public fields and row lists, and save() writes them
 * back only while that lock is held.
 */
#include "ledger/statements/statementtemplate.h"

#include "core/locks/recordkeylock.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

namespace {

const QString Header = u"MHMALIM"_s;
const QString Key = u"FISNO"_s;

} // namespace

QStringList templateSides(const QString &kind)
{
    if (kind == u"BL"_s)
        return {u"Aktif"_s, u"Pasif"_s};
    // Every kind other than "BL" has the single side "Aktif".
    return {u"Aktif"_s};
}

bool templateHasFootnote(const QString &kind)
{
    return kind == u"BL"_s || kind == u"GL"_s;
}

TemplateRow newTemplateRow()
{
    TemplateRow row;
    row.SATIRTURU = u"Açıklama"_s;
    row.ISLEMTURU = u"Eklenecek"_s;
    row.TUTARTURU = u"Bakiye"_s;
    row.GOSTERIM = u"1.Sütun"_s;
    return row;
}

QList<TemplateRow> templateRows(platform::Database &db, double fisno, const QString &side)
{
    // SIRA sets the order, and REFNO decides between rows that share one.
    platform::Query q(db, u"SELECT * FROM MHMALIH WHERE FISNO = :FISNO AND GRUPKODU = :GRUPKODU ORDER BY SIRA, REFNO"_s);
    q.exec({{u"FISNO"_s, fisno}, {u"GRUPKODU"_s, side}});
    QList<TemplateRow> rows;
    while (q.next()) {
        rows << templateRowOf(q);
    }
    return rows;
}

double addTemplate(platform::Database &db, const QString &kind, const QString &name)
{
    platform::Transaction tx(db);
    const double fisno = MaliTabloOlustur(db, kind, name, name);
    tx.commit();
    return fisno;
}

double copyTemplate(platform::Database &db, double source, const QString &name)
{
    // Header and rows are created in one transaction, so a failure midway leaves no half-filled
    // copy.
    platform::Transaction tx(db);
    const QString kind = db.scalar(u"SELECT FISTURU FROM MHMALIM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, source}}).toString();
    const double fisno = MaliTabloOlustur(db, kind, name, name);
    // Rows are added side by side in their stored order; only the sides that belong to the
    // source's kind are copied.
    for (const QString &side : templateSides(kind))
        for (const TemplateRow &row : templateRows(db, source, side))
            MaliTabloSatirEkle(db, fisno, row);
    tx.commit();
    return fisno;
}

bool deleteTemplate(core::Session &session, double fisno)
{
    // Held until the function returns, thus beyond the commit. False means the lock was not
    // obtained and nothing was deleted.
    const core::RecordKeyLock lock(session, Header, Key, fisno);
    if (!lock.held())
        return false;
    platform::Transaction tx(session.DBConn);
    session.DBConn.exec(u"DELETE FROM MHMALIM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
    session.DBConn.exec(u"DELETE FROM MHMALIH WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
    tx.commit();
    return true;
}

StatementTemplate::StatementTemplate(core::Session &session)
    : m_session(session)
{
}

StatementTemplate::~StatementTemplate() = default;

bool StatementTemplate::open(double fisno)
{
    // The previous template is let go before the new lock is tried, so after a failed open()
    // locked() is false and FISNO is 0.
    m_lock.reset();
    FISNO = 0;
    auto lock = std::make_unique<core::RecordKeyLock>(m_session, Header, Key, fisno);
    if (!lock->held())
        return false;
    // Set ahead of reload(), which reads the template by this member. If the row is gone, the
    // local lock is released on return.
    FISNO = fisno;
    if (!reload()) {
        FISNO = 0;
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool StatementTemplate::reload()
{
    platform::Database &db = m_session.DBConn;
    platform::Query q(db, u"SELECT FISTURU, RAPORADI, ACIKLAMA, DIPNOT FROM MHMALIM WHERE FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, FISNO}});
    // Emptied before the row is looked at, so a template that is gone leaves no old texts behind.
    FISTURU = RAPORADI = ACIKLAMA = DIPNOT = QString();
    const bool found = q.next();
    if (found) {
        FISTURU = q.text(u"FISTURU"_s);
        RAPORADI = q.text(u"RAPORADI"_s);
        ACIKLAMA = q.text(u"ACIKLAMA"_s);
        DIPNOT = q.text(u"DIPNOT"_s);
    }
    aktifler = templateRows(db, FISNO, u"Aktif"_s);
    // Depends on FISTURU having been read above; for a kind without "Pasif" the list is emptied,
    // not left with another template's rows.
    pasifler = templateSides(FISTURU).contains(u"Pasif"_s) ? templateRows(db, FISNO, u"Pasif"_s) : QList<TemplateRow>();
    return found;
}

bool StatementTemplate::locked() const
{
    return m_lock && m_lock->held();
}

QList<TemplateRow> &StatementTemplate::rows(const QString &side)
{
    // Any name other than "Pasif" yields the "Aktif" list. The reference is to the member itself,
    // so changes through it are what save() writes.
    return side == u"Pasif"_s ? pasifler : aktifler;
}

bool StatementTemplate::save()
{
    if (!locked())
        return false;
    platform::Database &db = m_session.DBConn;
    platform::Transaction tx(db);
    for (const QString &side : templateSides(FISTURU)) {
        db.exec(u"DELETE FROM MHMALIH WHERE FISNO = :FISNO AND GRUPKODU = :GRUPKODU"_s,
                {{u"FISNO"_s, FISNO}, {u"GRUPKODU"_s, side}});
        int sira = 0;
        // Each row is a copy, so the numbering does not touch the lists before the commit. The
        // list order counts, not the old SIRA: rows holding 3, 1, 7 are stored as 1, 2, 3.
        for (TemplateRow row : rows(side)) {
            row.SIRA = ++sira;
            row.GRUPKODU = side;
            MaliTabloSatirEkle(db, FISNO, row);
        }
    }
    db.exec(u"UPDATE MHMALIM SET RAPORADI = :RAPORADI, ACIKLAMA = :ACIKLAMA WHERE FISNO = :FISNO"_s,
            {{u"RAPORADI"_s, RAPORADI}, {u"ACIKLAMA"_s, ACIKLAMA}, {u"FISNO"_s, FISNO}});
    // For a kind without a footnote, DIPNOT is not written, even if the field was filled.
    if (templateHasFootnote(FISTURU))
        MaliTabloDipnotYaz(db, FISNO, DIPNOT);
    tx.commit();
    // Brings the lists in line with what was stored, the new SIRA values included.
    reload();
    return true;
}

} // namespace vexa::ledger::statements
