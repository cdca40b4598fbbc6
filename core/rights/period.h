#pragma once

#include <QDate>
#include <QDateTime>

namespace vexa::core {

class Session;

// The accounting period: the session's DonemBaslangic and DonemBitis, a
// null date while no period is active. Both messages of the period are
// always shown.

/// Loads the bounds of the active period (DONEM row with AKTIF "E"); without
/// one both bounds are null and "Aktif dönem belirtilmemiş" is shown.
void AktifDonemYukle(Session &session);

/// Whether `date` (its day; the time of day does not count) lies inside the
/// loaded period, bounds included; otherwise shows "Dönem dışı, işlem
/// yapamazsınız". Every date fails while no period is loaded.
bool DonemKontrol(const Session &session, const QDate &date);
inline bool DonemKontrol(const Session &session, const QDateTime &dateTime)
{
    return DonemKontrol(session, dateTime.date());
}

} // namespace vexa::core
