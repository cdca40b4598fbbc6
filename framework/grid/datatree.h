#pragma once

#include <QString>
#include <QTreeView>
#include <memory>

namespace vexa::platform {
class Dataset;
}

namespace vexa::framework {

class RecordTree;

/// A read-only tree over a dataset: each record under the record whose key
/// field holds its parent field (RecordTree, which also says what becomes
/// of orphans and loops), one column per bound field, cells in the
/// formatter's text. The tree follows the dataset (changed rows are read
/// again, a moved cursor is shown with its parents expanded) and the
/// focused node moves the dataset's cursor, so the dataset's fields give
/// the current row. Right and Left expand, collapse and step to the first
/// child or the parent. The dataset must outlive the tree.
class DataTree : public QTreeView
{
    Q_OBJECT

public:
    struct Column
    {
        QString fieldName;
        /// Empty: the field's label.
        QString caption;
        /// In pixels; 0 leaves the view's default.
        int width = 0;
        bool visible = true;
    };

    explicit DataTree(QWidget *parent = nullptr);
    ~DataTree() override;

    /// Shows `dataset` (nullptr shows nothing) by its key and parent fields.
    void setDataset(platform::Dataset *dataset, const QString &keyField, const QString &parentField);
    platform::Dataset *dataset() const;

    Column &addColumn(const QString &fieldName, const QString &caption = QString(), int width = 0);
    int columnCount() const;
    Column &column(int index);
    /// Takes up changed captions, widths and visibility of the columns.
    void rebuild();

    /// The tree as it stands.
    const RecordTree &shape() const;
    /// The focused node's record, 0 when none.
    int currentRecord() const;
    /// Focuses a record's node, expanding its parents.
    void setCurrentRecord(int recNo);
    /// Focuses the first record (in dataset order) whose field begins with
    /// `prefix`, ignoring case by the Turkish rules; false, and nothing
    /// moves, when none does or the dataset has no such field.
    bool locate(const QString &fieldName, const QString &prefix);

Q_SIGNALS:
    void recordDoubleClicked(int recNo);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
