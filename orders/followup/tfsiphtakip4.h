#pragma once

#include "framework/forms/linkedlistwindow.h"

class QAction;

namespace vexa::orders {

/// "Karşı Siparişler": the order lines ordered for one tracking line (their
/// KSIPHNO), in the list design L_SIPDET5, read-only; the line's order (F9,
/// right SIPARIS_IZLE of M_SIPARIS_TAK21), account (F5) and stock (F8).
class Tfsiphtakip4 final : public framework::LinkedListWindow
{
public:
    Tfsiphtakip4(core::Session &session, double siphno, QWidget *parent = nullptr);

    /// The tracking line whose counter orders are listed.
    double cSipHno = 0;

    QAction *tbSiparis;
    QAction *tbCariKart;
    QAction *tbStokBilgi;

    void FormShow() override;
    /// The lines open through the buttons, not on a double click.
    void cxGrid1DBTableView1DblClick() override {}
    void Sipari1Click();
    void CariKart1Click();
    void StokBilgi1Click();
};

/// Opens the counter orders of the line `siphno`.
Tfsiphtakip4 *siphtakip4Ac(core::Session &session, double siphno);

} // namespace vexa::orders
