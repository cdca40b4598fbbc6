#pragma once

#include "framework/forms/tfbaseformdbm.h"

class QAction;

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::stock {

/// "Barkod Dizaynları": the label design records (STOKBARDZ), each a layout
/// file with the sheet its labels are laid out on and their bar type,
/// which the label printing window chooses from. A new record names the
/// shipped layout in the shipped layouts' folder and EAN-13; the bar type
/// is one of the label engine's or blank (the layout's own). "Etiket
/// Dizaynı" opens the layout file.
class TfStok_BarkodDz final : public framework::TfBaseFormDBM
{
public:
    explicit TfStok_BarkodDz(core::Session &session, QWidget *parent = nullptr);
    ~TfStok_BarkodDz() override;

    void MasterShow() override;
    void dSetNewRecord();
    /// "Etiket Dizaynı" (İşlemler): the record's layout file with the
    /// desktop's program; a file not there yet is first written with the
    /// starting layout (the card's name, its barcode in EAN-13, its code
    /// and the label's outline).
    void EtiketDizayn1Click();

    QAction *EtiketDizayn1;
};

/// Opens the label design records (`Stok_BarkodDzAc`): on a new record,
/// the list narrowed by `csorgu`, on the page asked for; no filter dialog.
TfStok_BarkodDz *Stok_BarkodDzAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::stock
