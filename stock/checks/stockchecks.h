#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QDate;

namespace vexa::platform {
class Dataset;
class SqlCondition;
}

namespace vexa::core {
class Session;
}

namespace vexa::stock {

// The checks of stock lines that documents run before they save a line (or
// while it is typed). Each shows its own warning (UyariGoster) and returns
// whether the line may stand; the caller decides whether to abort. Which
// checks run, and whether they warn or stop, the firm's parameters say.
// Quantities are compared in the stock's base unit (quantity × unit factor);
// a movement counts as MIKTAR × BCARPAN.

/// BCARPAN of the stock's `unit` (STOKBIRIM): base units in one of it; 1
/// without a row, or when it is null or no number.
double unitFactorOf(core::Session &session, const QString &stockCode, const QString &unit);

/// Whether a refusal adds the line "İşlem tamamlanamadı." to its message.
enum class StopNotice { Omit, Add };

/// Whether an outgoing line of `quantity` × `unitFactor` leaves the stock in
/// the depot and shelf (an empty shelf is "no shelf") from going below zero.
/// Incoming lines (`direction` "G") and service items (STOKTIPI "H") pass.
/// The mode is the first of STK_BAKIYE_KONT (stop), STK_BAKIYE_UYAR (warn),
/// STK_ASGARI (warn, and warn below the critical level KRTSTOK) that is "E";
/// with none the line passes unread. STK_REZERVE "E" takes the stock's
/// reservations (STOKDURUM_VIEW.XREZERVE) off the balance. A line saved
/// before (`refNo` above 0) leaves its own movement out of the balance.
///
/// False only for a negative balance in stop mode: "Stok Kod: " + code, a
/// line break and "Eksi bakiye veriyor." (+ a line break and "İşlem
/// tamamlanamadı." with StopNotice::Add). The warnings put an empty line
/// after the code.
bool StokBakiyeKontrol(core::Session &session, const QString &stockCode, const QString &depot, const QString &shelf,
                       double refNo, double quantity, double unitFactor, const QString &direction,
                       StopNotice notice);

/// The balance test of a save that writes stock movements, inside its
/// transaction once the document's movements are written (the slip's, the
/// waybill's, the count acceptance's and the manual movement's save call
/// it; StokBakiyeKontrol before the transaction stays their early
/// warning). `documentMovements` picks the document's STOKHAR rows, on the
/// table's own columns. Only STK_BAKIYE_KONT "E" refuses; in every other
/// mode it returns unread (a warning is told before the transaction only).
///
/// The places it tests are each item, depot and shelf (an empty shelf is
/// "no shelf") where the document's rows take out more than they bring in;
/// service items (STOKTIPI "H") are left out. It takes the lock
/// "STOKBAKIYE:" + item + ";" + depot of each (Database::
/// lockUntilTransactionEnds, in the order of the names), so two saves
/// taking from one item and depot take turns, then reads the balance as
/// the transaction sees it: the document's new rows in it, a line saved
/// before counting only as it is now. What is available is that balance
/// without the document's rows, less the stock's reservations
/// (STOKDURUM_VIEW.XREZERVE) with STK_REZERVE "E". Less available than the
/// document takes, both rounded to STK_MIKDEC, refuses: "Stok Kod: " +
/// code, a line break, "Eksi bakiye veriyor.", a line break and "Mevcut
/// bakiye: " + what is available. The refusal is the transaction's
/// platform::UserError (core::refuse): the caller's rollback leaves
/// nothing written.
void guardStockBalances(core::Session &session, const platform::SqlCondition &documentMovements);

/// Whether a received order's line (`orderKind` "Alınan"; any other kind
/// passes) of `quantity` in `unit` leaves enough of the stock's balance
/// (STOKDURUM_VIEW.XSTOKBAKIYE) once the other open, reserved lines of
/// received orders have taken theirs; `previousQuantity`, what the line held
/// before, is given back first. `siphNo` is the line's key (0 for a new
/// line). SIP_REZERVE "Kullanıcıyı uyar" warns, "İşlemi durdur" refuses with
/// "Eksi bakiye verir."; any other value passes unread. A result below the
/// critical level warns in both modes.
bool SiparisRezerveKontrol(core::Session &session, const QString &stockCode, const QString &shelf, double siphNo,
                           double quantity, double previousQuantity, const QString &unit, const QString &orderKind,
                           StopNotice notice);

/// Whether an order may be delivered: with SIP_RZVGECIS "E", every line of
/// a received order (FISTURU of the current line "Alınan") must be reserved
/// (REZERVE "E"). The lines are walked from the first with their controls
/// held back; a refusal leaves the cursor on the first unreserved line and
/// warns "Rezerve yapılmayan kayıt var.".
bool RezerveKontrol(core::Session &session, platform::Dataset &lines);

/// Whether the lot of a line is acceptable (STK_LOTKNT): "Lot kontrol" wants
/// a purchase ("Alış") of the lot for the stock, "Lot bakiye" a balance of
/// at least `quantity` from the movements up to the document's day and, for
/// a saved line (`refNo` above 0), recorded before it (lower REFNO). A blank
/// lot, a purchase document and any other parameter value pass.
bool LotKontrol(core::Session &session, const QString &documentKind, const QString &lotNo, const QString &stockCode,
                const QDate &day, double quantity, double refNo);

/// Whether the container was received ("Alış") for the stock; a blank
/// container passes.
bool KonteynerKontrol(core::Session &session, const QString &containerNo, const QString &stockCode);

/// Whether a line of a serial-tracked stock carries its serial numbers: a
/// row of `serials` whose STHARREFNO is the line's key. The stock card's
/// SERINOKNT 1 warns, 2 refuses; any other value passes unread. A found row
/// stays current.
bool SeriNoKontrol(core::Session &session, const QString &stockCode, platform::Dataset &serials, double stharRefNo);
/// The same with the card's SERINOKNT read already (serialCheckModes).
bool SeriNoKontrol(const QString &stockCode, int mode, platform::Dataset &serials, double stharRefNo);
/// The SERINOKNT of the cards of `stockCodes` as SeriNoKontrol reads it, by
/// the codes as stored, in one statement: for the checks of many lines. A
/// code without a card is left out.
QHash<QString, int> serialCheckModes(core::Session &session, const QVariantList &stockCodes);

} // namespace vexa::stock
