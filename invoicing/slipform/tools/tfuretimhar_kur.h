#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class TaCalcEdit;
}

namespace vexa::invoicing {

/// A document form whose lines take new exchange rates: the slip form, and
/// the waybill, quotation and order forms as they come.
class RateUpdateTarget
{
public:
    virtual ~RateUpdateTarget() = default;
    /// The rates of the session currencies DovKod1 … DovKod4; 0 leaves a
    /// currency's lines alone.
    virtual void KurGuncelle(double nd1, double nd2, double nd3, double nd4) = 0;
};

/// "Kur Güncelle": one row per session currency, labelled with its name and
/// showing its rate of the working day; the local currency's edit is
/// disabled. "&Uygula" asks first and hands the four rates to the target;
/// "Çıkış" closes.
class Tfuretimhar_kur : public QDialog
{
public:
    Tfuretimhar_kur(core::Session &session, RateUpdateTarget &target, QWidget *parent = nullptr);

    std::array<QLabel *, 4> lblDoviz;
    std::array<framework::TaCalcEdit *, 4> edtKur;
    QPushButton *btnUygula;
    QPushButton *btnCikis;

private:
    void UygulaClick();

    RateUpdateTarget &m_target;
};

/// Shows the rate dialog modally for `target`.
void furetimhar_kurAc(core::Session &session, RateUpdateTarget &target, QWidget *parent);

} // namespace vexa::invoicing
