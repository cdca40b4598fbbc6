#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>

namespace vexa::core {
class RightsEditorModel;
struct RightsUser;
} // namespace vexa::core

namespace vexa::shell {

/// The pictures of a right: "E" granted, "H" refused, nothing for empty.
QIcon rightIcon(const QString &value);

/// The rights editor's users and groups: "Kullanıcı No", "Kullanıcı Adı",
/// "Kullanıcı Tipi", "MasaÜstü", "Web", "Mobil", "Aktif"; inactive rows and
/// active groups in their own background colours.
class RightsUsersModel : public QAbstractTableModel
{
public:
    explicit RightsUsersModel(QObject *parent = nullptr);

    void setUsers(QList<core::RightsUser> users);
    const core::RightsUser &user(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<core::RightsUser> m_users;
};

/// The menu entries of the editor's model as a tree (an entry under the
/// entry its PARENT_ID names; one whose parent is missing, as the root -1,
/// at the top): the group's right, "Menu Adı" with the entry's own right as
/// its picture, "Mobil".
class RightsTreeModel : public QAbstractItemModel
{
public:
    explicit RightsTreeModel(const core::RightsEditorModel &rights, QObject *parent = nullptr);

    /// Takes up a new load.
    void reload();
    /// Takes up changed values.
    void refresh();
    /// The entry behind `index` (its index in menuRows()), or -1.
    int entry(const QModelIndex &index) const;
    QModelIndex indexOf(int entry, int column = 1) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void refreshChildren(const QModelIndex &parent);

    const core::RightsEditorModel &m_rights;
    /// Children by entry (-1 the top), each list in menu order.
    QHash<int, QList<int>> m_children;
    QList<int> m_parent;
    QList<int> m_position;
};

/// The actions of one module: "Yetki", "Grup" (pictures) and "Açıklama".
class RightsActionsModel : public QAbstractTableModel
{
public:
    explicit RightsActionsModel(const core::RightsEditorModel &rights, QObject *parent = nullptr);

    /// Shows the actions of `modul`.
    void setModule(const QString &modul);
    /// Takes up changed values or a new load.
    void refresh();
    /// The action behind `row` (its index in actionRows()), or -1.
    int action(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const core::RightsEditorModel &m_rights;
    QString m_modul;
    QList<int> m_rows;
};

} // namespace vexa::shell
