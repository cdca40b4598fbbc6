#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QLabel;

namespace vexa::core {
class Registry;
}

namespace vexa::stock {

class FifoInventory;
struct FifoInventoryOptions;

/// "Dönemsel Stok Envanter (FIFO)": per card the period's opening, entries,
/// exits and closing, valued first in, first out in the report currency
/// (query block STOKBAKIYE_FIFO, list design L_STOKFIFO); what it computes
/// is FifoInventory's. A double click opens the row's stock status.
class TfStokBakiye_Fifo : public framework::ListReportWindow
{
public:
    explicit TfStokBakiye_Fifo(core::Session &session, QWidget *parent = nullptr);
    ~TfStokBakiye_Fifo() override;

    /// The opening: the conditions' defaults, the report currency DovKod1.
    void FormShow() override;

    FifoInventoryOptions options() const;
    const FifoInventory &inventory() const;

    QLabel *lblKayitSay = nullptr;

    void cxGrid1DBTableView1DblClick();

protected:
    /// The run under a progress that may be cancelled; the rows shown stay
    /// until a run has ended.
    void SorguAc() override;

private:
    std::shared_ptr<FifoInventory> m_inventory;
};

/// Opens the periodic FIFO inventory as a child window.
TfStokBakiye_Fifo *StokBakiye_FifoAc(core::Session &session);

/// Registers "StokBakiye_FifoAc" (menu code "131307").
void registerFifoInventory(core::Registry &registry);

} // namespace vexa::stock
