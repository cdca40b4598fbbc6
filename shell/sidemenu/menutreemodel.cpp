#include "shell/sidemenu/menutreemodel.h"

#include <QHash>

namespace vexa::shell {

namespace {

constexpr int RowRole = Qt::UserRole + 1;

} // namespace

MenuTreeModel::MenuTreeModel(QObject *parent)
    : QStandardItemModel(parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Menü Adı")});
}

void MenuTreeModel::setRows(QList<MenuTreeRow> rows, const IconOf &iconOf)
{
    removeRows(0, rowCount());
    m_rows = std::move(rows);
    // A group sorts before its entries (its code is their prefix), so a
    // parent is looked for among the rows before: no loop can form.
    QHash<int, QStandardItem *> byId;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const MenuTreeRow &row = m_rows.at(i);
        auto *item = new QStandardItem(row.MENU_ADI);
        item->setEditable(false);
        item->setData(int(i), RowRole);
        if (row.IMAGEINDEX)
            item->setIcon(iconOf(*row.IMAGEINDEX));
        QStandardItem *parent = byId.value(row.PARENT_ID);
        (parent ? parent : invisibleRootItem())->appendRow(item);
        byId.insert(row.ID, item);
    }
}

const MenuTreeRow *MenuTreeModel::row(const QModelIndex &index) const
{
    const QVariant i = index.data(RowRole);
    return i.isValid() && index.model() == this ? &m_rows.at(i.toInt()) : nullptr;
}

} // namespace vexa::shell
