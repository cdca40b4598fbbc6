#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::accounts {

class DueReceivables;
struct DueReceivablesOptions;

/// "Vadesi Gelen Alacaklar Listesi": the conditions (query block
/// CARI_TAH_SOR_NORM), and the open due debits in the grid of list design
/// "L_CARITAH", grouped per account (by XKODUFIRMA when the design has it,
/// else by KODU; the grouping column hidden), with "Grup Aç", "Grup
/// Kapat", "Excel" and "Liste Dizaynı". What a run reads is
/// DueReceivables'.
class Tfcari_tah_sor_norm : public framework::ListReportWindow
{
public:
    explicit Tfcari_tah_sor_norm(core::Session &session, QWidget *parent = nullptr);

    /// The account the window was opened for; empty from the balance list.
    QString cFirma_Kodu;

    /// The defaults, the list design and its grouping, the conditions page.
    void FormShow() override;
    /// "Liste": the run and the list page, every group expanded.
    void tbListeClick();
    /// "Grup Aç" and "Grup Kapat": every group expanded or collapsed.
    void tbGAcClick();
    void tbGKapatClick();

    /// The conditions as the page holds them.
    DueReceivablesOptions options() const;
    DueReceivables &receivables() const;

protected:
    /// Runs the list with the conditions shown.
    void SorguAc() override;
    /// The design's columns grouped per account.
    void showListDesign() override;

private:
    void expandGroups(bool expanded);

    std::shared_ptr<DueReceivables> m_receivables;
};

} // namespace vexa::accounts
