#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

struct DepotBalanceOptions;

/// How the depot balances open: from the menu bare, from a depot card with
/// its code (`FcDepoKod`), which both ends of the depot range take.
struct DepotBalanceOpening
{
    QString FcDepoKod{};

    static DepotBalanceOpening fromCall(const core::OpenerCall &call);
};

/// "Depo Bakiye Listesi": per depot and stock code the base quantities in
/// and out of the lines the conditions (query block SORDEPODURUM) select,
/// and the balance, in the list design L_DEPO2 with its sum; "Rapor"
/// prints them by depot through the layout "stokdepodurum.vfl".
class Tfsordepodurum : public framework::ListReportWindow
{
public:
    explicit Tfsordepodurum(core::Session &session, QWidget *parent = nullptr);

    /// The depot both ends of the range start with.
    QString FcDepoKod;

    /// MasterShow: the conditions' defaults, then the depot range preset.
    void FormShow() override;

    DepotBalanceOptions options() const;

    /// "Rapor": the listed rows' report in a preview.
    void tbRapor1Click();

protected:
    void SorguAc() override;
};

/// Opens the depot balances as a child window (`sordepodurumAc`).
Tfsordepodurum *sordepodurumAc(core::Session &session, const DepotBalanceOpening &opening);

} // namespace vexa::stock
