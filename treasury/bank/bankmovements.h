#pragma once

#include "treasury/rows/bankah.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::treasury {

struct CashLine;

/// One BANKAH row.
using BankMovement = BankahRow;

/// Whether a movement's row is in the table yet.
enum class BankRow { New, Stored };

/// Whether the write takes the locks of the movement's cards itself or its
/// caller (a voucher, for all its cards at once) holds them already.
enum class BankCardLocks { Take, Held };

/// The one writer of BANKAH, and the steps of the movement the bank
/// movement card enters (source "B"): its checks, its row with what hangs
/// on it (cash rows, the account row, the other row of a transfer pair) and
/// its delete.
class BankMovements
{
public:
    explicit BankMovements(core::Session &session);

    // Writers, inside the caller's transaction; throw, never show.

    /// Inserts `m` as it is.
    void insertRow(const BankMovement &m);
    /// Deletes movement `brefno` and the rows linked to it by BHREFNO;
    /// nothing for a key of 0 or below.
    void deleteRow(double brefno);

    /// The stored row; BREFNO 0 when there is none.
    BankMovement load(double brefno);

    /// TUTARTL after TUTAR changed on the record being edited: TUTAR in the
    /// local currency; in another, only for a new record, TUTAR × KurAl of
    /// DOVKOD on TARIH (0 without a rate).
    void recomputeLocalAmount(platform::Dataset &record);

    /// The checks of a save that speak, before the transaction, in order;
    /// they normalise `m` (HESTUR, BA, KHTUTAR, KHDOVKOD, CHTUTAR). Refuses
    /// by throwing (core::refuse, or Abort after a check told its own).
    /// The other row of a stored pair must pass the period and the posting
    /// check too.
    void checkEntry(BankMovement &m);
    /// Inside the save's transaction: removes what the movement wrote
    /// before, writes what its kind asks, then the row itself (a stored row
    /// that is gone throws). Sets KHBREFNO, KHDOVKOD, AKTAR2 and ACIKLAMA.
    /// With `Held` the caller holds both cards' locks and has read that
    /// the cards are there.
    void writeEntry(BankMovement &m, BankRow row, BankCardLocks locks = BankCardLocks::Take);
    /// writeEntry for several movements together (a voucher's lines): their
    /// keys from one counter step, their cash rows and new rows written
    /// several to a statement.
    void writeEntries(QList<BankMovement> &movements, BankRow row, BankCardLocks locks = BankCardLocks::Take);
    /// The delete's checks on the movement as stored (and on the other row
    /// of its pair); refuses by throwing.
    void checkErase(const BankMovement &m);
    /// Inside the delete's transaction: the cash rows, the account row, the
    /// other row of the pair, the event-log row and the row itself.
    void eraseEntry(const BankMovement &m);
    /// Inside the caller's transaction: the stored movements' cash rows,
    /// account rows and rows, without an event row (a voucher writing its
    /// rows anew).
    void dropEntries(const QList<BankMovement> &movements);
    /// Whether the stored movement may still change or go: its period and
    /// its posting; refuses by throwing.
    void checkStored(const BankMovement &m);

private:
    void updateRow(const BankMovement &m);
    /// insertRow with the card's lock already held.
    void insertLocked(const BankMovement &m);
    void removePostings(const QList<BankMovement> &movements);
    /// The cash rows of `m`: its own, and with `paymentOrder` the one
    /// paying its expense.
    QList<CashLine> cashRows(const BankMovement &m, bool paymentOrder) const;
    void writeAccountRow(const BankMovement &m);
    double writeCounter(const BankMovement &m);
    /// checkStored on a stored row and on the other row of its pair.
    void checkStoredPair(const BankMovement &stored);

    core::Session &m_session;
};

} // namespace vexa::treasury
