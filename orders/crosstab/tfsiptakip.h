#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

namespace vexa::core {
class Registry;
}

namespace vexa::orders {

class OrderCrossTab;
struct CrossTabConditions;

/// "Müşteri ve Ürün Bazlı Sipariş Takibi" (menu "151603", by class): the
/// stock-by-stock cross-tab of depot balances, open received and given
/// order quantities and projected balances (OrderCrossTab), its columns
/// built anew at every run, coloured and shown by their name's tag, the
/// legend under the conditions. The window writes nothing.
class Tfsiptakip final : public framework::ListReportWindow
{
public:
    explicit Tfsiptakip(core::Session &session, QWidget *parent = nullptr);
    ~Tfsiptakip() override;

    /// The conditions' defaults, the report date the first day of the
    /// working date's month.
    void FormShow() override;
    /// The query page as it holds it.
    CrossTabConditions conditions() const;
    OrderCrossTab &crossTab() const;

protected:
    /// "Ayrıntılı" or "Genel", then the grid's columns from the result.
    void SorguAc() override;

private:
    /// The level's columns from the result's fields, by their tags.
    void buildColumns();

    std::shared_ptr<OrderCrossTab> m_crossTab;
};

/// Registers the cross-tab's form class and the step codes' opener.
void registerCrossTabWindows(core::Registry &registry);

} // namespace vexa::orders
