#include "platform/data/datasetmodel.h"

#include "platform/data/displayformatter.h"

#include <utility>

namespace vexa::platform {

using Kind = DatasetChange::Kind;

namespace {

/// The display text of a record's field, written into its variant in place.
/// QVariant(const QString &) copies a text: an atomic count up, and down
/// again for the text given, per cell a grid reads; a null text has no count
/// to touch. A new variant holds its text unshared, so the text is assigned
/// where it stands, as setValue() does once it has compared the types and
/// data() once it has called detach(), which together cost as much as the
/// rest of a text cell. The one variant, returned by name, is made in the
/// caller's place.
QVariant displayText(const Dataset &dataset, int recNo, const Field &field)
{
    QVariant variant{QString()};
    QString &text = *static_cast<QString *>(const_cast<void *>(variant.constData()));
    if (DisplayFormatter::showsValueText(field, field.displayFormat()))
        text = dataset.valueTextAt(recNo, field.index());
    else
        text = DisplayFormatter::displayText(field, dataset.valueAt(recNo, field.index()));
    return variant;
}

} // namespace

DatasetModel::DatasetModel(Dataset &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
    rebuildColumns();
    m_rows = m_dataset.recordCount();
    m_subscription = m_dataset.subscribe([this](const DatasetChange &change) { follow(change); });
}

DatasetModel::~DatasetModel() = default;

QModelIndex DatasetModel::index(int row, int column, const QModelIndex &parent) const
{
    // As the base's, without its calls of rowCount() and columnCount(): a
    // grid asks for an index per cell it reads.
    if (parent.isValid() || row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()))
        return QModelIndex();
    return createIndex(row, column);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    const Field *field = index.isValid() && index.row() < m_rows ? fieldOfColumn(index.column()) : nullptr;
    if (!field)
        return QVariant();
    const int recNo = recordOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(m_dataset, recNo, *field);
    case Qt::EditRole:
        return m_dataset.valueAt(recNo, field->index());
    case Qt::CheckStateRole:
        if (field->type() != FieldType::Boolean)
            return QVariant();
        return m_dataset.valueAt(recNo, field->index()).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (field->type() == FieldType::Float || field->type() == FieldType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const Field *field = fieldOfColumn(section);
    return field ? QVariant(field->label()) : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int DatasetModel::columnOfField(const Field &field) const
{
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c] == field.index())
            return int(c);
    }
    return -1;
}

int DatasetModel::currentRow() const
{
    return m_dataset.isActive() ? rowOfRecord(m_dataset.recNo()) : -1;
}

void DatasetModel::setCurrentRow(int row)
{
    m_dataset.setRecNo(recordOfRow(row));
}

void DatasetModel::follow(const DatasetChange &change)
{
    const int row = rowOfRecord(change.recNo);
    switch (change.kind) {
    case Kind::Reset:
    case Kind::LayoutChanged:
        reset();
        break;
    case Kind::RowAboutToBeInserted:
        beginInsertRows(QModelIndex(), row, row);
        break;
    case Kind::RowInserted:
        ++m_rows;
        endInsertRows();
        break;
    case Kind::RowAboutToBeRemoved:
        beginRemoveRows(QModelIndex(), row, row);
        break;
    case Kind::RowRemoved:
        --m_rows;
        endRemoveRows();
        break;
    case Kind::RowChanged:
        if (!m_columns.empty())
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        break;
    case Kind::FieldChanged:
        if (const int column = change.field ? columnOfField(*change.field) : -1; column >= 0)
            Q_EMIT dataChanged(index(row, column), index(row, column));
        break;
    case Kind::Scrolled:
        Q_EMIT currentRowChanged(currentRow());
        break;
    case Kind::StateChanged:
    case Kind::UpdateRecord:
        break;
    }
}

void DatasetModel::reset()
{
    beginResetModel();
    rebuildColumns();
    m_rows = m_dataset.recordCount();
    endResetModel();
    Q_EMIT currentRowChanged(currentRow());
}

void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    for (int i = 0; i < m_dataset.fieldCount(); ++i) {
        if (m_dataset.field(i).isVisible())
            m_columns.push_back(i);
    }
}

} // namespace vexa::platform
