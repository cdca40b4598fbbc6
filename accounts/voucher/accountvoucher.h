#pragma once

#include "accounts/movements/accountmovements.h"
#include "framework/forms/lookupfields.h"
#include "platform/data/querydataset.h"

#include <QList>
#include <QString>

namespace vexa::platform {
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::accounts {

struct VoucherKind;

/// The account voucher without its window: a header row of CARIHARM
/// (`cariharm`) and its lines (`carihar`), each a movement of CARIHAR with
/// source "C" and the header's CFISNO, written through AccountMovements.
///
/// The lines hold every CARIHAR field and three of their own: BORC and
/// ALACAK, the amount in its debit or credit column, and FIRMA, the
/// account's name. A line's key comes at the save (the movement service
/// numbers new movements); a kept line keeps its key.
///
/// Foreign lines are converted into the local currency at the voucher's
/// TARIH, again when TARIH changes and at the save; the totals TBORCTL and
/// TALACAKTL are local, and a transfer voucher ("75") balances them.
///
/// Messages are the ones of the voucher (caption "Uyarı"); the checks run
/// before the save's transaction, the writes inside it show nothing (the
/// document number's test inside it refuses by throwing).
class AccountVoucher
{
public:
    /// Gives `lines` its fields (closed, without fields) and binds its
    /// handlers and those of the header's TARIH and EVRAKNO; the header has
    /// its CARIHARM fields already. Both datasets outlive the voucher.
    AccountVoucher(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines);
    ~AccountVoucher();

    /// While true the line handlers, the line checks and the new-line
    /// defaults do nothing.
    bool NoChange = false;
    /// True while the voucher on screen is a new one, from its kind until
    /// the header is next edited; lines may be deleted only then.
    bool lLastDSetStateIsInsert = false;

    platform::Dataset &header() const { return m_header; }
    platform::MemoryDataset &lines() const { return m_lines; }
    /// The accounts of the lines (KODU, FIRMA), which the lines' FIRMA shows.
    platform::QueryDataset &kart() { return m_kart; }
    /// The header's kind, or nullptr for a code that is no account voucher's.
    const VoucherKind *kind() const;
    double cfisno() const;

    /// A new voucher of `kind`, the header in insert state: its key, the
    /// working date, the kind, the user's first authorisation code with
    /// YETKIKODUOTM "E"; then its first line.
    void newVoucher(const QString &kind);
    /// The defaults of a new line (`cariharNewRecord`).
    void cariharNewRecord();
    /// The amount entered in BORC or ALACAK, or the currency changed
    /// (`fieldName`): the kind's column rules, the line's BA, TUTAR and
    /// TUTARTL, the totals.
    void edtcolumn_exit(const QString &fieldName);
    /// Every foreign line at the voucher's TARIH again, and the totals.
    void reconvertLines();
    /// TBORCTL and TALACAKTL from the lines' TUTARTL, in CarDec decimals.
    void toplamal();
    /// Whether the local totals are equal in CarDec decimals.
    bool virmankontrol() const;
    /// Reads `kart` again with exactly the accounts of the lines.
    void kartqryupd();
    /// A typed document number ending in "-" is written back trimmed ("-"
    /// alone: empty), once.
    void evraknoChange();

    /// The checks of a posted line (`cariharBeforePost`); a refusal shows
    /// its message and throws Abort.
    void checkLine();
    /// The save's checks, in order, with their messages; they stamp the
    /// lines with the voucher's date, key and authorisation code, convert
    /// them and set the totals. False: refused, the message was shown.
    bool checkSave();
    /// First inside the save's transaction: a filled document number that
    /// another voucher has is refused, UserError "Aynı evrak no mevcut"
    /// (tested under the numbering lock of CARIHARM, so two workstations
    /// saving one number store it once).
    void checkNumber();
    /// Inside the save's transaction, once the header is written: the
    /// lines with an account become the voucher's movements. Throws.
    void writeLines();
    /// The delete's checks of a stored voucher: the period, the key, the
    /// posting of every line. False: refused, the message was shown.
    bool checkErase();
    /// Inside the delete's transaction: every line with its cash line and
    /// one event-log row. Throws.
    void eraseLines();
    /// Reads the voucher's lines, in key order (`Data2Tempcarihar`).
    void load();

private:
    MovementSource source() const;
    /// The lines as movements, stamped as the save writes them.
    QList<AccountMovement> movements() const;
    QList<AccountMovement> storedLines();
    /// TUTAR of the line being edited in the local currency, at TARIH.
    double localAmount() const;
    void bindHandlers();

    core::Session &m_session;
    platform::Dataset &m_header;
    platform::MemoryDataset &m_lines;
    platform::QueryDataset m_kart;
    framework::LookupFields m_names;
    AccountMovements m_movements;
    bool m_writingEvrakno = false;
};

} // namespace vexa::accounts
