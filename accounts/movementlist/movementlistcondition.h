#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The items of "Kaynak", in order: "Fatura (F)" … "Tamamı".
QStringList movementSourceItems();

/// The source letter KA of the "Kaynak" item `index`; empty for "Tamamı"
/// and for no item (-1).
QString movementSourceLetter(int index);

/// The movements of the account `kodu` from the day `from` through the day
/// `to`, in the currency `dovkod` and of the source `ka` when given, that
/// the user's authorisation codes let him see.
platform::SqlCondition movementListCondition(const core::Session &session, const QString &kodu, const QDate &from,
                                             const QDate &to, const QString &dovkod, const QString &ka);

} // namespace vexa::accounts
