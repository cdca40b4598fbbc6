/*
 * Looks up a board's sort items by column name, falling back to the default sort or an empty
 * caption.
 */
#include "framework/boards/boarddescription.h"

namespace vexa::framework {

namespace {

// The pointer leads into the board's own list, so callers get the item's spelling: " kodu " finds
// "KODU". A blank name matches nothing.
const BoardSortItem *sortItemOf(const BoardDescription &board, const QString &column)
{
    const QString wanted = column.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    for (const BoardSortItem &item : board.sortItems)
        if (item.column.compare(wanted, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

} // namespace

QString acceptedSortColumn(const BoardDescription &board, const QString &column)
{
    const BoardSortItem *item = sortItemOf(board, column);
    return item ? item->column : board.defaultSort;
}

QString sortCaptionOf(const BoardDescription &board, const QString &column)
{
    const BoardSortItem *item = sortItemOf(board, column);
    return item ? item->caption : QString();
}

} // namespace vexa::framework
