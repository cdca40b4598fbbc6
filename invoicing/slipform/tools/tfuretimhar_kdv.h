#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace vexa::invoicing {

/// A document form whose line prices can be turned into prices without VAT.
class VatInclusiveTarget
{
public:
    virtual ~VatInclusiveTarget() = default;
    /// 0: every line; 1: the current line.
    virtual void KdvGuncelle(int nTamami) = 0;
};

/// "Kdv Dahil İşlemi": every line or the current one; "&Uygula" asks first
/// and hands the choice to the target; "Çıkış" closes.
class Tfuretimhar_kdv : public QDialog
{
public:
    explicit Tfuretimhar_kdv(VatInclusiveTarget &target, QWidget *parent = nullptr);

    QRadioButton *rbTumu;
    QRadioButton *rbAktif;
    QPushButton *btnUygula;
    QPushButton *btnCikis;

private:
    void UygulaClick();

    VatInclusiveTarget &m_target;
};

/// Shows the VAT-inclusive dialog modally for `target`.
void furetimhar_kdvAc(VatInclusiveTarget &target, QWidget *parent);

} // namespace vexa::invoicing
