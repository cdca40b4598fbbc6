#pragma once

#include <QString>
#include <functional>

class QModelIndex;
class QObject;
class QTableView;

namespace vexa::framework {
class Tfmastdet2;
}

namespace vexa::invoicing {

/// After the lines grid's current cell moved to `current`: a re-total run
/// on leaving the previous cell resets the grid's rows, so the cell the
/// user went to is made the current one again (on the row the reset gave
/// when it dropped the line). `movingBack` is set while it does.
void keepCurrentCell(QTableView &view, const QModelIndex &current, bool &movingBack);

/// What a document does as the current cell of its lines grid moves.
struct LineColumnHooks
{
    /// The document fills its lines itself (NoChange): nothing is told.
    std::function<bool()> quiet;
    /// The column of the field named left, and the one entered.
    std::function<void(const QString &field)> left;
    std::function<void(const QString &field)> entered;
};

/// The document follows the current cell of `form`'s lines grid `view`
/// while its lines may change: the column left and the one entered (a
/// refusal told, the user staying on the line), then `followed` with the
/// column entered, and the user's cell kept after a re-total. The
/// connection lives as long as `owner`.
void followLineCells(QObject &owner, framework::Tfmastdet2 &form, QTableView &view, LineColumnHooks hooks,
                     std::function<void(int column)> followed = {});

} // namespace vexa::invoicing
