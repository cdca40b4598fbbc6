/*
 * Shows a pivot as an interactive window with two tabs, a table and a chart, and exports it as a
 * workbook, XML or a bitmap. The PivotModel holds the whole state: a drop on an area, a click on a
 * label, a sort, a filter or a loaded layout changes the model, and refresh() then rebuilds the
 * area lists and both table models from it. The table is four views over two models, a header part
 * above a scrolling body, each with a frozen copy of its label columns, kept in step through
 * scroll bar signals and equal column widths. Cells are numbered over both parts, so that painting
 * and clicks find the same entry. The chart is rebuilt lazily, when its tab shows or its picture
 * is saved. Changes made from Qt events run through framework::runControlEvent, which keeps errors
 * out of the event loop.
 */
#include "printing/pivot/tfcubeanaliz2.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/export/workbookexport.h"
#include "framework/forms/windowhost.h"
#include "framework/widgets/actiontrigger.h"
#include "platform/usererror.h"
#include "platform/logicerror.h"
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/pivotoutput.h"
#include "printing/printingmessages.h"
#include "printing/printingparameters.h"

#include <QAbstractTableModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::StringLiterals;

namespace vexa::printing::pivot {

namespace {

const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

/// The table as the views show it: the column headers' rows (the header
/// part, which stays in place) over the rows (the body, which scrolls), the
/// row labels' columns on the left. Rows are numbered over both parts.
class PivotTableModel : public QAbstractTableModel
{
public:
    enum class Part { Header, Body };

    PivotTableModel(PivotModel &model, Part part)
        : m_model(model)
        , m_part(part)
    {
        reload();
    }

    // Takes a fresh copy of the headers and field lists. data() pairs these copies with values and
    // trees read live from the pivot model, so both parts must be reloaded after a change there
    // and before they are painted again; refresh() does so. The reset makes the attached views
    // drop what they knew of the old rows and columns.
    void reload()
    {
        beginResetModel();
        m_rows = m_model.rowHeaders();
        m_columns = m_model.columnHeaders();
        m_data = m_model.fieldsIn(PivotArea::Data);
        m_rowLevels = int(m_model.fieldsIn(PivotArea::Row).size());
        m_columnLevels = int(m_model.fieldsIn(PivotArea::Column).size());
        endResetModel();
    }

    // A row per column field and one more for the captions: two column fields give rows 0 to 2,
    // with the captions in row 2. Without column fields the captions' row is all there is.
    int headerRows() const { return m_columnLevels + 1; }
    // At least one column, so that the grand total has a place for its label when no field stands
    // in the row area.
    int labelColumns() const { return std::max(m_rowLevels, 1); }
    // Table columns per column entry, one for each data field. It is never 0, because cell
    // positions are divided by it.
    int width() const { return std::max(int(m_data.size()), 1); }
    const QList<PivotHeader> &rows() const { return m_rows; }
    const QList<PivotHeader> &columns() const { return m_columns; }

    /// The first row of the part over both parts.
    int firstRow() const { return m_part == Part::Header ? 0 : headerRows(); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_part == Part::Header ? headerRows() : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // With two row fields, five column entries and three data fields this gives 2 + 5 * 3 =
        // 17. Both parts count alike, which refresh() needs to pair their column widths.
        return parent.isValid() ? 0 : labelColumns() + int(m_columns.size()) * width();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // From here on the row is numbered over both parts: row 0 of the body becomes
        // headerRows().
        const int r = firstRow() + index.row(), c = index.column();
        if (role == Qt::FontRole && (r < headerRows() || c < labelColumns())) {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role == Qt::TextAlignmentRole && r >= headerRows() && c >= labelColumns())
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        if (r < headerRows())
            return headerText(r, c);
        const PivotHeader &row = m_rows.at(r - headerRows());
        if (c < labelColumns())
            return labelText(row, c);
        // Splits the position right of the labels into a column entry and a data field. With two
        // label columns and three data fields, column 9 gives 7 / 3 = 2 and 7 % 3 = 1: the third
        // entry, the second data field.
        const int column = (c - labelColumns()) / width(), data = (c - labelColumns()) % width();
        // A crossing without a value stays an empty cell and is not shown as 0.
        const std::optional<double> v = m_model.value(row.node, m_columns.at(column).node, data);
        if (!v)
            return {};
        const bool count = m_model.field(m_data.at(data)).summary == PivotSummary::Count;
        return Turkish.toString(*v, 'f', count ? 0 : 2);
    }

private:
    /// The mark of the group whose label stands at `level` of an entry:
    /// the entry's node or its ancestor there, when it has members.
    static QString mark(const PivotHeader &h, const std::vector<PivotNode> &tree, int level)
    {
        if (h.kind != PivotHeader::Kind::Value)
            return QString();
        int node = h.node;
        // Climbs from the entry to the group that the label belongs to. A label in column 0
        // belongs to level 1, so an entry of level 3 climbs two parents for it. An entry that is
        // itself above the wanted level does not move and fails the level test below, so it gets
        // no mark. labelClicked() climbs the same way, so a click must work where a mark shows.
        while (node > 0 && tree[std::size_t(node)].level > level + 1)
            node = tree[std::size_t(node)].parent;
        const PivotNode &n = tree[std::size_t(node)];
        if (node <= 0 || n.level != level + 1 || n.children.empty())
            return QString();
        return n.expanded ? u"▾ "_s : u"▸ "_s;
    }

    // The grand total is named once, in the first label column. A level for which the entry has no
    // text gives an empty string, and no mark is put before it.
    QString labelText(const PivotHeader &h, int level) const
    {
        if (h.kind == PivotHeader::Kind::GrandTotal)
            return level == 0 ? u"Genel Toplam"_s : QString();
        const QString text = h.texts.value(level);
        return text.isEmpty() ? text : mark(h, m_model.rowTree(), level) + text;
    }

    // The last header row carries captions, those of the row fields over the labels and those of
    // the data fields over the values. The rows above it carry the column entries' labels, written
    // just over the first of an entry's data columns. As the captions' row is tested first, a
    // pivot without column fields shows captions there and no grand total text.
    QString headerText(int r, int c) const
    {
        if (c < labelColumns()) {
            const QList<int> rowFields = m_model.fieldsIn(PivotArea::Row);
            return r == m_columnLevels && c < rowFields.size() ? m_model.field(rowFields.at(c)).caption : QString();
        }
        const PivotHeader &h = m_columns.at((c - labelColumns()) / width());
        const int data = (c - labelColumns()) % width();
        if (r == m_columnLevels)
            return data < m_data.size() ? m_model.field(m_data.at(data)).caption : QString();
        if (data != 0)
            return QString();
        if (h.kind == PivotHeader::Kind::GrandTotal)
            return r == 0 ? u"Genel Toplam"_s : QString();
        const QString text = h.texts.value(r);
        return text.isEmpty() ? text : mark(h, m_model.columnTree(), r) + text;
    }

    // Not owned: the pivot model has to live longer than this table model.
    PivotModel &m_model;
    Part m_part;
    // Copies taken by reload(). Their node numbers belong to the trees as they were at that
    // moment.
    QList<PivotHeader> m_rows, m_columns;
    QList<int> m_data;
    int m_rowLevels = 0, m_columnLevels = 0;
};

/// One area's list of fields: a field dropped on it moves here.
class AreaList : public QListWidget
{
public:
    // `moved` is called with the field's number, this list's area and the position dropped on. The
    // list does not change its own entries on a drop; they are filled anew by refresh().
    AreaList(PivotArea area, std::function<void(int, PivotArea, int)> moved)
        : m_area(area)
        , m_moved(std::move(moved))
    {
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setSpacing(2);
        setMaximumHeight(64);
    }
    PivotArea area() const { return m_area; }

protected:
    void dropEvent(QDropEvent *event) override
    {
        // A drag from another program has no source widget here and is turned away, as is one from
        // a list without a current entry.
        auto *from = dynamic_cast<QListWidget *>(event->source());
        if (!from || !from->currentItem()) {
            event->ignore();
            return;
        }
        // refresh() stored the field's number with the entry. It is read before m_moved runs,
        // because that call clears the lists and deletes the entry.
        const int field = from->currentItem()->data(Qt::UserRole).toInt();
        const QListWidgetItem *at = itemAt(event->position().toPoint());
        // A drop beside the entries is handed on as -1.
        const int index = at ? row(at) : -1;
        // With a move action the source list would remove the dragged entries itself once the drag
        // ends, although the lists have been filled again by then. The base class's dropEvent is
        // not called for the same reason: it would insert entries of its own.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        m_moved(field, m_area, index);
    }

private:
    PivotArea m_area;
    std::function<void(int, PivotArea, int)> m_moved;
};

/// Keeps the first columns of a view fixed at its left, as the column
/// headers are kept above the rows: a view of its own over them, on the
/// same model, that scrolls up and down with the view but never sideways,
/// while the view's other columns scroll beneath it.
class FrozenColumns : public QTableView
{
public:
    // The view is a child of `base`, which thus owns it and shows it on top of itself. The base
    // must have its model set already, since it is taken over here.
    FrozenColumns(QTableView &base, const char *name)
        : QTableView(&base)
        , m_base(base)
        , m_viewport(base.viewport())
    {
        setObjectName(QLatin1String(name));
        // A selection of its own: a click on a label shared with the view
        // would scroll the view back to the label's column.
        setModel(base.model());
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setFrameStyle(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view scrolls by pixels sideways, so that its columns slide
        // under these; up and down both go by rows, kept together.
        base.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Pins the view to its first column: whatever scrolls it sideways, such as making a cell
        // current, is undone at once.
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { horizontalScrollBar()->setValue(0); });
        // The two vertical bars drive each other. This ends by itself, because setting a bar to
        // the value it already has emits no signal.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, base.verticalScrollBar(), &QScrollBar::setValue);
        connect(base.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        m_viewport->installEventFilter(this);
    }

    /// Fixes the first `count` columns at the base's widths.
    void freeze(int count)
    {
        // Must be called again after the base's column widths change, as they are copied here and
        // not followed. The count is cut to the columns that the model has.
        m_count = std::min(count, m_base.model()->columnCount());
        int width = 0;
        for (int c = 0; c < m_count; ++c) {
            setColumnWidth(c, m_base.columnWidth(c));
            width += m_base.columnWidth(c);
        }
        m_width = width;
        place();
        // The signals tell of later scrolling only, so the base's present position is taken over
        // here.
        verticalScrollBar()->setValue(m_base.verticalScrollBar()->value());
    }

protected:
    /// Asks nothing of the view: its viewport's events come here while the
    /// view is destroyed too, when it is no longer a table view.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize)
            place();
        return QTableView::eventFilter(watched, event);
    }

private:
    void place()
    {
        // The viewport's geometry is given in the base's coordinates, which are this view's own
        // too as a child of the base. The width is held to the viewport's, so that wide labels do
        // not run over the scroll bar.
        const QRect area = m_viewport->geometry();
        setGeometry(area.left(), area.top(), std::min(m_width, area.width()), area.height());
        setVisible(m_count > 0);
    }

    QTableView &m_base;
    // Kept beside m_base so that eventFilter() can compare pointers without calling the base.
    QWidget *const m_viewport;
    int m_count = 0;
    int m_width = 0;
};

/// A handler run through the event dispatcher, so that an error is shown
/// and never reaches Qt's event loop.
template<typename F>
auto guarded(F f)
{
    // The handler is copied into the result, so a temporary lambda may be passed. Arguments of the
    // signal, such as the checked state of an action, are accepted and dropped.
    return [f](auto &&...) { framework::runControlEvent([&] { f(); }); };
}

// Indexed by the number of the PivotArea: the constructor uses one counter for the caption and for
// the area. The texts are UTF-8 and have to be read with QString::fromUtf8().
const char *const AreaCaptions[] = {"Sütun Alanı", "Satır Alanı", "Filtre Alanı", "Veri Alanı"};

} // namespace

// The window's state and pointers to its widgets. The pivot model is declared before the table
// models that refer to it, so it is destroyed after them. The plain pointers do not own: the
// widgets belong to their Qt parents, the chart to its view, and the session has to outlive the
// window.
struct TfcubeAnaliz2::Private
{
    core::Session *session = nullptr;
    std::unique_ptr<PivotModel> model;
    std::unique_ptr<PivotTableModel> headerModel, tableModel;
    QTabWidget *pages = nullptr;
    QTableView *header = nullptr;
    QTableView *table = nullptr;
    FrozenColumns *corner = nullptr;
    FrozenColumns *labels = nullptr;
    QChart *chart = nullptr;
    QChartView *chartView = nullptr;
    QList<AreaList *> areas;
    QList<QAbstractButton *> buttons;
    ChartKind kind = ChartKind::Column;
    ChartCategories categories = ChartCategories::Rows;
    /// The chart no longer follows the pivot: it is built again when its
    /// page shows, not at every change made on the table.
    bool chartStale = true;

    void buildChart();
    void showChartIfStale()
    {
        if (chartStale)
            buildChart();
    }
};

// Builds the window from the top down: buttons, area lists, the grid's four views, the chart. The
// buttons come first because the page handling looks them up by name. refresh() comes last because
// it touches the lists, the views and the chart state together.
TfcubeAnaliz2::TfcubeAnaliz2(core::Session &session, std::unique_ptr<PivotModel> model, const QString &title,
                             QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fcubeAnaliz2"_s);
    // Closing deletes the window, so it must be created with new, and pointers to it are invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title + u" Küp Rapor"_s);
    d->session = &session;
    d->model = std::move(model);
    d->headerModel = std::make_unique<PivotTableModel>(*d->model, PivotTableModel::Part::Header);
    d->tableModel = std::make_unique<PivotTableModel>(*d->model, PivotTableModel::Part::Body);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // A null handler is for buttons that open a menu or are connected separately. They are still
    // added to d->buttons, so button() finds them too.
    const auto addButton = [&](const char *name, const QString &caption, void (TfcubeAnaliz2::*handler)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (handler)
            framework::connectHandler(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        d->buttons << b;
        return b;
    };
    addButton("btnXls", u"    Tablo Xls    "_s, &TfcubeAnaliz2::btnXlsClick);
    addButton("btnXlsx", u"Tablo XlsX"_s, &TfcubeAnaliz2::btnXlsxClick);
    addButton("btnXml", u"Tablo Xml"_s, &TfcubeAnaliz2::btnXmlClick);
    QToolButton *kinds = addButton("btnGrafikTipi", u"Grafik Tipi"_s, nullptr);
    auto *kindMenu = new QMenu(kinds);
    kindMenu->addAction(u"Column Diagram"_s, this, guarded([this] { setChartKind(ChartKind::Column); }));
    kindMenu->addAction(u"Bar Diagram"_s, this, guarded([this] { setChartKind(ChartKind::Bar); }));
    kindMenu->addAction(u"Pie Diagram"_s, this, guarded([this] { setChartKind(ChartKind::Pie); }));
    kinds->setMenu(kindMenu);
    kinds->setPopupMode(QToolButton::InstantPopup);
    QToolButton *sides = addButton("btnSatirSutun", u"G.Satır/Sürtun"_s, nullptr);
    auto *sideMenu = new QMenu(sides);
    sideMenu->addAction(u"Satır"_s, this, guarded([this] { setChartCategories(ChartCategories::Rows); }));
    sideMenu->addAction(u"Sütun"_s, this, guarded([this] { setChartCategories(ChartCategories::Columns); }));
    sides->setMenu(sideMenu);
    sides->setPopupMode(QToolButton::InstantPopup);
    addButton("btnGrafikBmp", u"Grafik Bmp"_s, &TfcubeAnaliz2::btnGrafikBmpClick);
    addButton("btnRaporYukle", u"Rapor Yükle"_s, &TfcubeAnaliz2::btnRaporYukleClick);
    addButton("btnRaporKaydet", u"Rapor Kaydet"_s, &TfcubeAnaliz2::btnRaporKaydetClick);
    QToolButton *exit = addButton("btnCikis", u"Çıkış"_s, nullptr);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    bar->addStretch();
    layout->addLayout(bar);

    d->pages = new QTabWidget(this);
    d->pages->setObjectName(u"cxPageControl1"_s);
    auto *tablePage = new QWidget;
    tablePage->setObjectName(u"cxTabSheet1"_s);
    auto *tableLayout = new QVBoxLayout(tablePage);
    auto *areaGrid = new QGridLayout;
    for (int a = 0; a < 4; ++a) {
        auto *list = new AreaList(PivotArea(a), [this](int field, PivotArea area, int index) {
            framework::runControlEvent([&] { moveField(field, area, index); });
        });
        list->setObjectName(u"area%1"_s.arg(a));
        connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
            // The field's number is copied out of the entry first: chooseValues() may end in
            // refresh(), which deletes the entry.
            framework::runControlEvent([&] { chooseValues(item->data(Qt::UserRole).toInt()); });
        });
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) {
            QListWidgetItem *item = list->itemAt(pos);
            if (!item)
                return;
            // The actions below capture this number and not the entry, since their refresh()
            // deletes the entry while the menu is still running.
            const int field = item->data(Qt::UserRole).toInt();
            QMenu menu;
            menu.addAction(u"Artan Sıralama"_s, this, guarded([this, field] {
                d->model->setSort(field, PivotSort::Ascending);
                refresh();
            }));
            menu.addAction(u"Azalan Sıralama"_s, this, guarded([this, field] {
                d->model->setSort(field, PivotSort::Descending);
                refresh();
            }));
            // The summary can be chosen in the data area alone; sorting is offered in all four.
            if (list->area() == PivotArea::Data) {
                menu.addSeparator();
                const QList<std::pair<QString, PivotSummary>> summaries{
                    {u"Toplam"_s, PivotSummary::Sum}, {u"Sayı"_s, PivotSummary::Count}, {u"Ortalama"_s, PivotSummary::Average}};
                for (const auto &[caption, summary] : summaries)
                    menu.addAction(caption, this, guarded([this, field, summary] {
                        d->model->setSummary(field, summary);
                        refresh();
                    }));
            }
            menu.exec(list->viewport()->mapToGlobal(pos));
        });
        auto *group = new QGroupBox(QString::fromUtf8(AreaCaptions[a]));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(2, 2, 2, 2);
        groupLayout->addWidget(list);
        d->areas << list;
        // Grid row and column by area number: filter and data areas above, row and column areas
        // below them. Area 0, the columns, thus stands at row 1, column 1, under the data area.
        const int place[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        areaGrid->addWidget(group, place[a][0], place[a][1]);
    }
    tableLayout->addLayout(areaGrid);
    const auto makeView = [this](const char *name, PivotTableModel *model) {
        auto *view = new QTableView;
        view->setObjectName(QLatin1String(name));
        view->setModel(model);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        // Widths fit the first rows' texts: a pivot of thousands of stocks
        // would otherwise be measured whole at every change.
        view->horizontalHeader()->setResizeContentsPrecision(500);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The view's row is moved to the numbering over both parts that labelClicked() expects:
        // with two column fields, row 0 of the body is passed as 3.
        connect(view, &QTableView::clicked, this, [this, model](const QModelIndex &index) {
            framework::runControlEvent([&] { labelClicked(model->firstRow() + index.row(), index.column()); });
        });
        return view;
    };
    d->header = makeView("cxDBPivotGridHeader", d->headerModel.get());
    d->header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed because refresh() sets it to the sum of the header rows.
    d->header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->table = makeView("cxDBPivotGrid1", d->tableModel.get());
    // One direction is enough, as the header shows no scroll bar of its own.
    connect(d->table->horizontalScrollBar(), &QScrollBar::valueChanged, d->header->horizontalScrollBar(),
            &QScrollBar::setValue);
    // The row labels' columns stay at the left of both parts.
    d->corner = new FrozenColumns(*d->header, "cxDBPivotGridCorner");
    d->labels = new FrozenColumns(*d->table, "cxDBPivotGridLabels");
    // The frozen views lie over the label columns and receive the clicks made there, so they need
    // a connection of their own.
    for (FrozenColumns *frozen : {d->corner, d->labels})
        connect(frozen, &QTableView::clicked, this, [this, frozen](const QModelIndex &index) {
            const auto *part = static_cast<const PivotTableModel *>(frozen->model());
            framework::runControlEvent([&] { labelClicked(part->firstRow() + index.row(), index.column()); });
        });
    // The header part ends where the rows' viewport does, before their
    // scroll bar, so that both scroll as far sideways.
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(0);
    headerRow->addWidget(d->header);
    auto *gap = new QWidget;
    gap->setFixedWidth(0);
    headerRow->addWidget(gap);
    // An empty range means that the rows fit and no bar is shown, so the gap closes to 0.
    connect(d->table->verticalScrollBar(), &QScrollBar::rangeChanged, gap, [this, gap](int low, int high) {
        gap->setFixedWidth(high > low ? d->table->verticalScrollBar()->sizeHint().width() : 0);
    });
    auto *grids = new QVBoxLayout;
    grids->setSpacing(0);
    grids->addLayout(headerRow);
    grids->addWidget(d->table, 1);
    tableLayout->addLayout(grids, 1);
    d->pages->addTab(tablePage, u"Tablo "_s);

    d->chart = new QChart;
    d->chart->setLocale(Turkish);
    d->chart->setLocalizeNumbers(true);
    d->chartView = new QChartView(d->chart);
    d->chartView->setObjectName(u"cxGridChart"_s);
    d->chartView->setRenderHint(QPainter::Antialiasing);
    d->pages->addTab(d->chartView, u"Grafik"_s);
    // Page 1 is the chart, added second. The chart is built on the way in if the pivot has
    // changed, and the buttons follow the page: chart commands on the chart, loading and saving
    // the arrangement on the table.
    connect(d->pages, &QTabWidget::currentChanged, this, [this](int page) {
        const bool chartPage = page == 1;
        if (chartPage)
            framework::runControlEvent([&] { d->showChartIfStale(); });
        for (const char *name : {"btnGrafikTipi", "btnSatirSutun", "btnGrafikBmp"})
            button(QLatin1String(name)).setEnabled(chartPage);
        for (const char *name : {"btnRaporKaydet", "btnRaporYukle"})
            button(QLatin1String(name)).setEnabled(!chartPage);
    });
    layout->addWidget(d->pages, 1);
    d->pages->setCurrentIndex(0);
    // The table page is already current, so setCurrentIndex(0) emits no signal and the chart
    // buttons have to be disabled here.
    for (const char *name : {"btnGrafikTipi", "btnSatirSutun", "btnGrafikBmp"})
        button(QLatin1String(name)).setEnabled(false);
    refresh();
    resize(1100, 700);
}

TfcubeAnaliz2::~TfcubeAnaliz2() = default;

PivotModel &TfcubeAnaliz2::model() const
{
    return *d->model;
}

// Finds a button by its object name, such as "btnXlsx"; an unknown name is a programming error and
// throws.
QAbstractButton &TfcubeAnaliz2::button(const QString &name) const
{
    for (QAbstractButton *b : d->buttons)
        if (b->objectName() == name)
            return *b;
    throw platform::LogicError(u"Küp raporda düğme yok: "_s + name);
}

QTabWidget &TfcubeAnaliz2::pages() const
{
    return *d->pages;
}

QTableView &TfcubeAnaliz2::table() const
{
    return *d->table;
}

QChart &TfcubeAnaliz2::chart() const
{
    return *d->chart;
}

ChartKind TfcubeAnaliz2::chartKind() const
{
    return d->kind;
}

ChartCategories TfcubeAnaliz2::chartCategories() const
{
    return d->categories;
}

void TfcubeAnaliz2::moveField(int field, PivotArea area, int index)
{
    // `index` is the place of the entry dropped on while the field still
    // stands in the list: moved rightwards within its own area, it goes
    // before that entry once it has left its own place.
    const PivotField &moved = d->model->field(field);
    // With A, B, C, D in one area, B (place 1) dropped on D (index 3) gets index 2, which gives A,
    // C, B, D. Moves to the left, moves from another area and the index -1 are passed on as they
    // are.
    if (moved.area == area && index > moved.areaIndex)
        --index;
    d->model->moveField(field, area, index);
    refresh();
}

// Opens or closes the group whose label was clicked. `row` counts over both parts. Cells in the
// label columns below the header act on the row tree, cells over the values act on the column
// tree, except in the captions' row; clicks elsewhere do nothing. Either table model would serve
// for the lookup, since both hold the same headers.
void TfcubeAnaliz2::labelClicked(int row, int column)
{
    const PivotTableModel &t = *d->tableModel;
    if (row >= t.headerRows() && column < t.labelColumns()) {
        const PivotHeader &h = t.rows().at(row - t.headerRows());
        if (h.kind != PivotHeader::Kind::Value)
            return;
        // The label clicked is the entry's own group or one of its ancestors.
        int node = h.node;
        while (node > 0 && d->model->rowTree()[std::size_t(node)].level > column + 1)
            node = d->model->rowTree()[std::size_t(node)].parent;
        const PivotNode &n = d->model->rowTree()[std::size_t(node)];
        if (node > 0 && n.level == column + 1 && !n.children.empty()) {
            // `h` and `n` refer to data that the change and the reload may replace, so nothing
            // reads them after this.
            d->model->setRowExpanded(node, !n.expanded);
            refresh();
        }
    } else if (row < t.headerRows() - 1 && column >= t.labelColumns()) {
        // With two label columns and two data fields, column 5 gives (5 - 2) / 2 = 1, the second
        // column entry. Any of an entry's data columns can be clicked, not just the first, which
        // carries the text.
        const PivotHeader &h = t.columns().at((column - t.labelColumns()) / t.width());
        if (h.kind != PivotHeader::Kind::Value)
            return;
        int node = h.node;
        // As for the rows, with the header row in place of the label column: row 0 holds labels of
        // level 1.
        while (node > 0 && d->model->columnTree()[std::size_t(node)].level > row + 1)
            node = d->model->columnTree()[std::size_t(node)].parent;
        const PivotNode &n = d->model->columnTree()[std::size_t(node)];
        if (node > 0 && n.level == row + 1 && !n.children.empty()) {
            d->model->setColumnExpanded(node, !n.expanded);
            refresh();
        }
    }
}

// Lets the user tick the values of a field to show. Cancelling leaves the model untouched. On
// acceptance the unticked entries are collected and passed as the hidden values, so the set is
// made from the listed values alone.
void TfcubeAnaliz2::chooseValues(int field)
{
    QDialog dialog(this);
    dialog.setWindowTitle(d->model->field(field).caption);
    auto *box = new QVBoxLayout(&dialog);
    auto *values = new QListWidget(&dialog);
    const QSet<QString> &hidden = d->model->field(field).hiddenValues;
    for (const QString &v : d->model->values(field)) {
        auto *i = new QListWidgetItem(v, values);
        i->setCheckState(hidden.contains(v) ? Qt::Unchecked : Qt::Checked);
    }
    box->addWidget(values);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Tamam"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Vazgeç"_s);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    box->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QSet<QString> chosen;
    for (int i = 0; i < values->count(); ++i)
        if (values->item(i)->checkState() != Qt::Checked)
            chosen.insert(values->item(i)->text());
    d->model->setHiddenValues(field, chosen);
    refresh();
}

// Brings the whole window in line with the pivot model and has to follow each change of it. The
// order matters: the models are reloaded, then widths are measured, then the frozen columns copy
// those widths, and last the scroll position is put back.
void TfcubeAnaliz2::refresh()
{
    for (AreaList *list : d->areas) {
        list->clear();
        for (int f : d->model->fieldsIn(list->area())) {
            const PivotField &field = d->model->field(f);
            // The star shows that some of the field's values are hidden.
            auto *item = new QListWidgetItem(field.hiddenValues.isEmpty() ? field.caption : field.caption + u" *"_s, list);
            // The field's number, by which drops, double clicks and the context menu find the
            // field again.
            item->setData(Qt::UserRole, f);
            item->setToolTip(field.name);
        }
    }
    // The table stays where it was scrolled to (a group collapsed far to
    // the right or down), as far as it still reaches.
    const int across = d->table->horizontalScrollBar()->value(), down = d->table->verticalScrollBar()->value();
    d->headerModel->reload();
    d->tableModel->reload();
    // Both parts take the wider of their columns' widths.
    d->header->resizeColumnsToContents();
    d->table->resizeColumnsToContents();
    // Equal widths keep a column of the header above the same column of the body while both scroll
    // by the same amount.
    for (int c = 0; c < d->tableModel->columnCount(); ++c) {
        const int width = std::max(d->header->columnWidth(c), d->table->columnWidth(c));
        d->header->setColumnWidth(c, width);
        d->table->setColumnWidth(c, width);
    }
    // The frame counts at the top and at the bottom: three rows of 24 pixels in a frame of 1 make
    // 74.
    int height = 2 * d->header->frameWidth();
    for (int r = 0; r < d->headerModel->rowCount(); ++r)
        height += d->header->rowHeight(r);
    d->header->setFixedHeight(height);
    d->corner->freeze(d->headerModel->labelColumns());
    d->labels->freeze(d->tableModel->labelColumns());
    d->table->horizontalScrollBar()->setValue(across);
    d->table->verticalScrollBar()->setValue(down);

    // On the table page the chart is just marked, which spares building it for changes nobody sees
    // there.
    d->chartStale = true;
    if (d->pages->currentIndex() == 1)
        d->buildChart();
}

// Replaces the chart's contents with the pivot as it stands now. The old series and axes go first,
// since those of one chart kind do not fit another.
void TfcubeAnaliz2::Private::buildChart()
{
    chartStale = false;
    // This deletes the series as well, unlike the removal of the axes below.
    chart->removeAllSeries();
    // The chart gives a removed axis up without deleting it.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const PivotChartData data = pivotChartData(*model, categories);
    if (kind == ChartKind::Pie) {
        auto *pie = new QPieSeries;
        // A pie has room for one series, so the first is shown and the others are left out. Each
        // category needs a value at the same index in it. Without any series an empty pie is
        // added.
        if (!data.series.isEmpty()) {
            pie->setName(data.series.first().name);
            for (int i = 0; i < data.categories.size(); ++i)
                pie->append(data.categories.at(i), data.series.first().values.at(i));
        }
        chart->addSeries(pie);
        return;
    }
    // The casts give both branches the common base type that the conditional operator needs.
    QAbstractBarSeries *bars = kind == ChartKind::Bar ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                                      : static_cast<QAbstractBarSeries *>(new QBarSeries);
    // Starting both at 0 keeps the zero line in view: values from 5 to 20 give the range 0 to 20,
    // values from -8 to -2 give -8 to 0.
    double low = 0, high = 0;
    for (const PivotChartSeries &s : data.series) {
        auto *set = new QBarSet(s.name);
        for (double v : s.values) {
            *set << v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    auto *names = new QBarCategoryAxis;
    names->append(data.categories);
    auto *values = new QValueAxis;
    // As low is at most 0 and high at least 0, they are equal only when both are 0; the axis then
    // runs from 0 to 1 instead of having no length.
    values->setRange(low, high > low ? high : low + 1);
    values->setLabelFormat(u"%.0f"_s);
    const bool horizontal = kind == ChartKind::Bar;
    // The axes have to be in the chart before the series is attached to them. Lying bars have
    // their categories at the left and their values at the bottom.
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(names);
    bars->attachAxis(values);
}

namespace {

/// The export's title, asked first: empty when the user gave none.
QString askTitle(const QString &caption)
{
    QString title = caption;
    return framework::u4InputBox(u"Rapor"_s, u"Başlık"_s, title).trimmed().isEmpty() ? QString() : title;
}

/// The file to write, with `suffix` added unless it ends so; empty when cancelled.
QString askFile(const QString &caption, const QString &folder, const QString &filter, const QString &suffix)
{
    QString file = framework::dialogService().saveFileName(framework::FileRequest{caption, folder, filter});
    // For the suffix xlsx, "rapor" becomes "rapor.xlsx" and "rapor.XLSX" stays, while "rapor.xls"
    // becomes "rapor.xls.xlsx". An empty name is left empty, so that callers can tell a cancelled
    // dialog.
    if (!file.isEmpty() && !file.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        file += u'.' + suffix;
    return file;
}

} // namespace

void TfcubeAnaliz2::btnXlsClick()
{
    // There is no writer of the old binary format: the button writes the
    // same workbook as "Tablo XlsX".
    btnXlsxClick();
}

// Asks for the title, with the window's title proposed, then for the file. Leaving either empty
// ends the export before anything is written. The title heads the sheet and is the file dialog's
// caption too.
void TfcubeAnaliz2::btnXlsxClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty())
        return;
    const QString file = askFile(title, QString(), u"MS Excel files (*.XLSX)"_s, u"xlsx"_s);
    if (file.isEmpty())
        return;
    // The message appears only when writeWorkbook() reports success.
    if (framework::writeWorkbook(file, [&](framework::XlsxBook &book) { writePivotSheet(*d->model, title, book); }))
        core::UyariGoster(messages::PivotExcelWritten);
}

void TfcubeAnaliz2::btnXmlClick()
{
    const QString title = askTitle(windowTitle());
    if (title.isEmpty())
        return;
    const QString file = askFile(title, QString(), u"XML files (*.XML)"_s, u"xml"_s);
    if (file.isEmpty())
        return;
    // A file that cannot be written throws here, so the message below is not reached.
    writePivotXml(*d->model, title, file);
    core::UyariGoster(messages::PivotXmlWritten);
}

// Goes through refresh(), which rebuilds the chart at once on its own page and otherwise marks it
// stale for later.
void TfcubeAnaliz2::setChartKind(ChartKind kind)
{
    d->kind = kind;
    refresh();
}

void TfcubeAnaliz2::setChartCategories(ChartCategories categories)
{
    d->categories = categories;
    refresh();
}

void TfcubeAnaliz2::btnGrafikBmpClick()
{
    const QString file = askFile(u"Grafik Bmp"_s, QString(), u"BMP files (*.bmp)"_s, u"bmp"_s);
    if (file.isEmpty())
        return;
    // Makes the picture agree with the pivot when the chart has not been rebuilt since the last
    // change.
    d->showChartIfStale();
    // The view is captured as a widget, so the picture has the size the chart has in the window.
    const QImage image = d->chartView->grab().toImage();
    if (!image.save(file, "BMP"))
        throw platform::UserError(u"%1 yazılamadı"_s.arg(file));
    core::UyariGoster(messages::PivotBmpWritten);
}

void TfcubeAnaliz2::btnRaporKaydetClick()
{
    const QString file = askFile(u"Rapor Kaydet"_s, parameters::ReportFolder.read(*d->session),
                                 u"Küp Rapor Dosyası (*.ini)"_s, u"ini"_s);
    if (!file.isEmpty())
        savePivotLayout(*d->model, file);
}

void TfcubeAnaliz2::btnRaporYukleClick()
{
    const QString file = framework::dialogService().openFileName(framework::FileRequest{
        u"Rapor Yükle"_s, parameters::ReportFolder.read(*d->session), u"Küp Rapor Dosyası (*.ini)"_s});
    // A cancelled dialog gives an empty name and a failed load changes nothing, so in neither case
    // is there anything to refresh.
    if (!file.isEmpty() && loadPivotLayout(*d->model, file))
        refresh();
}

void TfcubeAnaliz2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Opens the window for a set of rows. The lists are matched by position and `names` sets the
// number of fields: for three names and two captions, the third field is captioned with its name.
// A missing area or summary is passed as -1, and surplus entries are ignored.
TfcubeAnaliz2 *cubeAnaliz2Ac(core::Session &session, const platform::Dataset &rows, const QString &title,
                             const QStringList &names, const QStringList &captions, const QList<int> &areas,
                             const QList<int> &summaries)
{
    QList<PivotFieldSpec> fields;
    for (int i = 0; i < names.size(); ++i)
        fields << PivotFieldSpec{names.at(i), captions.value(i, names.at(i)), areas.value(i, -1), summaries.value(i, -1)};
    // The window deletes itself when closed, so the caller gets a pointer that it does not own and
    // that is valid only until then.
    auto *form = new TfcubeAnaliz2(session, std::make_unique<PivotModel>(rows, fields), title);
    framework::openChildWindow(form);
    return form;
}

} // namespace vexa::printing::pivot
