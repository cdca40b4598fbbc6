#pragma once

class QModelIndex;
class QTableView;

namespace vexa::invoicing {

/// After the lines grid's current cell moved to `current`: a re-total run
/// on leaving the previous cell resets the grid's rows, so the cell the
/// user went to is made the current one again (on the row the reset gave
/// when it dropped the line). `movingBack` is set while it does.
void keepCurrentCell(QTableView &view, const QModelIndex &current, bool &movingBack);

} // namespace vexa::invoicing
