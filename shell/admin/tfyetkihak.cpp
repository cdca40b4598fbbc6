/*
 * Edits the rights of one user or group at a time in three linked views. Selecting a user loads
 * the rights into m_rights, the shared editing model; the menu tree and the action grid present
 * it, and the current tree entry decides which actions are listed. Toggles, bulk buttons and
 * copying go through m_rights, after which changed() brings views and buttons into step. Leaving a
 * user or closing the window first asks m_rights about unsaved changes. The constructor loads no
 * data, so MasterShow must follow it.
 */
#include "shell/admin/tfyetkihak.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "shell/admin/rightsitemmodels.h"
#include "shell/admin/rightsmatrix.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace vexa::shell {

namespace {

// Without edit triggers no cell opens an editor, so Space, Enter and a double-click are left for
// the toggles, which change m_rights and not the cells.
void readOnlyRows(QAbstractItemView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

QTableView *newGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    readOnlyRows(grid);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

bool isToggleKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// m_rights is handed to two of the models, so it must stay declared before them: members are built
// in the order of declaration.
Tfyetkihak::Tfyetkihak(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , m_rights(session)
    , m_users(new RightsUsersModel(this))
    , m_tree(new RightsTreeModel(m_rights, this))
    , m_actions(new RightsActionsModel(m_rights, this))
{
    setObjectName(QStringLiteral("fyetkihak"));
    setWindowTitle(QStringLiteral("Kullanıcı Yetki Tanımları"));
    resize(1100, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QToolBar *bar = framework::newFormToolBar(this, 50);
    const auto addButton = [bar, &session](const char *name, const QString &caption, int image) {
        return framework::addFormButton(bar, session, name, caption, image, QSize(92, 52));
    };
    ToolButton3 = addButton("ToolButton3", QStringLiteral("Yetki Kopyala"), 12);
    ToolButton9 = addButton("ToolButton9", QStringLiteral("Excel"), 9);
    btnEvet = addButton("btnEvet", QStringLiteral("Tümüne Evet"), 2);
    btnHayir = addButton("btnHayir", QStringLiteral("Tümüne Hayır"), 1);
    btnKaydet = addButton("btnKaydet", QStringLiteral("&Kaydet"), 3);
    btnVazgec = addButton("btnVazgec", QStringLiteral("&Vazgeç"), 4);
    btnCikis = addButton("btnCikis", QStringLiteral("Çıkış"), 5);
    layout->addWidget(bar);

    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);

    gridKullan = newGrid(splitter, "gridKullan");
    gridKullan->setModel(m_users);
    splitter->addWidget(gridKullan);

    auto *middle = new QWidget(splitter);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(2);
    cxDBTreeList1 = new QTreeView(middle);
    cxDBTreeList1->setObjectName(QStringLiteral("cxDBTreeList1"));
    readOnlyRows(cxDBTreeList1);
    cxDBTreeList1->setModel(m_tree);
    // Indents and expand signs go in column 1, which takes the spare width; column 0 stays narrow.
    cxDBTreeList1->setTreePosition(1);
    cxDBTreeList1->setUniformRowHeights(true);
    cxDBTreeList1->header()->setStretchLastSection(false);
    cxDBTreeList1->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxDBTreeList1->setColumnWidth(0, 40);
    cxDBTreeList1->setColumnWidth(2, 45);
    middleLayout->addWidget(cxDBTreeList1, 1);
    lblSpace = new QLabel(QStringLiteral("Space - Yetki Değiştir"), middle);
    lblSpace->setObjectName(QStringLiteral("lblSpace"));
    middleLayout->addWidget(lblSpace);
    splitter->addWidget(middle);

    gridYetkih = newGrid(splitter, "gridYetkih");
    gridYetkih->setModel(m_actions);
    gridYetkih->setColumnWidth(0, 40);
    gridYetkih->setColumnWidth(1, 40);
    gridYetkih->horizontalHeader()->setStretchLastSection(true);
    splitter->addWidget(gridYetkih);
    splitter->setSizes({470, 370, 260});

    cxDBTreeList1->installEventFilter(this);
    gridYetkih->installEventFilter(this);
    // Every handler runs through the event dispatcher, so that a database
    // error of a save or a copy is reported and never reaches the event loop.
    const auto guarded = [](std::function<void()> work) { return [work] { framework::runControlEvent(work); }; };
    // setModel gives a view its selection model, so these connections must come after the setModel
    // calls above.
    connect(gridKullan->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { framework::runControlEvent([this, current] { KullanAfterScroll(current.row()); }); });
    connect(cxDBTreeList1->selectionModel(), &QItemSelectionModel::currentChanged, this, guarded([this] { showActions(); }));
    connect(gridYetkih, &QAbstractItemView::doubleClicked, this, guarded([this] { toggleCurrentAction(); }));
    connect(ToolButton3, &QAction::triggered, this, guarded([this] { ToolButton3Click(); }));
    connect(ToolButton9, &QAction::triggered, this, guarded([this] { ToolButton9Click(); }));
    connect(btnEvet, &QAction::triggered, this, guarded([this] {
        m_rights.yetkiver(QStringLiteral("E"));
        changed();
    }));
    connect(btnHayir, &QAction::triggered, this, guarded([this] {
        m_rights.yetkiver(QStringLiteral("H"));
        changed();
    }));
    connect(btnKaydet, &QAction::triggered, this, guarded([this] { btnKaydetClick(); }));
    connect(btnVazgec, &QAction::triggered, this, guarded([this] { btnVazgecClick(); }));
    // Needs no guard here, since closeEvent runs its own question through the dispatcher.
    connect(btnCikis, &QAction::triggered, this, [this] { close(); });
}

Tfyetkihak::~Tfyetkihak() = default;

void Tfyetkihak::MasterShow()
{
    // The flag keeps KullanAfterScroll quiet while the list is filled and its first row selected,
    // so the rights are loaded once, by MenuDoldur below. With no users m_userRow is -1 and
    // selectedUser gives an empty code.
    lAfterScrool = false;
    m_users->setUsers(m_rights.Kullanicilar());
    gridKullan->resizeColumnsToContents();
    m_userRow = m_users->rowCount() > 0 ? 0 : -1;
    if (m_userRow >= 0)
        gridKullan->setCurrentIndex(m_users->index(0, 0));
    MenuDoldur();
    lAfterScrool = true;
}

QString Tfyetkihak::selectedUser() const
{
    return m_userRow >= 0 ? m_users->user(m_userRow).KNO : QString();
}

// Goes through the grid's current row, so KullanAfterScroll asks about unsaved changes first. An
// unknown code leaves the selection as it is.
void Tfyetkihak::selectUser(const QString &kno)
{
    for (int row = 0; row < m_users->rowCount(); ++row)
        if (m_users->user(row).KNO == kno)
            gridKullan->setCurrentIndex(m_users->index(row, 0));
}

// The rights are loaded before the tree is rebuilt from them. showActions is also called directly,
// because an empty tree gets no current entry and the former user's actions would stay listed.
void Tfyetkihak::MenuDoldur()
{
    m_rights.MenuDoldur(selectedUser());
    m_tree->reload();
    cxDBTreeList1->collapseAll();
    if (m_tree->rowCount() > 0)
        cxDBTreeList1->setCurrentIndex(m_tree->index(0, 1));
    showActions();
    changed();
}

// Say row 2 has unsaved changes and row 5 is clicked: if degisiklikSor returns false, the grid
// goes back to row 2; otherwise m_userRow becomes 5 and its rights are loaded. m_userRow must
// change before MenuDoldur, which reads it through selectedUser.
void Tfyetkihak::KullanAfterScroll(int row)
{
    if (!lAfterScrool || row == m_userRow)
        return;
    if (!m_rights.degisiklikSor()) {
        // The save was refused: the user whose changes they are stays selected.
        const QSignalBlocker blocker(gridKullan->selectionModel());
        gridKullan->setCurrentIndex(m_users->index(m_userRow, 0));
        return;
    }
    m_userRow = row;
    MenuDoldur();
}

// Call it after each change to m_rights: it refreshes both models and enables saving and
// cancelling only while something is unsaved.
void Tfyetkihak::changed()
{
    m_tree->refresh();
    m_actions->refresh();
    btnKaydet->setEnabled(m_rights.isDirty());
    btnVazgec->setEnabled(m_rights.isDirty());
}

void Tfyetkihak::showActions()
{
    const int entry = m_tree->entry(cxDBTreeList1->currentIndex());
    m_actions->setModule(entry >= 0 ? m_rights.menuRows().at(entry).MODUL : QString());
}

void Tfyetkihak::toggleCurrentEntry()
{
    const int entry = m_tree->entry(cxDBTreeList1->currentIndex());
    if (entry < 0)
        return;
    m_rights.toggleEntry(m_rights.menuRows().at(entry).ID);
    changed();
}

// The row is kept because the refresh in changed() may drop the current cell; restoring it lets
// the user go on from the same action.
void Tfyetkihak::toggleCurrentAction()
{
    const int action = m_actions->action(gridYetkih->currentIndex().row());
    if (action < 0)
        return;
    const int row = gridYetkih->currentIndex().row();
    m_rights.toggleAction(action);
    changed();
    gridYetkih->setCurrentIndex(m_actions->index(row, 0));
}

// The ID is remembered, not the position, because positions in menuRows may not hold across the
// save. After a refused save the method leaves views and buttons as they are.
void Tfyetkihak::btnKaydetClick()
{
    const int entry = m_tree->entry(cxDBTreeList1->currentIndex());
    const int id = entry >= 0 ? m_rights.menuRows().at(entry).ID : -1;
    if (!m_rights.Kaydet())
        return;
    m_tree->reload();
    if (const int again = m_rights.menuIndex(id); again >= 0)
        cxDBTreeList1->setCurrentIndex(m_tree->indexOf(again));
    showActions();
    changed();
}

// Discards the edits without a question by loading the same user's rights again; the tree ends
// collapsed with its first entry current.
void Tfyetkihak::btnVazgecClick()
{
    MenuDoldur();
}

// The chosen KNO is the source of the copy. A cancelled lookup or an empty code copies nothing;
// after a copy the rights are loaded again to show it.
void Tfyetkihak::ToolButton3Click()
{
    if (!m_rights.kopyalamaSor())
        return;
    framework::LookupRequest request;
    request.table = QStringLiteral("KULLAN");
    request.condition = m_rights.kopyaKaynaklari();
    request.order = QStringLiteral("KNO");
    request.keyField = QStringLiteral("KNO");
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->value(0).isEmpty())
        return;
    m_rights.YetkiKopyala(chosen->value(0));
    MenuDoldur();
}

void Tfyetkihak::ToolButton9Click()
{
    YetkiMatrisiAc(session(), m_rights.isDirty());
}

// Returning true consumes the key, so the views do not also use it to select or activate. A
// double-click in the tree is not connected here and keeps QTreeView's expanding.
bool Tfyetkihak::eventFilter(QObject *watched, QEvent *event)
{
    if (isToggleKey(event)) {
        if (watched == cxDBTreeList1) {
            framework::runControlEvent([this] { toggleCurrentEntry(); });
            return true;
        }
        if (watched == gridYetkih) {
            framework::runControlEvent([this] { toggleCurrentAction(); });
            return true;
        }
    }
    return TfBaseForm::eventFilter(watched, event);
}

void Tfyetkihak::closeEvent(QCloseEvent *event)
{
    // Starts as false, so an error during the question or its save keeps the window open with its
    // edits.
    bool closing = false;
    framework::runControlEvent([this, &closing] { closing = m_rights.degisiklikSor(); });
    if (!closing) {
        event->ignore();
        return;
    }
    TfBaseForm::closeEvent(event);
}

// For anyone but the administrator the call ends silently, with no window and no message.
void yetkihakAc(core::Session &session)
{
    if (!core::isAdministrator(session))
        return;
    auto *form = new Tfyetkihak(session);
    framework::openChildWindow(form);
    form->MasterShow();
}

} // namespace vexa::shell
