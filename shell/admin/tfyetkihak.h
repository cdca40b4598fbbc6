#pragma once

#include "core/rights/rightseditormodel.h"
#include "framework/forms/tfbaseform.h"

class QAction;
class QLabel;
class QTableView;
class QTreeView;

namespace vexa::shell {

class RightsActionsModel;
class RightsTreeModel;
class RightsUsersModel;

/// "Kullanıcı Yetki Tanımları": the users and groups on the left, the menu
/// tree of the selected one in the middle, the actions of the current entry
/// on the right. Space or Enter toggles the focused entry (with its subtree)
/// or action, as does a double-click on an action.
class Tfyetkihak final : public framework::TfBaseForm
{
public:
    explicit Tfyetkihak(core::Session &session, QWidget *parent = nullptr);
    ~Tfyetkihak() override;

    void MasterShow();
    core::RightsEditorModel &rights() { return m_rights; }

    /// The code of the selected user or group, or empty.
    QString selectedUser() const;
    /// Selects the user or group `kno`, as a click on its row does.
    void selectUser(const QString &kno);

    void btnKaydetClick();
    void btnVazgecClick();
    void ToolButton3Click();
    void ToolButton9Click();

    QTableView *gridKullan = nullptr;
    QTreeView *cxDBTreeList1 = nullptr;
    QTableView *gridYetkih = nullptr;
    QLabel *lblSpace = nullptr;
    QAction *ToolButton3 = nullptr;
    QAction *ToolButton9 = nullptr;
    QAction *btnEvet = nullptr;
    QAction *btnHayir = nullptr;
    QAction *btnKaydet = nullptr;
    QAction *btnVazgec = nullptr;
    QAction *btnCikis = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void MenuDoldur();
    void KullanAfterScroll(int row);
    void changed();
    void showActions();
    void toggleCurrentEntry();
    void toggleCurrentAction();

    core::RightsEditorModel m_rights;
    RightsUsersModel *m_users;
    RightsTreeModel *m_tree;
    RightsActionsModel *m_actions;
    bool lAfterScrool = false;
    int m_userRow = -1;
};

/// Opens the rights editor; only the administrator "99" gets it.
void yetkihakAc(core::Session &session);

} // namespace vexa::shell
