#pragma once

#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// The balance of the account `kodu` as the floating balance window shows
/// it: "Bakiye : " and the local balance first ("884,00 TL (B)"), then the
/// balance of each currency the account moved in, by currency code. Nothing
/// for a blank code.
QStringList balanceLines(core::Session &session, const QString &kodu);

} // namespace vexa::accounts
