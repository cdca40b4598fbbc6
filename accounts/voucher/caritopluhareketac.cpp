/*
 * Ties the account voucher form to the registry, so that callers reach it by name without
 * including the form's class. Registration comes first and stores the opener; a later call hands
 * its PlainOpening to the generic card opening, and the page and sender go on to the form. The
 * same registration adds the voucher to the history kinds.
 */
#include "accounts/voucher/caritopluhareketac.h"

#include "accounts/voucher/tfcariharfisturusecimi.h"
#include "accounts/voucher/tfcaritopluhareket.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/cardopening.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

Tfcaritopluhareket *caritopluhareketAc(core::Session &session, const core::PlainOpening &opening)
{
    // The page and the sender are set through a callback, as the form is created inside openCard;
    // MasterShow later compares the page with "1" to decide whether to read the lines at once.
    return framework::openCard<Tfcaritopluhareket>(session, QStringLiteral("CARIHARM"),
                                                   QStringLiteral("Cari Hareket Fişi"), opening.lsorgu, opening.lyeni,
                                                   opening.csorgu, [&](Tfcaritopluhareket &form) {
                                                       form.cActivePage = opening.cActivePage;
                                                       form.FSenderForm = opening.sender;
                                                   });
}

void registerVoucherForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("caritopluhareketAc"), &caritopluhareketAc);
    registerKindChooser(registry);
    // CFISNO stands both as the voucher number and as the key column here.
    registry.part<shell::HistoryKinds>().add({.place = 80,
                                              .choice = u"Cari Har.Fişleri"_s,
                                              .table = u"CARIHARM"_s,
                                              .islem = u"Cari Har.Fiş"_s,
                                              .fisno = u"CFISNO"_s,
                                              .objkod = u"0356"_s,
                                              .detail = u"CARIHAR_LOG"_s,
                                              .keyColumn = u"CFISNO"_s});
}

} // namespace vexa::accounts
