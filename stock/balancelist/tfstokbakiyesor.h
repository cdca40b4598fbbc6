#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QLabel;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

class StockBalanceList;
struct StockBalanceOptions;

/// How the balance list or the inventory opens: "131304" the summary
/// balance list, "131305" the detailed one (`lDetay`), "131306" the
/// inventory (`lEnvanter`).
struct StockBalanceOpening
{
    bool lEnvanter = false;
    bool lDetay = false;

    static StockBalanceOpening fromCall(const core::OpenerCall &call);
};

/// "Stok Bakiye Listesi" and "Stok Envanter": per stock card the base
/// quantities in and out over the movements the conditions (query block
/// STOKBAKIYESOR) select, the balance, and amounts in the report currency
/// by the chosen method; the inventory values the balance by the card
/// price, the average of the entries or FIFO. The rows are
/// StockBalanceList's, in memory for the grid, the export and the report.
class TfStokBakiyeSor : public framework::ListReportWindow
{
public:
    TfStokBakiyeSor(core::Session &session, const StockBalanceOpening &opening, QWidget *parent = nullptr);
    ~TfStokBakiyeSor() override;

    const bool lEnvanter;
    const bool lDetay;
    /// "L_STOKB1" (inventory), "L_STOKB3" (detailed) or "L_STOKB2".
    const QString cListe;
    /// The last listing's report currency name (DOVIZ.DOVADI).
    QString cDovAdi() const;

    /// MasterShow: the caption, the methods of the mode, what the mode
    /// leaves out disabled or hidden.
    void FormShow() override;

    StockBalanceOptions options() const;
    StockBalanceList &list() const;

    /// "Rapor": the inventory's or the balance list's report in a preview.
    void tbRapor1Click();

    QLabel *lblKayitSay = nullptr;

protected:
    void SorguAc() override;

private:
    std::shared_ptr<StockBalanceList> m_list;
};

/// Opens the balance list or the inventory as a child window.
TfStokBakiyeSor *StokBakiyeSorAc(core::Session &session, const StockBalanceOpening &opening);

} // namespace vexa::stock
