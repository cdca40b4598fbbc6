#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::ledger {

class SubsidiaryLedger;
struct SubsidiaryLedgerOptions;

/// How the subsidiary ledger is opened: from the menu without an account,
/// from the voucher form and the chart ("Hesap Ekstre") with one.
struct SubsidiaryLedgerOpening
{
    QString cHesapKodu{};

    static SubsidiaryLedgerOpening fromCall(const core::OpenerCall &call);
};

/// "Muavin Defteri" (query block MHMUAVIN): "Ta&mam" previews the
/// subsidiary ledger of the selection (SubsidiaryLedger, printed by
/// subsidiaryLedgerPages), the window staying on its selection; a change of
/// the first account field is copied into the second.
class TfmhMuavinDefteri_Sorgu : public framework::ListReportWindow
{
public:
    explicit TfmhMuavinDefteri_Sorgu(core::Session &session, QWidget *parent = nullptr);
    ~TfmhMuavinDefteri_Sorgu() override;

    /// The account kept by the opener, set into both account fields.
    QString cHesapKodu;

    void FormShow() override;
    SubsidiaryLedgerOptions options() const;
    const SubsidiaryLedger &ledger() const;

protected:
    void SorguAc() override;

private:
    std::shared_ptr<SubsidiaryLedger> m_ledger;
};

/// Opens the subsidiary ledger as a child window (`mhMuavinDefteri_SorguAc`,
/// menu "230501"), both account fields preset to the opening's account.
TfmhMuavinDefteri_Sorgu *mhMuavinDefteri_SorguAc(core::Session &session, const SubsidiaryLedgerOpening &opening);

} // namespace vexa::ledger
