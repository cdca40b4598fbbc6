#pragma once

#include "shell/sidemenu/sidemenurows.h"

#include <QIcon>
#include <QStandardItemModel>
#include <functional>

namespace vexa::shell {

/// The side menu's tree over its rows, one column (the caption): a row
/// hangs under the row whose ID is its PARENT_ID; a row whose parent is not
/// among the rows (the root -1, or a group a search left out) stands at
/// the top. Siblings keep the rows' order.
class MenuTreeModel : public QStandardItemModel
{
public:
    /// The icon of a picture number (none for a number the icon set lacks).
    using IconOf = std::function<QIcon(int)>;

    explicit MenuTreeModel(QObject *parent = nullptr);

    void setRows(QList<MenuTreeRow> rows, const IconOf &iconOf);
    /// The row behind `index`, or nullptr.
    const MenuTreeRow *row(const QModelIndex &index) const;

private:
    QList<MenuTreeRow> m_rows;
};

} // namespace vexa::shell
