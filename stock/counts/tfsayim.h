#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfmastdet2.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {
class TaCalcEdit;
class TaComboEdit;
} // namespace vexa::framework

namespace vexa::stock {

class CountDocument;

/// "Sayım Bilgi Giriş": a stock count, its header (SAYIMM, edited in place
/// under its record lock) above its lines, with the entry panel that adds
/// counted quantities by barcode or stock code and shelf. What the count
/// decides is CountDocument's, bound as the record editor's writer; the
/// form adds the panel, the code checks and lookups of the lines, the
/// popup's items and the count's reports (docs/stock-counts.md).
class Tfsayim final : public framework::Tfmastdet2
{
public:
    explicit Tfsayim(core::Session &session, QWidget *parent = nullptr);
    ~Tfsayim() override;

    platform::QueryDataset &sayimm() const;
    platform::MemoryDataset &sayim() const;
    platform::MemoryDataset &serials() const;
    CountDocument &document() const;

    void MasterShow() override;
    /// A lines' column "..." button: its list, under the user's depot and
    /// shelf rights, writes the chosen code into the line.
    void DBGrid2EditButtonClick() override;
    /// The base's, then "Seri No Girişi" enabled while the header is edited.
    void dSourceStateChange() override;

    // The entry panel.
    QLineEdit *edtBarkod;
    framework::TaComboEdit *edtStokkod;
    framework::TaComboEdit *edtRafKodu;
    framework::TaCalcEdit *aCalcEdit1;
    QLabel *lblStokBakiye;
    QLabel *lblSayimFark;
    QPushButton *btnEkle;
    /// The count's bulk serial entry (Ctrl+N), beside the lines.
    QToolButton *sbSeriNo;

    /// Leaving "Barkod": its stock, or the text itself, into "Stok Kodu".
    void edtBarkodExit();
    /// "Stok Kodu" changed: the card's shelf, then the balance.
    void edtStokkodChange();
    /// Leaving "Raf Kodu": the shelf must exist.
    bool edtRafKoduExit();
    /// "Bakiye" and "Fark" of the panel's stock, shelf and count.
    void showBalance();
    void btnEkleClick();
    void sbSeriNoClick();

    void SayilmayanlarRaporu1Click();
    void BakiyeliSayilmayanlar1Click();
    void SayimRaporu1Click();
    void SayimRaporuExcel1Click();
    void SifirBakiyeEkle1Click();
    /// "Sayım Kabul" of the saved count; afterwards the count is gone and
    /// the list shows what is left.
    void SayimKabul1Click();
    void TxtDosyasindanAl1Click();
    void PdlCihazindanAl1Click();
    void PdlHafizaBosalt1Click();

    // The popup items the form adds to the base's.
    QAction *SayilmayanlarRaporu1;
    QAction *BakiyeliSayilmayanlar1;
    QAction *SayimRaporu1;
    QAction *SayimRaporuExcel1;
    /// The acceptance, shown only with the right Z01_SKBL.
    QAction *SayimKabul1;
    QAction *SifirBakiyeEkle1;
    QAction *TxtDosyasindanAl1;
    QAction *PdlCihazindanAl1;
    QAction *PdlHafizaBosalt1;

protected:
    void loadEntryRecord() override;
    void cancelEdit() override;

private:
    /// The count's lines and serials read again.
    void readCount();
    /// Whether the count on screen holds changes not saved.
    bool beingChanged() const;
    void bindCodeChecks();
    void buildPanel();
    void showDepotName();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the count form (`sayimAc`, menu "130901").
Tfsayim *sayimAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::stock
