#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>
#include <optional>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace vexa::core {
class Registry;
struct OpenerCall;
} // namespace vexa::core
namespace vexa::framework {
struct LookupRequest;
struct PrintListRequest;
} // namespace vexa::framework

namespace vexa::ledger {

class JournalVoucher;
class VoucherPrint;

/// "Muhasebe Fişleri": one journal voucher, its header above its lines. What
/// the voucher decides (defaults, line rules, totals, checks, save, delete)
/// is JournalVoucher's; the form shows it, hands every typed value to it and
/// shows the voucher as it stands afterwards.
class TfmhFisGririsi final : public framework::TfBaseForm
{
public:
    explicit TfmhFisGririsi(core::Session &session, QWidget *parent = nullptr);
    ~TfmhFisGririsi() override;

    JournalVoucher &voucher() const;
    /// The type of the voucher on screen.
    QString cFisTuru() const;

    /// A new voucher of the kind the chooser gives; false when none was
    /// chosen or the user may add none (M_MUH_FIS "INS", told before the
    /// chooser).
    bool newVoucher();
    /// Shows the stored voucher `fisNo` under its lock; false when it is gone
    /// or held by another (told).
    bool openVoucher(double fisNo);

    /// The header as typed, then the voucher's save; false: refused or failed (told).
    bool save();
    /// The stored voucher's delete after the question; false: not deleted.
    bool remove();
    /// Appends a line with the new line's defaults.
    void appendLine();
    /// Removes the current line.
    void removeCurrentLine();
    /// "Fatura Girişi" of a cash or journal voucher.
    void FaturaGirisi1Click();
    /// "Kopyasını Oluştur": the stored voucher copied, after the question,
    /// and the copy opened in a form of its own; the new form or nullptr.
    TfmhFisGririsi *KopyasiniOlustur1Click();
    /// "Fiş Basımı" (F4): the stored voucher through its form design
    /// "F_MHFISM", the destination asked.
    void FisBasimi1Click();
    /// "Fiş Dizaynı" (Shift+F4): the design list of "F_MHFISM".
    void FisDizayni1Click();
    /// "Excel'den Fiş Aktarımı" (not for a cash voucher): the lines of the
    /// workbook the Excel file chooser gives, the rows counted in a
    /// progress window, then shown.
    void ExceldenFisAktarimi1Click();
    /// The "..." of the current cell (F6 in the lines): the lookup of its
    /// column, whose choice is typed into the line.
    void cxGrid1ButtonClick();
    /// What the print and the design list read: the stored voucher.
    VoucherPrint &printData() const;

    QTableWidget *lines() const { return m_grid; }
    QLineEdit *evrakNo() const { return m_evrakNo; }
    QLineEdit *aciklama() const { return m_aciklama; }
    QDateEdit *tarih() const { return m_tarih; }
    QLabel *totals() const { return m_totals; }

    QMenu *PpMenu;
    QAction *FaturaGirisi1;
    QAction *KopyasiniOlustur1;
    QAction *FisBasimi1;
    QAction *FisDizayni1;
    QAction *ExceldenFisAktarimi1;

private:
    void showVoucher();
    void showLine(int row);
    void showTotals();
    void lineEdited(int row, int column);
    void takeHeader();

    std::unique_ptr<JournalVoucher> m_voucher;
    std::unique_ptr<VoucherPrint> m_print;
    QLabel *m_kind;
    QDateEdit *m_tarih;
    QLineEdit *m_evrakNo;
    QLineEdit *m_aciklama;
    QTableWidget *m_grid;
    QLabel *m_totals;
    bool m_showing = false;
    /// Whether the voucher on screen is stored as shown.
    bool m_stored = false;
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
/// lsorgu after the filter dialog
/// of MHFISM ("Muhasebe Fişleri"), on the first voucher the condition
/// selects, or on a new voucher when it selects none or lyeni is set.
TfmhFisGririsi *mhFisGirisiAc(const core::OpenerCall &call);

/// Registers "mhFisGirisiAc" and "mhFisTuruSecimiAc"; the invoice entry
/// opens from the voucher form only (mhFaturaGirisiAc).
void registerVoucherForms(core::Registry &registry);

} // namespace vexa::ledger
