#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The program's start-up up to its main window: the folders under
/// `dataFolder`, the connection to the firm that the installation's settings
/// name (a new installation gets the demo firm, made from
/// `systemDefinitionFile` whenever its file is missing), the working date,
/// the session settings, the icon sets and colours, and the clean-up of the
/// user's leftover record locks. Never throws: every failure has been shown
/// to the user in one message box, and false means that the program ends.
bool startSession(core::Session &session, const QString &dataFolder, const QString &systemDefinitionFile);

} // namespace vexa::shell
