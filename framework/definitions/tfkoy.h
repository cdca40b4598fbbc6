#pragma once

#include "framework/forms/codecardopening.h"
#include "framework/forms/tfbaseformdbm.h"

namespace vexa::framework {

/// The village card: the villages of the address vocabulary (KOY).
class Tfkoy final : public TfBaseFormDBM
{
public:
    explicit Tfkoy(core::Session &session, QWidget *parent = nullptr);

    /// A village code the card opens on, in the entry page.
    QString DefDeger;

    void MasterShow() override;
};

/// Opens the village card (`koyAc`): with `lsorgu` the filter dialog "Köy"
/// first (cancelled: no card, nullptr); `DefDeger` fills the code of a new
/// record.
Tfkoy *koyAc(core::Session &session, const CodeCardOpening &opening);

} // namespace vexa::framework
