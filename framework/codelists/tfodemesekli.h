#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {

/// The payment types (ODEMESEKLI). A deleted payment type leaves an event
/// in the event log, since documents name payment types by their code.
class Tfodemesekli final : public TfBaseFormDBM
{
public:
    explicit Tfodemesekli(core::Session &session, QWidget *parent = nullptr);

    /// A payment type the card opens on, as a new record of the entry page.
    QString DefDeger;

    void MasterShow() override;
    void dSetBeforeDelete() override;
};

/// How the payment types are opened: `lyeni` on a new record, `csorgu`
/// narrowing every list, `cActivePage` "1" on the entry page with the list
/// hidden, `DefDeger` as the code of a new record.
struct PaymentTypeOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString DefDeger{};

    static PaymentTypeOpening fromCall(const core::OpenerCall &call);
};

/// Opens the payment types (`odemesekliAc`).
Tfodemesekli *odemesekliAc(core::Session &session, const PaymentTypeOpening &opening);

} // namespace vexa::framework
