/*
 * Checks a contact code when its edit is left and, if the code is missing, offers to open a new
 * contact card for it. The steps run from cheap to costly: the inputs, a count on KART, a question
 * to the user, and last the opener, and the returned ContactCodeCheck tells the caller where it
 * stopped.
 */
#include "accounts/card/contactcode.h"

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

namespace vexa::accounts {

ContactCodeCheck YetkiliKodKontrol(core::Session &session, const core::DesignFilter &lookup,
                                   const platform::Dataset *record, const QString &code, QObject *form)
{
    // The lookup's table only shows that the edit has a lookup at all; the count below always
    // reads KART.
    if (lookup.table.trimmed().isEmpty() || !record || code.isEmpty())
        return ContactCodeCheck::Unchecked;
    const platform::Field *kodu = record->findField(QStringLiteral("KODU"));
    // A record without KODU gives an empty account. That does not stop the count and matters only
    // once a new contact is wanted.
    const QString account = kodu ? kodu->asString() : QString();

    // The contacts are rows of KART, whatever list the edit shows them in.
    const QString contactTable = QStringLiteral("KART");
    const platform::SqlCondition contacts =
        platform::SqlCondition::equals(QStringLiteral("KODU"), code)
        && core::designFilter(session.DBConn, {lookup.design, contactTable, lookup.text}, record);
    if (core::designScalar(session.DBConn, QLatin1String("SELECT COUNT(*) AS CNT FROM ") + contactTable + contacts.where(),
                           contacts.params())
            .toInt()
        > 0)
        return ContactCodeCheck::Exists;
    if (core::MesajGoster(code + QStringLiteral("\r\n\r\nKod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"),
                          core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return ContactCodeCheck::Kept;
    if (account.trimmed().isEmpty()) {
        core::UyariGoster(QStringLiteral("Kişi kodu girilmemiş"));
        return ContactCodeCheck::NoAccount;
    }

    // The contact card (kind "Y") is this table's definition card.
    const QString contactCards = QStringLiteral("KARTYETKILI");
    // Both branches return Opened, so that result means a new card was asked for, not that a
    // contact now exists.
    if (session.registry().part<core::DefinitionForms>().hasOpener(contactCards))
        core::TanimFormuAc(session, contactCards, platform::SqlCondition(), {code, account}, QString(), form);
    else
        core::notYetAvailable();
    return ContactCodeCheck::Opened;
}

} // namespace vexa::accounts
