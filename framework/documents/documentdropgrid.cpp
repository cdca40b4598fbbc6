/*
 * Lets a grid take local files dragged in from the desktop. The enter, move and drop handlers ask
 * the same helper for local paths, so one test decides acceptance throughout a drag. The drop
 * posts its paths to the event loop and returns before the callback runs.
 */
#include "framework/documents/documentdropgrid.h"

#include "framework/widgets/controlevent.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace vexa::framework {

namespace {

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace

DocumentDropGrid::DocumentDropGrid(QWidget *parent)
    : DataGrid(parent)
{
    setAcceptDrops(true);
}

void DocumentDropGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void DocumentDropGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void DocumentDropGrid::dropEvent(QDropEvent *event)
{
    // A list of its own, because the mime data belongs to the drag and may be gone when the queued
    // call runs.
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Stored once the drop is released: the desktop's file manager waits
    // for it, and storing may ask for a folder.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            // Tested when the call runs; with the grid as context, Qt discards the call if the
            // grid is destroyed first.
            if (onFilesDropped)
                runControlEvent([this, &files] { onFilesDropped(files); });
        },
        Qt::QueuedConnection);
}

} // namespace vexa::framework
