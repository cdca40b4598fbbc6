#pragma once

#include "invoicing/slipform/tools/tfuretimhar_kdv.h"
#include "invoicing/documents/stockdocumentsink.h"
#include "invoicing/slipform/tools/tfuretimhar_kur.h"

class QAction;
class QToolButton;
class QWidget;

namespace vexa::framework {
class TDokYonet;
class Tfmastdet2;
} // namespace vexa::framework

namespace vexa::invoicing {

class StockDocument;

/// The pop-up menu tools of the slip and waybill forms besides the print
/// and line items. Both forms call the account card, the VAT withholding,
/// the costs, the shelf balances, the subtotal change, the rate update and
/// the stock balances of the lines. The slip form adds its items of them
/// and the account statement, the VAT-inclusive conversion, the delivery
/// check and the linked ledger voucher; the import expenses wait for their
/// subsystem. The package picker, the barcode entry and the stock
/// status window serve both forms, the first two through the document's
/// line sink; the button
/// "Açıklama Listesi" of the page "Açıklama". The rate and VAT dialogs call
/// it back.
class SlipMenuTools final : public RateUpdateTarget, public VatInclusiveTarget
{
public:
    SlipMenuTools(framework::Tfmastdet2 &form, StockDocument &document);

    /// The slip form's items, in its menu's order, and "Açıklama Listesi"
    /// on `notePage`.
    void addSlipItems(QWidget &notePage);
    /// The button "..." ("Açıklama Listesi") above the note on `notePage`.
    void addNoteList(QWidget &notePage);
    /// Hides what the kind or the user's rights leave out of the slip's
    /// items and colours the cancelled invoices (FATIPTAL "E") of the list;
    /// run once the form knows its module right and its list.
    void showForKind();

    void KurGuncelle(double nd1, double nd2, double nd3, double nd4) override;
    void KdvGuncelle(int nTamami) override;

    /// "Cari Kart": the card of the header's account, of kind `cardKind`;
    /// blank: the account's own (CKP).
    void CariKart1Click(const QString &cardKind = {});
    /// "KDV Tevkifatı": the withholding dialog, then the re-total.
    void KdvTevkifat1Click();
    void Maliyetler1Click();
    /// "İthalat Masrafları": the import expenses distributed onto the
    /// invoice (`ithfatmasrafAc`).
    void IthalatMasraflari1Click();
    /// "Raf Kodu Bakiye": a shelf of the line's item from its balances.
    void RafKoduBakiye1Click();
    /// "Ara Toplam Değişim" with the document's totals type.
    void AraToplamDegisim1Click();
    /// "Kur Güncelle": the rate dialog.
    void KurGuncelle1Click();
    void StokBakiyeListe1Click();
    /// "Stok Paket Seçim": the package picker over the document's lines.
    void StokPaketSecim1Click();
    /// "Koli Etiketi": the box labels of the slip, titled with its account,
    /// its address and its document number.
    void KoliEtiketi1Click();
    /// "Barkod Girişi": the barcode entry over the document's lines.
    void BarkodGirisi1Click();
    /// "Ürün Teslim Kontrol": the delivery check of the slip's lines; on OK
    /// the slip takes the checking user and the server's time (TKUSER,
    /// TKTAR) and is saved.
    void UrunTeslimKontrol1Click();
    /// "Stok Kart": the stock status of the current line's item, with the
    /// header's account.
    void StokBilgi1Click();
    /// The documents pane read again while the entry page is shown.
    void refreshDocuments(framework::TDokYonet &documents);

    QAction *Ekstre1 = nullptr;
    QAction *Maliyetler1 = nullptr;
    QAction *RafKoduBakiye1 = nullptr;
    QAction *AraToplamDegisim1 = nullptr;
    QAction *KurGuncelle1 = nullptr;
    QAction *BarkodGirisi1 = nullptr;
    QAction *IthalatMasraflari1 = nullptr;
    QAction *StokPaketSecim1 = nullptr;
    QAction *StokBakiyeListe1 = nullptr;
    QAction *KoliEtiketi1 = nullptr;
    QAction *UrunTeslimKontrol1 = nullptr;
    QAction *KdvDahil1 = nullptr;
    QAction *BagliMuhFisi1 = nullptr;
    /// "...": the slip's note (FISACIK) from a text of TEKLIFNOT.
    QToolButton *btnAciklamaListesi = nullptr;

private:
    void Ekstre1Click();
    void BagliMuhFisi1Click();
    void AciklamaListesiClick();
    /// Whether a document is shown whose lines may be edited.
    bool linesOpen() const;

    framework::Tfmastdet2 &m_form;
    StockDocument &m_document;
    StockDocumentSink m_sink;
};

} // namespace vexa::invoicing
