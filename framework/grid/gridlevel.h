#pragma once

#include "framework/grid/gridband.h"
#include "framework/grid/gridcolumn.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/dataset.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexa::framework {

/// One level of a grid, without a window: a dataset, the columns that show
/// its fields, bands, an optional grouping column, footer summaries and an
/// optional detail level whose records belong to a master record by a pair
/// of link fields. The grid widget draws levels; the grid search walks them.
///
/// Records are the dataset's 1-based record numbers. The records of a detail
/// level are those whose detail field equals the master record's master
/// field, in dataset order; what a detail level shows are the records of the
/// master level's current record. The focused level is kept by the top level
/// for the whole tree. The datasets must outlive the levels.
class GridLevel
{
public:
    enum class NameMatch { Exact, IgnoreCase };

    /// The records of a group: rows whose grouping column shows one text;
    /// under an outer level, the groups of the next level within it.
    struct Group
    {
        QString text;
        /// Every record of the group, in the order its subgroups show them.
        std::vector<int> records;
        /// The grouping column; -1 for the one group of an ungrouped level.
        int column = -1;
        /// The groups of the next grouping column, empty at the innermost.
        std::vector<Group> subgroups;
    };

    GridLevel(const QString &name, platform::Dataset &dataset);
    ~GridLevel();
    GridLevel(const GridLevel &) = delete;
    GridLevel &operator=(const GridLevel &) = delete;

    const QString &name() const;
    platform::Dataset &dataset() const;

    GridColumn &addColumn(const QString &fieldName, const QString &caption = QString(), int width = 0);
    int columnCount() const;
    GridColumn &column(int index);
    const GridColumn &column(int index) const;
    /// The first column bound to the field, -1 when none.
    int findColumn(const QString &fieldName, NameMatch match = NameMatch::Exact) const;
    /// Removes every column, bands and grouping included.
    void clearColumns();
    /// The caption shown for a column: its own, else its field's label.
    QString captionOf(int column) const;
    /// The dataset field of a column, or nullptr when the dataset lacks it.
    platform::Field *fieldOf(int column) const;

    /// The colours the level's view is painted with (empty: the grid's).
    void setColors(const GridColors &colors);
    const GridColors &colors() const;
    /// What a user may do in the level's view.
    GridViewOptions &options();
    const GridViewOptions &options() const;

    void addBand(const GridBand &band);
    const std::vector<GridBand> &bands() const;

    /// Groups the shown records by columns, the outermost first, each level
    /// within the groups of the one before (a column given twice or not of
    /// the level is left out); none: no grouping.
    void setGroupColumns(const std::vector<int> &columns);
    const std::vector<int> &groupColumns() const;
    /// Groups by one column (-1: no grouping).
    void setGroupColumn(int column);
    /// The outermost grouping column, -1 when the level is not grouped.
    int groupColumn() const;
    /// The shown records in groups of the outermost grouping column, each
    /// holding the groups of the next, in order of first appearance; one
    /// group holding every record when the level is not grouped.
    std::vector<Group> groups() const;
    /// Whether a grouped level's view shows the groups' records and footers
    /// ("Grup Aç") or only their header rows ("Grup Kapat"); a grid takes a
    /// change up at its rebuild().
    void setGroupsExpanded(bool expanded);
    bool groupsExpanded() const;

    /// A record's own colours, over the columns' and the view's.
    struct RowColours
    {
        QColor background;
        QColor text;
    };
    /// The colours of record `recNo` (1-based) of the dataset, or none: the
    /// view's. Empty: every row in the view's colours.
    std::function<std::optional<RowColours>(int recNo)> rowColours;
    /// What a click on the heading of column `column` does in the level's
    /// view, through the event dispatcher. Empty: nothing.
    std::function<void(int column)> headingClicked;

    /// Whether the level shows record `recNo` (1-based) of its dataset: a
    /// window's own filter over its rows. Empty: every record. A grid takes
    /// a change up at its rebuild().
    std::function<bool(int recNo)> recordShown;

    /// The records the level shows: all of its dataset's, or for a detail
    /// level those of the master's current record; those `recordShown`
    /// lets through.
    std::vector<int> records() const;
    /// The summary of a column over records, by the column's footer kind
    /// (`kind` chooses another, e.g. the group footer's); null for None or
    /// a column without a field. Count counts non-null values.
    QVariant summary(int column, const std::vector<int> &records, SummaryKind kind) const;
    /// A summary as text, through the column's summary format.
    QString summaryText(int column, const QVariant &value) const;
    /// The text a cell shows, through the one formatter.
    QString displayText(int column, int recNo) const;
    /// Whether any column has a footer, or a group footer, summary.
    bool hasFooter() const;
    bool hasGroupFooter() const;

    /// Adds the detail level (replacing one there was). Its records of a
    /// master record are those whose `detailField` equals `masterField`.
    GridLevel &setDetail(const QString &name, platform::Dataset &dataset, const QString &masterField,
                         const QString &detailField);
    GridLevel *detail() const;
    GridLevel *master() const;
    /// The records of this (detail) level that belong to a master record;
    /// every record at the top level; those `recordShown` lets through.
    std::vector<int> recordsOf(int masterRecNo) const;

    /// The level whose record has the focus in the whole tree (the top one
    /// until another is focused).
    GridLevel *focusedLevel() const;
    /// Focuses a record: the master's record first when it is given, then
    /// this level's; the datasets' cursors move, and this level gets the focus.
    void focusRecord(int recNo, int masterRecNo = 0);
    /// Makes this level the focused one without moving a cursor.
    void setFocused();

private:
    std::vector<Group> groupsOf(const std::vector<int> &records, std::size_t depth) const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
