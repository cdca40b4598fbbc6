#pragma once

#include <QDate>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::treasury {

/// `date` moved by the value days of account `accountCode` (KART.VALOR): not
/// moved when the account has none, or a value that is not a whole number.
QDate ValorTarihi(core::Session &session, const QString &accountCode, const QDate &date);

/// ValorTarihi as a date literal (SqlTarih), for a statement that must be
/// written as text; a statement of our own binds ValorTarihi instead.
QString ValorTarihSql(core::Session &session, const QString &accountCode, const QDate &date);

} // namespace vexa::treasury
