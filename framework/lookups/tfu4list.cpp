/*
 * Shows a LookupList in a modal window with the grid above and a search row below. Typing searches
 * the list, and choosing another column changes the search field and sets the grid up again. An
 * event filter on the child widgets sees keys first, so F3, Enter and Escape work wherever the
 * focus is and the row keys typed into the search box reach the grid. The window only refers to
 * the list, which must outlive it; showLookupList creates both in that order and reads the chosen
 * row once the window is accepted.
 */
#include "framework/lookups/tfu4list.h"

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookuplist.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"

#include "core/session/session.h"
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

/// Paints the rows in the colours the table's rules give them.
class RowColours : public QStyledItemDelegate
{
public:
    // Both references are kept, so the list and the level must live as long as the delegate.
    RowColours(const LookupList &list, const GridLevel &level, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_list(list)
        , m_level(level)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The list's levels are not grouped: the rows are the level's records in order.
        int recNo = index.row() + 1;
        // A level with a master maps its view rows through records(): with records 4 and 7, row 1
        // is record 7. A row past the end gives 0 and keeps its usual colours. On the top level
        // row 1 is simply record 2.
        if (m_level.master()) {
            const std::vector<int> records = m_level.records();
            recNo = index.row() < int(records.size()) ? records[std::size_t(index.row())] : 0;
        }
        if (recNo < 1)
            return;
        // Set after the base class has filled the option, so the rule's colour wins; an invalid
        // colour leaves the option untouched.
        if (const QColor colour = m_list.rowColour(m_level, recNo); colour.isValid())
            option->backgroundBrush = colour;
    }

private:
    const LookupList &m_list;
    const GridLevel &m_level;
};

} // namespace

struct Tfu4list::Private
{
    LookupList &list;
};

Tfu4list::Tfu4list(core::Session &session, LookupList &list, QWidget *parent)
    : LookupWindow(session, parent)
    , d(std::make_unique<Private>(Private{list}))
{
    // LookupWindow saves the position under this name, so changing it loses the stored positions.
    setObjectName(QStringLiteral("Tfu4list"));
    setWindowTitle(list.caption());
    resize(616, 420);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = newCaptionedToolBar(this, QStringLiteral("ToolBar1"));
    ToolButton3 = addToolButton(ToolBar1, QStringLiteral("ToolButton3"), QStringLiteral("      Tamam      "), session.slot<Skin>().icon24(2));
    ToolButton4 = addToolButton(ToolBar1, QStringLiteral("ToolButton4"), QStringLiteral("Çıkış"), session.slot<Skin>().icon24(0));
    layout->addWidget(ToolBar1);

    TmpGrid = new DataGrid(this);
    TmpGrid->setObjectName(QStringLiteral("TmpGrid"));
    layout->addWidget(TmpGrid, 1);

    auto *panel = new QWidget(this);
    auto *bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(4, 4, 4, 4);
    indfields = new QComboBox(panel);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(150);
    // Hidden partner of indfields: it holds the field names at the same indexes as the captions
    // the user sees, and both are always moved together.
    indfields2 = new QComboBox(panel);
    indfields2->setObjectName(QStringLiteral("indfields2"));
    indfields2->hide();
    aramatext = new QLineEdit(panel);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    setSearchBox(aramatext);
    QPalette navy = aramatext->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    aramatext->setPalette(navy);
    chkFindAll = new QCheckBox(QStringLiteral("&Tüm Alanlarda Ara"), panel);
    chkFindAll->setObjectName(QStringLiteral("chkFindAll"));
    btnSonrakiniBul = new QPushButton(QStringLiteral("Sonrakini Bul"), panel);
    btnSonrakiniBul->setObjectName(QStringLiteral("btnSonrakiniBul"));
    btnSonrakiniBul->setToolTip(QStringLiteral("Sonrakini Bul (F3)"));
    // Enter confirms the list, whatever has the focus.
    btnSonrakiniBul->setAutoDefault(false);
    bottom->addWidget(indfields);
    bottom->addWidget(aramatext, 1);
    bottom->addWidget(chkFindAll);
    bottom->addWidget(btnSonrakiniBul);
    layout->addWidget(panel);

    indfields->addItems(list.searchCaptions());
    indfields2->addItems(list.searchFields());
    indfields->setCurrentIndex(list.searchIndex());
    indfields2->setCurrentIndex(list.searchIndex());
    // Runs after the controls have been created, because it also puts the event filter on every
    // child.
    showLevels();

    connect(ToolButton3, &QToolButton::clicked, this, &QDialog::accept);
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(aramatext, &QLineEdit::textChanged, this, &Tfu4list::aramatextChange);
    connect(indfields, &QComboBox::activated, this, &Tfu4list::indfieldsSelect);
    connect(chkFindAll, &QCheckBox::toggled, this, &Tfu4list::chkFindAllClick);
    connect(btnSonrakiniBul, &QPushButton::clicked, this, &Tfu4list::btnSonrakiniBulClick);
}

Tfu4list::~Tfu4list() = default;

// Called at construction and after each change of the search field. The first call gives the grid
// its level, later ones rebuild it, and the view settings are then applied to each level down the
// detail chain. Installing the filter again on a widget that already has it does no harm: Qt keeps
// a single registration.
void Tfu4list::showLevels()
{
    if (TmpGrid->level())
        TmpGrid->rebuild();
    else
        TmpGrid->setLevel(&d->list.level());
    for (GridLevel *level = &d->list.level(); level; level = level->detail()) {
        QTableView *view = TmpGrid->view(*level);
        if (!view)
            continue;
        // Without edit triggers a double click does not open an editor and can confirm the row
        // instead.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Each level needs a delegate of its own, since the way from row to record depends on the
        // level. The view owns it.
        if (d->list.hasRowColours())
            view->setItemDelegate(new RowColours(d->list, *level, view));
        connect(view, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
        // The balance window works on the top level's row, so only that view answers the right
        // button.
        if (level == &d->list.level()) {
            view->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(view, &QWidget::customContextMenuRequested, this,
                    [this] { runControlEvent([this] { d->list.openBalanceWindow(); }); });
        }
    }
    // The window sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void Tfu4list::setSearchText(const QString &text)
{
    // Emptying the box first makes setText signal a change even when the same text is set again,
    // and that signal is what starts the search.
    aramatext->clear();
    if (!text.trimmed().isEmpty())
        aramatext->setText(text);
}

void Tfu4list::aramatextChange(const QString &text)
{
    const SearchScope scope = chkFindAll->isChecked() ? SearchScope::AllColumns : SearchScope::OneColumn;
    // After a contains search the box is emptied for the next text. Clearing signals a change too,
    // so this slot runs once more with an empty text.
    if (d->list.search(text, scope) == SearchRequest::Contains)
        aramatext->clear();
}

void Tfu4list::indfieldsSelect(int index)
{
    // The field is chosen before the grid is rebuilt, so the views are made from the levels as
    // they stand afterwards. Clearing the box comes last, so the search it may set off already
    // runs in the new field.
    indfields2->setCurrentIndex(index);
    runControlEvent([&] { d->list.chooseSearchField(index); });
    showLevels();
    aramatext->clear();
    aramatext->setFocus();
}

void Tfu4list::chkFindAllClick(bool checked)
{
    // A search in all columns makes no use of the single column, so its choice is disabled
    // meanwhile.
    indfields->setEnabled(!checked);
    aramatext->setFocus();
}

void Tfu4list::btnSonrakiniBulClick()
{
    d->list.findNext(aramatext->text(),
                     chkFindAll->isChecked() ? SearchScope::AllColumns : SearchScope::OneColumn);
}

bool Tfu4list::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Enter on the number pad carries the keypad modifier; without removing it that key would
    // count as modified and not confirm the list.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_F3:
        if (modifiers != Qt::NoModifier)
            break;
        btnSonrakiniBulClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier)
            break;
        accept();
        return true;
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier)
            break;
        reject();
        return true;
    default:
        // Only keys from the search box are passed on. The press that passKey sends comes back
        // through this filter with the view as its target and goes on to the view, so there is no
        // loop.
        if (watched == aramatext && movesRows(key->key())) {
            // The keys go to the level that has the focus, which may be a detail level. Without a
            // view for it the key is swallowed all the same.
            if (QWidget *view = TmpGrid->view(*d->list.level().focusedLevel()))
                passKey(view, key->key(), key->modifiers());
            return true;
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

LookupResult showLookupList(core::Session &session, const LookupRequest &request, platform::Database &db)
{
    // Declared before the form, so the form, which refers to the list, is destroyed first.
    LookupList list(session, request, db);
    Tfu4list form(session, list, QApplication::activeWindow());
    form.setSearchText(request.searchText);
    list.beforeShow();
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.chosen();
}

} // namespace vexa::framework
