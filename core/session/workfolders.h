#pragma once

#include <QString>

namespace vexa::core {

class Session;

/// Notes the program folder (ExeYolu, read-only) and creates the folders the
/// program writes: SistemYolu and GenelYol under `dataFolder` (empty: the
/// user's data folder). Throws UserError when one cannot be created.
void prepareFolders(Session &session, const QString &dataFolder = QString());
/// Creates the current user's mail folder under GenelYol (MailTempYolu).
void prepareMailFolder(Session &session);
/// The data folder the work folders lie in: the one prepareFolders was
/// given, or the user's data folder before it ran.
QString dataFolder(const Session &session);

} // namespace vexa::core
