#pragma once

#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::treasury {

/// The lock of bank card `code`: every save that writes a row naming the
/// card holds it, and so does the card's delete, each until its transaction
/// ends.
QString bankCardLockName(const QString &code);

/// Inside the transaction on `connection`: holds the lock of each given card (blank
/// codes skipped), in the order of their names, then refuses
/// "Banka Kodu bulunamadı." for a card that is no longer there (deleted by
/// another workstation while this save waited).
void lockBankCards(platform::Database &connection, QStringList codes);

} // namespace vexa::treasury
