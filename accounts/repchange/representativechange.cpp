/*
 * Moves account cards from one customer representative to another with a single UPDATE on KART.
 * representativeCards turns the old code, the narrowing columns and the user's rights into one
 * condition, and changeRepresentative uses it both for the history rows and for the update.
 * sameRepresentative and updatableKinds are checks a caller can make before it starts.
 */
#include "accounts/repchange/representativechange.h"

#include "accounts/card/accountkinds.h"
#include "core/history/recordhistory.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

/// A code as typed, never NULL: a blank one is compared and written as a
/// blank text.
QString typed(const QString &code)
{
    return code.isNull() ? QStringLiteral("") : code;
}

} // namespace

bool sameRepresentative(const RepresentativeChange &change)
{
    return change.oldCode.trimmed() == change.newCode.trimmed();
}

QStringList updatableKinds(core::Session &session)
{
    QStringList kinds;
    for (const AccountKind &kind : accountKinds()) {
        if (core::IslemYetkisi(session, kind.cmodul, QStringLiteral("UPD"), core::Notify::Silent))
            kinds << kind.CKP;
    }
    return kinds;
}

SqlCondition representativeCards(core::Session &session, const RepresentativeChange &change)
{
    SqlCondition cards = SqlCondition::equals(QStringLiteral("TEMSILCI"), typed(change.oldCode));
    for (const RepresentativeNarrowing &n : change.narrowing) {
        if (!n.value.trimmed().isEmpty())
            cards = cards && SqlCondition::equals(n.column, n.value);
    }
    const QStringList kinds = updatableKinds(session);
    // A user who may change kind K also reaches cards with an empty or unknown CKP, so the refused
    // kinds are shut out instead of the allowed ones being listed. NOT IN gives no match for NULL,
    // which is why the IS NULL test stands beside it.
    if (kinds.contains(QLatin1String("K"))) {
        QVariantList refused;
        for (const AccountKind &kind : accountKinds()) {
            if (!kinds.contains(kind.CKP))
                refused << kind.CKP;
        }
        if (!refused.isEmpty())
            cards = cards && (SqlCondition::isNull(QStringLiteral("CKP")) || !SqlCondition::in(QStringLiteral("CKP"), refused));
    } else {
        cards = cards && SqlCondition::in(QStringLiteral("CKP"), QVariantList(kinds.cbegin(), kinds.cend()));
    }
    return cards && core::YetkiKoduFiltre(session, QString());
}

int changeRepresentative(core::Session &session, const RepresentativeChange &change)
{
    const SqlCondition cards = representativeCards(session, change);
    platform::Transaction tx(session.DBConn);
    // The history must come first: the condition looks for the old code, which the updated cards
    // no longer hold.
    core::KayitLogla(session, QStringLiteral("KART"), cards, {}, QStringLiteral("U"), 0);
    platform::SqlParams params{{QStringLiteral("NEWTEM"), typed(change.newCode)}};
    params += cards.params();
    const int changed = session.DBConn.execCount(QStringLiteral("UPDATE KART SET TEMSILCI = :NEWTEM") + cards.where(), params);
    tx.commit();
    return changed;
}

} // namespace vexa::accounts
