#pragma once

#include <QPointer>

namespace vexa::shell {

class DesktopHost;
class Tfkisayolmenu;

/// The session's tile desktop, a session slot: the main window that hosts
/// it (set while that window lives) and the desktop while it is open.
struct DesktopWindow
{
    DesktopHost *host = nullptr;
    QPointer<Tfkisayolmenu> desktop;
};

} // namespace vexa::shell
