#pragma once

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

/// Opens the village card: with `sorgu` the filter dialog "Köy" first
/// (cancelled: no card, nullptr); `yeni` opens a new record, `csorgu`
/// narrows every list, `defDeger` fills the code of the record shown.
Tfkoy *koyAc(core::Session &session, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
             const QString &defDeger);

} // namespace vexa::framework
