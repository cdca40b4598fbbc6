/*
 * Reads and writes the account movements in CARIHAR, along two paths. Documents that own movements
 * hand their complete set of rows to replace, which compares it with the stored rows of the same
 * source and updates, inserts or deletes the difference, keeping the cash lines in step;
 * checkReplace asks beforehand about the vouchers this would touch. A single movement goes through
 * save and erase, which leave checks and writing to MovementModel and add the record lock, the
 * history and the messages. Both paths write inside a transaction that is committed as the last
 * step.
 */
#include "accounts/movements/accountmovements.h"

#include "accounts/accountsmessages.h"
#include "accounts/movements/movementlock.h"
#include "accounts/movements/movementmodel.h"
#include "accounts/movements/movementrow.h"
#include "core/checks/checkmode.h"
#include "core/counters/keys.h"
#include "core/history/recordhistory.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "ledger/ledgerchecks.h"
#include "ledger/ledgerparameters.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "treasury/cash/cashlines.h"

#include <QDebug>
#include <QSet>
#include <optional>

namespace vexa::accounts {

using platform::Query;
using platform::SqlCondition;

namespace {

const QString Gone = QStringLiteral("Kayıt bulunamadı: başka bir kullanıcı değiştirmiş ya da silmiş olabilir");

// The column name goes into the SQL text itself, so only these four pass. belongTo relies on this
// too, as its last branch takes CFISNO for whatever is not one of the other three.
bool isLinkColumn(const QString &column)
{
    static const QSet<QString> links{QStringLiteral("FISNO"), QStringLiteral("BREFNO"), QStringLiteral("KREFNO"),
                                     QStringLiteral("CFISNO")};
    return links.contains(column);
}

/// The row as its source writes it: its KA, and the link to the document.
void belongTo(const MovementSource &source, AccountMovement &row)
{
    // An empty KA marks a row that has no source yet and is accepted; a row of another source is
    // refused rather than taken over.
    if (!row.KA.isEmpty() && row.KA != source.ka())
        throw platform::UserError(messages::OtherSource);
    row.KA = source.ka();
    // A keyed source is known by its CREFNO values alone and has no link column to fill.
    if (source.isKeyed())
        return;
    const QString &link = source.linkColumn();
    // A reference to the chosen field, so the assignment below writes into the row itself.
    double &column = link == QLatin1String("FISNO")    ? row.FISNO
                     : link == QLatin1String("BREFNO") ? row.BREFNO
                     : link == QLatin1String("KREFNO") ? row.KREFNO
                                                       : row.CFISNO;
    column = source.key();
}

SqlCondition keyIn(const QList<double> &keys)
{
    QVariantList values;
    values.reserve(keys.size());
    for (double key : keys)
        values.append(key);
    return SqlCondition::in(QStringLiteral("CREFNO"), values);
}

// Drops the parameters that a statement does not name.
platform::SqlParams without(platform::SqlParams params, const QStringList &names)
{
    params.removeIf([&names](const platform::SqlParam &p) { return names.contains(p.name); });
    return params;
}

// Built once from the column list. CREFNO is left out as the key of the WHERE, and MHFISNO so that
// an update leaves the stored voucher number as it is.
QString updateStatement()
{
    static const QString sql = []() -> QString {
        QStringList sets;
        for (const QString &column : AccountMovement::columns())
            if (column != QLatin1String("CREFNO") && column != QLatin1String("MHFISNO"))
                sets << column + QLatin1String("=:") + column;
        return QStringLiteral("UPDATE CARIHAR SET ") + sets.join(QLatin1Char(','))
            + QStringLiteral(" WHERE CREFNO=:CREFNO");
    }();
    return sql;
}

/// The write's own check of the amounts: a poster's rows pass no check that speaks.
void checkAmounts(const AccountMovement &m)
{
    const QString refusal = amountRefusal(m);
    if (!refusal.isEmpty())
        throw platform::UserError(refusal);
}

QString insertStatement()
{
    // The first colon stands in the literal and the others come from the separator: columns A and
    // B give (:A,:B).
    static const QString sql = QStringLiteral("INSERT INTO CARIHAR (") + AccountMovement::columnList()
        + QStringLiteral(") VALUES (:") + AccountMovement::columns().join(QLatin1String(",:")) + QLatin1Char(')');
    return sql;
}

} // namespace

MovementSource MovementSource::linked(const QString &ka, const QString &linkColumn, double key)
{
    // A wrong column is a programming error, hence LogicError and not a message meant for the
    // user.
    if (!isLinkColumn(linkColumn))
        throw platform::LogicError(QStringLiteral("%1 bir cari hareket bağlantı alanı değil").arg(linkColumn));
    MovementSource s;
    s.m_ka = ka;
    s.m_linkColumn = linkColumn;
    s.m_key = key;
    return s;
}

MovementSource MovementSource::keyed(const QString &ka, const QList<double> &keys)
{
    MovementSource s;
    s.m_ka = ka;
    s.m_keys = keys;
    return s;
}

AccountMovements::AccountMovements(core::Session &session)
    : m_session(session)
{
}

QString AccountMovements::counterRowMessage()
{
    return QStringLiteral("Karşı hareket kaydıdır, ana hareket üzerinden işlem yapınız");
}

// Gives a default row with CREFNO 0 when the key does not exist; save and erase test for exactly
// that.
AccountMovement AccountMovements::load(double crefno)
{
    Query q(m_session.DBConn,
            QStringLiteral("SELECT ") + AccountMovement::columnList() + QStringLiteral(" FROM CARIHAR WHERE CREFNO=:CREFNO"));
    q.bind(QStringLiteral("CREFNO"), crefno).exec();
    return q.next() ? AccountMovement::fromQuery(q) : AccountMovement();
}

QHash<double, AccountMovement> AccountMovements::storedRows(const MovementSource &source)
{
    // The link number alone is not enough, because rows of another KA may carry the same number in
    // that column.
    SqlCondition condition = SqlCondition::equals(QStringLiteral("KA"), source.ka());
    if (source.isKeyed())
        condition = condition && keyIn(source.keys());
    else
        condition = condition && SqlCondition::equals(source.linkColumn(), source.key());
    Query q(m_session.DBConn,
            QStringLiteral("SELECT ") + AccountMovement::columnList() + QStringLiteral(" FROM CARIHAR") + condition.where());
    q.bind(condition.params()).exec();
    QHash<double, AccountMovement> rows;
    while (q.next()) {
        AccountMovement m = AccountMovement::fromQuery(q);
        rows.insert(m.CREFNO, m);
    }
    return rows;
}

void AccountMovements::insertRow(const AccountMovement &m)
{
    checkAmounts(m);
    m_session.DBConn.exec(insertStatement(), m.params());
}

void AccountMovements::updateRow(const AccountMovement &m)
{
    checkAmounts(m);
    // No row hit means the movement has disappeared since it was read. Throwing here keeps the
    // caller from committing a change that did not take place.
    if (m_session.DBConn.execCount(updateStatement(), without(m.params(), {QStringLiteral("MHFISNO")})) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, Gone, updateStatement());
}

void AccountMovements::deleteRow(double crefno)
{
    const QString sql = QStringLiteral("DELETE FROM CARIHAR WHERE CREFNO=:CREFNO");
    // Treated like an update that hits nothing: a row that is already gone is an error, not a
    // success.
    if (m_session.DBConn.execCount(sql, {{QStringLiteral("CREFNO"), crefno}}) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, Gone, sql);
}

void AccountMovements::writeCashLine(const AccountMovement &m)
{
    treasury::CashLine line;
    line.KASAKOD = m.KASAKOD;
    line.kind = QStringLiteral("C");
    line.KODU = m.KODU;
    // The cash line is tied to its movement by the kind "C" and this key, the pair replace passes
    // to KasaHarSil. The movement must therefore have its CREFNO before this is called.
    line.sourceKey = m.CREFNO;
    line.HTARIH = m.HTARIH;
    line.BA = m.BA;
    line.TUTAR = m.TUTAR;
    line.TUTARTL = m.TUTARTL;
    line.DOVKOD = m.DOVKOD;
    line.ICINSI = m.ICINSI;
    line.CEVRAK = m.CEVRAK;
    line.CACIKLAMA = m.CACIKLAMA;
    line.MASKOD = m.MASKOD;
    line.PRJNO = m.PRJNO;
    line.OZELKOD = m.OZELKOD;
    line.OZELKOD2 = m.OZELKOD2;
    line.YETKIKODU = m.YETKIKODU;
    // KasaHarEkle has told the user why it wrote nothing.
    if (treasury::KasaHarEkle(m_session, line) == 0)
        throw platform::Abort();
}

// Makes the stored rows of the source equal to `rows` and returns their keys in the same order.
// With 11 and 12 stored, and a changed 11 and a row with CREFNO 0 given, 11 is updated, the new
// row gets a fresh key and 12 is deleted.
QList<double> AccountMovements::replace(const MovementSource &source, QList<AccountMovement> rows)
{
    platform::Transaction tx(m_session.DBConn);
    QHash<double, AccountMovement> stored = storedRows(source);
    const bool stopOnPosted = ledger::parameters::PostedRecordCheck.read(m_session) == core::CheckMode::Stop;
    // Stops only when the check is set to Stop and the voucher still exists in MHFISM; a number
    // left from a voucher that is gone does not block the change.
    const auto refusePosted = [&](const AccountMovement &old) {
        if (stopOnPosted && old.MHFISNO > 0
            && m_session.DBConn
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM MHFISM WHERE FISNO=:FISNO"),
                               {{QStringLiteral("FISNO"), old.MHFISNO}})
                       .toInt()
                   > 0)
            throw platform::UserError(messages::PostedVoucher);
    };

    QList<double> keys;
    keys.reserve(rows.size());
    for (AccountMovement &row : rows) {
        // Comes before the comparison, since KA and the link column are part of the content that
        // sameContent compares.
        belongTo(source, row);
        bool written = true;
        bool wasCash = false;
        if (row.CREFNO != 0) {
            const auto it = stored.constFind(row.CREFNO);
            // Also catches a CREFNO given twice: the first use has taken it out of `stored`.
            if (it == stored.cend())
                throw platform::UserError(messages::OtherSource);
            // Copied, because the erase that follows makes the iterator invalid. What is left in
            // `stored` after the loop are the rows to delete.
            const AccountMovement old = it.value();
            stored.erase(it);
            // The stored voucher number counts, not the one the caller happened to pass.
            row.MHFISNO = old.MHFISNO;
            wasCash = old.isCash();
            // An unchanged row is not written, so a posted voucher does not stop a document whose
            // movement stays the same.
            written = !sameContent(old, row);
            if (written) {
                refusePosted(old);
                updateRow(row);
            }
        } else {
            row.CREFNO = core::NoAl(m_session, QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"));
            insertRow(row);
        }
        // An unchanged cash row keeps its line. A new or changed one writes it, and a row that is
        // no longer cash has its old line removed.
        if (row.isCash() && (written || !wasCash))
            writeCashLine(row);
        else if (wasCash && !row.isCash())
            treasury::KasaHarSil(m_session, QStringLiteral("C"), row.CREFNO);
        keys.append(row.CREFNO);
    }

    if (!stored.isEmpty()) {
        // All the leftover rows are checked before the first delete.
        for (const AccountMovement &old : std::as_const(stored))
            refusePosted(old);
        // One condition serves both tables, as KASAH holds the movement's key in a column of the
        // same name.
        const SqlCondition gone = keyIn(stored.keys());
        m_session.DBConn.exec(QStringLiteral("DELETE FROM KASAH") + gone.where(), gone.params());
        m_session.DBConn.exec(QStringLiteral("DELETE FROM CARIHAR") + gone.where(), gone.params());
    }
    tx.commit();
    return keys;
}

void AccountMovements::remove(const MovementSource &source)
{
    // With no rows given, every stored row of the source is left over and is deleted under the
    // same posting check.
    replace(source, {});
}

// Goes through the same comparison as replace without writing, and collects the vouchers of the
// rows that would change or disappear. It works on copies, because belongTo alters the row.
void AccountMovements::checkReplace(const MovementSource &source, const QList<AccountMovement> &rows)
{
    QHash<double, AccountMovement> stored = storedRows(source);
    QList<double> affected;
    for (AccountMovement row : rows) {
        const auto it = stored.constFind(row.CREFNO);
        // New rows have no voucher yet, and an unknown key is left for replace to refuse.
        if (row.CREFNO == 0 || it == stored.cend())
            continue;
        try {
            belongTo(source, row);
        } catch (const platform::UserError &) {
            continue; // replace() refuses it
        }
        if (!sameContent(it.value(), row))
            affected.append(it.value().MHFISNO);
        // Taken out even when unchanged; otherwise the row would count as deleted below.
        stored.erase(it);
    }
    for (const AccountMovement &old : std::as_const(stored))
        affected.append(old.MHFISNO);
    // Several movements can share a voucher, and each is asked about once: MHFISNO values 7, 0, 7
    // lead to one question, for 7.
    QSet<double> asked;
    for (double fisNo : std::as_const(affected)) {
        if (fisNo <= 0 || asked.contains(fisNo))
            continue;
        asked.insert(fisNo);
        core::abortUnless(ledger::MuhasebeFisKontrol(m_session, fisNo));
    }
}

bool AccountMovements::save(AccountMovement &m)
{
    MovementModel model(m_session);
    model.header = m;
    // A positive CREFNO whose row no longer exists is saved as a new movement.
    model.row = m.CREFNO > 0 && load(m.CREFNO).CREFNO != 0 ? EntryRow::Stored : EntryRow::New;
    const bool existing = model.row == EntryRow::Stored;
    // Declared outside the if so that the lock lasts until the function returns, over the checks
    // and the write. A new movement has no stored row to lock.
    std::optional<MovementLock> lock;
    if (existing) {
        lock.emplace(m_session, m.CREFNO);
        if (!lock->held())
            return false;
    }
    try {
        model.checkSave();
    } catch (const platform::Abort &) {
        return false;
    }
    // Hands back what the checks left in the header, so the caller sees it even if the write
    // fails.
    m = model.header;
    const auto history = [this](const AccountMovement &row, const QString &kind) {
        core::KayitLogla(m_session, QStringLiteral("CARIHAR"), SqlCondition::equals(QStringLiteral("CREFNO"), row.CREFNO), {},
                         kind, 0);
    };
    try {
        platform::Transaction tx(m_session.DBConn);
        // An update is recorded before the write, while the row still has its old content. An
        // insert can be recorded only afterwards, when there is a row with its CREFNO. Both happen
        // inside the transaction that carries the write.
        if (existing)
            history(model.header, QStringLiteral("U"));
        model.write(tx);
        if (!existing)
            history(model.header, QStringLiteral("I"));
        tx.commit();
        // Taken over again, because the write can still change the header, as with the key of a
        // new movement.
        m = model.header;
        return true;
    } catch (const platform::UserError &e) {
        // Only a refusal that wraps another error goes to the log; an ordinary one is just shown.
        if (e.cause())
            qWarning().noquote() << "Cari hareket kaydedilemedi:" << e.details();
        core::MesajGoster(e.text(), e.caption().isEmpty() ? QStringLiteral("Uyarı") : e.caption(), core::MesajTipi::Tamam);
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Cari hareket kaydedilemedi:" << e.details();
        core::UyariGoster(QStringLiteral("Kayıt işlemi tamamlanamadı\r\n\r\n") + e.text());
    } catch (const platform::Abort &) {
    }
    // Nothing was stored, so the key is cleared and another attempt starts as a new movement
    // again.
    if (!existing)
        m.CREFNO = 0;
    return false;
}

bool AccountMovements::erase(double crefno)
{
    MovementModel model(m_session);
    model.header = load(crefno);
    model.row = EntryRow::Stored;
    // load found no row; this is settled before a lock is asked for.
    if (model.header.CREFNO == 0) {
        core::UyariGoster(QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
        return false;
    }
    MovementLock lock(m_session, crefno);
    if (!lock.held())
        return false;
    try {
        model.checkErase();
    } catch (const platform::Abort &) {
        return false;
    }
    try {
        platform::Transaction tx(m_session.DBConn);
        // Recorded before the delete, since the history call selects the row by its CREFNO and
        // would find nothing afterwards.
        core::KayitLogla(m_session, QStringLiteral("CARIHAR"), SqlCondition::equals(QStringLiteral("CREFNO"), crefno), {},
                         QStringLiteral("D"), 0);
        model.erase(tx);
        tx.commit();
        return true;
    } catch (const platform::UserError &e) {
        if (e.cause())
            qWarning().noquote() << "Cari hareket silinemedi:" << e.details();
        core::UyariGoster(e.text());
    } catch (const platform::DbError &e) {
        qWarning().noquote() << "Cari hareket silinemedi:" << e.details();
        core::UyariGoster(QStringLiteral("İptal işlemi tamamlanamadı\r\n\r\n") + e.text());
    }
    return false;
}

} // namespace vexa::accounts
