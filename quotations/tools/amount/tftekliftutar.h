#pragma once

#include "quotations/tools/amount/amountchange.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class TaCalcEdit;
}

namespace vexa::quotations {

/// "Teklif Tutar Değişim": the quotation's grand total (FTekTutar, set by
/// the caller) after "Teklif Tutarı :  ", and either a rate with "Düşür" or
/// "Yükselt" or a target total. "Uygula" takes them (priceChange): a refusal
/// is told and the dialog stays, otherwise it closes with OK and Foran and
/// Fdusur; "Çıkış" and Esc close without a change.
class TfTeklifTutar final : public QDialog
{
public:
    explicit TfTeklifTutar(core::Session &session, QWidget *parent = nullptr);

    double FTekTutar = 0;
    /// The result: the rate in percent and 0 to lower, 1 to raise.
    double Foran = 0;
    int Fdusur = 0;

    QLabel *lblTutar;
    framework::TaCalcEdit *edtOran;
    QRadioButton *rbDusur;
    QRadioButton *rbYukselt;
    framework::TaCalcEdit *edtTutar;
    QPushButton *btnUygula;
    QPushButton *btnCikis;

    void UygulaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

/// The amount change of the quotation on its window: the dialog on its
/// GENTOP and, on OK, every non-zero price changed (changeLinePrices).
/// Whether the prices changed.
bool teklifTutarDegistir(core::Session &session, QuotationDocument &document, QWidget *parent = nullptr);

} // namespace vexa::quotations
