#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace vexa::treasury {

class CardSlip;

/// "Ödeme/Tahsilat Planı Oluştur": the total, the count and the first due
/// date of the instalments a slip gets, proposed from the slip (its total,
/// one instalment, the card's payment day of the month after its date).
/// "  &Tamam  " appends the plan to the slip's instalments and closes, or
/// tells what is missing and stays; "Çı&kış" (Esc) closes.
class Tfkredikpln final : public QDialog
{
public:
    Tfkredikpln(CardSlip &slip, QWidget *parent = nullptr);

    QLineEdit *edTutar;
    QLineEdit *edTaksit;
    QDateEdit *edVade;
    QPushButton *btnTamam;
    QPushButton *btnCikis;

    void btnTamamClick();

private:
    CardSlip &m_slip;
};

} // namespace vexa::treasury
