#pragma once

#include "shell/sidemenu/menubtnadd.h"

#include <QDockWidget>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QModelIndex;
class QTabBar;
class QTreeView;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class MenuTreeModel;

/// The side menu at the main window's left edge: three pages, the menu tree
/// with its search box, the user's shortcuts (tiles) and the quick-create
/// list of new documents. It folds to a strip of its page tabs
/// (CollapsedWidth pixels); choosing a tab unfolds it. The lists stay
/// empty until yanmenurefresh and ppYeniDoldur fill them.
///
/// A chosen menu entry or shortcut runs its code through the callback the
/// main window sets (its dispatcher); a silent abort of the callback ends
/// quietly, any other failure is shown. Quick-create entries call their
/// openers themselves, the main window as sending form.
class SidePanel : public QDockWidget
{
public:
    static constexpr int CollapsedWidth = 33;
    /// The page tabs, in order.
    enum class Page { Menu, Shortcuts, QuickCreate };

    using RunCode = std::function<void(const QString &code)>;

    explicit SidePanel(core::Session &session, QWidget *parent = nullptr);
    ~SidePanel() override;

    void setRunCode(RunCode runCode);
    /// What redraws the desktop's tiles after one was added.
    void setDesktopRedraw(std::function<void()> redraw);

    /// Reads the menu tree anew, restricted to the entries the user may open
    /// and whose caption holds every word of `search`, and the shortcuts.
    void yanmenurefresh(const QString &search = {});
    /// Fills the quick-create list for the current user's rights.
    void ppYeniDoldur();
    /// Adds a desktop tile (shell::MenuBtnAdd); when one was added the menu
    /// is read again, under the search text in the box, and the desktop
    /// redrawn. Throws DbError when the tile cannot be stored.
    bool MenuBtnAdd(const MenuButton &button);

    void setCollapsed(bool collapsed);
    bool isCollapsed() const;
    void showPage(Page page);
    Page currentPage() const;

    QLineEdit *cxAra;
    QTreeView *cxDBTr2;
    MenuTreeModel *dsYmenuSys;
    QMenu *ppYanMenu;
    QAction *Ekle1;
    QListWidget *cxGrid1;
    QListWidget *cxGrid2;
    QTabBar *pages;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cxDBTr1DblClick(const QModelIndex &index);
    /// Enter on the current node: an entry runs, a group opens or closes.
    void cxDBTr2KeyDown();
    /// Enter and the moving keys of the box go to the tree; true for a key it
    /// took. Enter while no row is chosen runs the first entry the search
    /// found.
    bool cxAraKeyDown(const QKeyEvent &event);
    /// The first entry of the tree in the order it shows them: not a group,
    /// nor a group shown without its entries.
    QModelIndex firstEntry(const QModelIndex &parent = {}) const;
    void cxAraPropertiesChange(const QString &text);
    void cxGrid1DBTableView1DblClick(QListWidgetItem *item);
    void cxGrid2DBTableView1DblClick(QListWidgetItem *item);
    void Ekle1Click();
    void ppYeniAdd(const QString &code, const QString &caption, int picture);
    void runMenuEntry(const QModelIndex &index);
    void runCode(const QString &code);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
