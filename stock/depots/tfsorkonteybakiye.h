#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

struct ContainerBalanceOptions;

/// How the container balances open: the container number and stock code
/// their conditions start with.
struct ContainerBalanceOpening
{
    QString cKonteyNo{};
    QString cStokKod{};

    static ContainerBalanceOpening fromCall(const core::OpenerCall &call);
};

/// "Konteyner Bakiye Listesi": per depot, stock code and container of the
/// lines with a container the base quantities in and out and the balance
/// under the conditions (query block SORKONTEYBAKIYE), in the list design
/// L_KONTEYNER3; "Rapor" prints the grid under the window's caption.
class Tfsorkonteybakiye : public framework::ListReportWindow
{
public:
    explicit Tfsorkonteybakiye(core::Session &session, QWidget *parent = nullptr);

    QString cKonteyNo;
    QString cStokKod;

    /// MasterShow: the conditions' defaults, then the presets.
    void FormShow() override;

    ContainerBalanceOptions options() const;

protected:
    void SorguAc() override;
};

/// Opens the container balances as a child window (`sorkonteybakiyeAc`).
Tfsorkonteybakiye *sorkonteybakiyeAc(core::Session &session, const ContainerBalanceOpening &opening);

} // namespace vexa::stock
