#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
class Registry;
}

namespace vexa::accounts {

struct MovementReportOptions;

/// The movement report "Cari Hareket": six ranges (date, account, the
/// card's special code, the movement's special code, the card's group, the
/// kind; query block SORCHAREKET) and "Liste", which previews the movements
/// with their running balances. What a run reads and computes is
/// runMovementReport's; the window gathers the ranges and shows.
class Tfsorchareket : public framework::ListReportWindow
{
public:
    explicit Tfsorchareket(core::Session &session, QWidget *parent = nullptr);

    /// The ranges as the page holds them.
    MovementReportOptions options() const;

protected:
    /// The report's preview, as a child window.
    void SorguAc() override;
};

/// Registers the form class "Tfsorchareket" (menu code "201306").
void registerMovementReport(core::Registry &registry);

} // namespace vexa::accounts
