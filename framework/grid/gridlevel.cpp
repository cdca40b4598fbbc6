/*
 * Holds one level of a grid with its columns, bands, grouping and options, and works out which
 * records it shows, how they group and what their summaries come to. records() picks the rows,
 * groups() splits them by display text, and summary() and summaryText() turn a set of rows into a
 * value and its text. Columns are known by index and find their fields by name at each call. A
 * detail level is owned by its master and picks its rows by the master's current record. The
 * focused level is kept once, at the top of the chain.
 */
#include "framework/grid/gridlevel.h"

#include "platform/data/displayformatter.h"
#include "platform/data/fieldvalue.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace vexa::framework {

using platform::Dataset;
using platform::DisplayFormatter;
using platform::Field;
using platform::FieldType;

struct GridLevel::Private
{
    QString name;
    Dataset *dataset;
    std::vector<GridColumn> columns;
    std::vector<GridBand> bands;
    /// Outermost first.
    std::vector<int> groupColumns;
    bool groupsExpanded = true;
    GridColors colors;
    GridViewOptions options;
    GridLevel *master = nullptr;
    std::unique_ptr<GridLevel> detail;
    QString masterField;
    QString detailField;
    // Used on the top level only, where topOf() leads; nullptr means that the top level itself has
    // the focus.
    GridLevel *focused = nullptr;
};

GridLevel::GridLevel(const QString &name, Dataset &dataset)
    : d(std::make_unique<Private>())
{
    d->name = name;
    // A pointer without ownership: the dataset must outlive the level.
    d->dataset = &dataset;
}

GridLevel::~GridLevel() = default;

const QString &GridLevel::name() const { return d->name; }
Dataset &GridLevel::dataset() const { return *d->dataset; }

// The reference holds until the next addColumn or clearColumns, as either can move or destroy the
// stored columns.
GridColumn &GridLevel::addColumn(const QString &fieldName, const QString &caption, int width)
{
    GridColumn column;
    column.fieldName = fieldName;
    column.caption = caption;
    column.width = width;
    d->columns.push_back(column);
    return d->columns.back();
}

int GridLevel::columnCount() const { return int(d->columns.size()); }
GridColumn &GridLevel::column(int index) { return d->columns.at(std::size_t(index)); }
const GridColumn &GridLevel::column(int index) const { return d->columns.at(std::size_t(index)); }

// Of several columns on one field the first is found; -1 means none.
int GridLevel::findColumn(const QString &fieldName, NameMatch match) const
{
    // Field names are identifiers: ignoring case is the plain, not the Turkish, rule.
    const Qt::CaseSensitivity sensitivity = match == NameMatch::IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int c = 0; c < columnCount(); ++c) {
        if (d->columns[std::size_t(c)].fieldName.compare(fieldName, sensitivity) == 0)
            return c;
    }
    return -1;
}

// Bands and grouping refer to columns by index, so they go too; left behind, they would apply to
// whatever columns are added next.
void GridLevel::clearColumns()
{
    d->columns.clear();
    d->bands.clear();
    d->groupColumns.clear();
}

QString GridLevel::captionOf(int column) const
{
    const GridColumn &c = this->column(column);
    if (!c.caption.isEmpty())
        return c.caption;
    const Field *field = fieldOf(column);
    return field ? field->label() : c.fieldName;
}

Field *GridLevel::fieldOf(int column) const
{
    return d->dataset->findField(this->column(column).fieldName);
}

void GridLevel::setColors(const GridColors &colors) { d->colors = colors; }
const GridColors &GridLevel::colors() const { return d->colors; }
GridViewOptions &GridLevel::options() { return d->options; }
const GridViewOptions &GridLevel::options() const { return d->options; }

void GridLevel::addBand(const GridBand &band) { d->bands.push_back(band); }
const std::vector<GridBand> &GridLevel::bands() const { return d->bands; }

// Indexes out of range and repeats are dropped and the order is kept: with four columns, {2, 7, 2,
// 0} becomes {2, 0}. The columns must therefore be added before they are grouped by.
void GridLevel::setGroupColumns(const std::vector<int> &columns)
{
    d->groupColumns.clear();
    for (int column : columns)
        if (column >= 0 && column < columnCount()
            && std::find(d->groupColumns.begin(), d->groupColumns.end(), column) == d->groupColumns.end())
            d->groupColumns.push_back(column);
}

const std::vector<int> &GridLevel::groupColumns() const { return d->groupColumns; }
void GridLevel::setGroupColumn(int column) { setGroupColumns(column >= 0 ? std::vector<int>{column} : std::vector<int>()); }
int GridLevel::groupColumn() const { return d->groupColumns.empty() ? -1 : d->groupColumns.front(); }
void GridLevel::setGroupsExpanded(bool expanded) { d->groupsExpanded = expanded; }
bool GridLevel::groupsExpanded() const { return d->groupsExpanded; }

// Groups stand in the order their texts first appear, not sorted: records 1, 2, 3 with the texts
// B, A, B give B {1, 3} and A {2}. Different values that format to the same text share a group.
// depth must be below the number of group columns.
std::vector<GridLevel::Group> GridLevel::groupsOf(const std::vector<int> &records, std::size_t depth) const
{
    std::vector<Group> result;
    const int column = d->groupColumns[depth];
    // Holds positions, not pointers, since result may move its groups as it grows.
    QHash<QString, std::size_t> byText;
    for (int recNo : records) {
        const QString text = displayText(column, recNo);
        const auto found = byText.constFind(text);
        std::size_t at = result.size();
        if (found == byText.cend()) {
            byText.insert(text, at);
            result.push_back(Group{text, {}, column, {}});
        } else {
            at = *found;
        }
        result[at].records.push_back(recNo);
    }
    if (depth + 1 < d->groupColumns.size()) {
        for (Group &group : result) {
            group.subgroups = groupsOf(group.records, depth + 1);
            // The records in the order the subgroups show them.
            group.records.clear();
            for (const Group &sub : group.subgroups)
                group.records.insert(group.records.end(), sub.records.begin(), sub.records.end());
        }
    }
    return result;
}

std::vector<GridLevel::Group> GridLevel::groups() const
{
    // Without grouping there is still one group, with column -1 and no text, even when it holds no
    // records.
    if (d->groupColumns.empty())
        return {Group{QString(), records(), -1, {}}};
    return groupsOf(records(), 0);
}

// A detail level shows nothing while its master is closed or empty. The 0 passed for a top level
// is not used by recordsOf.
std::vector<int> GridLevel::records() const
{
    if (!d->master)
        return recordsOf(0);
    const Dataset &master = d->master->dataset();
    return master.isActive() && !master.isEmpty() ? recordsOf(master.recNo()) : std::vector<int>();
}

// Walks the whole dataset at each call and keeps dataset order. An empty recordShown lets every
// record through.
std::vector<int> GridLevel::recordsOf(int masterRecNo) const
{
    std::vector<int> result;
    const Dataset &ds = *d->dataset;
    if (!ds.isActive())
        return result;
    if (!d->master) {
        result.reserve(std::size_t(ds.recordCount()));
        for (int r = 1; r <= ds.recordCount(); ++r)
            if (!recordShown || recordShown(r))
                result.push_back(r);
        return result;
    }
    const Field *masterField = d->master->dataset().findField(d->masterField);
    const Field *detailField = ds.findField(d->detailField);
    if (!masterField || !detailField || masterRecNo < 1)
        return result;
    const QVariant key = d->master->dataset().valueAt(masterRecNo, masterField->index());
    // A null key has no details, not even records whose own field is null.
    if (key.isNull())
        return result;
    for (int r = 1; r <= ds.recordCount(); ++r) {
        const QVariant value = ds.valueAt(r, detailField->index());
        // Keys are compared as text, so the two fields may differ in type: the integer 12 matches
        // the string "12".
        if (!value.isNull() && value.toString() == key.toString() && (!recordShown || recordShown(r)))
            result.push_back(r);
    }
    return result;
}

QVariant GridLevel::summary(int column, const std::vector<int> &records, SummaryKind kind) const
{
    // The window's own figure replaces the computed one only when the kind asked for is the
    // column's footer kind. A column whose footer is None never has footerValue called.
    if (const GridColumn &shown = this->column(column); shown.footerValue && kind != SummaryKind::None && kind == shown.footer)
        return shown.footerValue(records);
    const Field *field = kind == SummaryKind::None ? nullptr : fieldOf(column);
    if (!field)
        return QVariant();
    const bool whole = field->type() == FieldType::Integer;
    int count = 0;
    double sum = 0;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (int recNo : records) {
        const QVariant value = d->dataset->valueAt(recNo, field->index());
        // Nulls are left out altogether: over 5, null and 7, Count gives 2 and Average gives 6.
        if (value.isNull())
            continue;
        ++count;
        // Count needs no number, so it works on text fields as well.
        if (kind == SummaryKind::Count)
            continue;
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            continue;
        sum += number;
        low = std::min(low, number);
        high = std::max(high, number);
    }
    switch (kind) {
    case SummaryKind::Count:
        return qlonglong(count);
    case SummaryKind::Sum:
        // The result's type matters later: summaryText tells whole numbers from fractions by
        // LongLong or Double. Over no values Sum is 0.
        return whole ? QVariant(qlonglong(sum)) : QVariant(sum);
    case SummaryKind::Min:
        // Without a value the result is null, so the starting limit never shows as a minimum.
        return count ? (whole ? QVariant(qlonglong(low)) : QVariant(low)) : QVariant();
    case SummaryKind::Max:
        return count ? (whole ? QVariant(qlonglong(high)) : QVariant(high)) : QVariant();
    case SummaryKind::Average:
        // Stays a double on Integer fields too: 1 and 2 average to 1.5.
        return count ? QVariant(sum / count) : QVariant();
    case SummaryKind::None:
        break;
    }
    return QVariant();
}

QString GridLevel::summaryText(int column, const QVariant &value) const
{
    if (value.isNull())
        return QString();
    QString format = this->column(column).summaryFormat;
    if (format.isEmpty()) {
        // The field's own format is borrowed for a Double only. A count of 3 under a field with
        // the format ",0.00" is thus written as a plain whole number, unless the column sets a
        // summaryFormat.
        if (const Field *field = fieldOf(column); field && value.typeId() == QMetaType::Double)
            format = field->displayFormat();
    }
    const bool whole = value.typeId() == QMetaType::LongLong;
    if (format.isEmpty())
        return platform::fieldvalue::text(value, whole ? FieldType::Integer : FieldType::Float);
    if (whole)
        return DisplayFormatter::formatNumber(qint64(value.toLongLong()), format);
    return DisplayFormatter::formatNumber(value.toDouble(), format);
}

QString GridLevel::displayText(int column, int recNo) const
{
    const Field *field = fieldOf(column);
    return field ? DisplayFormatter::displayText(*field, d->dataset->valueAt(recNo, field->index())) : QString();
}

bool GridLevel::hasFooter() const
{
    return std::any_of(d->columns.begin(), d->columns.end(),
                       [](const GridColumn &c) { return c.footer != SummaryKind::None; });
}

bool GridLevel::hasGroupFooter() const
{
    return std::any_of(d->columns.begin(), d->columns.end(),
                       [](const GridColumn &c) { return c.groupFooter != SummaryKind::None; });
}

// An earlier detail is destroyed together with the levels beneath it, so references to it end
// here.
GridLevel &GridLevel::setDetail(const QString &name, Dataset &dataset, const QString &masterField,
                                const QString &detailField)
{
    d->detail = std::make_unique<GridLevel>(name, dataset);
    d->detail->d->master = this;
    d->detail->d->masterField = masterField;
    d->detail->d->detailField = detailField;
    return *d->detail;
}

GridLevel *GridLevel::detail() const { return d->detail.get(); }
GridLevel *GridLevel::master() const { return d->master; }

namespace {
GridLevel &topOf(const GridLevel &level)
{
    const GridLevel *top = &level;
    while (top->master())
        top = top->master();
    // The cast lets const methods hand out the top level and reach the focus stored there.
    return const_cast<GridLevel &>(*top);
}
} // namespace

GridLevel *GridLevel::focusedLevel() const
{
    GridLevel &top = topOf(*this);
    return top.d->focused ? top.d->focused : &top;
}

void GridLevel::setFocused() { topOf(*this).d->focused = this; }

void GridLevel::focusRecord(int recNo, int masterRecNo)
{
    // The master moves first, because records() of this level depends on the master's current
    // record; whoever reacts to the second move then finds recNo among the right details. A
    // masterRecNo of 0 leaves the master where it is.
    if (d->master && masterRecNo > 0)
        d->master->dataset().setRecNo(masterRecNo);
    d->dataset->setRecNo(recNo);
    setFocused();
}

} // namespace vexa::framework
