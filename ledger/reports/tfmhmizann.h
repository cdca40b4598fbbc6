#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

namespace vexa::ledger {

class TrialBalance;
struct TrialBalanceOptions;

/// "Mizan Raporu" (query block MHMIZAN, list design L_MHMIZAN "01"): the
/// trial balance of the conditions in a read-only grid; "Rapor" previews its
/// print (trialBalancePages), "Excel" exports the grid, "Liste Dizaynı" (on
/// the conditions) edits the list design after the menu right M_TNM_LISTDIZ.
class Tfmhmizann : public framework::ListReportWindow
{
public:
    explicit Tfmhmizann(core::Session &session, QWidget *parent = nullptr);
    ~Tfmhmizann() override;

    TrialBalanceOptions options() const;
    const TrialBalance &trialBalance() const;

    /// "Rapor": the preview of the last list's rows and grand totals.
    void tbRaporClick();

protected:
    void SorguAc() override;

private:
    std::shared_ptr<TrialBalance> m_balance;
};

/// Opens the trial balance as a child window (`mhMizannAc`, menu "230901").
Tfmhmizann *mhMizannAc(core::Session &session);

} // namespace vexa::ledger
