#pragma once

#include <QDate>

namespace vexa::core {

class Session;

/// Whether the working-day calendar (CALGUN) marks `date` as a working day
/// (ISGUN "E"); a day without a calendar row is not one. Database errors
/// pass to the caller.
bool IsGunuMu(Session &session, const QDate &date);

} // namespace vexa::core
