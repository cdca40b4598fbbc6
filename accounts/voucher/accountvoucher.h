#pragma once

#include "accounts/movements/accountmovements.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/recordwriter.h"
#include "platform/data/querydataset.h"

#include <QList>
#include <QString>
#include <memory>

namespace vexa::platform {
class Dataset;
class MemoryDataset;
class RowUpdater;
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
/// before the save's transaction and refuse by throwing (core::refuse), the
/// writes inside it show nothing (the document number's test inside it
/// refuses by throwing). The voucher form binds it as its record editor's
/// writer: the header is the record the form edits in place.
class AccountVoucher final : public framework::RecordWriter
{
public:
    /// Gives `lines` its fields (closed, without fields) and binds its
    /// handlers and those of the header's TARIH and EVRAKNO; the header has
    /// its CARIHARM fields already. Both datasets outlive the voucher.
    AccountVoucher(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines);
    ~AccountVoucher() override;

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
    /// them and set the totals. A refusal throws (core::refuse).
    void checkSave();
    /// Inside the save's transaction: first the document number, a filled
    /// one that another voucher has refused with UserError "Aynı evrak no
    /// mevcut" (tested under the numbering lock of CARIHARM, so two
    /// workstations saving one number store it once); then the header row,
    /// through the table's generated statements, and the lines with an
    /// account as the voucher's movements, whose keys the lines take once
    /// the save has committed. Throws.
    void write(platform::Transaction &transaction);
    /// The delete's checks of a stored voucher: the period, the key, the
    /// posting of every line. A refusal throws.
    void checkErase();
    /// Inside the delete's transaction: every line with its cash line and
    /// one event-log row, the movements, then the header row. Throws.
    void erase(platform::Transaction &transaction);
    /// Reads the voucher's lines, in key order (`Data2Tempcarihar`).
    void load();

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    /// The lines take the keys the write gave them and the voucher's
    /// authorisation code, as stored.
    void recordCommitted() override;
    /// A new voucher has nothing stored to check or delete.
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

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
    /// The generated statements of CARIHARM, which write the header.
    std::unique_ptr<platform::RowUpdater> m_headerRow;
    /// The keys of the written lines, in their order, until the commit.
    QList<double> m_writtenKeys;
    bool m_writingEvrakno = false;
};

} // namespace vexa::accounts
