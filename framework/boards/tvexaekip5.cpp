/*
 * Shows one board column as a panel: caption, optional district strip, a grid over the panel's own
 * query and a status bar with record count and persons. The panel holds state and forwards events,
 * while the board supplies the behaviour through handlers for double click, scrolling, cell
 * painting and dragging. Grid selection and current record are kept equal in both directions.
 * Mouse, key and drag events reach the panel through an event filter on the grid and its viewport.
 * `setEkipIslah` has to come before the key and the persons are set, because those setters look at
 * its value.
 */
#include "framework/boards/tvexaekip5.h"

#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

// Marks drags that start in a column panel, so that other drags are refused while they hover over
// a grid.
const QString RowMimeType = u"application/x-vexa-board-row"_s;

/// Paints a column panel's cells through its board's painter.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(TVexaEkip5 &panel)
        : QStyledItemDelegate(&panel)
        , m_panel(panel)
    {
    }

    // The board's painter receives a cell with default colours and may change them; what it leaves
    // in the cell is then drawn. Without a painter the standard drawing applies.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TVexaEkip5::CellPainter &paintCell = m_panel.OnEkipGridDrawColumnCell();
        if (!paintCell) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QTableView *grid = m_panel.EkipGrid();
        BoardCell cell;
        cell.recNo = platform::DatasetModel::recordOfRow(index.row());
        // The selection is only reported to the painter. The drawing below fills the cell with
        // `cell.background`, so a selected row stands out only if the painter gives it other
        // colours.
        cell.selected = option.state.testFlag(QStyle::State_Selected);
        cell.focused = grid->hasFocus();
        cell.gridActive = QApplication::focusWidget() == grid;
        cell.background = grid->palette().color(QPalette::Base);
        cell.text = Qt::black;
        paintCell(m_panel, cell);
        painter->save();
        painter->fillRect(option.rect, cell.background);
        painter->setPen(cell.text);
        const QRect text = option.rect.adjusted(2, 0, -2, 0);
        // Text too long for the cell ends in "…", measured against the width left after two pixels
        // of margin on each side.
        painter->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter),
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

private:
    TVexaEkip5 &m_panel;
};

} // namespace

struct TVexaEkip5::Private
{
    explicit Private(platform::Database &db)
        : dataset(db)
        , model(dataset)
    {
    }

    // The model is built on the dataset, so the dataset must be declared first; members are
    // destroyed in reverse, which releases the subscription and the model before it.
    platform::QueryDataset dataset;
    platform::DatasetModel model;
    platform::Dataset::Subscription watch;
    BoardStrip *district = nullptr;
    QTableView *grid = nullptr;
    QFrame *statusBar = nullptr;
    QLabel *status[2] = {nullptr, nullptr};
    // The columns as the board asked for them, including those the dataset does not have at the
    // moment; they are applied again after each model reset.
    QList<BoardGridColumn> columns;

    // Derived from the key in `setEkipCompNo`, with no setter of its own.
    double ekipNo = 0;
    double ekipCompNo = 0;
    QString depoKodu;
    QString depoYer;
    QString islah;
    QString tekn1;
    QString tekn2;
    quint32 gridColour = GridColour;
    quint32 btnRenk = 0;
    bool isAl = true;
    bool isVer = true;

    Handler dblClick;
    DragOver dragOver;
    DragDrop dragDrop;
    CellPainter painter;
    Handler afterScroll;

    QPoint press;
    bool pressed = false;
};

TVexaEkip5::TVexaEkip5(platform::Database &db, QWidget *parent)
    : BoardPanelFrame(BevelWidth + 3, parent)
    , d(std::make_unique<Private>(db))
{
    // The same size a screen set gives to a newly added stage. Qt holds back the resize event of a
    // hidden widget until it is shown, so `resizeEvent` does not run before the grid exists.
    resize(150, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(BevelWidth, BevelWidth, BevelWidth, BevelWidth);
    layout->setSpacing(0);
    layout->addWidget(captionStrip());

    d->district = new BoardStrip(*this, Qt::AlignHCenter);
    d->district->setObjectName(u"FEkipSemtPanel"_s);
    d->district->hide();
    followFocus(d->district);
    layout->addWidget(d->district);

    d->grid = new QTableView(this);
    d->grid->setObjectName(u"FEkipGrid"_s);
    d->grid->setModel(&d->model);
    d->grid->horizontalHeader()->hide();
    d->grid->verticalHeader()->hide();
    d->grid->verticalHeader()->setDefaultSectionSize(d->grid->fontMetrics().height() + 6);
    d->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->grid->setSelectionMode(QAbstractItemView::SingleSelection);
    d->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->grid->setShowGrid(true);
    d->grid->setTabKeyNavigation(false);
    // Belongs to the panel and not to the grid, so it is still there while the destructor deletes
    // the grid.
    d->grid->setItemDelegate(new CellDelegate(*this));
    QFont font = d->grid->font();
    font.setPointSize(10);
    d->grid->setFont(font);
    d->grid->installEventFilter(this);
    // Keys arrive at the grid itself, but mouse and drag events at its viewport, so both are
    // watched.
    d->grid->viewport()->installEventFilter(this);
    d->grid->viewport()->setAcceptDrops(true);
    layout->addWidget(d->grid, 1);

    d->statusBar = new QFrame(this);
    d->statusBar->setObjectName(u"FEkipStBar"_s);
    d->statusBar->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *status = new QHBoxLayout(d->statusBar);
    status->setContentsMargins(2, 1, 2, 1);
    status->setSpacing(4);
    for (int i = 0; i < 2; ++i) {
        d->status[i] = new QLabel(d->statusBar);
        d->status[i]->setAlignment((i == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        d->status[i]->setMinimumWidth(i == 0 ? 35 : 50);
        // The index doubles as stretch factor: 0 keeps the count at its width, 1 gives the
        // remaining space to the persons.
        status->addWidget(d->status[i], i);
    }
    d->status[0]->setFixedWidth(35);
    d->statusBar->installEventFilter(this);
    layout->addWidget(d->statusBar);

    // A reset can bring other fields and clears the selection, so columns and current row are set
    // up again. The grid was connected to this signal earlier, in `setModel`, and has already
    // reset itself when this runs.
    connect(&d->model, &QAbstractItemModel::modelReset, this, [this] {
        setGridColumns(d->columns);
        if (const int row = d->model.currentRow(); row >= 0)
            d->grid->selectRow(row);
    });
    // This connection and the next keep grid and dataset on the same record. Each one acts only if
    // the other side differs, which stops them from calling each other in a circle. The selection
    // model exists only after `setModel`, so the connection has to follow it.
    connect(d->grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != d->model.currentRow())
            d->model.setCurrentRow(current.row());
    });
    connect(&d->model, &platform::DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && d->grid->currentIndex().row() != row)
            d->grid->selectRow(row);
    });
    // The count is taken when the query is opened, so it shows the records of the last opening.
    d->dataset.events().afterOpen = [this](platform::Dataset &dataset) {
        d->status[0]->setText(QString::number(dataset.recordCount()));
    };
    d->watch = d->dataset.subscribe([this](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::Scrolled && d->afterScroll)
            runControlEvent([this] { d->afterScroll(*this); });
    });
    // Sets the default colour on the grid as well, not just in the field, so that the palette and
    // `EkipRenk` agree from the start.
    setEkipRenk(GridColour);
    applyColumnWidths();
}

// `d` is released before the QWidget base deletes the children, and the grid uses the model inside
// `d`, so the grid is deleted by hand. The subscription ends first, so no scroll handler is called
// for a panel half taken down.
TVexaEkip5::~TVexaEkip5()
{
    d->watch = {};
    // The grid goes first, and no longer a table view while it does: its
    // events stop coming here before.
    d->grid->viewport()->removeEventFilter(this);
    d->grid->removeEventFilter(this);
    delete d->grid;
    d->grid = nullptr;
}

platform::QueryDataset &TVexaEkip5::DataSet() const
{
    return d->dataset;
}

QTableView *TVexaEkip5::EkipGrid() const
{
    return d->grid;
}

QString TVexaEkip5::EkipSemt() const
{
    return d->district->text().trimmed();
}

void TVexaEkip5::setEkipSemt(const QString &district)
{
    const QString text = district.trimmed();
    d->district->setText(text);
    // A blank district hides the strip, and the layout gives its height to the grid.
    d->district->setVisible(!text.isEmpty());
}

quint32 TVexaEkip5::EkipRenk() const
{
    // Once the grid is deleted the colour reads as 0.
    return d->grid ? d->gridColour : 0;
}

void TVexaEkip5::setEkipRenk(quint32 colour)
{
    d->gridColour = colour;
    QPalette palette = d->grid->palette();
    // The Base colour is also the background that the cell delegate offers to the board's painter.
    palette.setColor(QPalette::Base, toQColor(colour));
    palette.setColor(QPalette::Window, toQColor(colour));
    d->grid->setPalette(palette);
}

quint32 TVexaEkip5::EkipBtnRenk() const
{
    return d->btnRenk;
}

void TVexaEkip5::setEkipBtnRenk(quint32 colour)
{
    d->btnRenk = colour;
    // The colour is not drawn by the panel; the repaint lets a cell painter that uses it show the
    // new value.
    d->grid->viewport()->update();
}

double TVexaEkip5::EkipNo() const
{
    return d->ekipNo;
}

double TVexaEkip5::EkipCompNo() const
{
    return d->ekipCompNo;
}

// Also derives `EkipNo`: key 7 gives 7 when EkipIslah is blank and 0 when it is set. The
// derivation happens only here, so changing EkipIslah later leaves the earlier number in place
// until the key is set again.
void TVexaEkip5::setEkipCompNo(double key)
{
    d->ekipCompNo = key;
    d->ekipNo = d->islah.trimmed().isEmpty() ? key : 0;
}

QString TVexaEkip5::EkipDepoKodu() const
{
    return d->depoKodu;
}

void TVexaEkip5::setEkipDepoKodu(const QString &value)
{
    d->depoKodu = value;
}

QString TVexaEkip5::EkipDepoYer() const
{
    return d->depoYer;
}

void TVexaEkip5::setEkipDepoYer(const QString &value)
{
    d->depoYer = value;
}

QString TVexaEkip5::EkipIslah() const
{
    return d->islah;
}

// Only stores the value. `setEkipCompNo` and the setters of the persons read it when they are
// called, so it has to be set before them.
void TVexaEkip5::setEkipIslah(const QString &code)
{
    d->islah = code;
}

QString TVexaEkip5::EkipTekn1() const
{
    return d->tekn1;
}

void TVexaEkip5::setEkipTekn1(const QString &person)
{
    d->tekn1 = person;
    showTechnicians();
}

QString TVexaEkip5::EkipTekn2() const
{
    return d->tekn2;
}

void TVexaEkip5::setEkipTekn2(const QString &person)
{
    d->tekn2 = person;
    showTechnicians();
}

// With EkipIslah set, the panel keeps no persons: both names are erased, not just hidden.
// Otherwise "A" and "B" show as "A - B", and a blank second name leaves "A" alone.
void TVexaEkip5::showTechnicians()
{
    d->status[1]->clear();
    if (!d->islah.trimmed().isEmpty()) {
        d->tekn1.clear();
        d->tekn2.clear();
        return;
    }
    QString text = d->tekn1;
    if (!d->tekn2.trimmed().isEmpty())
        text += u" - "_s + d->tekn2;
    d->status[1]->setText(text);
}

bool TVexaEkip5::EkipIsAl() const
{
    return d->isAl;
}

void TVexaEkip5::setEkipIsAl(bool allowed)
{
    d->isAl = allowed;
}

bool TVexaEkip5::EkipIsVer() const
{
    return d->isVer;
}

void TVexaEkip5::setEkipIsVer(bool allowed)
{
    d->isVer = allowed;
}

const TVexaEkip5::Handler &TVexaEkip5::OnEkipGridDblClick() const
{
    return d->dblClick;
}

void TVexaEkip5::setOnEkipGridDblClick(Handler handler)
{
    d->dblClick = std::move(handler);
}

const TVexaEkip5::DragOver &TVexaEkip5::OnEkipGridDragOver() const
{
    return d->dragOver;
}

void TVexaEkip5::setOnEkipGridDragOver(DragOver handler)
{
    d->dragOver = std::move(handler);
}

const TVexaEkip5::DragDrop &TVexaEkip5::OnEkipGridDragDrop() const
{
    return d->dragDrop;
}

void TVexaEkip5::setOnEkipGridDragDrop(DragDrop handler)
{
    d->dragDrop = std::move(handler);
}

const TVexaEkip5::CellPainter &TVexaEkip5::OnEkipGridDrawColumnCell() const
{
    return d->painter;
}

void TVexaEkip5::setOnEkipGridDrawColumnCell(CellPainter painter)
{
    d->painter = std::move(painter);
    // Visible cells were drawn by the previous painter, so they are painted again.
    d->grid->viewport()->update();
}

void TVexaEkip5::setAfterScroll(Handler handler)
{
    d->afterScroll = std::move(handler);
}

// Keeps the list and hides every column of the model, then shows the listed ones from left to
// right. It may be called before the query is open: fields not found are passed over, and the
// model reset applies the stored list again.
void TVexaEkip5::setGridColumns(const QList<BoardGridColumn> &columns)
{
    d->columns = columns;
    QHeaderView *header = d->grid->horizontalHeader();
    for (int c = 0; c < d->model.columnCount(); ++c)
        d->grid->setColumnHidden(c, true);
    int place = 0;
    for (const BoardGridColumn &column : columns) {
        const platform::Field *field = d->dataset.findField(column.field);
        const int c = field ? d->model.columnOfField(*field) : -1;
        if (c < 0)
            continue;
        d->grid->setColumnHidden(c, false);
        // `place` advances only for columns that were found, so a missing field leaves no gap.
        // Fields at model columns 4 and 1, listed in this order, end up at positions 0 and 1.
        header->moveSection(header->visualIndex(c), place++);
    }
    applyColumnWidths();
}

const QList<BoardGridColumn> &TVexaEkip5::gridColumns() const
{
    return d->columns;
}

// Shares the grid's width among the shown columns. It runs after each change of columns and each
// resize, since the widths depend on both.
void TVexaEkip5::applyColumnWidths()
{
    QList<int> weights;
    QList<int> shown;
    for (const BoardGridColumn &column : std::as_const(d->columns)) {
        const platform::Field *field = d->dataset.findField(column.field);
        const int c = field ? d->model.columnOfField(*field) : -1;
        if (c < 0)
            continue;
        bool number = false;
        // A caption that is a whole number serves as the column's weight, so "120" weighs 120; any
        // other caption, an empty one too, makes the present width the weight. The header is
        // hidden, so captions are not seen.
        const int weight = column.caption.toInt(&number);
        weights << (number ? weight : d->grid->columnWidth(c));
        // Filled in step with `weights`, so the same index means the same column in the loop that
        // sets the widths.
        shown << c;
    }
    const QList<int> widths = boardColumnWidths(weights, d->grid->width());
    for (qsizetype i = 0; i < shown.size(); ++i)
        d->grid->setColumnWidth(shown[i], widths[i]);
}

// `column` counts in the list given to `setGridColumns`, not in the model. An index out of range
// or a field the dataset lacks gives 0.
int TVexaEkip5::gridColumnWidth(int column) const
{
    const platform::Field *field = column >= 0 && column < d->columns.size() ? d->dataset.findField(d->columns[column].field)
                                                                             : nullptr;
    const int c = field ? d->model.columnOfField(*field) : -1;
    return c < 0 ? 0 : d->grid->columnWidth(c);
}

QString TVexaEkip5::statusText(int field) const
{
    return field == 0 || field == 1 ? d->status[field]->text() : QString();
}

// Both points are in viewport coordinates, as the event filter receives them and `rowAt` expects
// them.
bool TVexaEkip5::dragMayStart(QPoint press, QPoint at) const
{
    if (!d->isAl || !d->dataset.isActive() || d->dataset.recordCount() < 1)
        return false;
    // The press must have been on a row; the empty area below the last one starts no drag.
    if (d->grid->rowAt(press.y()) < 0)
        return false;
    // Counts horizontal and vertical movement together: 3 pixels right and 4 down make 7.
    return (at - press).manhattanLength() >= DragDistance;
}

// Returns only when the drag has ended, as `exec` runs its own event loop; Qt deletes the drag
// object afterwards. The receiving panel finds the sender through the drag's source and does not
// read the number in the data.
void TVexaEkip5::startDrag()
{
    auto *drag = new QDrag(d->grid->viewport());
    auto *data = new QMimeData;
    data->setData(RowMimeType, QByteArray::number(d->ekipCompNo));
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TVexaEkip5::panelEntered()
{
    if (!d->grid->hasFocus())
        d->grid->setFocus(Qt::OtherFocusReason);
    // Calls the scroll handler although the record did not change, and does so even if the grid
    // already had the focus, so the board can follow the panel as it would a new record.
    if (d->afterScroll)
        runControlEvent([this] { d->afterScroll(*this); });
}

void TVexaEkip5::resizeEvent(QResizeEvent *event)
{
    BoardPanelFrame::resizeEvent(event);
    applyColumnWidths();
}

// Returning true keeps an event from the grid, false lets the grid handle it as usual. Events of
// widgets not treated here go to the frame's own filter.
bool TVexaEkip5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->statusBar && event->type() == QEvent::MouseButtonPress) {
        d->grid->setFocus(Qt::MouseFocusReason);
        return false;
    }
    if (watched == d->grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter acts as a double click, but only if a handler is set; without one the grid gets
        // the key.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && d->dblClick) {
            runControlEvent([this] { d->dblClick(*this); });
            return true;
        }
        return false;
    }
    // The grid is null until the constructor has made it and again after the destructor deleted
    // it, while other watched widgets may still send events.
    if (!d->grid || watched != d->grid->viewport())
        return BoardPanelFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        d->pressed = mouse->button() == Qt::LeftButton;
        d->press = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (d->pressed && mouse->buttons().testFlag(Qt::LeftButton) && dragMayStart(d->press, mouse->position().toPoint())) {
            // Cleared before the drag starts, because the drag takes over the mouse and the
            // release may never arrive here. A flag left set could start a second drag on a later
            // move.
            d->pressed = false;
            startDrag();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        d->pressed = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (d->dblClick) {
            runControlEvent([this] { d->dblClick(*this); });
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast holds for both events, since QDragEnterEvent derives from QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        TVexaEkip5 *source = columnPanelOf(drag->source());
        // Accepted only if the data is a board row, it comes from a column panel of this program
        // and the board's handler agrees. The source can be this same panel, so telling that case
        // apart is up to the handler. Without a handler nothing can be dropped.
        if (drag->mimeData()->hasFormat(RowMimeType) && source && d->dragOver && d->dragOver(*this, *source))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        TVexaEkip5 *source = columnPanelOf(drop->source());
        if (source && d->dragDrop) {
            // The answer is given before the handler runs, so it does not depend on how the
            // handler ends.
            drop->acceptProposedAction();
            runControlEvent([this, source] { d->dragDrop(*this, *source); });
        }
        return true;
    }
    default:
        break;
    }
    return BoardPanelFrame::eventFilter(watched, event);
}

// Climbs the parents, because a drag's source is the grid's viewport and the panel lies above it.
// A null object, such as the source of a drag from another program, gives nullptr.
TVexaEkip5 *columnPanelOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent())
        if (auto *panel = dynamic_cast<TVexaEkip5 *>(o))
            return panel;
    return nullptr;
}

} // namespace vexa::framework
