#pragma once

#include "framework/forms/tfmastdet2i.h"
#include "treasury/treasurycardopening.h"

#include <memory>

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::treasury {

class ExpenseBatch;

/// The multi-line expense entry ("1404", right M_MASRAFYONET, lines
/// "L_MASRAFGIRIS"): a batch header, kept in memory and never stored, above
/// its lines, which the save stores into MASRAFH under one tracking number
/// (ExpenseBatch, the record editor's writer). Only new batches are
/// entered; a saved batch closes the form.
class TfMasrafGiris final : public framework::Tfmastdet2i
{
public:
    explicit TfMasrafGiris(core::Session &session, QWidget *parent = nullptr);
    ~TfMasrafGiris() override;

    platform::MemoryDataset &batch() const;
    platform::MemoryDataset &lines() const;

    void MasterShow() override;
    void btnpostClick() override;
    /// The lookup list of a code column, written into the line.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

protected:
    void startNewRecord() override;

private:
    void bindLineColumns();
    /// A new batch's first line stands open at once.
    void openFirstLine();

    struct Private;
    std::unique_ptr<Private> d;
};

/// `MasrafGirisAc`: with `lsorgu` the filter dialog "Masraf Girişi" of
/// MASRAFH first (cancelled: nullptr).
TfMasrafGiris *MasrafGirisAc(core::Session &session, const TreasuryCardOpening &opening);

} // namespace vexa::treasury
