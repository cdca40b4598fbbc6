#pragma once

#include "framework/forms/tfbaseformdbm.h"
#include "platform/db/sqlcondition.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::ledger {

/// The link codes of one module (MHENTEGRE, right M_MUH_ENTEGRE), on the
/// entry screen of the module, captioned with its name; a new row is active
/// and of the module, and a save keeps the module's checks
/// (linkCodeRefusal).
class Tfmhbaglantikodlari final : public framework::TfBaseFormDBM
{
public:
    explicit Tfmhbaglantikodlari(core::Session &session, QWidget *parent = nullptr);

    /// The module the form edits the rows of, fixed for its life.
    QString cbaglantikodu;

    void MasterShow() override;
    void dSetNewRecord();
    void dSetBeforePostCheck() override;
};

struct LinkCodesOpening
{
    bool lyeni = false;
    /// A further condition on the module's rows.
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cbaglantikodu{};

    static LinkCodesOpening fromCall(const core::OpenerCall &call);
};

/// `mhBaglantiKodlariAc`: the link codes of the opening's module.
Tfmhbaglantikodlari *mhBaglantiKodlariAc(core::Session &session, const LinkCodesOpening &opening);

} // namespace vexa::ledger
