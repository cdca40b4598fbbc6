#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vexa::platform {
class Field;
}

namespace vexa::core {

// SQL literals, for the few places that must write a statement as text (a
// stored filter, a view's text). Routines that pass values bind them instead.
//
// Date-time literals are quoted ISO text with zero milliseconds,
// '2024-03-05 14:07:09.000': the form in which both servers store our
// date-times (SQLite as text), so the literal compares equal, earlier and
// later correctly on both. A T-SQL cast(... as DateTime) runs on neither.

/// The text in single quotes, its own single quotes doubled.
QString SqlMetin(const QString &text);
/// 'yyyy-MM-dd 00:00:00.000'.
QString SqlTarih(const QDate &date);
/// 'yyyy-MM-dd HH:mm:ss.000': the milliseconds are dropped.
QString SqlTarihSaat(const QDateTime &dateTime);
/// "yyyyMMdd".
QString TarihMetin(const QDate &date);
/// The field's value as a literal: a number with a decimal point and no
/// grouping, a boolean 1 or 0, a date-time as SqlTarihSaat, anything else
/// as quoted text with single quotes doubled; NULL for a null value.
QString AlanSqlDeger(const platform::Field &field);

} // namespace vexa::core
