#pragma once

#include "framework/forms/tfbaseform.h"

class QAction;
class QLineEdit;
class QToolBar;

namespace vexa::framework {
class TaDateEdit;
}

namespace vexa::ledger {

/// "Yevmiye Madde Numarası": gives the vouchers of a date range of one year
/// their journal numbers (numberJournal). "Son Yevmiye Tarihi", "Son
/// Yevmiye No" and "İlk Yevmiye No" show where the run starts, read again
/// whenever the start date changes; "Tamam" (Enter) numbers after "Devam
/// edecek misiniz?", "Çıkış" (Esc) closes.
class TfmhYevmiyeNo_Ver final : public framework::TfBaseForm
{
public:
    explicit TfmhYevmiyeNo_Ver(core::Session &session, QWidget *parent = nullptr);

    /// The working year's range and its start.
    void mastershow();
    /// Shows the start of a run from the start date shown.
    void showStart();
    void btnTamamClick();

    QToolBar *ToolBar1;
    QAction *btnTamam;
    QAction *btnCikis;
    framework::TaDateEdit *edTarih1;
    framework::TaDateEdit *edTarih2;
    QLineEdit *edSonTarih;
    QLineEdit *edSonNo;
    QLineEdit *edIlkNo;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// `mhYevmiyeNo_VerAc` (menu "231301").
TfmhYevmiyeNo_Ver *mhYevmiyeNo_VerAc(core::Session &session);

} // namespace vexa::ledger
