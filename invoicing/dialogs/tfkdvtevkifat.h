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

/// "KDV Tevkifatı": the part of the VAT the customer pays, as a fraction
/// of whole numbers of at most two digits (edtTahKdvPay / edtTahKdvPayda);
/// the withheld fraction and both amounts follow as they are typed, on the
/// first rate's VAT (withholdingPreview). "     Tamam     " writes the six
/// values into the header FdSet (put into edit when it is not) when the
/// fraction is accepted, else warns "Hatalı oran girişi" and stays open;
/// "Vazgeç" and Esc leave the header as it was.
class Tfkdvtevkifat : public QDialog
{
public:
    explicit Tfkdvtevkifat(core::Session &session, QWidget *parent = nullptr);

    /// The document's header, set by the caller before showing.
    platform::Dataset *FdSet = nullptr;

    framework::TaCalcEdit *edtTahKdvPay;
    framework::TaCalcEdit *edtTahKdvPayda;
    framework::TaCalcEdit *edtTahKdvTutar;
    framework::TaCalcEdit *edtTevKdvPay;
    framework::TaCalcEdit *edtTevKdvPayda;
    framework::TaCalcEdit *edtTevKdvTutar;
    QLabel *lblKdvTutar;
    QPushButton *btnTamam;
    QPushButton *btnVazgec;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OranChange();
    void TamamClick();
    double firstRateVat() const;

    core::Session &m_session;
    bool m_loading = false;
};

/// Opens the withholding dialog on the header; true when it was confirmed
/// (the caller totals the document again).
bool kdvtevkifatAc(core::Session &session, platform::Dataset &header);

} // namespace vexa::invoicing
