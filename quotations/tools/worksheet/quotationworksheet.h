#pragma once

#include "invoicing/slipform/tools/linemove.h"

#include <QString>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::printing {
class WorkbookReader;
}

namespace vexa::quotations {

/// The pre-quotation worksheet without its window ("Teklif Ön Hazırlık"):
/// one worksheet at a time, its lines (TEKLIFHH rows of one FISNO) held in
/// memory by this object, its number and title. Nothing is written before
/// the save, which replaces the stored lines in one transaction and takes
/// a new worksheet's number once. A stored worksheet is edited under its
/// record lock (YKILIT, table TEKLIFHH, key FISNO); one another window or
/// workstation holds is shown read-only, and every change is refused with
/// its holder. See docs/quotation-worksheet.md.
class QuotationWorksheet
{
public:
    explicit QuotationWorksheet(core::Session &session);
    ~QuotationWorksheet();
    QuotationWorksheet(const QuotationWorksheet &) = delete;
    QuotationWorksheet &operator=(const QuotationWorksheet &) = delete;

    /// The lines in SIRANO order, with every TEKLIFHH field.
    platform::MemoryDataset &lines() const;
    /// The stored worksheet's number; 0 for one never saved.
    double number() const;
    /// "Çalışma Adı", the ACIKLAMA of every line.
    const QString &title() const;
    void setTitle(const QString &title);
    /// Whether the worksheet may be changed: a new one, or a stored one
    /// whose lock this object holds.
    bool editable() const;
    /// Who holds the lock of a read-only worksheet.
    const QString &holder() const;
    /// Whether lines or title changed since the worksheet was opened or saved.
    bool hasChanges() const;

    /// SorguAc: opens worksheet `number`; 0 opens the one the number file
    /// names, else the newest stored. A number without stored lines opens
    /// as a new worksheet (number 0). The lock of the worksheet left goes.
    void SorguAc(double number);
    /// "Yeni Kayıt" once the save is offered: no lines, no title, number 0.
    void newWorksheet();
    /// TempKaydet, "Kaydet": a blank title warns "Açıklama giriniz" and
    /// saves nothing; otherwise the stored lines are replaced by these in one
    /// transaction, a new worksheet taking its number from
    /// "TEKLIFHHFISNO" there. Tells "Kayıt işlemi tamamlandı", or the
    /// failure after the rollback, which leaves the lines and the number as
    /// they were. Returns whether it saved.
    bool TempKaydet();
    /// "İptal": the stored lines deleted in one transaction, "İptal işlemi
    /// tamamlandı", then SorguAc(0). Returns whether it deleted.
    bool remove();
    /// "Satır iptal": the current line goes (nothing without lines).
    void deleteLine();
    /// The current line one place up or down (false when it has no
    /// neighbour there), its SIRANO traded with the neighbour's.
    bool KayitTasi(invoicing::LineMove direction);
    /// The stock fill of the current line, run as its STOKKOD is typed or
    /// picked: the card's name, three prices, currency, unit, catalogue
    /// page and UBB number (empty texts and 0 without a card) and its first
    /// five equivalents (STOKR) in key order, the slots beyond them emptied;
    /// the code itself written when it differs, the line posted when not.
    void edtcolumn_exit(const QString &field, const QString &value);
    /// "Excel'denVeri Al" once the workbook is read: the layout's names are
    /// checked against the worksheet's columns and every number cell before
    /// a line is added (platform::UserError); then one line per row after
    /// the heading, a customer's code in RSTOKKOD1 matched through STOKR to
    /// the firm's own stock (docs/quotation-worksheet.md).
    void importSheet(const printing::WorkbookReader &sheet, const QString &layout);

    /// The worksheet-number file: SistemYolu, the user code and
    /// "DefTekHaz.txt".
    QString numberFile() const;
    /// The number in its first line; 0 when it is missing or no number.
    double FisNoTxtAl() const;
    /// Writes the number of the worksheet shown (0 for a new one) as its
    /// only line.
    void FisNoTxtSave() const;

private:
    /// Refuses a change of a worksheet another holds, naming the holder.
    void requireEditable() const;
    /// Releases the lock held and takes that of `number` (0: none).
    void lockNumber(double number);
    /// Writes the program's own values into the current line, no line
    /// handler running and no change counted.
    void fillStock(const QString &code);
    void bindHandlers();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
