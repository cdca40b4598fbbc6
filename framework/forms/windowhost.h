#pragma once

#include <QWidget>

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

/// The form `object` is part of: the nearest of it and its parents that is a
/// window or a form the host shows in a tab; nullptr for an object that is no
/// widget. A form hosted in the main window is that form, not the main window.
QWidget *formOf(QObject *object);

/// What a form that was opened by another calls back on it: `sender` itself
/// or the form it is part of (formOf), as a `T`; nullptr when neither is one.
template<typename T>
T *senderFormAs(QObject *sender)
{
    if (auto *form = dynamic_cast<T *>(sender))
        return form;
    return dynamic_cast<T *>(formOf(sender));
}

} // namespace vexa::framework
