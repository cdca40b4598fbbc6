#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
struct OpenerCall;
class Registry;
class Session;
}

namespace vexa::accounts {

class Tfcariharekr;

/// How the movement form is opened: on the movements of `csorgu`, with
/// `lsorgu` the filter dialog "Cari Hareket" first. `cObjKod` is the
/// screen, `cModul` the right module; `cIslemCinsi`, `cBA` and `cOk1`
/// preset a new movement's kind, debit/credit and special code, a preset
/// kind leaving the list unfiltered by the dialog.
struct MovementOpening
{
    bool lsorgu = false;
    platform::SqlCondition csorgu{};
    QString cObjKod{};
    QString cIslemCinsi{};
    QString cBA{};
    QString cOk1{};
    QString cModul{};
    QObject *SenderForm = nullptr;

    static MovementOpening fromCall(const core::OpenerCall &call);
};

/// Opens the movement form (`cariharAc`) on the movements of the opening's
/// condition that the user's authorisation and cash-box codes let him see;
/// the filter dialog cancelled: no form, nullptr.
Tfcariharekr *cariharAc(core::Session &session, const MovementOpening &opening);

/// Registers `cariharAc` for the menu and the lists that open one movement.
void registerMovementForm(core::Registry &registry);

} // namespace vexa::accounts
