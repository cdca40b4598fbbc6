#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::accounts {

class Tfcariharekr;

/// Opens the movement form on the movements of `csorgu` that the user's
/// authorisation and cash-box codes let him see: with `lsorgu` the filter
/// dialog "Cari Hareket" first (cancelled: no form, nullptr). `cObjKod` is
/// the screen, `cModul` the right module; `cIslemCinsi`, `cBA` and `cOk1`
/// preset a new movement's kind, debit/credit and special code, a preset
/// kind leaving the list unfiltered by the dialog.
Tfcariharekr *cariharAc(core::Session &session, bool lsorgu, const platform::SqlCondition &csorgu,
                        const QString &cObjKod, const QString &cIslemCinsi, const QString &cBA, const QString &cOk1,
                        const QString &cModul, QObject *senderForm);

/// Registers `cariharAc` for the menu and the lists that open one movement.
void registerMovementForm(core::Registry &registry);

} // namespace vexa::accounts
