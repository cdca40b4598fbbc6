#pragma once

#include "framework/forms/tform1.h"
#include "stock/cards/tfstokbirim.h"
#include "stock/prices/tfstokfiyatg.h"
#include "stock/subitems/tfstokalt.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QAction;

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
class TDokYonet;
}

namespace vexa::stock {

enum class CardList;

/// "Stok Kart Bilgileri": the stock cards (STOK) of one kind, edited in
/// place (docs/stock-cards.md). Beside the card's own screens its pages
/// show, read-only, the card's units, barcodes, price entries, sub-items
/// and fault codes; its long descriptions are edited as rich text, and its
/// documents are attached on their page. A save runs
/// the card's checks and keeps its main unit in step; a deletion runs its
/// guards and takes the card's own rows with it. A card is copied, and
/// turned from material into service and back, from the popup menu.
class Tfstok final : public framework::TForm1, public PriceListsHolder, public UnitListHolder, public SubItemListsHolder
{
public:
    explicit Tfstok(core::Session &session, QWidget *parent = nullptr);
    ~Tfstok() override;

    /// The kind letter of the window: "P", "M", "H" or empty.
    QString cStokTipi;
    /// The code a new card starts with.
    QString FDefDeger;
    /// Whether the user sees purchase and sales prices.
    bool lAlisF = false;
    bool lSatisF = false;

    platform::QueryDataset &stok() const;
    platform::Dataset &list(CardList which) const;

    void MasterShow() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void dSourceDataChange(const platform::Field *field) override;
    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    /// F8 opens "Stok Durum" on the list page too.
    void FormKeyDown(QKeyEvent &key, bool &consumed) override;
    void stokNewRecord();
    void stokSTOKKODChange();
    /// Reads the list of the page shown again.
    void PageDegisKont();

    void TabBirimRefresh() override;
    void StokBarkod_Refresh();
    void fiyat_refresh() override;
    void StokAlt_refresh();
    void StokArzkod1_Refresh();
    void StokArzkod2_Refresh();
    void StokArzkod3_Refresh();
    void altstok_refresh() override { StokAlt_refresh(); }
    /// The package page's rows: read again for the card shown, or, when
    /// editing starts, for the card being edited (none for a new card).
    void PaketEleman_refresh();

    // The popup menu's items and the pages' buttons.
    void KopyasnOlutur1Click();
    void MAa1Click();
    /// "Stok Durum" (F8): the stock status of the card, opened as from the
    /// card; on the list page, of the card under the cursor.
    void StokDurum1Click();
    void AlisFiyati1Click();
    void SatisFiyati1Click();
    void BirimlerClick();
    /// The page "Barkod"'s button and the item "Barkod Bas": the card's
    /// barcodes and its barcode labels.
    void BarkodClick();
    void BarkodBas1Click();
    /// The sub-item pages' "… Ekle" (the sub-item window on a new row of
    /// the page's kind), "… Ekle (Çoklu)" and the double click on a row
    /// (the sub-item window on that row).
    void AltStokEkleClick(CardList which);
    void AltStokTopluEkleClick(CardList which);
    void AltStokDblClick(CardList which);
    /// The fault-code pages' "Arıza Kod Ekle" (the fault-code window on the
    /// page's rows) and "Arıza Kod Ekle (Çoklu)".
    void ArizaKodEkleClick(CardList which);
    void ArizaKodTopluEkleClick(CardList which);

    QWidget *TabBirim;
    QWidget *TabBarkod;
    QWidget *TabAlis;
    QWidget *TabSatis;
    QWidget *TabDiger;
    QWidget *TabAciklama;
    QWidget *TabAciklama2;
    QWidget *TabAciklama3;
    QWidget *TabBelge;
    QWidget *TabAlternatif;
    QWidget *TabPaket;
    QWidget *TabAltStok;
    QWidget *TabYedekParca;
    QWidget *TabIscilik;
    QWidget *TabArizaKod1;
    QWidget *TabArizaKod2;
    QWidget *TabArizaKod3;
    /// The long descriptions, built when their page is first shown.
    framework::DbRichEdit *StokDetay = nullptr;
    framework::DbRichEdit *StokDetay2 = nullptr;
    framework::DbRichEdit *StokDetay3 = nullptr;
    framework::RichTextBar *StokDetayBar = nullptr;
    framework::RichTextBar *StokDetay2Bar = nullptr;
    framework::RichTextBar *StokDetay3Bar = nullptr;
    framework::TDokYonet *DokYonet1;
    QAction *StokDurum1;
    QAction *KopyasnOlutur1;
    QAction *MAa1;
    QAction *AlisFiyati1;
    QAction *SatisFiyati1;
    QAction *BarkodBas1;

protected:
    void loadEntryRecord() override;
    void recordSaved() override;

private:
    /// The name of the card named by the alternative `column`, following
    /// its code as it is typed.
    void showAlternativeName(const QString &column);
    void buildScreen(const char *object, QWidget &parent);
    void buildListPage(QWidget *tab, CardList which, const char *grid, const char *screen,
                       const QList<std::pair<QString, std::function<void()>>> &buttons,
                       const std::function<void()> &doubleClick);
    /// The card's code, or empty with "Önce kaydetmelisiniz" for a card
    /// not yet saved.
    QString savedCode();
    /// The package page "Paket Elemanları": built when first shown; the
    /// save checks its rows before, and writes them inside, its transaction.
    void preparePackagePage();
    void checkPackageComponents();
    void writePackageComponents();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the stock card window is opened.
struct StockCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cDefDeger{};
    /// "M", "H", "P"; another letter opens every card but packages.
    QString cStokTipi{};

    static StockCardOpening fromCall(const core::OpenerCall &call);
};

/// Opens the stock cards (`stokAc`): the kind's condition and the user's
/// authorisation codes join `csorgu`; with `lsorgu` the filter dialog comes
/// first (cancelled: nullptr).
Tfstok *stokAc(core::Session &session, const StockCardOpening &opening);

/// Opens the card of `code` on its entry page, among the cards of its own
/// kind.
Tfstok *stokKartAc(core::Session &session, const QString &code);

} // namespace vexa::stock
