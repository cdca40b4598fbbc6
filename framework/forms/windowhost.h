#pragma once

class QWidget;

namespace vexa::framework {

/// Where forms and non-modal previews open: the main window installs a host
/// that shows them as tabbed children; until then (tests, tools) each opens
/// as a window of its own.
class WindowHost
{
public:
    virtual ~WindowHost();
    /// Shows `window` and takes it over: it is deleted when it closes.
    virtual void openChild(QWidget *window) = 0;
};

WindowHost &windowHost();
/// Installs `host` (not owned; nullptr restores the stand-alone one).
void setWindowHost(WindowHost *host);

/// Opens `window` through the installed host.
void openChildWindow(QWidget *window);

} // namespace vexa::framework
