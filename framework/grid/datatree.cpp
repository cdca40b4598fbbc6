/*
 * Shows a dataset's records as a tree and keeps the focused node and the dataset's cursor on the
 * same record. TreeModel turns record numbers into indexes over a RecordTree, with record 0
 * standing for the root, and reads cell values from the dataset as they are drawn. Changes of the
 * dataset arrive in follow(), which rebuilds the tree, repaints or moves the focus; a move by the
 * user goes the other way, through currentChanged. The syncing flag keeps the first path from
 * starting the second. setDataset and addColumn both end in reload(), so they can come in either
 * order.
 */
#include "framework/grid/datatree.h"

#include "framework/grid/recordtree.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/fieldvalue.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace vexa::framework {

using platform::Dataset;
using platform::DatasetChange;

namespace {

/// The nodes of a RecordTree as an item model; an index's internal id is
/// its record number.
class TreeModel : public QAbstractItemModel
{
public:
    // Keeps a reference to the tree's own column list, so a column added there is seen here
    // without being handed over.
    TreeModel(const std::vector<DataTree::Column> &columns, QObject *parent)
        : QAbstractItemModel(parent)
        , m_columns(columns)
    {
    }

    void reload(Dataset *dataset, const QString &keyField, const QString &parentField)
    {
        beginResetModel();
        m_dataset = dataset;
        m_tree = dataset ? RecordTree::build(*dataset, keyField, parentField) : RecordTree();
        endResetModel();
    }

    const RecordTree &tree() const { return m_tree; }

    // Record numbers start at 1; 0 or a number past the last gives the invalid index, which Qt
    // reads as the root.
    QModelIndex indexOf(int recNo) const
    {
        if (recNo < 1 || recNo > m_tree.recordCount())
            return QModelIndex();
        return createIndex(m_tree.row(recNo), 0, quintptr(recNo));
    }
    static int recordOf(const QModelIndex &index) { return index.isValid() ? int(index.internalId()) : 0; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        // An invalid parent becomes record 0, whose children are taken as the top nodes. With
        // children {4, 9} under a node, row 1 gives an index that carries 9.
        const std::vector<int> &below = m_tree.children(recordOf(parent));
        if (row < 0 || row >= int(below.size()) || column < 0 || column >= columnCount())
            return QModelIndex();
        return createIndex(row, column, quintptr(below[std::size_t(row)]));
    }

    QModelIndex parent(const QModelIndex &child) const override
    {
        return indexOf(m_tree.parent(recordOf(child)));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Children hang from the first column alone, as Qt's tree views expect; the other cells of
        // a row report none.
        if (parent.column() > 0)
            return 0;
        return int(m_tree.children(recordOf(parent)).size());
    }

    int columnCount(const QModelIndex & = QModelIndex()) const override { return int(m_columns.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const platform::Field *field = fieldOf(index.column());
        const int recNo = recordOf(index);
        if (!field || recNo < 1)
            return QVariant();
        if (role == Qt::DisplayRole)
            return platform::DisplayFormatter::displayText(*field, m_dataset->valueAt(recNo, field->index()));
        if (role == Qt::TextAlignmentRole && platform::fieldvalue::isNumber(field->type()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return QVariant();
        const DataTree::Column &column = m_columns[std::size_t(section)];
        if (!column.caption.isEmpty())
            return column.caption;
        const platform::Field *field = fieldOf(section);
        return field ? field->label() : column.fieldName;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Marks a leaf, so that the view need not ask for its children.
        return m_tree.hasChildren(recordOf(index)) ? flags : flags | Qt::ItemNeverHasChildren;
    }

private:
    // Looks the field up by name at each call instead of keeping a pointer. With a closed dataset
    // or an unknown field it gives nullptr: data() then leaves the cell blank and headerData()
    // falls back to the column's field name.
    const platform::Field *fieldOf(int column) const
    {
        if (!m_dataset || !m_dataset->isActive() || column < 0 || column >= columnCount())
            return nullptr;
        return m_dataset->findField(m_columns[std::size_t(column)].fieldName);
    }

    const std::vector<DataTree::Column> &m_columns;
    Dataset *m_dataset = nullptr;
    RecordTree m_tree;
};

} // namespace

struct DataTree::Private
{
    DataTree *self;
    std::vector<Column> columns;
    TreeModel *model = nullptr;
    Dataset *dataset = nullptr;
    QString keyField;
    QString parentField;
    Dataset::Subscription subscription;
    bool syncing = false;

    void reload()
    {
        // A closed dataset is handed over as none, which empties the tree. The reset has to come
        // first: it drops the focus, and only after it does the header have a section for a new
        // column.
        model->reload(dataset && dataset->isActive() ? dataset : nullptr, keyField, parentField);
        applyColumns();
        showCurrent();
    }

    void applyColumns()
    {
        for (int c = 0; c < int(columns.size()); ++c) {
            self->setColumnHidden(c, !columns[std::size_t(c)].visible);
            if (columns[std::size_t(c)].width > 0)
                self->setColumnWidth(c, columns[std::size_t(c)].width);
        }
    }

    /// Shows the dataset's current record as the focused node.
    void showCurrent()
    {
        const int recNo = dataset && dataset->isActive() ? dataset->recNo() : 0;
        // Already there. This also ends the round trip when the user's own move comes back as
        // Scrolled.
        if (recNo == TreeModel::recordOf(self->currentIndex()))
            return;
        const QModelIndex index = model->indexOf(recNo);
        // The focus change below fires currentChanged; the flag stops that handler from moving the
        // dataset's cursor. For record 0 the index is invalid and the focus is cleared.
        syncing = true;
        self->setCurrentIndex(index);
        // scrollTo also expands the node's closed parents.
        if (index.isValid())
            self->scrollTo(index);
        syncing = false;
    }

    void follow(const DatasetChange &change)
    {
        using Kind = DatasetChange::Kind;
        switch (change.kind) {
        // Each of these can alter a record's key or parent, or shift the record numbers the
        // indexes carry, so the tree is built again.
        case Kind::Reset:
        case Kind::RowInserted:
        case Kind::RowRemoved:
        case Kind::RowChanged:
            reload();
            break;
        case Kind::LayoutChanged:
            // Cells are drawn from the fields as they are now: a new display
            // format or label needs a repaint, not a new tree.
            Q_EMIT model->headerDataChanged(Qt::Horizontal, 0, std::max(0, model->columnCount() - 1));
            self->viewport()->update();
            break;
        case Kind::Scrolled:
            showCurrent();
            break;
        default:
            break;
        }
    }
};

DataTree::DataTree(QWidget *parent)
    : QTreeView(parent)
    , d(std::make_unique<Private>())
{
    d->self = this;
    d->model = new TreeModel(d->columns, this);
    setModel(d->model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // Connected after setModel, since that call creates the selection model listened to here.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        const int recNo = TreeModel::recordOf(current);
        // Leaves out moves that came from the dataset, a cleared focus and a record the cursor is
        // already on.
        if (d->syncing || recNo < 1 || !d->dataset || recNo == d->dataset->recNo())
            return;
        runControlEvent([&] { d->dataset->setRecNo(recNo); });
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const int recNo = TreeModel::recordOf(index))
            Q_EMIT recordDoubleClicked(recNo);
    });
}

DataTree::~DataTree() = default;

void DataTree::setDataset(platform::Dataset *dataset, const QString &keyField, const QString &parentField)
{
    // The old dataset is let go first, so none of its changes reach follow() once the members
    // below describe the new one.
    d->subscription.reset();
    d->dataset = dataset;
    d->keyField = keyField;
    d->parentField = parentField;
    if (dataset)
        d->subscription = dataset->subscribe([this](const DatasetChange &change) { d->follow(change); });
    d->reload();
}

platform::Dataset *DataTree::dataset() const { return d->dataset; }

// The reference points into a vector and holds only until the next addColumn. Changes made through
// it show after rebuild().
DataTree::Column &DataTree::addColumn(const QString &fieldName, const QString &caption, int width)
{
    d->columns.push_back(Column{fieldName, caption, width, true});
    d->reload();
    return d->columns.back();
}

int DataTree::columnCount() const { return int(d->columns.size()); }

DataTree::Column &DataTree::column(int index)
{
    return d->columns.at(std::size_t(index));
}

void DataTree::rebuild()
{
    d->reload();
}

const RecordTree &DataTree::shape() const { return d->model->tree(); }

int DataTree::currentRecord() const { return TreeModel::recordOf(currentIndex()); }

// The focus moves with syncing off, so currentChanged takes the dataset's cursor along. A number
// without a node changes nothing.
void DataTree::setCurrentRecord(int recNo)
{
    const QModelIndex index = d->model->indexOf(recNo);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

bool DataTree::locate(const QString &fieldName, const QString &prefix)
{
    Dataset *dataset = d->dataset;
    if (!dataset || !dataset->isActive() || !dataset->findField(fieldName))
        return false;
    // Only the dataset is asked to move; the focus follows when its Scrolled change reaches
    // showCurrent().
    return dataset->locate(fieldName, prefix,
                           platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
}

void DataTree::keyPressEvent(QKeyEvent *event)
{
    const bool right = event->key() == Qt::Key_Right;
    if ((!right && event->key() != Qt::Key_Left) || event->modifiers() != Qt::NoModifier) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Accepted even when nothing can move, so the key does not travel on to the parent widget.
    event->accept();
    // The focus may sit in any column, but children and the expanded state belong to column 0.
    const QModelIndex current = currentIndex().siblingAtColumn(0);
    if (!current.isValid())
        return;
    const bool children = d->model->rowCount(current) > 0;
    if (right) {
        if (!children)
            return;
        if (!isExpanded(current))
            expand(current);
        else
            setCurrentIndex(d->model->index(0, 0, current));
        return;
    }
    // A leaf or a closed node steps to its parent; on a closed top node Left does nothing.
    if (children && isExpanded(current))
        collapse(current);
    else if (current.parent().isValid())
        setCurrentIndex(current.parent());
}

} // namespace vexa::framework
