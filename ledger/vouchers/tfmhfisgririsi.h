#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <QPointer>
#include <memory>
#include <optional>

class QAction;

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::framework {
struct LookupRequest;
struct PrintListRequest;
} // namespace vexa::framework
namespace vexa::platform {
class Field;
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::ledger {

class JournalVoucher;
class VoucherPrint;

/// "Muhasebe Fişleri": the vouchers' list (L_MHFISM) and one journal
/// voucher, its header (MHFISM on screen 1252, edited in place under its
/// record lock) above its lines (L_MHFISH). A new voucher starts with the
/// type chooser. What the voucher decides (defaults, line rules, totals,
/// checks, save, delete) is JournalVoucher's, which the form binds as its
/// record editor's writer; the form hands every typed line value to it and
/// shows the voucher as it stands afterwards.
class TfmhFisGririsi final : public framework::Tfmastdet2i
{
public:
    explicit TfmhFisGririsi(core::Session &session, QWidget *parent = nullptr);
    ~TfmhFisGririsi() override;

    QPointer<QObject> FSenderForm;
    /// The type a new voucher takes without asking the chooser (an opener's).
    QString cYeniFisTuru;

    /// The header, holding the one voucher the entry page shows.
    platform::QueryDataset &mhfism() const;
    /// The lines, one row for each of the voucher's lines in their order.
    platform::MemoryDataset &mhfish() const;
    JournalVoucher &voucher() const;
    /// The type of the voucher on screen.
    QString cFisTuru() const;

    void MasterShow() override;
    /// A new voucher: its type (cYeniFisTuru, else the chooser's; none: no
    /// voucher), then its defaults and first line.
    void mhfismNewRecord();
    /// The lookup of a line column (the "..." or F6), its choice typed into
    /// the line, whose rules then answer it.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;
    /// The lines again as the voucher holds them, after the voucher changed
    /// them as a whole (the invoice entry, the workbook import).
    void showLines();

    /// "Fatura Girişi" of a cash or journal voucher.
    void FaturaGirisi1Click();
    /// "Kopyasını Oluştur": the stored voucher copied, after the question,
    /// and the copy opened in a form of its own; the new form or nullptr.
    TfmhFisGririsi *KopyasiniOlustur1Click();
    /// "Fiş Basımı" (F4): the stored voucher through its form design
    /// "F_MHFISM", the destination asked.
    void FisBasimi1Click();
    /// "Hesap Ekstre  " (F8): the subsidiary ledger of the current line's
    /// account; nothing for a line without one.
    void HesapEkstre1Click();
    /// "Fiş Dizaynı" (Shift+F4): the design list of "F_MHFISM".
    void FisDizayni1Click();
    /// "Excel'den Fiş Aktarımı" (not for a cash voucher): the lines of the
    /// workbook the Excel file chooser gives, the rows counted in a
    /// progress window, then shown.
    void ExceldenFisAktarimi1Click();
    /// "İlgili Cari Fişler": the source records of the stored voucher on
    /// screen, edited or not (mhEntegreFislerAc); nothing for a new one.
    void IlgiliCariFisler1Click();
    /// What the print and the design list read: the stored voucher.
    VoucherPrint &printData() const;

    QAction *FaturaGirisi1;
    QAction *KopyasiniOlustur1;
    QAction *FisBasimi1;
    QAction *HesapEkstre1;
    QAction *FisDizayni1;
    QAction *ExceldenFisAktarimi1;
    QAction *IlgiliCariFisler1;

protected:
    void loadEntryRecord() override;
    void readLines() override;
    void recordSaved() override;

private:
    /// Whether the voucher on screen is stored as shown.
    bool storedAsShown() const;
    void bindLineFields();
    void lineEdited(platform::Field &field);
    void showLine(int row);
    void showTotals();
    void showTypeItems();

    struct Private;
    std::unique_ptr<Private> d;
};

/// The lookup of the lines' column `fieldName` on line `row` of `voucher`,
/// or nullopt for a column without one. The chart of accounts is asked in
/// the selection mode of the line: on a cash voucher "0" (the cash
/// account) for the first line and "1" (no cash account) for the others,
/// "2" (a lowest-level account) on every other type.
std::optional<framework::LookupRequest> lineLookup(const JournalVoucher &voucher, int row, const QString &fieldName);

/// The voucher as "F_MHFISM" (kind "F") prints it, for its print and its
/// design item alike: the print lines as the detail, the header as the
/// master, named MHFISM and MHFISH.
framework::PrintListRequest voucherDocument(VoucherPrint &print, QWidget *sender);

/// Opens the voucher form as `call` asks, for a user with the menu right
/// M_MUH_FIS (a new voucher: and its "INS"; refused: told, no form): with
/// lsorgu after the filter dialog of MHFISM ("Muhasebe Fişleri"), on the
/// list of the vouchers the condition selects (cActivePage "1": the first
/// of them on the entry page), or with lyeni on a new voucher of the type
/// the extra "cFisTuru" gives, else the chooser's (none chosen: no form).
TfmhFisGririsi *mhFisGirisiAc(const core::OpenerCall &call);

/// Registers "mhFisGirisiAc" and "mhFisTuruSecimiAc", and MHFISM in the
/// document rights under M_MUH_FIS; the invoice entry opens from the
/// voucher form only (mhFaturaGirisiAc).
void registerVoucherForms(core::Registry &registry);

} // namespace vexa::ledger
