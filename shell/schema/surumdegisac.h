#pragma once

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// Shows the upgrade window Tfsurumdegis modally for the session's user,
/// with the "/VERS" chooser when the program's first argument is "/VERS";
/// true when the upgrade finished.
bool SurumDegisAc(core::Session &session, QWidget *parent = nullptr);

} // namespace vexa::shell
