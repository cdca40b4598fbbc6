#include "invoicing/slipform/tools/currentcell.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace vexa::invoicing {

void keepCurrentCell(QTableView &view, const QModelIndex &current, bool &movingBack)
{
    const QModelIndex now = view.currentIndex();
    const int rows = view.model()->rowCount();
    if (!current.isValid() || (now.isValid() && now.column() == current.column() && now.row() == current.row()))
        return;
    const int row = current.row() < rows || !now.isValid() ? current.row() : now.row();
    movingBack = true;
    view.setCurrentIndex(view.model()->index(row, current.column()));
    movingBack = false;
}

} // namespace vexa::invoicing
