#pragma once

#include "platform/data/dataset.h"

#include <QAbstractTableModel>
#include <vector>

namespace vexa::platform {

/// A table model over a dataset for grids: one column per visible field,
/// headed by its label, one row per record. It follows the dataset's
/// inserts, deletes, posts and cursor moves; the display text comes from
/// DisplayFormatter, the edit role gives the stored value and boolean fields
/// answer the check-state role. The dataset must outlive the model.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(Dataset &dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    Dataset &dataset() const { return m_dataset; }
    /// The field shown in a column, or nullptr.
    const Field *fieldOfColumn(int column) const
    {
        if (column < 0 || column >= int(m_columns.size()) || m_columns[std::size_t(column)] >= m_dataset.fieldCount())
            return nullptr;
        return &m_dataset.field(m_columns[std::size_t(column)]);
    }
    /// The column showing a field, or -1 when it is hidden.
    int columnOfField(const Field &field) const;

    /// The row of a record number and back: rows count from 0, records from 1.
    static int rowOfRecord(int recNo) { return recNo - 1; }
    static int recordOfRow(int row) { return row + 1; }

    /// The row of the dataset's current record, -1 when there is none.
    int currentRow() const;
    /// Moves the dataset to the row's record (posting a pending edit first).
    void setCurrentRow(int row);

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    void follow(const DatasetChange &change);
    void reset();
    void rebuildColumns();

    Dataset &m_dataset;
    std::vector<int> m_columns;
    int m_rows = 0;
    Dataset::Subscription m_subscription;
};

} // namespace vexa::platform
