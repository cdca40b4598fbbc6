/*
 * Routes the opening of forms to an installed host, or to a stand-alone one while none is set, and
 * finds the form a widget belongs to.
 */
#include "framework/forms/windowhost.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace vexa::framework {

namespace {

class StandAloneHost final : public WindowHost
{
public:
    void openChild(QWidget *window) override
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
};

WindowHost *g_host = nullptr;

WindowHost &fallback()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static StandAloneHost standAlone;
    return standAlone;
}

} // namespace

WindowHost::~WindowHost() = default;

WindowHost &windowHost()
{
    return g_host ? *g_host : fallback();
}

void setWindowHost(WindowHost *host)
{
    g_host = host;
}

void openChildWindow(QWidget *window)
{
    windowHost().openChild(window);
}

QWidget *formOf(QObject *object)
{
    // The test for a tabbed form looks at the parent, so the walk stops at the form inside the
    // QMdiSubWindow.
    for (QWidget *w = qobject_cast<QWidget *>(object); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

} // namespace vexa::framework
