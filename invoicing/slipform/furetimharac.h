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

class Turetimhar;

/// How the slip form is opened: the type code `cno` (blank: "04") and the
/// object code, the sub-kind ("T" import purchases), and what new slips and
/// lines take: depots, device number, project. `nAfis` (the service ticket)
/// is its caller's; the form does not use it.
struct SlipFormOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;
    QString cno{};
    QString cObjKod{};
    QString cFisturu2{};
    QString cDepoKod{};
    QString cDepoKodK{};
    QString cAfisSisNo{};
    double nPrjNo = 0;
    double nAfis = 0;

    static SlipFormOpening fromCall(const core::OpenerCall &call);
};

/// Opens the slip form (`furetimharAc`) on the slips of the kind and
/// sub-kind, within the opening's condition and the user's authorisation
/// and cash-box codes, every value bound; with `lsorgu` the filter dialog
/// first (cancelled: no form, nullptr). Whoever calls it, the user needs
/// the kind's right (slipKindRight), and its "INS" for a new slip: a
/// refusal is told and throws platform::Abort, before any dialog.
Turetimhar *furetimharAc(core::Session &session, const SlipFormOpening &opening);

/// Registers `furetimharAc` for the menu codes, the quick-create list and
/// the lists that open one slip, and the slips' rights by kind
/// (core::DocumentRights).
void registerSlipForm(core::Registry &registry);

} // namespace vexa::invoicing
