#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::invoicing {

class Tfirsaliye;

/// How the waybill form is opened: the kind `cFisTuru` (one of the eight,
/// or a slip kind's name a conversion passes) and the project new waybills
/// and lines take (`nPrjNo`).
struct WaybillFormOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;
    QString cFisTuru{};
    double nPrjNo = 0;

    static WaybillFormOpening fromCall(const core::OpenerCall &call);
};

/// irsaliyeAc: the waybill form on the waybills of the kind, within the
/// opening's condition and the user's authorisation codes, every value
/// bound; with `lsorgu` the filter dialog "İrsaliye" on IRSM first
/// (cancelled: no form, nullptr). Whoever calls it, the user needs the
/// kind's right (waybillRight), and its "INS" for a new waybill: a refusal
/// is told and throws platform::Abort, before any dialog.
Tfirsaliye *irsaliyeAc(core::Session &session, const WaybillFormOpening &opening);

/// The waybills' menu codes, their opener and rights by kind
/// (core::DocumentRights), their documents' folder and their history with
/// their lines.
void registerWaybills(core::Registry &registry);

} // namespace vexa::invoicing
