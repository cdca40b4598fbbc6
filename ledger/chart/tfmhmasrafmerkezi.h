#pragma once

#include "ledger/chart/codetreecard.h"

class QAction;

namespace vexa::ledger {

/// "Masraf Merkezi": the ledger's cost centres' card (MHMASRAF, screen
/// "1251", right M_MUH_MASMER); its special and authorisation codes must be
/// codes of OKOD.
class TfmhMasrafMerkezi final : public CodeTreeCard
{
public:
    explicit TfmhMasrafMerkezi(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;

    /// "Ekstre" and "Hesap Özeti" for the current cost centre.
    void Ekstre1Click();
    void HesapOzeti1Click();

    QAction *Ekstre1;
    QAction *HesapOzeti1;

protected:
    void newRecordDefaults() override;
    void checkOwnFields() override;
    QString nameColumn() const override;
};

/// Opens the cost centres (`mhMasrafMerkeziAc`): with `lsorgu` the filter
/// dialog first (cancelled: nullptr).
TfmhMasrafMerkezi *mhMasrafMerkeziAc(core::Session &session, const CodeTreeCardOpening &opening);

} // namespace vexa::ledger
