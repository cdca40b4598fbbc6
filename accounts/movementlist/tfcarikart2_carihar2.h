#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::accounts {

/// "Cari Hareketler": the movements of one account for a date range,
/// optionally of one source and one currency (query block
/// CARIKART2_CARIHAR2), in list design "L_CARIHAR2"; a double-click opens
/// the document behind a movement.
class Tfcarikart2_carihar2 : public framework::ListReportWindow
{
public:
    explicit Tfcarikart2_carihar2(core::Session &session, QWidget *parent = nullptr);

    /// The account the window lists.
    QString ckodu;
    /// The currency filter of the last run.
    QString cdovkod;

    /// Opens the source document of the current row.
    void cxGrid1DBTableView1DblClick();

protected:
    /// The movements of the query.
    void SorguAc() override;
};

} // namespace vexa::accounts
