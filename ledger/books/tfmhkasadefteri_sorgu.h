#pragma once

#include "ledger/books/bookqueryform.h"

class QCheckBox;
class QKeyEvent;

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::ledger {

/// "Kasa Defteri": the cash account (chosen from the chart; the cash main
/// account of MUH_KASAKODU to start with), the period and "Her gün ayrı
/// sayfadan başlasın". Enter is "Liste", Esc "Çıkış".
class TfmhKasaDefteri_Sorgu final : public BookQueryForm
{
public:
    explicit TfmhKasaDefteri_Sorgu(core::Session &session, QWidget *parent = nullptr);

    /// An account the book may not list is told and nothing is read.
    void btnListeClick() override;

    framework::TaComboEdit *edHesapKodu = nullptr;
    QCheckBox *chkSayfa = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// Menu "230504".
TfmhKasaDefteri_Sorgu *mhKasaDefteri_SorguAc(core::Session &session);

} // namespace vexa::ledger
