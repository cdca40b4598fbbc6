#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The conditions on the account card that the collection lists share, each
/// only when filled.
struct AccountFilter
{
    /// KODU from the first to the last code.
    QString codeFrom;
    QString codeTo;
    /// OZELKOD1 of the card.
    QString specialCode;
    /// TEMSILCI, the card's sales representative (PERS.PKODU).
    QString representative;
};

/// The cards `filter` selects and the user's authorisation codes let him
/// see, over KART K.
platform::SqlCondition accountCondition(const core::Session &session, const AccountFilter &filter);

} // namespace vexa::accounts
