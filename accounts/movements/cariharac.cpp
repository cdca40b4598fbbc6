#include "accounts/movements/cariharac.h"

#include "accounts/movements/tfcariharekr.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "framework/forms/cardopening.h"
#include "shell/history/historykinds.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

Tfcariharekr *cariharAc(core::Session &session, bool lsorgu, const platform::SqlCondition &csorgu,
                        const QString &cObjKod, const QString &cIslemCinsi, const QString &cBA, const QString &cOk1,
                        const QString &cModul, QObject *senderForm)
{
    const platform::SqlCondition visible
        = csorgu && core::YetkiKoduFiltre(session, QString()) && core::KasaKoduFiltre(session, QString());
    return framework::openCard<Tfcariharekr>(session, QStringLiteral("CARIHAR"), QStringLiteral("Cari Hareket"), lsorgu,
                                             false, visible, [&](Tfcariharekr &form) {
                                                 if (!cObjKod.trimmed().isEmpty())
                                                     form.objkod = cObjKod;
                                                 if (!cOk1.trimmed().isEmpty())
                                                     form.FcOk1 = cOk1;
                                                 if (!cBA.trimmed().isEmpty())
                                                     form.FcBA = cBA;
                                                 if (!cIslemCinsi.trimmed().isEmpty()) {
                                                     form.FIslemCinsi = cIslemCinsi;
                                                     form.lsorgu = false;
                                                 }
                                                 form.cmodul = cModul;
                                                 form.FSenderForm = senderForm;
                                             });
}

void registerMovementForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("cariharAc"), [](const core::OpenerCall &c) {
        cariharAc(c.session, c.lsorgu, c.csorgu, c.extra(QStringLiteral("cObjKod")),
                  c.extra(QStringLiteral("cIslemCinsi")), c.extra(QStringLiteral("cBA")), c.extra(QStringLiteral("cOk1")),
                  c.extra(QStringLiteral("cModul")), c.sender);
    });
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
