#pragma once

#include "invoicing/slipform/tools/tfuretimhar_kdv.h"
#include "invoicing/slipform/tools/tfuretimhar_kur.h"

class QAction;
class QToolButton;

namespace vexa::invoicing {

class Turetimhar;

/// The slip form's pop-up menu tools besides the print and line items:
/// the account statement, the costs, the shelf balances, the subtotal
/// change, the rate update, the VAT-inclusive conversion, the stock
/// balances of the lines and the linked ledger voucher; the barcode entry,
/// the import expenses, the package pick and the delivery check wait for
/// their subsystems; the button "Açıklama Listesi" of the page "Açıklama".
/// The form's rate and VAT dialogs call it back.
class SlipMenuTools final : public RateUpdateTarget, public VatInclusiveTarget
{
public:
    explicit SlipMenuTools(Turetimhar &form);

    /// Hides what the kind or the user's rights leave out and colours the
    /// cancelled invoices (FATIPTAL "E") of the list; run once the form
    /// knows its module right and its list.
    void showForKind();

    void KurGuncelle(double nd1, double nd2, double nd3, double nd4) override;
    void KdvGuncelle(int nTamami) override;

    QAction *Ekstre1;
    QAction *Maliyetler1;
    QAction *RafKoduBakiye1;
    QAction *AraToplamDegisim1;
    QAction *KurGuncelle1;
    QAction *BarkodGirisi1;
    QAction *IthalatMasraflari1;
    QAction *StokPaketSecim1;
    QAction *StokBakiyeListe1;
    QAction *UrunTeslimKontrol1;
    QAction *KdvDahil1;
    QAction *BagliMuhFisi1;
    /// "...": the slip's note (FISACIK) from a text of TEKLIFNOT.
    QToolButton *btnAciklamaListesi;

private:
    void Ekstre1Click();
    void Maliyetler1Click();
    void RafKoduBakiye1Click();
    void AraToplamDegisim1Click();
    void StokBakiyeListe1Click();
    void BagliMuhFisi1Click();
    void AciklamaListesiClick();

    Turetimhar &m_form;
};

} // namespace vexa::invoicing
