#pragma once

#include "accounts/rows/carihar.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vexa::platform {
class Dataset;
class Query;
}

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// One CARIHAR row: the generated CariharRow (keys and amounts doubles,
/// dates QDateTime, an invalid date stored as NULL) with what its callers
/// ask of a movement.
struct AccountMovement : CariharRow
{
    /// The query's current row, which selected columnList().
    static AccountMovement fromQuery(const platform::Query &query) { return {CariharRow::fromQuery(query)}; }
    /// The dataset's current record; a field the dataset lacks stays at its default.
    static AccountMovement fromRecord(const platform::Dataset &row) { return {CariharRow::fromRecord(row)}; }

    bool isCash() const { return ICINSI == QLatin1String("N"); }
    bool isTransfer() const { return ICINSI == QLatin1String("D"); }
    /// The counter row of a transfer: written by its primary, whose key is lower.
    bool isCounter() const { return KHREFNO > 0 && CREFNO > KHREFNO; }
};

/// Where a poster's rows come from: a KA letter with its link column and
/// the document's key (an invoice's FISNO, a bank line's BREFNO, …), or,
/// for sources whose lines keep the movement keys themselves (cheque and
/// note lines, salary accruals), the KA letter with the keys it holds.
class MovementSource
{
public:
    /// Rows with KA = `ka` and `linkColumn` = `key`; linkColumn is one of
    /// FISNO, BREFNO, KREFNO, CFISNO.
    static MovementSource linked(const QString &ka, const QString &linkColumn, double key);
    /// Rows with KA = `ka` among `keys` (CREFNOs the source keeps).
    static MovementSource keyed(const QString &ka, const QList<double> &keys);

    const QString &ka() const { return m_ka; }
    /// Empty for a keyed source.
    const QString &linkColumn() const { return m_linkColumn; }
    double key() const { return m_key; }
    const QList<double> &keys() const { return m_keys; }
    bool isKeyed() const { return m_linkColumn.isEmpty(); }

private:
    MovementSource() = default;
    QString m_ka;
    QString m_linkColumn;
    double m_key = 0;
    QList<double> m_keys;
};

/// Recomputes `m.TUTARTL` after TUTAR, DOVKOD or HTARIH changed: TUTAR in
/// the local currency DovKod1 (or without a currency), else TUTAR ×
/// KurAl(DOVKOD, HTARIH), 0 on a day without a rate.
void recomputeLocalAmount(core::Session &session, AccountMovement &m);
/// The same on the record being edited (its TUTAR, DOVKOD, HTARIH and
/// TUTARTL fields), for the change handlers of a form in insert or edit
/// state; nothing while the record is not being edited.
void recomputeLocalAmount(core::Session &session, platform::Dataset &record);

/// Whether a hand-entered movement's row is in the table yet.
enum class EntryRow { New, Stored };

/// The one writer of CARIHAR.
class AccountMovements
{
public:
    explicit AccountMovements(core::Session &session);

    // Posters: inside the caller's transaction (a savepoint of it); throw, never show.

    /// Makes the source's rows equal `rows`: a row whose CREFNO is one of
    /// the source's rows is updated (key and MHFISNO kept), CREFNO 0 gets a
    /// new key, the source's other rows go. Each row gets the source's KA
    /// and link; a cash row ("N") keeps exactly one KASAH line. A row of
    /// another source throws UserError "Kaynak farklı", a posted row that
    /// would change or go "Muhasebe fiş kaydı vardır" in the stop mode of
    /// MUH_ENT_KONT. Returns the rows' keys in order.
    QList<double> replace(const MovementSource &source, QList<AccountMovement> rows);
    /// Deletes the source's rows with their cash lines.
    void remove(const MovementSource &source);
    /// The question a poster asks before its transaction: each posted row
    /// (MHFISNO > 0) that `rows` would change or drop passes
    /// MuhasebeFisKontrol, which warns or refuses by MUH_ENT_KONT (refused:
    /// Abort, the message shown). Inside, replace() refuses such rows
    /// silently (throws) only in the stop mode.
    void checkReplace(const MovementSource &source, const QList<AccountMovement> &rows);

    // The hand-entered movement (source "C"): the steps of its model,
    // MovementModel, which the movement form and save() write it through.

    /// The checks that speak, before the transaction, in order; may
    /// normalise `m` (BA trimmed, TUTARTL, MASKOD, KASAKOD). A counter row
    /// is refused, and a transfer's stored counter row must pass the period
    /// and the posting check too. A refusal throws (core::refuse).
    void checkEntry(AccountMovement &m);
    /// First inside the save's transaction, before anything is written: a
    /// document number CEVRAK that another movement of the same source
    /// carries is refused, UserError "Aynı evrak no mevcut". The movement's
    /// own counter rows do not count, and a number beginning with ten "X"
    /// repeats freely. Tested under the numbering lock of CARIHAR, so two
    /// workstations saving one number store it once.
    void checkEntryNumber(const AccountMovement &m);
    /// Inside the transaction, after checkEntryNumber: the movement's row,
    /// written once with its links. A new row without a key (CREFNO 0) gets
    /// one; the counter row is rewritten under a newer key for "D" (its key
    /// in KHREFNO) and removed otherwise; AKTAR2 is emptied; then the row is
    /// inserted or updated (a stored row that is gone throws), and the cash
    /// line is written for "N" and removed otherwise. Sets CREFNO, KHREFNO
    /// and AKTAR2 in `m`. Throws.
    void writeEntry(AccountMovement &m, EntryRow row);
    /// The delete checks that speak; a refusal throws (core::refuse).
    void checkErase(const AccountMovement &m);
    /// Inside the delete's transaction: the cash line, the counter row and
    /// the event-log row. Throws.
    void eraseEntryLinks(const AccountMovement &m);
    /// Inside the delete's transaction: the links, then the row itself (a
    /// row that is gone throws). Throws.
    void eraseEntry(const AccountMovement &m);

    /// The whole save without a form, through MovementModel: the record
    /// lock of an existing movement (refused while anyone holds it, a form
    /// included), the checks, then one transaction with the history row and
    /// the model's write (the document number's test, the row and its
    /// links). A new movement (CREFNO 0) gets its key. False: refused or
    /// failed, the message was shown after the transaction ended.
    bool save(AccountMovement &m);
    /// The whole delete of movement `crefno` without a form, through
    /// MovementModel.
    bool erase(double crefno);

    /// The stored row; CREFNO 0 when there is none.
    AccountMovement load(double crefno);

    /// What the checks refuse a counter row with.
    static QString counterRowMessage();

private:
    QHash<double, AccountMovement> storedRows(const MovementSource &source);
    QList<AccountMovement> countersOf(double crefno);
    void insertRow(const AccountMovement &m);
    /// An UPDATE or DELETE that meets no row throws: the row went meanwhile.
    void updateRow(const AccountMovement &m);
    void deleteRow(double crefno);
    void writeCashLine(const AccountMovement &m);
    double writeCounter(const AccountMovement &m);
    void deleteCounters(double crefno);

    core::Session &m_session;
};

} // namespace vexa::accounts
