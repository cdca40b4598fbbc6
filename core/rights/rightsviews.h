#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// Creates (or replaces) the two views the right checks read, the same rows
/// on both servers:
/// - YETKI_FUNC (KNO, MENU_DEFINE): the menu entries each user may open;
/// - YETKIH_FUNC (KNO, MODUL, YETKIKODU): the actions each user may perform.
/// A user's own YETKI / YETKIH row decides, "E" granting and "H" refusing.
/// Without one, the user's groups (KULGRUP) decide: granted when a group
/// grants it and no group of the user refuses it. Callers filter by KNO.
/// Runs in one transaction; safe to run again.
void createRightsViews(platform::Database &db);

} // namespace vexa::core
