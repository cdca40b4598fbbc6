#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::quotations {

/// The alternative layout definitions (ALTTEKTANIM, screen "1395"): the
/// printed forms the quotation's alternative PDF output offers, in the
/// order of their SIRANO. A new layout takes its key from the counter and
/// no SIRANO another holds.
class Tfalttektanim final : public framework::TfBaseFormDBM
{
public:
    explicit Tfalttektanim(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
};

/// How the definitions open: with `lsorgu` the filter dialog first, `lyeni`
/// a new layout, `csorgu` narrows the list.
struct AlternativeLayoutsOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};

    static AlternativeLayoutsOpening fromCall(const core::OpenerCall &call);
};

/// Opens the definitions (`alttektanimAc`): with `lsorgu` the filter dialog
/// "Alternatif Teklim Tanımları" first (cancelled: nothing opens, nullptr).
Tfalttektanim *alttektanimAc(core::Session &session, const AlternativeLayoutsOpening &opening);

} // namespace vexa::quotations
