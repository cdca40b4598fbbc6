#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::accounts {

struct TurnoverOptions;

/// "Müşteri Ciro Sıralamsı": the first N accounts by the total of their
/// sales (or purchase) invoices in a period, largest first, under the
/// conditions of query block CARICIROSIRA. What a listing reads is
/// turnoverRankingStatement's.
class Tfcaricirosira : public framework::ListReportWindow
{
public:
    explicit Tfcaricirosira(core::Session &session, QWidget *parent = nullptr);

    TurnoverOptions options() const;

    /// "Rapor": asks for a title, then the grid's report under it.
    void tbRapor1Click();

protected:
    void SorguAc() override;
};

/// Opens the ranking as a child window.
Tfcaricirosira *caricirosiraAc(core::Session &session);

} // namespace vexa::accounts
