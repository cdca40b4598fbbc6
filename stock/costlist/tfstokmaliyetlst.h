#pragma once

#include "framework/forms/listreportwindow.h"

class QLabel;

namespace vexa::stock {

struct CostListOptions;

/// "Fatura Maliyet Listesi": the sales invoice lines of the conditions
/// (query block STOKMALIYETLST) in the grid of list design "L_FATDET2",
/// the count under it; "Maliyet Listesi" hands the listed lines to the cost
/// calculator, which costs each at its own date. What a listing reads is
/// costListStatement's.
class TfStokMaliyetLst : public framework::ListReportWindow
{
public:
    explicit TfStokMaliyetLst(core::Session &session, QWidget *parent = nullptr);

    CostListOptions options() const;

    /// "Maliyet Listesi": the calculator over the listed lines, after the
    /// action right STOK_MALIYETLST of M_FATURA_MALIYET.
    void tbRapor1Click();

    /// "Kayıt Sayısı: n" under the grid.
    QLabel &countLabel() const;

protected:
    void SorguAc() override;

private:
    QLabel *m_count;
};

/// Opens the list as a child window.
TfStokMaliyetLst *StokMaliyetLstAc(core::Session &session);

} // namespace vexa::stock
