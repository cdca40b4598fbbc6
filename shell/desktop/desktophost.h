#pragma once

#include <QString>

namespace vexa::shell {

/// What the tile desktop asks of the main window it lives in.
class DesktopHost
{
public:
    virtual ~DesktopHost();

    /// Performs menu code `code` (the dispatcher, Tfmenu::u4fprg).
    virtual void u4fprg(const QString &code) = 0;
    /// A new login, once the asking click has ended.
    virtual void requestNewLogin() = 0;
    /// True while the main window closes its child windows (shutdown or a
    /// new login): only then may the desktop close.
    virtual bool lGenelCikis() const = 0;
    /// The side menu and its shortcuts read again.
    virtual void yanmenurefresh() = 0;
};

} // namespace vexa::shell
