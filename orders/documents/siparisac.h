#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <memory>

class QObject;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core
namespace vexa::documents {
class OrderDraftHandoff;
}

namespace vexa::orders {

class Tfsiparis;

/// How the order form is opened (`siparisAc`): the shared arguments (new,
/// filter dialog, condition, page, sending form) and by name the account
/// of a new order (cDefKodu), the order opened alone (nFisNo: ignored in
/// new mode and when not above 0), the project of new orders and lines,
/// the kind (cFisTuru) and import mark (cFisTuru2 "T"), the re-total after
/// set-up (lHesap), and from a document built before the orders the draft
/// a new order starts from ("taslak").
struct OrderFormOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;
    QString cDefKodu{};
    double nFisNo = 0;
    double nPrjNo = 0;
    QString cFisTuru{};
    QString cFisTuru2{};
    bool lHesap = false;
    std::shared_ptr<documents::OrderDraftHandoff> taslak{};

    static OrderFormOpening fromCall(const core::OpenerCall &call);
};

/// Opens the order form on the orders of the kind within the opening's
/// condition and the user's authorisation codes (orderListCondition), with
/// `lsorgu` the filter dialog titled by the kind first (cancelled: no form,
/// nullptr). A draft always opens a new order, which takes it. Whoever
/// calls it, the user needs the kind's module right, and its "INS" for a
/// new order or a draft: a refusal is told and throws platform::Abort,
/// before any dialog.
Tfsiparis *siparisAc(core::Session &session, const OrderFormOpening &opening);

/// Registers `siparisAc` for the menu codes, the quick-create list, the
/// account card, the slip's order list and the waybill's return order, and
/// the orders' rights by kind (core::DocumentRights).
void registerOrderForm(core::Registry &registry);

} // namespace vexa::orders
