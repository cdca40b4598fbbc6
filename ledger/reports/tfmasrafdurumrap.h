#pragma once

#include "framework/forms/tfbaseform.h"

class QAction;
class QCheckBox;
class QToolBar;

namespace vexa::framework {
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::ledger {

struct CostCentreStatusOptions;

/// "Masraf Merkezi Durum Raporu": the cost-centre range ("Masraf Kodu",
/// lookups on MHMASRAF), the dates ("Tarih", the working year), "Detay
/// Rapor" and "Özel Fişler Görünsün" (both ticked); "Liste" (Enter)
/// previews the report "muh_masraf_durum", "Çıkış" (Esc) closes.
class TfMasrafDurumRap final : public framework::TfBaseForm
{
public:
    explicit TfMasrafDurumRap(core::Session &session, QWidget *parent = nullptr);

    /// The options as typed: the dates from the start of the first day to
    /// the end of the last.
    CostCentreStatusOptions options() const;
    void tbListeClick();

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbCikis;
    framework::TaComboEdit *edHes1;
    framework::TaComboEdit *edHes2;
    framework::TaDateEdit *dtTarih1;
    framework::TaDateEdit *dtTarih2;
    QCheckBox *cbDetay;
    QCheckBox *cbOzel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// `mhMasrafDurumRapAc` (menu "230902"): the report's window, a child
/// window of the main window.
TfMasrafDurumRap *mhMasrafDurumRapAc(core::Session &session);

} // namespace vexa::ledger
