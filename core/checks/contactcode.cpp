/*
 * Looks a typed contact code up among the contacts and, when it is missing, offers to open a new
 * card for it. The steps run from silent to visible: inputs that cannot be checked leave first,
 * then a count query decides, and the user is asked only when it finds nothing. The result tells
 * the caller which way it ended.
 */
#include "core/checks/contactcode.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/designfilter.h"
#include "core/dictionary/designstatement.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"

namespace vexa::core {

ContactCodeCheck YetkiliKodKontrol(Session &session, const DesignFilter &lookup, const platform::Dataset *record,
                                   const QString &code, QObject *form)
{
    // The code is not trimmed, so one made of blanks is still looked up.
    if (lookup.table.trimmed().isEmpty() || !record || code.isEmpty())
        return ContactCodeCheck::Unchecked;
    const platform::Field *kodu = record->findField(QStringLiteral("KODU"));
    const QString account = kodu ? kodu->asString() : QString();

    // The contacts are rows of KART, whatever list the edit shows them in.
    const QString contactTable = QStringLiteral("KART");
    // The edit's own filter is joined to the code, so a contact that exists but falls outside the
    // filter counts as not found.
    const platform::SqlCondition contacts =
        platform::SqlCondition::equals(QStringLiteral("KODU"), code)
        && designFilter(session.DBConn, {lookup.design, contactTable, lookup.text}, record);
    if (designScalar(session.DBConn, QLatin1String("SELECT COUNT(*) AS CNT FROM ") + contactTable + contacts.where(),
                     contacts.params())
            .toInt()
        > 0)
        return ContactCodeCheck::Exists;
    if (MesajGoster(code + QStringLiteral("\r\n\r\nKod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"),
                    MesajTipi::EvetHayir)
        != mesajSonucu::Evet)
        return ContactCodeCheck::Kept;
    // Tested after the question, so a user who keeps the code is not bothered about a missing
    // account.
    if (account.trimmed().isEmpty()) {
        UyariGoster(QStringLiteral("Kişi kodu girilmemiş"));
        return ContactCodeCheck::NoAccount;
    }

    // The accounts module opens its contact card (kind "Y") for this table.
    const QString contactCards = QStringLiteral("KARTYETKILI");
    if (session.registry().part<DefinitionForms>().hasOpener(contactCards))
        TanimFormuAc(session, contactCards, platform::SqlCondition(), {code, account}, QString(), form);
    else
        notYetAvailable();
    return ContactCodeCheck::Opened;
}

} // namespace vexa::core
