#pragma once

#include "framework/forms/linkedlistwindow.h"

namespace vexa::invoicing {

/// "Bağlı Sipariş Bilgileri": the orders (SIPM, with the account's name as
/// XFIRMA) whose lines stand on the lines of one slip, in the list layout
/// "L_FATSIP". A double click opens the order (right SIPARIS_IZLE of
/// M_SIPARIS_TAK21).
class Tffat_siparis final : public framework::LinkedListWindow
{
public:
    Tffat_siparis(core::Session &session, double fisno, QWidget *parent = nullptr);

    /// The slip whose orders are listed.
    double FISNO = 0;

    platform::QueryDataset &siparisler() const { return rows(); }

    void FormShow() override;
    /// The current order opened, when the layout shows its SIPNO.
    void cxGrid1DBTableView1DblClick() override;
};

/// Opens "Bağlı Sipariş Bilgileri" for the slip of key `fisno`.
Tffat_siparis *fat_siparisAc(core::Session &session, double fisno);

} // namespace vexa::invoicing
