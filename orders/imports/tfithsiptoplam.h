#pragma once

#include "framework/forms/listreportwindow.h"

class QLabel;

namespace vexa::orders {

struct ImportOrderListOptions;

/// "İthalat Sipariş Listesi": the import orders' quantities per item and
/// unit with the item's lowest purchase price of the days, under the
/// conditions of query block ITHSIPTOPLAM, in list design "L_ITHSIPL"; the
/// count of its rows under the grid. What a listing reads is
/// importOrderListStatement's.
class Tfithsiptoplam final : public framework::ListReportWindow
{
public:
    explicit Tfithsiptoplam(core::Session &session, QWidget *parent = nullptr);

    ImportOrderListOptions options() const;

    QLabel *lblKayitSay;

protected:
    void SorguAc() override;
};

/// `ithsiptoplamAc` (menu "210905"): the list as a child window.
Tfithsiptoplam *ithsiptoplamAc(core::Session &session);

} // namespace vexa::orders
