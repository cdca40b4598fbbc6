#pragma once

#include "invoicing/slipform/tools/tfuretimhar_kur.h"

#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class TDokYonet;
}

namespace vexa::quotations {

class QuotationDocument;
class QuotationPanels;
class Tfteklif;

/// The quotation form's actions around its lines and cards: the lookups of
/// the line grid's "..." buttons, the operations menu's "Cari Kart", "Stok
/// Kartı", "Stok Bakiye Liste", "Stok Paket Seçimi", "Kur Güncelle", "Kdv
/// Dahil/Hariç", "KDV Tevkifatı", "Stok Fiyat Değişimi" and "Teklif Detay
/// Para Bir.Değişimi", the permanent re-sort by a click on a line column's
/// heading, the status check boxes (DurumKutusuKontrol) and the documents
/// page "Döküman Yönetimi" (DokumanYenile). The rate dialog calls it back.
class QuotationSideActions final : public invoicing::RateUpdateTarget
{
public:
    QuotationSideActions(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels);
    ~QuotationSideActions() override;
    QuotationSideActions(const QuotationSideActions &) = delete;
    QuotationSideActions &operator=(const QuotationSideActions &) = delete;

    /// Once the form's screens, pages and line grid are made: the documents
    /// page and the re-sort on the line headings.
    void build();
    /// The handler of the operations menu's entry `caption` when it is one
    /// of these actions; none for any other.
    std::function<void()> operation(const QString &caption);

    /// The "..." button (or F6) of the line column `fieldName`: the
    /// column's list (quotationLineLookup) with its value as search text; a
    /// choice goes to the line editor (QuotationDocument::edtcolumn_exit),
    /// a cancel changes nothing.
    void lineLookup(const QString &fieldName);
    /// DurumKutusuKontrol: with a clicked status box `box` and the header
    /// edited, the other flags follow it (quotations::followUpClicked);
    /// without one (or browsing) only the companion items, TESLIMEDILDI and
    /// its label "Teslim Edildi" with TEKKABUL, follow the flags. Qt's
    /// boxes report only the user's clicks, so the values written here
    /// need no handler taken off the boxes while they are written.
    void DurumKutusuKontrol(const QString &box);
    /// DokumanYenile: the documents of the quotation listed again while the
    /// entry page shows.
    void DokumanYenile();

    void KurGuncelle(double nd1, double nd2, double nd3, double nd4) override;

    // The operations menu's entries, under the design's names.
    /// "Cari Kart" (F5): the account's card of its own kind, on its entry
    /// page; the quotation is the one a sending board refreshes.
    void CariKart1Click();
    /// "Stok Kartı" (F8): the stock status of the current line's stock.
    void StokBilgi1Click();
    /// "Stok Paket Seçimi" (Ctrl+F6): the package picker into the lines.
    void StokPaket1Click();
    /// "Ürün Seçimi": the product picker; its stocks become lines of the
    /// quotation, which is totalled.
    void rnSeimi1Click();
    /// "Kur Güncelle": the rate dialog of the session currencies.
    void KurGncelle1Click();
    /// "Kdv Dahil/Hariç" (Ctrl+K) on the current line.
    void KdvDahilHari1Click();
    /// "KDV Tevkifatı" (Ctrl+F12): the withholding dialog, then the totals.
    void KDVTevkifat1Click();
    void StokFiyatDeiimi1Click();
    /// "Teklif Detay Para Bir.Değişimi" (Ctrl+A).
    void eklifDetayKsmDvizKodlar1Click();
    /// "Stok Bakiye Liste": the lines' quantities beside the stock balances.
    void StokBakiyeListe1Click();
    /// A click on the heading of the line grid's column `column`.
    void cxGrid1DBTableView1ColumnHeaderClick(int column);

    framework::TDokYonet *DokYonet1() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
