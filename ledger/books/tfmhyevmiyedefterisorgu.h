#pragma once

#include "framework/forms/tfbaseform.h"

class QAction;
class QComboBox;
class QSpinBox;
class QToolBar;

namespace vexa::framework {
class TaDateEdit;
}

namespace vexa::ledger {

struct JournalOptions;

/// "Yevmiye Defteri": the journal's options; "Liste" shows its preview,
/// "Çıkış" closes.
class TfmhYevmiyeDefteri_Sorgu final : public framework::TfBaseForm
{
public:
    explicit TfmhYevmiyeDefteri_Sorgu(core::Session &session, QWidget *parent = nullptr);

    /// The working year's range and the default options.
    void mastershow();
    /// The options as the controls hold them.
    JournalOptions options() const;
    /// "Liste": the journal's preview, as a child window.
    void btnListeClick();

    QToolBar *ToolBar1;
    QAction *btnListe;
    QAction *btnCikis;
    framework::TaDateEdit *edTarih1;
    framework::TaDateEdit *edTarih2;
    /// "Üst hesap basılacak mı?", "Fiş No basılacak mı?", "Tarih basılacak mı?".
    QComboBox *cbUstHesap;
    QComboBox *cbFisNo;
    QComboBox *cbTarih;
    /// "Hangi Sayfadan Başlayacak?".
    QSpinBox *edSayfa;
};

/// `mhYevmiyeDefteri_SorguAc` (menu "230502").
TfmhYevmiyeDefteri_Sorgu *mhYevmiyeDefteri_SorguAc(core::Session &session);

} // namespace vexa::ledger
