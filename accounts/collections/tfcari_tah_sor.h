#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::accounts {

class CollectionList;
struct CollectionListOptions;

/// The detailed collection list "Ayrıntılı Tahsilat Listesi" (cLisTur "T")
/// or payment list "Ayrıntılı Ödeme Listesi" ("O"): the conditions (query
/// block CARI_TAH_SOR), the accounts with their totals and balances in a
/// grid with footer sums, the report of their open items, and the grid's
/// Excel sheet. What a run reads is CollectionList's.
class Tfcari_tah_sor : public framework::ListReportWindow
{
public:
    explicit Tfcari_tah_sor(core::Session &session, QWidget *parent = nullptr);

    /// "T" or "O".
    QString cLisTur;
    /// The account the window was opened for; empty from the menu.
    QString Firma_Kodu;

    /// The conditions page, its defaults, the account and the caption of
    /// the kind.
    void FormShow() override;
    /// "Liste": the run, the list page, then the report at once.
    void tbListeClick();
    /// "   Rapor   ": the report's preview, as a child window.
    void tbRapor1Click();

    /// The conditions as the page holds them.
    CollectionListOptions options() const;
    CollectionList &list() const;

protected:
    /// Runs the list with the conditions shown.
    void SorguAc() override;

private:
    std::shared_ptr<CollectionList> m_list;
};

} // namespace vexa::accounts
