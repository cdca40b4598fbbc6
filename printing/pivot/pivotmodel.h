#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing::pivot {

/// Where a field stands: the numbers are the caller's (cubeAnaliz2Ac).
enum class PivotArea { Column = 0, Row = 1, Filter = 2, Data = 3 };
enum class PivotSummary { Sum = 0, Count = 1, Average = 2 };
enum class PivotSort { Ascending, Descending };

/// What the caller asks of one field: the dataset's column, its caption,
/// its starting area and its summary (a number outside the enum's keeps the
/// default: the filter area, the sum).
struct PivotFieldSpec
{
    QString fieldName;
    QString caption;
    int area = -1;
    int summary = -1;
};

/// One field of the pivot. `name` is the field's column with "_" and its
/// position appended ("TUTAR_3").
struct PivotField
{
    QString name;
    QString fieldName;
    QString caption;
    PivotArea area = PivotArea::Filter;
    /// The place within its area (0 first).
    int areaIndex = 0;
    PivotSummary summary = PivotSummary::Sum;
    PivotSort sort = PivotSort::Ascending;
    /// The value texts whose rows are left out ("(boş değer)" for empty ones).
    QSet<QString> hiddenValues;
};

/// The text that stands for an empty value.
QString emptyValueText();

/// One axis of the pivot (its rows or its columns): a tree whose root is the
/// grand total and whose level n holds the values of the axis's n-th field.
struct PivotNode
{
    int parent = -1;
    int level = 0;
    /// The value's rank among its field's values (sort order), -1 at the root.
    int value = -1;
    QString text;
    bool expanded = true;
    std::vector<int> children;
};

/// An entry the table shows along an axis: a node itself (a leaf, or a
/// collapsed group), a group's total after its members, or the grand total.
struct PivotHeader
{
    int node = 0;
    enum class Kind { Value, GroupTotal, GrandTotal } kind = Kind::Value;
    /// The texts by level: a node's own text at its level, its ancestors'
    /// texts only where it is the first entry shown within them.
    QStringList texts;
    bool expandable = false;
};

/// The pivot over a copy of the caller's rows, taken once: rearranging,
/// filtering and expanding recompute from the copy and never read the
/// caller's dataset again. Headless; the window (TfcubeAnaliz2) shows it.
class PivotModel
{
public:
    /// Copies `rows` (the caller's dataset is read by record number and
    /// neither moved nor closed). A field the dataset lacks is a LogicError.
    PivotModel(const platform::Dataset &rows, const QList<PivotFieldSpec> &fields);
    ~PivotModel();
    PivotModel(const PivotModel &) = delete;
    PivotModel &operator=(const PivotModel &) = delete;

    int fieldCount() const;
    const PivotField &field(int index) const;
    /// The field named `name` ("TUTAR_3"), or -1.
    int fieldIndex(const QString &name) const;
    /// The fields of an area in their order.
    QList<int> fieldsIn(PivotArea area) const;
    int rowCount() const;

    /// Moves a field into `area` at `index` (clamped; -1 the end).
    void moveField(int field, PivotArea area, int index = -1);
    void setSummary(int field, PivotSummary summary);
    void setSort(int field, PivotSort sort);
    /// The distinct value texts of a field, in its sort order.
    QStringList values(int field) const;
    void setHiddenValues(int field, const QSet<QString> &values);

    const std::vector<PivotNode> &rowTree() const;
    const std::vector<PivotNode> &columnTree() const;
    void setRowExpanded(int node, bool expanded);
    void setColumnExpanded(int node, bool expanded);

    /// The summary of data field `dataIndex` (its place among fieldsIn(Data))
    /// over the rows of a row node and a column node; empty where no row
    /// falls in both.
    std::optional<double> value(int rowNode, int columnNode, int dataIndex) const;

    /// Places several fields at once (a layout read back): each given
    /// field takes the area, place, summary, sort and hidden values of
    /// `placement`; the others keep theirs. One recomputation.
    void arrange(const QList<std::pair<int, PivotField>> &placements);

    /// What the axes show, as expanded now or with every group expanded.
    enum class Expansion { AsShown, All };
    QList<PivotHeader> rowHeaders(Expansion expansion = Expansion::AsShown) const;
    QList<PivotHeader> columnHeaders(Expansion expansion = Expansion::AsShown) const;

    /// Rises with every change of arrangement, filter or expansion.
    int revision() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::printing::pivot
