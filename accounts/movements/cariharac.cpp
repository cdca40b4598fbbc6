/*
 * Opens the movement form and makes it reachable by name. fromCall() builds a typed opening from a
 * generic opener call; cariharAc() narrows the opening's condition by the user's codes, has the
 * framework open the card and sets the presets on the form. registerMovementForm() enters the
 * opener under its name and describes CARIHAR for the history.
 */
#include "accounts/movements/cariharac.h"

#include "accounts/movements/tfcariharekr.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "framework/forms/cardopening.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

// The condition, the dialog flag and the sender are members of the call itself; the other five
// values are looked up by name, so these strings must match the ones callers pass.
MovementOpening MovementOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(MovementOpening{.lsorgu = call.lsorgu,
                                     .csorgu = call.csorgu,
                                     .cObjKod = a.text(u"cObjKod"_s),
                                     .cIslemCinsi = a.text(u"cIslemCinsi"_s),
                                     .cBA = a.text(u"cBA"_s),
                                     .cOk1 = a.text(u"cOk1"_s),
                                     .cModul = a.text(u"cModul"_s),
                                     .SenderForm = call.sender});
}

Tfcariharekr *cariharAc(core::Session &session, const MovementOpening &opening)
{
    // The parts are joined with AND, so an opening can narrow what the user's codes let him see
    // but cannot widen it.
    const platform::SqlCondition visible
        = opening.csorgu && core::YetkiKoduFiltre(session, QString()) && core::KasaKoduFiltre(session, QString());
    return framework::openCard<Tfcariharekr>(session, QStringLiteral("CARIHAR"), QStringLiteral("Cari Hareket"),
                                             opening.lsorgu, false, visible, [&](Tfcariharekr &form) {
                                                 // A blank argument leaves the form's own value in
                                                 // place. The test trims, the assignment does not, so
                                                 // surrounding blanks reach the form.
                                                 if (!opening.cObjKod.trimmed().isEmpty())
                                                     form.objkod = opening.cObjKod;
                                                 if (!opening.cOk1.trimmed().isEmpty())
                                                     form.FcOk1 = opening.cOk1;
                                                 if (!opening.cBA.trimmed().isEmpty())
                                                     form.FcBA = opening.cBA;
                                                 if (!opening.cIslemCinsi.trimmed().isEmpty()) {
                                                     form.FIslemCinsi = opening.cIslemCinsi;
                                                     // Clears the flag on the form even if the opening
                                                     // asked for the dialog; openCard() itself still
                                                     // received the opening's value.
                                                     form.lsorgu = false;
                                                 }
                                                 // Unlike the presets above, these two are assigned
                                                 // without a test, so an empty module or a null
                                                 // sender replaces what the form held.
                                                 form.cmodul = opening.cModul;
                                                 form.FSenderForm = opening.SenderForm;
                                             });
}

void registerMovementForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("cariharAc"), &cariharAc);
    // CREFNO stands both as fisno and as keyColumn, being the key of a CARIHAR row.
    registry.part<shell::HistoryKinds>().add({.place = 70,
                                              .choice = u"Cari Hareketler"_s,
                                              .table = u"CARIHAR"_s,
                                              .islem = u"Cari Hareket"_s,
                                              .fisno = u"CREFNO"_s,
                                              .kodu = u"KODU"_s,
                                              .gacik = u"CACIKLAMA"_s,
                                              .objkod = u"0061"_s,
                                              .keyColumn = u"CREFNO"_s});
}

} // namespace vexa::accounts
