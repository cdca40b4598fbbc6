#include "framework/desktop/desktoproutines.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QUrl>

namespace vexa::framework {

using namespace Qt::StringLiterals;

void DosyaAc(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder.trimmed()).filePath(fileName.trimmed());
    // The desktop's opener runs detached and reports nothing about a file it
    // cannot find, so a missing file is caught here.
    const QFileInfo file(path);
    if (!file.isFile()) {
        warnCannotOpen(path, u"Dosya bulunamadı."_s);
        return;
    }
    // False when the desktop has no opener to hand the file to (no xdg-open).
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        warnCannotOpen(path, file.suffix().isEmpty()
                                 ? u"Bu bilgisayarda dosyayı açacak bir program bulunamadı."_s
                                 : u"Bu bilgisayarda \".%1\" dosyalarını açacak bir program bulunamadı."_s.arg(file.suffix()));
}

void warnCannotOpen(const QString &path, const QString &reason)
{
    core::UyariGoster(u"Dosya açılamıyor\r\n\r\n"_s + QDir::toNativeSeparators(path) + u"\r\n"_s + reason);
}

void ResimAta(const core::Session &session, int index, QWidget *control)
{
    const QList<QImage> &icons = session.slot<Skin>().imgResim16;
    if (index < 0 || index >= icons.size())
        return;
    const QPixmap picture = QPixmap::fromImage(icons.at(index));
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setIcon(picture);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setPixmap(picture);
}

void PopupGoster(QWidget *button, QMenu *menu)
{
    if (!menu || !button)
        return;
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
}

bool PencereOneGetir(QWidget *window)
{
    if (!window)
        return false;
    QWidget *top = window->window();
    if (top->isMinimized())
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (top->isActiveWindow())
        return true;
    top->raise();
    top->activateWindow();
    // The window system answers the request through an event.
    QCoreApplication::processEvents();
    return top->isActiveWindow();
}

} // namespace vexa::framework
