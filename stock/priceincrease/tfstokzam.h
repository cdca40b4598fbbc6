#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfmastdet2.h"
#include "stock/priceincrease/priceincrease.h"

#include <memory>

class QAction;
class QLabel;

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::stock {

/// "Stok Zam İşlemleri": the price increase batches (FGUNCELLEM, its header
/// in memory) with their lines (FGUNCELLEH, read-only in the grid of
/// "L_FGUNCELLEH2"). A new batch asks its cards and rule in "Stok Kart
/// Sorgu" first; its lines are computed at once and saved with the header
/// in the base's transaction. "Stok Zam Uygula" writes a saved batch's
/// prices into the cards and the packages (applyBatch); an applied batch
/// is shown read-only and can be neither applied again nor deleted
/// (docs/price-increases.md).
class TfStokZam final : public framework::Tfmastdet2
{
public:
    explicit TfStokZam(core::Session &session, QWidget *parent = nullptr);
    ~TfStokZam() override;

    /// Set by the dialog: the cards and the rule of the new batch, and
    /// whether a new batch may start.
    PriceIncreaseRule zam;
    bool byenikayit = false;

    platform::MemoryDataset &fguncellem() const;
    platform::MemoryDataset &fguncelleh() const;
    /// The screen's label captioned "XXX", when the design has one.
    QLabel *lblBitTarih() const;

    void MasterShow() override;
    /// The dialog first; the new batch only after its "Tamam".
    void btnyeniClick() override;
    /// A new batch: its key, the working date, open; its lines from the
    /// dialog's rule. Refused unless the dialog allowed it.
    void dSetNewRecord();
    /// An applied batch is not edited: it shows read-only.
    void dSetBeforeEdit() override;
    /// An applied batch is not deleted: "Silme işlemi yapılamaz.".
    void dSetBeforeDeleteCheck() override;
    /// The base's, then the lines take no new line.
    void dSourceStateChange() override;
    /// "Stok Zam Uygula": a saved, open batch's prices into the cards and
    /// packages, after the question; then the form closes.
    void StoklaraUygula1Click();

    QAction *StoklaraUygula1;

protected:
    /// The lines as stored, then the "XXX" label.
    void readLines() override;

private:
    void showEndDate();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the batches (`StokZamAc`, menu "3410"); no filter dialog.
TfStokZam *StokZamAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::stock
