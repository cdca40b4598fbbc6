#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <memory>

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

/// "Stok Barkod": the barcodes (STOKBARKOD) of stock cards. A new row takes
/// the window's card; a barcode for a unit the card lacks is refused, and
/// so is deleting one a movement line was entered with.
class Tfstokbarkod final : public framework::TfBaseFormDBM
{
public:
    explicit Tfstokbarkod(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokbarkod() override;

    QString cStokKod;

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
};

/// How the barcode window is opened: `lsorgu` with the filter dialog,
/// `lyeni` on a new row, `csorgu` narrowing the list, the card whose
/// barcodes it lists and new rows take, the module right.
struct BarcodeOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cStokKod{};
    QString cModul{};

    static BarcodeOpening fromCall(const core::OpenerCall &call);
};

/// Opens the barcode window (`stokbarkodAc`); a card narrows the list to
/// its barcodes.
Tfstokbarkod *stokbarkodAc(core::Session &session, const BarcodeOpening &opening);

} // namespace vexa::stock
