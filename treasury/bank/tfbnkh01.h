#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::treasury {

/// "Banka Hareketleri": one bank movement (BANKAH, source "B") edited in
/// place, in the bank mode (screen "0075", right M_BANKA_HAREKET) or the
/// credit-card mode (FlKK: "0076", M_BANKA_KKHAREKET). The table holds the
/// one movement the entry page shows, read afresh, and the movement is
/// locked while it is edited. Its model, BankMovementModel, is the record
/// editor's writer: it checks, writes and deletes the movement with its
/// cash rows, account row and transfer pair.
class Tfbnkh01 final : public framework::TForm1 {
public:
    explicit Tfbnkh01(core::Session &session, QWidget *parent = nullptr);
    ~Tfbnkh01() override;

    /// The credit-card mode.
    bool FlKK = false;

    /// The table edited in place (`bankah`).
    platform::QueryDataset &bankah() const;

    void MasterShow() override;
    void bankahNewRecord();
    /// TUTARTL after TUTAR changed.
    void bankahTUTARChange();
    /// "Kur" (`XDOVKUR`): the local amount by the amount when both are
    /// above 0, else 0.
    void showRate();

    void CariKart1Click();
    void CariEkstre1Click();
    void BankaKart1Click();
    void BagliMuhFisi1Click();

    // The popup items the card adds to the base's.
    QAction *CariKart1;
    QAction *CariEkstre1;
    QAction *BankaKart1;
    QAction *BagliMuhFisi1;

protected:
    void loadEntryRecord() override;

private:
    void readMovement(double brefno);
    void readNames();
    void showNames();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::treasury
