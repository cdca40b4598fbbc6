/*
 * Builds the folding side panel and joins its three pages to the menu queries, the quick-create
 * table and the main window's callbacks. yanmenurefresh fills the tree and the shortcuts,
 * ppYeniDoldur the quick-create list; a changed search text or an added tile leads back to
 * yanmenurefresh. Tree entries and shortcuts end in runCode, new documents in runQuickCreate, both
 * inside runControlEvent. The tab bar, the stacked pages and the Page enum share one numbering,
 * which must change in all three together.
 */
#include "shell/sidemenu/sidepanel.h"

#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "shell/sidemenu/menutreemodel.h"
#include "shell/sidemenu/quickcreate.h"
#include "shell/sidemenu/sidemenurows.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace vexa::shell {

namespace {

constexpr int RowHeight = 30;
constexpr int TreeRowHeight = 26;
constexpr int SeparatorHeight = 9;
constexpr int ExpandedWidth = 260;
constexpr int ExpandedMinimumWidth = 160;
constexpr int ShortcutPicture = 2;
constexpr int CodeRole = Qt::UserRole + 1;

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Left, Right, Home and End are not among them, so they keep moving the cursor in the search box.
bool movesInTree(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

/// Rows of the same height whether they have a picture or not.
class RowHeightDelegate final : public QStyledItemDelegate
{
public:
    RowHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // `m_height` is a lower bound: with 26, a hint of 20 becomes 26 and one of 34 stays 34, so
        // a large font is not cut.
        size.setHeight(std::max(size.height(), m_height));
        return size;
    }

private:
    int m_height;
};

QListWidget *flatList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setIconSize(QSize(24, 24));
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListWidget::item { border-bottom: 1px solid palette(midlight); }"
                                       "QListWidget::item:selected { background: palette(highlight); "
                                       "color: palette(highlighted-text); }"));
    return list;
}

QListWidgetItem *listRow(QListWidget *list, const QString &code, const QString &caption, const QIcon &icon)
{
    // Given `list` as parent, the item is appended at once and belongs to the list, which deletes
    // it on clear().
    auto *item = new QListWidgetItem(icon, caption, list);
    item->setData(CodeRole, code);
    item->setSizeHint(QSize(0, RowHeight));
    return item;
}

} // namespace

struct SidePanel::Private
{
    explicit Private(core::Session &s)
        : session(s)
    {
    }

    core::Session &session;
    RunCode runCode;
    std::function<void()> desktopRedraw;
    QStackedWidget *stack = nullptr;
    QToolButton *fold = nullptr;
    QWidget *body = nullptr;
    bool collapsed = false;

    QIcon icon(int picture) const { return session.slot<framework::Skin>().icon24(picture); }
};

SidePanel::SidePanel(core::Session &session, QWidget *parent)
    : QDockWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("dpYanMenu"));
    setWindowTitle(QStringLiteral("Menü"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    // An empty widget takes the place of the dock's title bar and so hides it.
    setTitleBarWidget(new QWidget(this));

    d->body = new QWidget(this);
    auto *strip = new QWidget(d->body);
    strip->setFixedWidth(CollapsedWidth);
    d->fold = new QToolButton(strip);
    d->fold->setObjectName(QStringLiteral("btnKatla"));
    d->fold->setAutoRaise(true);
    d->fold->setArrowType(Qt::LeftArrow);
    pages = new QTabBar(strip);
    pages->setObjectName(QStringLiteral("tbSayfalar"));
    pages->setShape(QTabBar::RoundedWest);
    pages->setDrawBase(false);
    // Same order as Page: showPage uses its value both as tab index and as stack index.
    for (const char *caption : {"Menü", "Kısayollarım", "Yeni Kayıt"})
        pages->addTab(QString::fromUtf8(caption));
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(2, 2, 2, 2);
    stripLayout->addWidget(d->fold, 0, Qt::AlignHCenter);
    stripLayout->addWidget(pages, 0, Qt::AlignHCenter);
    stripLayout->addStretch();

    d->stack = new QStackedWidget(d->body);
    auto *menuPage = new QWidget(d->stack);
    cxAra = new QLineEdit(menuPage);
    cxAra->setObjectName(QStringLiteral("cxAra"));
    cxAra->setAlignment(Qt::AlignCenter);
    cxAra->setClearButtonEnabled(true);
    cxDBTr2 = new QTreeView(menuPage);
    cxDBTr2->setObjectName(QStringLiteral("cxDBTr2"));
    cxDBTr2->setHeaderHidden(true);
    cxDBTr2->setIconSize(QSize(24, 24));
    cxDBTr2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBTr2->setSelectionMode(QAbstractItemView::SingleSelection);
    cxDBTr2->setFrameShape(QFrame::NoFrame);
    cxDBTr2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not own its delegate, so the tree is made its parent to delete it.
    cxDBTr2->setItemDelegate(new RowHeightDelegate(TreeRowHeight, cxDBTr2));
    dsYmenuSys = new MenuTreeModel(cxDBTr2);
    cxDBTr2->setModel(dsYmenuSys);
    ppYanMenu = new QMenu(cxDBTr2);
    ppYanMenu->setObjectName(QStringLiteral("ppYanMenu"));
    Ekle1 = ppYanMenu->addAction(QStringLiteral("Ekle"));
    Ekle1->setObjectName(QStringLiteral("Ekle1"));
    auto *menuLayout = new QVBoxLayout(menuPage);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(2);
    menuLayout->addWidget(cxAra);
    menuLayout->addWidget(cxDBTr2);

    cxGrid1 = flatList(d->stack, "cxGrid1");
    cxGrid2 = flatList(d->stack, "cxGrid2");
    d->stack->addWidget(menuPage);
    d->stack->addWidget(cxGrid1);
    d->stack->addWidget(cxGrid2);

    auto *bodyLayout = new QHBoxLayout(d->body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(strip);
    bodyLayout->addWidget(d->stack);
    setWidget(d->body);
    setMinimumWidth(ExpandedMinimumWidth);
    resize(ExpandedWidth, height());

    cxAra->installEventFilter(this);
    cxDBTr2->installEventFilter(this);
    connect(cxAra, &QLineEdit::textChanged, this, &SidePanel::cxAraPropertiesChange);
    connect(cxDBTr2, &QTreeView::doubleClicked, this, &SidePanel::cxDBTr1DblClick);
    connect(cxDBTr2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = cxDBTr2->indexAt(at);
        if (!index.isValid())
            return;
        // Ekle1Click works on the current row, so the row under the pointer must become current
        // before the menu opens.
        cxDBTr2->setCurrentIndex(index);
        ppYanMenu->popup(cxDBTr2->viewport()->mapToGlobal(at));
    });
    connect(Ekle1, &QAction::triggered, this, &SidePanel::Ekle1Click);
    connect(cxGrid1, &QListWidget::itemDoubleClicked, this, &SidePanel::cxGrid1DBTableView1DblClick);
    connect(cxGrid2, &QListWidget::itemDoubleClicked, this, &SidePanel::cxGrid2DBTableView1DblClick);
    connect(d->fold, &QToolButton::clicked, this, [this] { setCollapsed(!d->collapsed); });
    // tabBarClicked also comes for the tab already chosen, which currentChanged would not report,
    // so a folded panel opens again on that tab; a click beside the tabs gives -1.
    connect(pages, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0)
            showPage(Page(tab));
    });
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares it.
SidePanel::~SidePanel() = default;

void SidePanel::setRunCode(RunCode runCode)
{
    d->runCode = std::move(runCode);
}

void SidePanel::setDesktopRedraw(std::function<void()> redraw)
{
    d->desktopRedraw = std::move(redraw);
}

void SidePanel::yanmenurefresh(const QString &search)
{
    // Replaces the model's rows, which ends the life of earlier indexes and MenuTreeRow pointers;
    // callers must copy what they need before a refresh.
    dsYmenuSys->setRows(menuTreeRows(d->session, search), [this](int picture) { return d->icon(picture); });
    // Words to look for: show where they were found.
    if (!search.trimmed().isEmpty())
        cxDBTr2->expandAll();

    cxGrid1->clear();
    // The search text restricts the tree only; the shortcuts are read in full.
    for (const ShortcutRow &row : shortcutRows(d->session))
        listRow(cxGrid1, row.MENU_SIRA, row.MENU_ADI, d->icon(row.IMAGEINDEX.value_or(ShortcutPicture)));
    cxGrid1->setCurrentRow(0);
}

void SidePanel::ppYeniDoldur()
{
    cxGrid2->clear();
    for (const QuickCreateRow &row : quickCreateRows(d->session))
        ppYeniAdd(row.MENU_SIRA, row.MENU_ADI, row.IMAGEINDEX);
    // Separators have no item flags, so the first selectable row is the first real entry; with
    // none, no row becomes current.
    for (int i = 0; i < cxGrid2->count(); ++i)
        if (cxGrid2->item(i)->flags() & Qt::ItemIsSelectable) {
            cxGrid2->setCurrentRow(i);
            break;
        }
}

void SidePanel::ppYeniAdd(const QString &code, const QString &caption, int picture)
{
    if (code != QLatin1String(QuickCreateRow::SeparatorCode)) {
        listRow(cxGrid2, code, caption, d->icon(picture));
        return;
    }
    // A narrow row between the lines of its neighbours.
    auto *item = new QListWidgetItem(cxGrid2);
    item->setData(CodeRole, code);
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(QSize(0, SeparatorHeight));
}

bool SidePanel::MenuBtnAdd(const MenuButton &button)
{
    // `shell::` reaches the free function; the bare name would mean this member again. The refresh
    // takes the text of the box when it runs, so the tree keeps its search.
    return shell::MenuBtnAdd(d->session, button, {[this] { yanmenurefresh(cxAra->text()); }, d->desktopRedraw});
}

void SidePanel::setCollapsed(bool collapsed)
{
    d->collapsed = collapsed;
    d->stack->setVisible(!collapsed);
    d->fold->setArrowType(collapsed ? Qt::RightArrow : Qt::LeftArrow);
    // Equal limits of 33 pin the folded strip; unfolded, the width is free again from 160 up.
    setMinimumWidth(collapsed ? CollapsedWidth : ExpandedMinimumWidth);
    setMaximumWidth(collapsed ? CollapsedWidth : QWIDGETSIZE_MAX);
    // The main window's layout decides a dock's width, so it has to be asked for the new one;
    // under any other parent only the limits apply.
    if (auto *main = qobject_cast<QMainWindow *>(parentWidget()))
        main->resizeDocks({this}, {collapsed ? CollapsedWidth : ExpandedWidth}, Qt::Horizontal);
}

bool SidePanel::isCollapsed() const
{
    return d->collapsed;
}

void SidePanel::showPage(Page page)
{
    // Setting the index in code does not raise tabBarClicked, so this does not call itself again.
    pages->setCurrentIndex(int(page));
    d->stack->setCurrentIndex(int(page));
    if (d->collapsed)
        setCollapsed(false);
}

SidePanel::Page SidePanel::currentPage() const
{
    return Page(d->stack->currentIndex());
}

bool SidePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        // False lets the box handle the key itself, as for ordinary typing; true keeps the key
        // from it.
        if (watched == cxAra)
            return cxAraKeyDown(key);
        if (watched == cxDBTr2 && isEnter(key)) {
            cxDBTr2KeyDown();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void SidePanel::cxDBTr1DblClick(const QModelIndex &index)
{
    // A group opens and closes under the double click; only entries run.
    if (!dsYmenuSys->hasChildren(index))
        runMenuEntry(index);
}

void SidePanel::cxDBTr2KeyDown()
{
    const QModelIndex current = cxDBTr2->currentIndex();
    // A row can be current without being selected; Enter acts only on a selected one.
    if (!current.isValid() || !cxDBTr2->selectionModel()->isSelected(current))
        return;
    if (dsYmenuSys->hasChildren(current))
        cxDBTr2->setExpanded(current, !cxDBTr2->isExpanded(current));
    else
        runMenuEntry(current);
}

bool SidePanel::cxAraKeyDown(const QKeyEvent &event)
{
    // A selected row wins over the first one found. With nothing selected and a blank box Enter
    // runs nothing, but the key is still taken.
    if (isEnter(event)) {
        const QModelIndex current = cxDBTr2->currentIndex();
        if (current.isValid() && cxDBTr2->selectionModel()->isSelected(current)) {
            cxDBTr2KeyDown();
        } else if (const QModelIndex first = firstEntry(); first.isValid() && !cxAra->text().trimmed().isEmpty()) {
            cxDBTr2->setCurrentIndex(first);
            runMenuEntry(first);
        }
        return true;
    }
    if (!movesInTree(event))
        return false;
    // The tree gets an event of its own for the key. It passes eventFilter too, but as it is no
    // Enter it goes on to the tree.
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text());
    QCoreApplication::sendEvent(cxDBTr2, &copy);
    // The tree takes the focus for a key it moves by when nothing has it.
    cxAra->setFocus();
    // With false the cursor goes to the end without marking the text, so the next letter adds to
    // the search and does not replace it.
    cxAra->end(false);
    return true;
}

// Walks depth first, looking into a group before its next sibling: with group A holding x and y,
// followed by entry B, the result is x. Whether a group is open does not matter. An invalid index
// means that none was found.
QModelIndex SidePanel::firstEntry(const QModelIndex &parent) const
{
    for (int row = 0; row < dsYmenuSys->rowCount(parent); ++row) {
        const QModelIndex index = dsYmenuSys->index(row, 0, parent);
        // A group whose entries the search left out opens nothing.
        if (!dsYmenuSys->hasChildren(index)) {
            if (const MenuTreeRow *found = dsYmenuSys->row(index); found && !found->isGroup)
                return index;
            continue;
        }
        if (const QModelIndex inside = firstEntry(index); inside.isValid())
            return inside;
    }
    return {};
}

void SidePanel::cxAraPropertiesChange(const QString &text)
{
    // Runs at each change of the text, so every typed letter queries the database for the tree and
    // the shortcuts.
    framework::runControlEvent([&] { yanmenurefresh(text); });
}

void SidePanel::cxGrid1DBTableView1DblClick(QListWidgetItem *item)
{
    if (item && item->text() != QLatin1String("-"))
        runCode(item->data(CodeRole).toString());
}

void SidePanel::cxGrid2DBTableView1DblClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString code = item->data(CodeRole).toString();
    framework::runControlEvent([&] { runQuickCreate(d->session, code, window()); });
}

void SidePanel::Ekle1Click()
{
    const MenuTreeRow *row = dsYmenuSys->row(cxDBTr2->currentIndex());
    if (!row)
        return;
    // Colour and size stay 0, and a missing picture becomes 0, so MenuBtnAdd leaves them to
    // chance. The texts are copied because the refresh after a new tile replaces the rows `row`
    // points into.
    MenuButton button;
    button.MENU_ADI = row->MENU_ADI;
    button.MENU_DEFINE = row->MENU_DEFINE;
    button.MENU_SIRA = row->MENU_SIRA;
    button.pictureNumber = row->IMAGEINDEX.value_or(0);
    framework::runControlEvent([&] { MenuBtnAdd(button); });
}

void SidePanel::runMenuEntry(const QModelIndex &index)
{
    const MenuTreeRow *row = dsYmenuSys->row(index);
    if (!row || row->MENU_ADI == QLatin1String("-"))
        return;
    // A copy: what the code opens may read the menu anew.
    const QString code = row->MENU_SIRA;
    runCode(code);
}

void SidePanel::runCode(const QString &code)
{
    framework::runControlEvent([&] {
        // Until a callback has been set, a chosen code does nothing.
        if (d->runCode)
            d->runCode(code);
    });
}

} // namespace vexa::shell
