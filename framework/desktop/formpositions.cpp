#include "framework/desktop/formpositions.h"

#include "core/windows/formposition.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace vexa::framework {

QList<QRect> screenGeometries()
{
    QList<QRect> geometries;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        geometries.append(primary->geometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            geometries.append(screen->geometry());
    }
    return geometries;
}

bool FormPozisyonOku(core::Session &session, QWidget &form, const QString &kosul)
{
    const std::optional<core::FormPosition> saved =
        core::readFormPosition(session, form.objectName(), kosul, screenGeometries());
    if (!saved)
        return false;
    // The position is the frame's (as pos() gives it), the size the client
    // area's (as size() gives it), so a stored position reads back unchanged.
    QWidget *target = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (!target)
        target = &form;
    target->move(saved->left, saved->top);
    target->resize(saved->width, saved->height);
    return true;
}

void FormPozisyonYaz(core::Session &session, const QString &formName, const QString &kosul, int top, int left,
                     int width, int height)
{
    core::writeFormPosition(session, formName, kosul, {top, left, width, height}, screenGeometries());
}

} // namespace vexa::framework
