/*
 * Presents users, menu rights and action rights to Qt views as one flat table, one tree and one
 * filtered table. The user table owns a copy of its rows, while the tree and the action table keep
 * only indexes into a rights model they hold by reference, and read its values anew on each data
 * call. That rights model must therefore outlive them, and after it loads new rows they have to
 * rebuild their indexes before a view reads them again. Right values become tick or cross pictures
 * through one shared helper.
 */
#include "shell/admin/rightsitemmodels.h"

#include "core/rights/rightseditormodel.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace vexa::shell {

namespace {

// Draws on a transparent 16 by 16 pixmap, a tick for granted and a cross for refused, so the row's
// background shows through.
QIcon paintedIcon(const QColor &colour, bool granted)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (granted) {
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pixmap);
}

// Anything but "E" and "H" gives an empty text, so an unset flag is not shown as a "Hayır".
QString yesNo(const QString &value)
{
    return value == QLatin1String("E") ? QStringLiteral("Evet") : value == QLatin1String("H") ? QStringLiteral("Hayır") : QString();
}

} // namespace

QIcon rightIcon(const QString &value)
{
    // Drawn once, at the first call, and shared afterwards. Pixmaps need a running GUI
    // application, so this must not be called during static initialisation.
    static const QIcon granted = paintedIcon(QColor(0, 140, 40), true);
    static const QIcon refused = paintedIcon(QColor(200, 30, 30), false);
    if (value == QLatin1String("E"))
        return granted;
    if (value == QLatin1String("H"))
        return refused;
    return {};
}

RightsUsersModel::RightsUsersModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RightsUsersModel::setUsers(QList<core::RightsUser> users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}

// The row must exist, and the reference holds only until the next setUsers.
const core::RightsUser &RightsUsersModel::user(int row) const
{
    return m_users.at(row);
}

int RightsUsersModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children; the same test recurs
    // in the other table model.
    return parent.isValid() ? 0 : int(m_users.size());
}

int RightsUsersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant RightsUsersModel::data(const QModelIndex &index, int role) const
{
    const core::RightsUser &user = m_users.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return user.KNO;
        case 1: return user.ADI;
        case 2: return user.KULTIP == QLatin1String("K") ? QStringLiteral("Kullanıcı") : QStringLiteral("Grup");
        case 3: return yesNo(user.KULTIPD);
        case 4: return yesNo(user.KULTIPW);
        case 5: return yesNo(user.KULTIPM);
        default: return yesNo(user.AKTIF);
        }
    case Qt::BackgroundRole:
        // Tested before the group, so an inactive group gets the inactive colour.
        if (!user.isActive())
            return QColor(206, 147, 216);
        if (user.isGroup())
            return QColor(229, 255, 229);
        return {};
    case Qt::ForegroundRole:
        // Fixed to black because the backgrounds above are fixed light colours, which a dark
        // theme's light text would not stand out against.
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant RightsUsersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("Kullanıcı No"), QStringLiteral("Kullanıcı Adı"),
                                      QStringLiteral("Kullanıcı Tipi"), QStringLiteral("MasaÜstü"),
                                      QStringLiteral("Web"), QStringLiteral("Mobil"), QStringLiteral("Aktif")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return {};
}

RightsTreeModel::RightsTreeModel(const core::RightsEditorModel &rights, QObject *parent)
    : QAbstractItemModel(parent)
    , m_rights(rights)
{
}

// Works in three passes: hang each entry under its parent, lift entries caught in a loop to the
// top, then number the siblings. Needed after each load, since the three containers hold indexes
// into menuRows() that a new load makes stale.
void RightsTreeModel::reload()
{
    beginResetModel();
    const QList<core::MenuRight> &rows = m_rights.menuRows();
    m_children.clear();
    m_parent = QList<int>(rows.size(), -1);
    m_position = QList<int>(rows.size(), 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // An entry that names itself as parent goes to the top at once.
        const int parent = rows[i].PARENT_ID == rows[i].ID ? -1 : m_rights.menuIndex(rows[i].PARENT_ID);
        m_parent[i] = parent;
        QList<int> &siblings = m_children[parent];
        m_position[i] = int(siblings.size());
        siblings.append(int(i));
    }
    // An entry whose parents lead back to it is shown at the top.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        int steps = 0;
        // A chain without a loop has fewer steps than there are rows, so exceeding that count
        // proves a loop. With two rows naming each other, row 0 reaches 3 steps and is lifted; row
        // 1 then needs one step and stays below row 0.
        for (int p = m_parent[i]; p >= 0 && steps <= rows.size(); p = m_parent[p])
            ++steps;
        if (steps > rows.size()) {
            // The old parent is the key to the old sibling list, so the removal must come before
            // m_parent is overwritten. The lifted entry lands behind the top entries already
            // there.
            m_children[m_parent[i]].removeOne(int(i));
            m_parent[i] = -1;
            m_children[-1].append(int(i));
        }
    }
    // Lifting an entry shifts the siblings behind it, so the positions from the first pass are
    // renumbered; indexOf would otherwise build indexes with wrong rows.
    for (const QList<int> &siblings : std::as_const(m_children))
        for (qsizetype k = 0; k < siblings.size(); ++k)
            m_position[siblings[k]] = int(k);
    endResetModel();
}

// Announces new values without a reset, so views keep their expanded branches and selection. It
// fits only while the rows and their parents are the same as at the last reload.
void RightsTreeModel::refresh()
{
    refreshChildren({});
}

void RightsTreeModel::refreshChildren(const QModelIndex &parent)
{
    const int rows = rowCount(parent);
    if (rows == 0)
        return;
    // One signal covers the children of one parent only, hence the recursion into each child;
    // leaves end it through their zero row count.
    Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, columnCount() - 1, parent));
    for (int row = 0; row < rows; ++row)
        refreshChildren(index(row, 0, parent));
}

int RightsTreeModel::entry(const QModelIndex &index) const
{
    // The internal id carries the entry's index in menuRows(). An invalid index gives -1, which is
    // also the key of the top list, so the root needs no special case in index and rowCount.
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex RightsTreeModel::indexOf(int entry, int column) const
{
    if (entry < 0 || entry >= m_position.size())
        return {};
    return createIndex(m_position[entry], column, quintptr(entry));
}

QModelIndex RightsTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // value() yields an empty list for an entry without children and, unlike operator[], adds
    // nothing to the hash.
    const QList<int> siblings = m_children.value(entry(parent));
    if (row < 0 || row >= siblings.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, quintptr(siblings[row]));
}

QModelIndex RightsTreeModel::parent(const QModelIndex &child) const
{
    const int e = entry(child);
    // Parents are given in column 0, the one column that rowCount lets have children. A top entry
    // has parent -1, which indexOf turns into the invalid index.
    return e < 0 ? QModelIndex() : indexOf(m_parent[e], 0);
}

int RightsTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(m_children.value(entry(parent)).size());
}

int RightsTreeModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant RightsTreeModel::data(const QModelIndex &index, int role) const
{
    // Needs a valid index: the root's -1 is no row of menuRows().
    const core::MenuRight &row = m_rights.menuRows().at(entry(index));
    switch (index.column()) {
    case 0:
        return role == Qt::DecorationRole ? QVariant(rightIcon(row.YETKIGRUP)) : QVariant();
    case 1:
        if (role == Qt::DisplayRole)
            return row.MENU_ADI;
        // YETKI2() is a number where 0 means granted; any other value shows the cross, so this
        // column always has a picture, unlike the group's.
        if (role == Qt::DecorationRole)
            return rightIcon(row.YETKI2() == 0 ? QStringLiteral("E") : QStringLiteral("H"));
        return {};
    default:
        return role == Qt::DisplayRole ? QVariant(row.MOBILMENU) : QVariant();
    }
}

QVariant RightsTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("Grup"), QStringLiteral("Menu Adı"), QStringLiteral("Mobil")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return {};
}

RightsActionsModel::RightsActionsModel(const core::RightsEditorModel &rights, QObject *parent)
    : QAbstractTableModel(parent)
    , m_rights(rights)
{
}

void RightsActionsModel::setModule(const QString &modul)
{
    m_modul = modul;
    refresh();
}

// Resets the whole model because the number of actions may differ after a load or a change of
// module. Views lose their selection with it, unlike with the tree's refresh.
void RightsActionsModel::refresh()
{
    beginResetModel();
    m_rows = m_rights.actionsOf(m_modul);
    endResetModel();
}

int RightsActionsModel::action(int row) const
{
    // A row outside the list, such as the -1 of an invalid index, gives -1.
    return m_rows.value(row, -1);
}

int RightsActionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RightsActionsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant RightsActionsModel::data(const QModelIndex &index, int role) const
{
    // Two steps: the view's row gives an index into actionRows(), and that gives the action. The
    // index must be valid and m_rows up to date with the last load.
    const core::ActionRight &row = m_rights.actionRows().at(m_rows.at(index.row()));
    switch (index.column()) {
    case 0:
        return role == Qt::DecorationRole ? QVariant(rightIcon(row.YETKI)) : QVariant();
    case 1:
        return role == Qt::DecorationRole ? QVariant(rightIcon(row.YETKIGRUP)) : QVariant();
    default:
        return role == Qt::DisplayRole ? QVariant(row.ACIKLAMA) : QVariant();
    }
}

QVariant RightsActionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("Yetki"), QStringLiteral("Grup"), QStringLiteral("Açıklama")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions.value(section);
    return {};
}

} // namespace vexa::shell
