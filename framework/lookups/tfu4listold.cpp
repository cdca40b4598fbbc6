/*
 * Puts a window over a lookup list that keeps the rows, the search columns and the current search
 * field itself; the window only passes input to it. Text typed into the search box goes to the
 * list's locate, and a picked search field goes to chooseSearchField, after which the grid is
 * rebuilt. The constructor builds the controls, fills them from the list and calls showGrid before
 * it connects the signals. Because the view changes with each rebuild, showGrid also renews the
 * column colour, the double click and the event filters. The event filter sees the keys of the
 * search box and the view first, so Enter confirms from either.
 */
#include "framework/lookups/tfu4listold.h"

#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/olderlookuplist.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/toolbuttons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

/// Paints the cells of the search column in the selection colour.
class SearchColumnColour : public QStyledItemDelegate
{
public:
    SearchColumnColour(const QColor &colour, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_colour(colour)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, background included, so the colour must
        // be set after it or it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = m_colour;
    }

private:
    QColor m_colour;
};

} // namespace

struct Tfu4listold::Private
{
    // Held by reference: searches and field changes made here act on the caller's own list.
    OlderLookupList &list;
};

Tfu4listold::Tfu4listold(core::Session &session, OlderLookupList &list, QWidget *parent)
    : LookupWindow(session, parent)
    , d(std::make_unique<Private>(Private{list}))
{
    setObjectName(QStringLiteral("Tfu4listold"));
    setWindowTitle(list.caption());
    resize(684, 426);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = newToolBar(this, QStringLiteral("toolBar"));
    tbTamam = addToolButton(toolBar, QStringLiteral("tbTamam"), QStringLiteral("    Tamam    "), QIcon());
    tbCikis = addToolButton(toolBar, QStringLiteral("tbCikis"), QStringLiteral("Çıkış"), QIcon());
    layout->addWidget(toolBar);

    tmpgrid = new DataGrid(this);
    tmpgrid->setObjectName(QStringLiteral("tmpgrid"));
    layout->addWidget(tmpgrid, 1);

    auto *panel = new QWidget(this);
    auto *bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(4, 4, 4, 4);
    aramatext = new QLineEdit(panel);
    aramatext->setObjectName(QStringLiteral("aramatext"));
    setSearchBox(aramatext);
    indfields = new QComboBox(panel);
    indfields->setObjectName(QStringLiteral("indfields"));
    indfields->setMinimumWidth(150);
    bottom->addWidget(aramatext, 1);
    bottom->addWidget(indfields);
    layout->addWidget(panel);

    indfields->addItems(list.searchCaptions());
    // The signals are connected further down, so filling the controls starts no search.
    indfields->setCurrentIndex(list.searchIndex());
    showGrid();

    connect(tbTamam, &QToolButton::clicked, this, &QDialog::accept);
    connect(tbCikis, &QToolButton::clicked, this, &QDialog::reject);
    connect(aramatext, &QLineEdit::textChanged, this, [this](const QString &text) { d->list.locate(text); });
    // activated fires only for a choice made by the user, not for setCurrentIndex.
    connect(indfields, &QComboBox::activated, this, &Tfu4listold::indfieldsSelect);
    // The search box lives as long as the window and needs its filter once; the view gets its
    // filters in showGrid.
    aramatext->installEventFilter(this);
}

Tfu4listold::~Tfu4listold() = default;

// The first call finds the grid without a level and hands it the list's; later calls rebuild it
// from that same level.
void Tfu4listold::showGrid()
{
    if (tmpgrid->level())
        tmpgrid->rebuild();
    else
        tmpgrid->setLevel(&d->list.level());
    // The grid builds its view anew, so it is wired again.
    QTableView *view = tmpgrid->view(d->list.level());
    if (!view)
        return;
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The search column is coloured as view column 0. A negative index means there is no search
    // field, so nothing is coloured. The view does not take ownership of a delegate, hence the
    // view as its parent, which deletes it.
    if (d->list.searchIndex() >= 0)
        view->setItemDelegateForColumn(
            0, new SearchColumnColour(toQColor(session().slot<Skin>().GridSecimRengi), view));
    connect(view, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    view->installEventFilter(this);
    // Mouse events arrive at the viewport and keys at the view itself, so both need the filter.
    view->viewport()->installEventFilter(this);
}

void Tfu4listold::setSearchText(const QString &text)
{
    // QLineEdit reports only real changes. With "AB" already in the box, setting "AB" alone would
    // locate nothing; clearing first gives two changes, to "" and then to "AB".
    aramatext->clear();
    aramatext->setText(text);
}

void Tfu4listold::indfieldsSelect(int index)
{
    runControlEvent([&] { d->list.chooseSearchField(index); });
    // Must follow chooseSearchField, since the rebuild reads the level and the search index that
    // the choice sets.
    showGrid();
    aramatext->clear();
    aramatext->setFocus();
}

bool Tfu4listold::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<const QMouseEvent *>(event)->button() == Qt::RightButton) {
        // Asked for at each event, because a rebuild may have replaced the view. Releases over
        // other widgets open nothing, and the event goes on to the base class in either case.
        const QTableView *view = tmpgrid->view(d->list.level());
        if (view && watched == view->viewport())
            runControlEvent([this] { d->list.openBalanceWindow(); });
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Enter on the numeric keypad carries KeypadModifier; without masking it, that key would not
    // count as a plain Enter. Ctrl+Enter still falls through to the base class.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier)
            break;
        accept();
        return true;
    default:
        // The key goes to the grid with its original modifiers while the focus stays in the box.
        // It is swallowed even when there is no view.
        if (watched == aramatext && movesRows(key->key())) {
            if (QWidget *view = tmpgrid->view(d->list.level()))
                passKey(view, key->key(), key->modifiers());
            return true;
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vexa::framework
