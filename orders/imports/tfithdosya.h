#pragma once

#include "orders/documents/ordercallbacks.h"
#include "orders/imports/importcardopening.h"
#include "orders/imports/importfiles.h"

#include "framework/forms/tfbaseformdbm.h"

#include <memory>

class QAction;
class QPushButton;

namespace vexa::framework {
class DataGrid;
class TDokYonet;
} // namespace vexa::framework

namespace vexa::orders {

/// "İthalat Dosya Takibi": the card of an import file (ITHM, screen "1550",
/// right M_ITHDOSYA). Its pages list what hangs under the file (purchase
/// order lines, purchase lines, expenses, payment plan) and its documents;
/// a double click opens a row's own form, "Yeni Masraf" and "Yeni Ödeme
/// Planı" a new row of the file; the menu applies and cancels the
/// distribution of the file's expenses. A code typed with a final "-" is
/// numbered; a file still referred to is not deleted; passive files show
/// in the sixth palette colour. The forms it opens reload its pages when
/// they close (Detay_Refresh).
class Tfithdosya final : public framework::TfBaseFormDBM, public ImportFileDetails
{
public:
    explicit Tfithdosya(core::Session &session, QWidget *parent = nullptr);
    ~Tfithdosya() override;

    /// The code of a new file opened for it.
    QString FDefDeger;

    void MasterShow() override;
    /// The four pages and the documents read again for the current file.
    void Detay_Refresh() override;
    void dSetNewRecord();
    void dSetITHKODUChange();
    void dSetBeforeDeleteCheck() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void dSetAfterCancel() override;
    void dSetAfterDelete() override;
    /// A double click on a row of a page.
    void detailDblClick(ImportFileDetail detail);
    void btnYeniMasrafClick();
    void btnYeniOdemeClick();
    /// "Masraf Dağıtımı Uygula" and "Masraf Dağıtımı  İptal".
    void Masraf1Click();
    void MasrafDatmptal1Click();

    /// A page's rows.
    platform::QueryDataset &detail(ImportFileDetail detail) const;

    QWidget *TabSiparis;
    QWidget *TabFatura;
    QWidget *TabMasraf;
    QWidget *TabOdeme;
    QWidget *TabBelge;
    QPushButton *btnYeniMasraf;
    QPushButton *btnYeniOdeme;
    framework::TDokYonet *DokYonet1;
    QAction *Masraf1;
    QAction *MasrafDatmptal1;

protected:
    void recordSaved() override;

private:
    /// The file the card stands on: the entry record's, else the list's.
    QString currentCode() const;
    /// A new expense or payment-plan row of the file, this card its sender.
    ImportCardOpening newRowOpening();
    /// Applies or cancels after the question, with the card off its record
    /// meanwhile so that the file's lock is free for the work.
    void runDistribution(const QString &question, void (*work)(core::Session &, const QString &));

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the import file card (`ithdosyaAc`, menu "2101" and the definition
/// form of ITHM): with `lsorgu` the filter dialog first (cancelled: nullptr).
Tfithdosya *ithdosyaAc(core::Session &session, const ImportCardOpening &opening);

} // namespace vexa::orders
