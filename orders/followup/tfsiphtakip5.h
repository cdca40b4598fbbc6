#pragma once

#include "framework/forms/linkedlistwindow.h"

namespace vexa::orders {

/// "Bağlı Fatura Bilgileri": the invoices and stock slips (STKFIS, with the
/// account's name as XFIRMA) made from any line of one order, each once, in
/// the list design "L_SIPDET6". A double click opens the slip in the slip
/// form of its kind.
class Tfsiphtakip5 final : public framework::LinkedListWindow
{
public:
    Tfsiphtakip5(core::Session &session, double sipno, QWidget *parent = nullptr);

    /// The order whose slips are listed.
    double nSipNo = 0;

    void FormShow() override;
    void cxGrid1DBTableView1DblClick() override;
};

/// Opens "Bağlı Fatura Bilgileri" for the order `sipno`.
Tfsiphtakip5 *siphtakip5Ac(core::Session &session, double sipno);

/// "Bağlı Teklif Bilgileri": the quotation (TEKLIF, with XFIRMA) the order
/// was made from (SIPM.TEKREFNO), in the list design "L_SIPTEKLIF". A double
/// click opens the quotation.
class Tfsiparis_teklif final : public framework::LinkedListWindow
{
public:
    Tfsiparis_teklif(core::Session &session, double sipno, QWidget *parent = nullptr);

    double nSipNo = 0;

    void FormShow() override;
    void cxGrid1DBTableView1DblClick() override;
};

/// Opens "Bağlı Teklif Bilgileri" for the order `sipno`.
Tfsiparis_teklif *siparis_teklifAc(core::Session &session, double sipno);

} // namespace vexa::orders
