#pragma once

#include <QDialog>

class QFileSystemModel;
class QModelIndex;
class QToolBar;
class QToolButton;
class QTreeView;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The folder or file picker: a toolbar with Tamam, Yeni Klasör and Çıkış
/// over the tree of the root and the folders (FlDosya: and files) under it,
/// with the desktop's icons, the root selected and open; the tree does not
/// follow changes on disk while it is open. Tamam, Enter and a double click
/// take the selected node: with FlDosya it must be an existing file ("Dosya
/// seçmelisiniz"), else an existing folder ("Klasör seçmelisiniz"); a
/// refused node keeps the picker open. Yeni Klasör asks a name and makes
/// that folder in the selected folder (the root when none is), then selects
/// it. Çıkış and Esc cancel.
class Tfu4DirList : public QDialog
{
public:
    explicit Tfu4DirList(core::Session &session, QWidget *parent = nullptr);

    bool FlDosya = false;

    /// The folder whose contents the tree shows.
    void setRoot(const QString &root);
    /// The path of the selected node, or empty.
    QString selectedPath() const;

    QToolBar *ToolBar1;
    QToolButton *btnTamam;
    QToolButton *btnYeniKlasor;
    QToolButton *btnCikis;
    QTreeView *ShellTreeView1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RootNode;

    void FormShow();
    void TamamClick();
    void YeniKlasorClick();
    /// The tree's node of `path`.
    QModelIndex node(const QString &path) const;

    core::Session &m_session;
    QFileSystemModel *m_model;
    RootNode *m_tree;
};

} // namespace vexa::framework
