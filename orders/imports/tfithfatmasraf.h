#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vexa::core {
class Session;
struct OpenerCall;
} // namespace vexa::core

namespace vexa::orders {

/// "İthalat Masraf Bilgileri": the import expenses distributed onto one
/// invoice, "Masraf Toplam :" and their sum in the quantity decimals with
/// the local currency's name. Esc and "Çıkış" close it; "Tamam" does
/// nothing.
class Tfithfatmasraf final : public QWidget
{
public:
    Tfithfatmasraf(core::Session &session, double nFisNo, QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *lblMasraf;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// How the slip form opens it: on the invoice `nFisNo`.
struct InvoiceExpenseOpening
{
    double nFisNo = 0;

    static InvoiceExpenseOpening fromCall(const core::OpenerCall &call);
};

/// `ithfatmasrafAc`: the window of the invoice, freed when closed.
Tfithfatmasraf *ithfatmasrafAc(core::Session &session, const InvoiceExpenseOpening &opening);

} // namespace vexa::orders
