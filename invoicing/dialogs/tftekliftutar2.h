#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {
class TaCalcEdit;
}

namespace vexa::invoicing {

/// "Fiş Ara Toplam Değiştir": the subtotal the document should have, in
/// the local currency, in dollars or in euros (the first row typed of
/// euro, dollar and local counts). "     &Uygula     " keeps the dialog
/// open with a warning (subtotalChange) or sets FFark, the amount the
/// subtotal must fall by, says "Fişi yeniden kaydediniz" and closes with
/// OK; "Çıkış" and Esc close without a result.
class TfTeklifTutar2 : public QDialog
{
public:
    explicit TfTeklifTutar2(core::Session &session, QWidget *parent = nullptr);

    /// The current subtotals and rates, set by the caller before showing.
    double FTekTutar = 0;
    double FTekTutar2 = 0;
    double FTekTutar3 = 0;
    double FUSDDovKur = 0;
    double FEuroDovKur = 0;
    /// The result.
    double FFark = 0;

    framework::TaCalcEdit *edtTutar;
    framework::TaCalcEdit *edtTutar2;
    framework::TaCalcEdit *edtTutar3;
    QLabel *lblTutar;
    QLabel *lblTutar2;
    QLabel *lblTutar3;
    QPushButton *btnUygula;
    QPushButton *btnCikis;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UygulaClick();

    core::Session &m_session;
};

/// The subtotal change of a document: the dialog on the header's ARATUTAR;
/// on OK the header is put into edit, FFark is added to its SISKONTO and
/// the document is totalled again (FisHesapla). Whether it was changed.
bool araToplamDegistir(core::Session &session, platform::Dataset &header, platform::Dataset &lines, int defaultVat,
                       const QString &typeCode);

} // namespace vexa::invoicing
