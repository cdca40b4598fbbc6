/*
 * Keeps one past period in memory as `header` plus `lines` and moves it between the screen and the
 * tables MHGECMISM and MHGECMISH. Lines tie to the header through FISNO, so the header's key has
 * to be in place before lines are appended or written. Saving has two routes that share
 * checkSave(), write() and readLines(): save() drives them itself, while a record editor calls
 * checkRecord(), writeRecord() and recordCommitted() in that order. Deletion likewise ends in
 * erase() on both routes.
 */
#include "ledger/statements/pastperiod.h"

#include "core/counters/keys.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "framework/forms/loggedwrite.h"
#include "ledger/vouchers/journalvoucher.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

QString pastPeriodSidesMessage()
{
    return u"Borç veya Alacak rakamı giriniz"_s;
}

PastPeriod::PastPeriod(core::Session &session)
    : m_session(session)
{
}

void PastPeriod::create()
{
    header = {};
    header.FISNO = core::NoAl(m_session, u"MHGECMISMFISNO"_s, u"MHGECMISM"_s, u"FISNO"_s);
    header.BASTARIH = m_session.Bugun;
    header.BITTARIH = m_session.Bugun;
    lines.clear();
    // Comes after the header's key is set, because appendLine() copies header.FISNO into the line.
    appendLine();
}

bool PastPeriod::open(double fisNo)
{
    platform::Query q(m_session.DBConn, u"SELECT * FROM MHGECMISM WHERE FISNO = :FISNO"_s);
    q.exec({{u"FISNO"_s, fisNo}});
    if (!q.next())
        return false;
    // Replaced only once the row is found, so a period that is gone leaves the header and lines of
    // the previous one in place.
    header = {};
    header.FISNO = q.number(u"FISNO"_s);
    header.DONEMKODU = q.text(u"DONEMKODU"_s);
    header.BASTARIH = q.dateTime(u"BASTARIH"_s).date();
    header.BITTARIH = q.dateTime(u"BITTARIH"_s).date();
    q.finish();
    readLines();
    return true;
}

void PastPeriod::readLines()
{
    lines.clear();
    // REFNO orders lines of the same account, which keeps their order the same from one reading to
    // the next.
    platform::Query q(m_session.DBConn,
                      u"SELECT REFNO, FISNO, HESAPKODU, BORC, ALACAK FROM MHGECMISH WHERE FISNO = :FISNO "
                      "ORDER BY HESAPKODU, REFNO"_s);
    q.exec({{u"FISNO"_s, header.FISNO}});
    while (q.next())
        lines.append({q.number(u"REFNO"_s), q.number(u"FISNO"_s), q.text(u"HESAPKODU"_s), q.number(u"BORC"_s),
                      q.number(u"ALACAK"_s)});
}

PastPeriodLine &PastPeriod::appendLine()
{
    PastPeriodLine line;
    line.REFNO = core::NoAl(m_session, u"MHGECMISHREFNO"_s, u"MHGECMISH"_s, u"REFNO"_s);
    line.FISNO = header.FISNO;
    lines.append(line);
    // The reference points into `lines`; adding or removing a line can invalidate it.
    return lines.last();
}

void PastPeriod::removeLine(int row)
{
    // `row` must be an existing index; removeAt() does no range handling of its own. The stored
    // row goes with the next save, which rewrites all lines.
    lines.removeAt(row);
}

void PastPeriod::setLineValue(int row, PastPeriodField field, const QVariant &value)
{
    PastPeriodLine &line = lines[row];
    switch (field) {
    case PastPeriodField::HESAPKODU: {
        // The new code is put in the line before it is looked up, so the old one is kept to
        // restore when the lookup aborts. The abort is passed on, for the caller to know the entry
        // was refused.
        const QString previous = line.HESAPKODU;
        line.HESAPKODU = value.toString().trimmed();
        try {
            core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, line.HESAPKODU);
        } catch (const platform::Abort &) {
            line.HESAPKODU = previous;
            throw;
        }
        return;
    }
    case PastPeriodField::BORC:
    case PastPeriodField::ALACAK: {
        const bool debit = field == PastPeriodField::BORC;
        double &entered = debit ? line.BORC : line.ALACAK;
        const double other = debit ? line.ALACAK : line.BORC;
        entered = enteredNumber(value);
        // With BORC 100 stored, typing 50 into ALACAK finds both sides filled: ALACAK goes back to
        // 0 and BORC stays 100. The reset stands before refuse(), which throws. Typing 0 is
        // accepted whatever the other side holds.
        if (entered != 0 && other != 0) {
            entered = 0;
            core::refuse(m_session, u"Borc veya Alacak Giriniz."_s);
        }
        return;
    }
    }
}

void PastPeriod::checkSave()
{
    // Compared only when both dates are valid; equal dates pass, so a period may be a single day.
    if (header.BASTARIH.isValid() && header.BITTARIH.isValid() && header.BASTARIH > header.BITTARIH)
        core::refuse(m_session, u"Başlangıç tarihi bitiş tarihinden büyük olamaz"_s);
    if (lines.isEmpty())
        core::refuse(m_session, u"Hareket girilmemiş"_s);
    // Remembers the accounts already looked up, so ten lines on one account cost a single lookup.
    QSet<QString> checked;
    for (const PastPeriodLine &line : std::as_const(lines)) {
        if (!line.HESAPKODU.isEmpty() && !checked.contains(line.HESAPKODU)) {
            core::requireCode(m_session, u"MHHESAPPLAN"_s, u"HESAPKODU"_s, line.HESAPKODU);
            checked.insert(line.HESAPKODU);
        }
        // Equal truth values mean both sides filled or both empty: 100/0 compares true with false
        // and passes, 0/0 and 100/50 are refused.
        if ((line.BORC != 0) == (line.ALACAK != 0))
            core::refuse(m_session, pastPeriodSidesMessage());
    }
}

void PastPeriod::write(platform::Database &db)
{
    // Sorted before the keys are given out, so REFNO rises with the account code; the stable sort
    // keeps lines of one account in their entered order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const PastPeriodLine &a, const PastPeriodLine &b) { return a.HESAPKODU < b.HESAPKODU; });
    const platform::SqlParams key{{u"FISNO"_s, header.FISNO}};
    // The stored lines are replaced as a whole, which also drops those removed on screen. It needs
    // the caller's transaction, or a failed insert would leave the period without lines.
    db.exec(u"DELETE FROM MHGECMISH WHERE FISNO = :FISNO"_s, key);
    if (!lines.isEmpty()) {
        // The keys the lines are stored under are read back after the
        // commit, so a rollback leaves the lines on screen as they were.
        const double firstKey = core::NoAlConn(db, u"MHGECMISHREFNO"_s, u"MHGECMISH"_s, u"REFNO"_s, int(lines.size()));
        platform::Query insert(db, core::UpdateSQLOlusturConn(u"MHGECMISH"_s, db).insertSql);
        for (int i = 0; i < lines.size(); ++i) {
            const PastPeriodLine &l = lines[i];
            // Line i takes the i-th key of the block: with a first key of 501, three lines get
            // 501, 502 and 503. The REFNO given by appendLine() is not the one stored.
            insert.exec({{u"REFNO"_s, firstKey + i},
                         {u"FISNO"_s, header.FISNO},
                         {u"HESAPKODU"_s, l.HESAPKODU},
                         {u"BORC"_s, l.BORC},
                         {u"ALACAK"_s, l.ALACAK}});
        }
    }
    // Whether the header exists is asked of the table, so the same code serves a new period and a
    // changed one.
    const bool stored = db.scalar(u"SELECT COUNT(*) FROM MHGECMISM WHERE FISNO = :FISNO"_s, key).toInt() > 0;
    const core::UpdateStatements statements = core::UpdateSQLOlusturConn(u"MHGECMISM"_s, db);
    platform::Query q(db, stored ? statements.modifySql : statements.insertSql);
    q.bind({{u"FISNO"_s, header.FISNO},
            {u"DONEMKODU"_s, header.DONEMKODU},
            {u"BASTARIH"_s, storedDate(header.BASTARIH)},
            {u"BITTARIH"_s, storedDate(header.BITTARIH)}});
    // Only the modify statement takes OLD_FISNO, the key of the row to change; it equals FISNO
    // because a save does not renumber the period.
    if (stored)
        q.bind(u"OLD_FISNO"_s, header.FISNO);
    q.exec();
}

void PastPeriod::erase(platform::Database &db)
{
    const platform::SqlParams key{{u"FISNO"_s, header.FISNO}};
    db.exec(u"DELETE FROM MHGECMISH WHERE FISNO = :FISNO"_s, key);
    db.exec(u"DELETE FROM MHGECMISM WHERE FISNO = :FISNO"_s, key);
}

namespace {

framework::LoggedRow periodRow(double fisNo, const QString &failureNote)
{
    return {u"MHGECMISM"_s, platform::SqlCondition::equals(u"FISNO"_s, fisNo), failureNote};
}

} // namespace

bool PastPeriod::save()
{
    // Checks and writes are handed over as callbacks. On false the lines are not read again, so
    // the entries stay on screen for correction.
    if (!framework::saveLogged(m_session, periodRow(header.FISNO, u"Geçmiş dönem kaydedilemedi"_s),
                               [this] { checkSave(); }, [this](platform::Database &db) { write(db); })) {
        return false;
    }
    readLines();
    return true;
}

bool PastPeriod::remove()
{
    // A removal has no checks of its own, hence the empty callback. The header and lines are
    // cleared only after it succeeded.
    if (!framework::removeLogged(m_session, periodRow(header.FISNO, u"Geçmiş dönem silinemedi"_s), [] {},
                                 [this](platform::Database &db) { erase(db); }))
        return false;
    header = {};
    lines.clear();
    return true;
}

void PastPeriod::takeHeader(const platform::Dataset &record)
{
    header.FISNO = record.fieldByName(u"FISNO"_s).asFloat();
    header.DONEMKODU = record.fieldByName(u"DONEMKODU"_s).asString();
    header.BASTARIH = record.fieldByName(u"BASTARIH"_s).asDateTime().date();
    header.BITTARIH = record.fieldByName(u"BITTARIH"_s).asDateTime().date();
    // The lines follow the header's key, so that none keeps the FISNO of an earlier one.
    for (PastPeriodLine &line : lines)
        line.FISNO = header.FISNO;
}

void PastPeriod::showHeader(platform::Dataset &record) const
{
    record.fieldByName(u"FISNO"_s).setValue(header.FISNO);
    record.fieldByName(u"DONEMKODU"_s).setValue(header.DONEMKODU);
    record.fieldByName(u"BASTARIH"_s).setValue(storedDate(header.BASTARIH));
    record.fieldByName(u"BITTARIH"_s).setValue(storedDate(header.BITTARIH));
}

void PastPeriod::checkRecord(platform::Dataset &record)
{
    // The typed header is taken over first, since checkSave() and later write() read `header` and
    // not the record.
    takeHeader(record);
    checkSave();
}

framework::DecidedValues PastPeriod::writeRecord(platform::Transaction &, const platform::Dataset &)
{
    // Neither argument is used: checkRecord() has already filled `header`, and the writes go
    // through the session's connection, on which the caller's transaction must be open.
    write(m_session.DBConn);
    return {};
}

void PastPeriod::recordCommitted()
{
    readLines();
}

void PastPeriod::checkRemoval(const platform::Dataset &record)
{
    // A record still being inserted has no stored period, so its header is not taken over and
    // removeRecord() deletes nothing for it.
    if (record.state() != platform::Dataset::State::Insert)
        takeHeader(record);
}

void PastPeriod::removeRecord(platform::Transaction &, const platform::Dataset &record)
{
    if (record.state() != platform::Dataset::State::Insert)
        erase(m_session.DBConn);
}

} // namespace vexa::ledger
