/*
 * Turns a quotation revision into a saved quotation of its own and opens it. The order is fixed:
 * ask, copy, report, then open, because the opener's condition needs the key the copy returns.
 */
#include "documents/revisions/revisioncopy.h"

#include "documents/copier/evrakaktar.h"
#include "documents/documentsmessages.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/database.h"

namespace vexa::documents {

double KopyaOlustur(core::Session &session, double logRefNo, QObject *sender)
{
    if (core::MesajGoster(messages::AskCopyRevision, QString(), core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return 0;
    // A result of 0 or less means no copy was made; it ends here without the success message.
    const double fisno = EvrakAktar(session, 1, logRefNo);
    if (fisno <= 0)
        return 0;
    core::UyariGoster(messages::Done);
    // Read from the new quotation, as the opener call must name its kind.
    const QString fisturu = session.DBConn
                                .scalar(QStringLiteral("SELECT FISTURU FROM TEKLIF WHERE FISNO = :FISNO"),
                                        {{QStringLiteral("FISNO"), fisno}})
                                .toString();
    // Not a new record for the form: lyeni is false and the condition selects the row just copied.
    const core::OpenerCall call{.session = session,
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = platform::SqlCondition::equals(QStringLiteral("FISNO"), fisno),
                                .cActivePage = QStringLiteral("1"),
                                .sender = sender,
                                .extras = {{QStringLiteral("dTarih"), session.Bugun}, {QStringLiteral("cFisTuru"), fisturu}}};
    session.registry().part<core::FormOpeners>().open(QStringLiteral("teklifAc"), call);
    return fisno;
}

} // namespace vexa::documents
