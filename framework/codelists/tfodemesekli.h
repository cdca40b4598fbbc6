#pragma once

#include "framework/forms/tfbaseformdbm.h"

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

/// Opens the payment types: `yeni` on a new record, `csorgu` narrowing every
/// list, `cActivePage` "1" on the entry page with the list hidden,
/// `defDeger` as the code of a new record.
Tfodemesekli *odemesekliAc(core::Session &session, bool yeni, const platform::SqlCondition &csorgu,
                           const QString &cActivePage, const QString &defDeger);

} // namespace vexa::framework
