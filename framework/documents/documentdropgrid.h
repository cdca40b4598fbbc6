#pragma once

#include "framework/grid/datagrid.h"

#include <QStringList>
#include <functional>

namespace vexa::framework {

/// The grid of a list of documents, which takes files dropped on it from the
/// desktop (URLs of local files): once the drop is released it hands their
/// paths, in the order the desktop gave them, to `onFilesDropped`. A drop
/// without a local file is refused.
class DocumentDropGrid : public DataGrid
{
public:
    explicit DocumentDropGrid(QWidget *parent = nullptr);

    std::function<void(const QStringList &files)> onFilesDropped;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace vexa::framework
