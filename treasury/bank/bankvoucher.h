#pragma once

#include "framework/forms/recordwriter.h"
#include "treasury/bank/bankmovements.h"

#include <QList>
#include <QString>
#include <memory>

namespace vexa::platform {
class Dataset;
class MemoryDataset;
class RowUpdater;
} // namespace vexa::platform

namespace vexa::treasury {

struct BankVoucherKind;

/// The bank voucher without its window: a header row of BANKAHARM
/// (`bankaharm`) and its lines (`bankah`), each a bank movement (BANKAH,
/// source "B") of the voucher's kind carrying the header's BFISNO, written
/// through BankMovements with its cash row or account row.
///
/// The lines hold every BANKAH field and two of their own, BORC and ALACAK,
/// the amount in its debit or credit column. A line takes its key (BREFNO)
/// when it is made and keeps it across saves. A foreign line is converted
/// at its own TARIH by the rate of that day, else the latest earlier one,
/// else the first later one; a currency without any rate is refused.
///
/// The checks run before the save's transaction and refuse by throwing
/// (core::refuse); the writes inside it show nothing and throw. The voucher
/// form binds it as its record editor's writer: the header is the record the
/// form edits in place.
class BankVoucher final : public framework::RecordWriter
{
public:
    /// Gives `lines` its fields (closed, without fields) and binds its
    /// handlers; the header has its BANKAHARM fields already. Both datasets
    /// outlive the voucher.
    BankVoucher(core::Session &session, platform::Dataset &header, platform::MemoryDataset &lines);
    ~BankVoucher() override;

    /// While true the line handlers, the line checks and the new-line
    /// defaults do nothing.
    bool NoChange = false;

    platform::Dataset &header() const { return m_header; }
    platform::MemoryDataset &lines() const { return m_lines; }
    /// The header's kind, or nullptr for a code that is no bank voucher's.
    const BankVoucherKind *kind() const;
    double bfisno() const;

    /// A new voucher of `kind`, the header in insert state: its key, the
    /// working date, the kind, the user's first authorisation code with
    /// YETKIKODUOTM "E"; then its first line.
    void newVoucher(const QString &kind);
    /// The defaults of a new line (`bankahNewRecord`).
    void bankahNewRecord();
    /// The amount entered in BORC or ALACAK, or the currency changed
    /// (`fieldName`): the kind's side rules, the line's movement, TUTAR and
    /// TUTARTL (0 for a currency without any rate). A side the kind refuses
    /// is told and set back to 0, the line as it was.
    void edtcolumn_exit(const QString &fieldName);

    /// The checks of a posted line (`bankahBeforePost`); a refusal shows its
    /// message and throws Abort.
    void checkLine();
    /// The save's checks, in order, with their messages; they stamp the
    /// lines with the voucher's date, key and authorisation code and convert
    /// them. A refusal throws (core::refuse).
    void checkSave();
    /// Inside the save's transaction: the document number, a filled one
    /// that another voucher has refused with UserError "Aynı evrak no
    /// mevcut" under the numbering lock of BANKAHARM; the header row; the
    /// stored rows with what they wrote removed; then every line with its
    /// cash or account row. Throws.
    void write(platform::Transaction &transaction);
    /// The delete's checks on the stored rows: the period and the posting
    /// of every one. A refusal throws.
    void checkErase();
    /// Inside the delete's transaction: every stored row with its cash and
    /// account rows and one event-log row, then the header row. Throws.
    void erase(platform::Transaction &transaction);
    /// Reads the voucher's lines, in key order (`Data2Tempbankah`).
    void load();

    void checkRecord(platform::Dataset &record) override;
    framework::DecidedValues writeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;
    void checkRemoval(const platform::Dataset &record) override;
    void removeRecord(platform::Transaction &transaction, const platform::Dataset &record) override;

private:
    /// The lines as movements, as the save writes them.
    QList<BankMovement> movements() const;
    QList<BankMovement> storedRows();
    /// The stored lines with what their rewrite removes and locks: the key,
    /// the kind, the other row of a pair and both cards.
    QList<BankMovement> storedLinks();
    /// The local amount of the line being edited; nullopt for a currency
    /// without any rate.
    std::optional<double> localAmount() const;
    /// Refuses the line `recNo` when its currency has no rate at all.
    void requireRate(int recNo);
    void bindHandlers();

    core::Session &m_session;
    platform::Dataset &m_header;
    platform::MemoryDataset &m_lines;
    BankMovements m_movements;
    /// The generated statements of BANKAHARM, which write the header.
    std::unique_ptr<platform::RowUpdater> m_headerRow;
};

} // namespace vexa::treasury
