#pragma once

#include "ledger/chart/codetreecard.h"

class QAction;

namespace vexa::ledger {

/// The chart of accounts' card (MHHESAPPLAN, screen "1250", right
/// M_MUH_HPLAN).
class TfMhHesPlan final : public CodeTreeCard
{
public:
    explicit TfMhHesPlan(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;

    /// "Hesap Ekstre  " (F8) and "Hesap Özeti" (F9) for the current account;
    /// nothing for an empty code.
    void HesapEkstre1Click();
    void HesapOzeti1Click();

    QAction *HesapEkstre1;
    QAction *HesapOzeti1;

protected:
    void newRecordDefaults() override;
    QString nameColumn() const override;
};

/// Opens the chart of accounts (`mhHesPlanAc`): with `lsorgu` the filter
/// dialog first (cancelled: nullptr).
TfMhHesPlan *mhHesPlanAc(core::Session &session, const CodeTreeCardOpening &opening);

} // namespace vexa::ledger
