#pragma once

#include "core/openers/plainopening.h"
#include "framework/forms/tfbaseformdbm.h"

namespace vexa::shell {

/// "Sanal Alanlar": the card of YDBLOOKUP, the read-only lookup fields a
/// firm adds to the datasets of the base forms' windows. A new row is a
/// text field and inactive until the user sets AKTIF to "E"; windows
/// created after that show the field.
class TfSanalAlan final : public framework::TfBaseFormDBM
{
public:
    explicit TfSanalAlan(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    /// A new row's key from the counter "REFNO", type "S", inactive.
    void dSetNewRecord(platform::Dataset &record);
};

/// Opens the card (`SanalAlanAc`): with `lsorgu` the filter dialog "Sanal
/// Alanlar" first (cancelled: no card, nullptr); `lyeni` opens a new row,
/// `csorgu` narrows every list, `cActivePage` "1" opens on the entry page.
TfSanalAlan *SanalAlanAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::shell
