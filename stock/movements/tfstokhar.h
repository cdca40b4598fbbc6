#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::core {
struct PlainOpening;
class Registry;
}

namespace vexa::stock {

class ManualMovement;

/// "Stok Hareket": one stock movement entered by hand (STOKHAR, KAYNAK "S")
/// edited in place, with its serials and, for a transfer, the counterpart
/// at the target depot. The table holds the one movement the entry page
/// shows, read afresh; its model, ManualMovement, is the record editor's
/// writer. A movement of a document opens here but is neither saved nor
/// deleted.
class Tfstokhar final : public framework::TForm1
{
public:
    explicit Tfstokhar(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokhar() override;

    /// The table edited in place (`stokhar`).
    platform::QueryDataset &stokhar() const;
    ManualMovement &movement() const;

    void MasterShow() override;
    void stokharNewRecord();
    void dSetAfterCancel() override;
    void dSetAfterDelete() override;

    /// "Cari Kart": the account card of the movement's account.
    void CariKart1Click();
    /// "Stok Bilgi": the stock status of the movement's stock.
    void StokBilgi1Click();
    /// "Seri No Listesi": the movement's serials in the bulk serial entry.
    void SeriNoListesi1Click();

    QAction *CariKart1;
    QAction *StokBilgi1;
    QAction *SeriNoListesi1;

protected:
    void loadEntryRecord() override;

private:
    void readMovement(double refNo);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the movement form (`stokharAc`): with `lsorgu` the filter dialog
/// "Stok Hareket" first (cancelled: no form, nullptr), on `csorgu`'s
/// movements, on the page `cActivePage` names.
Tfstokhar *stokharAc(core::Session &session, const core::PlainOpening &opening);

/// Registers `stokharAc`.
void registerManualMovementForm(core::Registry &registry);

} // namespace vexa::stock
