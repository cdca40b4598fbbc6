/*
 * Builds a pivot table in memory from a dataset's rows. The constructor copies each field into a
 * column; recompute then turns the values of grouped and filtered fields into ranks, grows a row
 * tree and a column tree from them and sums the data fields for each pair of nodes that has rows.
 * Moving, filtering or arranging fields runs recompute again, while sorting, expanding and
 * changing a summary work on the finished result. Node numbers taken from the trees or headers
 * hold until the next recompute, and revision rises with every change.
 */
#include "printing/pivot/pivotmodel.h"

#include "platform/logicerror.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/turkishtext.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace vexa::printing::pivot {

// The one text for null and blank values, so grouping by it or hiding it covers both.
QString emptyValueText()
{
    return u"(boş değer)"_s;
}

namespace {

/// A sum that keeps the low-order part of each addition (Neumaier), so a
/// hundred thousand amounts add up to what their exact sum rounds to.
struct Accumulator
{
    double sum = 0;
    // What rounding has taken from sum so far; it joins the result only in total().
    double compensation = 0;
    // How many values went in, the basis of Count and Average.
    qint64 count = 0;

    // The branch subtracts the larger number first, so the remainder is the part of the smaller
    // one that rounding lost. Adding 1e16, 1 and -1e16 leaves sum at 0 and compensation at 1, so
    // total() gives 1.
    void add(double value)
    {
        const double t = sum + value;
        if (std::fabs(sum) >= std::fabs(value))
            compensation += (sum - t) + value;
        else
            compensation += (value - t) + sum;
        sum = t;
        ++count;
    }
    double total() const { return sum + compensation; }
    /// Takes another's values in: its sum added as one value, the low-order
    /// parts of both kept.
    void merge(const Accumulator &other)
    {
        // add counts the other's sum as a single value, so the count is set right afterwards: 3
        // values merged with 4 make 7.
        const qint64 before = count;
        add(other.sum);
        compensation += other.compensation;
        count = before + other.count;
    }
};

/// One field's column of the copy: numbers (NaN for null) for number
/// fields, whose value codes are made the first time the field groups or
/// filters; for the others each row's value as the code of its text,
/// given while copying, with the distinct values kept once.
struct Column
{
    platform::FieldType type = platform::FieldType::Text;
    std::vector<double> numbers;
    /// The distinct values by code (not for number fields).
    std::vector<QVariant> values;
    /// Whether the codes are ranks in the values' order.
    bool coded = false;
    /// Per row: the code of its value.
    std::vector<int> codes;
    /// The value texts by code.
    QStringList texts;
};

QString shownText(const QString &text)
{
    return text.trimmed().isEmpty() ? emptyValueText() : text;
}

// The text a number is grouped and filtered under.
QString numberText(const Column &column, std::size_t row)
{
    const double n = column.numbers[row];
    if (std::isnan(n))
        return emptyValueText();
    return shownText(column.type == platform::FieldType::Integer
                         ? platform::fieldvalue::text(QVariant(qlonglong(n)), column.type)
                         : platform::fieldvalue::text(QVariant(n), column.type));
}

// NaN, the null, sorts first and equals itself. A plain < with NaN in the list would not be the
// strict weak ordering that sorting requires.
bool numberLess(double x, double y)
{
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) && !std::isnan(y);
    return x < y;
}

/// Orders two values of a non-number column as its type does; null first.
bool valueLess(platform::FieldType type, const QVariant &x, const QVariant &y)
{
    if (!x.isValid() || !y.isValid())
        return !x.isValid() && y.isValid();
    if (type == platform::FieldType::DateTime)
        return x.toDateTime() < y.toDateTime();
    if (type == platform::FieldType::Boolean)
        return x.toBool() < y.toBool();
    return platform::turkish::compare(x.toString(), y.toString()) < 0;
}

/// Turns the codes of first sight into ranks in the values' order.
void makeCodes(Column &column, std::size_t rows)
{
    // Once is enough, as the copied rows do not change after construction.
    if (column.coded)
        return;
    std::vector<double> firstNumbers;
    if (platform::fieldvalue::isNumber(column.type)) {
        QHash<QString, int> ids;
        column.codes.resize(rows);
        column.texts.clear();
        for (std::size_t r = 0; r < rows; ++r) {
            // Numbers are grouped by their text, so two that print alike share a code, and the
            // first one met supplies the number they are sorted by.
            const QString text = numberText(column, r);
            auto it = ids.constFind(text);
            if (it == ids.constEnd()) {
                it = ids.insert(text, int(firstNumbers.size()));
                firstNumbers.push_back(column.numbers[r]);
                column.texts << text;
            }
            column.codes[r] = *it;
        }
    }
    std::vector<int> order(std::size_t(column.texts.size()));
    std::iota(order.begin(), order.end(), 0);
    // Stable, so values that compare equal keep the order in which they were first seen. For a
    // number column firstNumbers is empty only when there are no rows, and then nothing is
    // compared.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return firstNumbers.empty() ? valueLess(column.type, column.values[std::size_t(a)], column.values[std::size_t(b)])
                                    : numberLess(firstNumbers[std::size_t(a)], firstNumbers[std::size_t(b)]);
    });
    std::vector<int> rank(order.size());
    QStringList texts;
    std::vector<QVariant> values;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // rank is the inverse of order. Texts first seen as b, c, a have the codes 0, 1, 2; order
        // is 2, 0, 1, so rank turns b's code 0 into 1 and a's code 2 into 0.
        rank[std::size_t(order[i])] = int(i);
        texts << column.texts.at(order[i]);
        if (firstNumbers.empty())
            values.push_back(column.values[std::size_t(order[i])]);
    }
    column.texts = texts;
    // Moved along with the codes, because addValue looks values up by code to tell the empty one.
    column.values = std::move(values);
    for (int &code : column.codes)
        code = rank[std::size_t(code)];
    column.coded = true;
}

// Packs two ints into one key without collisions: (1, 2) gives 0x100000002. The cast of b to
// quint32 keeps a sign from spreading into a's half.
quint64 pairKey(int a, int b)
{
    return (quint64(quint32(a)) << 32) | quint32(b);
}

/// One axis while it is built: its tree and the child lookup.
struct Axis
{
    // Node 0 is the root and stands for the grand total; a parent comes before its children.
    std::vector<PivotNode> nodes;
    // Node number by parent node and value code.
    QHash<quint64, int> children;
    /// The collapsed groups by their path of value texts, kept over rebuilds.
    QSet<QString> collapsed;

    // Leaves the root alone in the tree, so node numbers handed out earlier are void.
    void reset()
    {
        nodes.assign(1, PivotNode{});
        children.clear();
    }
    // Returns the node of `value` beneath `parent`, made on first use, so equal values under
    // different parents are separate nodes.
    int child(int parent, int value, const QString &text)
    {
        const quint64 key = pairKey(parent, value);
        auto it = children.constFind(key);
        if (it != children.constEnd())
            return *it;
        PivotNode node;
        node.parent = parent;
        node.level = nodes[std::size_t(parent)].level + 1;
        node.value = value;
        node.text = text;
        const int id = int(nodes.size());
        nodes.push_back(node);
        // The parent is indexed anew, as push_back may have moved the nodes.
        nodes[std::size_t(parent)].children.push_back(id);
        children.insert(key, id);
        return id;
    }
    // Climbs from the node and stops before the root, giving the texts from the outermost group
    // inwards. Texts are used because node numbers change with every rebuild.
    QString path(int node) const
    {
        QStringList texts;
        for (int n = node; n > 0; n = nodes[std::size_t(n)].parent)
            texts.prepend(nodes[std::size_t(n)].text);
        return texts.join(QChar(0x1f));
    }
};

} // namespace

// fields and columns run in parallel under one index. The field lists, trees, cells and
// accumulators are derived from them by recompute.
struct PivotModel::Private
{
    std::vector<PivotField> fields;
    std::vector<Column> columns;
    std::size_t rows = 0;
    Axis rowAxis, columnAxis;
    // Field indexes in the order of their areaIndex; a row node of level n holds a value of
    // rowFields[n - 1], and columns work alike.
    std::vector<int> rowFields, columnFields, dataFields;
    /// Per (row node, column node): the index of its first accumulator.
    QHash<quint64, int> cells;
    // Blocks of one accumulator per data field, or of a single one when there are no data fields.
    std::vector<Accumulator> accumulators;
    int revision = 0;

    std::vector<int> inArea(PivotArea area) const
    {
        std::vector<int> list;
        for (int i = 0; i < int(fields.size()); ++i)
            if (fields[std::size_t(i)].area == area)
                list.push_back(i);
        // Fields with the same areaIndex stay in field order.
        std::stable_sort(list.begin(), list.end(), [this](int a, int b) {
            return fields[std::size_t(a)].areaIndex < fields[std::size_t(b)].areaIndex;
        });
        return list;
    }

    // Closes gaps and ties that moves and placements leave: indexes 2, 5, 5 become 0, 1, 2.
    void renumber()
    {
        for (PivotArea area : {PivotArea::Column, PivotArea::Row, PivotArea::Filter, PivotArea::Data}) {
            int i = 0;
            for (int f : inArea(area))
                fields[std::size_t(f)].areaIndex = i++;
        }
    }

    // Mirrors the rank for a descending field: of 5 values, rank 0 becomes 4. The codes themselves
    // stay ascending, so a new sort order needs no regrouping.
    int sortedRank(int field, int rank) const
    {
        return fields[std::size_t(field)].sort == PivotSort::Descending
                   ? int(columns[std::size_t(field)].texts.size()) - 1 - rank
                   : rank;
    }

    // Reorders the child lists only; node numbers stay, and with them the keys in cells.
    // axisFields must be the list the tree was built from, as the level picks the field.
    void sortChildren(Axis &axis, const std::vector<int> &axisFields)
    {
        for (PivotNode &node : axis.nodes) {
            if (node.children.empty())
                continue;
            const int field = axisFields[std::size_t(node.level)];
            // Siblings have different values, so there are no ties to keep in order.
            std::sort(node.children.begin(), node.children.end(), [&](int a, int b) {
                return sortedRank(field, axis.nodes[std::size_t(a)].value)
                       < sortedRank(field, axis.nodes[std::size_t(b)].value);
            });
        }
        // A collapsed path that no longer occurs stays remembered and closes its group again when
        // it returns.
        for (std::size_t n = 1; n < axis.nodes.size(); ++n)
            axis.nodes[n].expanded = !axis.collapsed.contains(axis.path(int(n)));
    }

    // The steps build on each other: field order, ranks, hidden masks, one pass over the rows into
    // sums per pair of leaves, the merge of those sums into the cells, and the sorting last.
    void recompute()
    {
        renumber();
        rowFields = inArea(PivotArea::Row);
        columnFields = inArea(PivotArea::Column);
        dataFields = inArea(PivotArea::Data);
        std::vector<int> filtered;
        // Hidden values filter whatever area the field stands in, the data area included.
        for (int f = 0; f < int(fields.size()); ++f)
            if (!fields[std::size_t(f)].hiddenValues.isEmpty())
                filtered.push_back(f);
        // Number columns have no codes before this, and the radix below needs the final count of
        // texts.
        for (int f : rowFields)
            makeCodes(columns[std::size_t(f)], rows);
        for (int f : columnFields)
            makeCodes(columns[std::size_t(f)], rows);
        // A hidden value as a set of ranks per filtered field.
        std::vector<std::vector<char>> hidden;
        for (int f : filtered) {
            Column &column = columns[std::size_t(f)];
            makeCodes(column, rows);
            // One flag per rank, so the row loop tests a filter by index and not by comparing
            // texts.
            std::vector<char> mask(std::size_t(column.texts.size()), 0);
            for (int i = 0; i < column.texts.size(); ++i)
                mask[std::size_t(i)] = fields[std::size_t(f)].hiddenValues.contains(column.texts.at(i)) ? 1 : 0;
            hidden.push_back(std::move(mask));
        }
        rowAxis.reset();
        columnAxis.reset();
        cells.clear();
        accumulators.clear();
        // At least 1, so each pair of leaves has a block and the division by width below is
        // defined.
        const std::size_t data = dataFields.size(), width = std::max<std::size_t>(data, 1);
        std::vector<int> rowPath(rowFields.size() + 1), columnPath(columnFields.size() + 1);
        // Each path holds the root too: two row fields and one column field give 3 × 2 = 6 cells
        // per pair of leaves.
        const std::size_t pathCells = rowPath.size() * columnPath.size();
        // A row's pair of leaves found by one lookup of its axes' codes, read
        // as one number in mixed radix while the codes' combinations fit in
        // 63 bits, else level by level down the trees.
        std::vector<int> axisFields = rowFields;
        axisFields.insert(axisFields.end(), columnFields.begin(), columnFields.end());
        bool keyed = true;
        quint64 combinations = 1;
        for (int f : axisFields) {
            // A column without texts counts as 1, which keeps the division and the product away
            // from 0.
            const quint64 radix = std::max<quint64>(quint64(columns[std::size_t(f)].texts.size()), 1);
            // Compared by division, as the product itself could overflow.
            if (combinations > (quint64(1) << 63) / radix) {
                keyed = false;
                break;
            }
            combinations *= radix;
        }
        // Few enough combinations are looked up in a plain table.
        const bool dense = keyed && combinations <= 4 * quint64(rows) + 4096;
        // Bounded by the row count: 1,000 rows allow a table of up to 8,096 entries. -1 marks a
        // combination not met yet.
        std::vector<int> leavesByCombination(dense ? std::size_t(combinations) : 0, -1);
        // leavesByCodes serves the hashed lookup by codes, leafCells the lookup by node numbers.
        QHash<quint64, int> leavesByCodes, leafCells;
        // Per pair of leaves: the cells of every (row ancestor, column
        // ancestor), and its own sums, which are added to those cells at the
        // end (a row adds to its pair of leaves alone).
        std::vector<int> cellsOfLeaves;
        std::vector<Accumulator> leafSums;
        // Takes row r down both trees, making missing nodes, and returns the number of its pair of
        // leaves. A new pair also gets its sums and exactly pathCells entries in cellsOfLeaves,
        // which is why the merge can find them at pair * pathCells.
        const auto leavesOf = [&](std::size_t r) {
            rowPath[0] = 0;
            for (std::size_t l = 0; l < rowFields.size(); ++l) {
                const Column &c = columns[std::size_t(rowFields[l])];
                const int code = c.codes[r];
                rowPath[l + 1] = rowAxis.child(rowPath[l], code, c.texts.at(code));
            }
            columnPath[0] = 0;
            for (std::size_t l = 0; l < columnFields.size(); ++l) {
                const Column &c = columns[std::size_t(columnFields[l])];
                const int code = c.codes[r];
                columnPath[l + 1] = columnAxis.child(columnPath[l], code, c.texts.at(code));
            }
            const quint64 leaves = pairKey(rowPath.back(), columnPath.back());
            // With a key, each combination comes here once and is new; without one, every shown
            // row comes here and most repeats end at this lookup.
            auto it = leafCells.constFind(leaves);
            if (it != leafCells.constEnd())
                return *it;
            const int pair = int(leafSums.size() / width);
            leafCells.insert(leaves, pair);
            leafSums.resize(leafSums.size() + width);
            // Both paths start at the root, so subtotals and the grand total are cells like the
            // others.
            for (int rn : rowPath)
                for (int cn : columnPath) {
                    const quint64 key = pairKey(rn, cn);
                    auto cell = cells.constFind(key);
                    if (cell == cells.constEnd()) {
                        cell = cells.insert(key, int(accumulators.size()));
                        // Cells refer to accumulators by index because this growth may move them.
                        accumulators.resize(accumulators.size() + width);
                    }
                    cellsOfLeaves.push_back(*cell);
                }
            return pair;
        };
        for (std::size_t r = 0; r < rows; ++r) {
            bool shown = true;
            // One filter that hides the row is enough to drop it.
            for (std::size_t i = 0; i < filtered.size() && shown; ++i)
                shown = !hidden[i][std::size_t(columns[std::size_t(filtered[i])].codes[r])];
            if (!shown)
                continue;
            int pair;
            if (keyed) {
                quint64 key = 0;
                for (int f : axisFields) {
                    const Column &c = columns[std::size_t(f)];
                    // Fields with 3 and 4 values and the codes 2 and 1 give 2 * 4 + 1 = 9, below
                    // the 12 combinations.
                    key = key * std::max<quint64>(quint64(c.texts.size()), 1) + quint64(c.codes[r]);
                }
                if (dense) {
                    // The reference stays good over the call, since leavesOf does not touch this
                    // table.
                    int &known = leavesByCombination[std::size_t(key)];
                    if (known < 0)
                        known = leavesOf(r);
                    pair = known;
                } else {
                    auto it = leavesByCodes.constFind(key);
                    if (it == leavesByCodes.constEnd())
                        it = leavesByCodes.insert(key, leavesOf(r));
                    pair = *it;
                }
            } else {
                pair = leavesOf(r);
            }
            // Taken after leavesOf, which may move leafSums when it adds a pair.
            Accumulator *acc = &leafSums[std::size_t(pair) * width];
            for (std::size_t i = 0; i < data; ++i)
                addValue(acc[i], dataFields[i], r);
            // Without data fields the single accumulator just counts the rows.
            if (data == 0)
                ++acc[0].count;
        }
        // Each pair is merged once into each of its cells, so the cost of subtotals depends on the
        // number of pairs and not on the number of rows.
        for (std::size_t pair = 0; pair * width < leafSums.size(); ++pair)
            for (std::size_t k = 0; k < pathCells; ++k) {
                Accumulator *cell = &accumulators[std::size_t(cellsOfLeaves[pair * pathCells + k])];
                for (std::size_t i = 0; i < width; ++i)
                    cell[i].merge(leafSums[pair * width + i]);
            }
        sortChildren(rowAxis, rowFields);
        sortChildren(columnAxis, columnFields);
        ++revision;
    }

    void addValue(Accumulator &acc, int field, std::size_t row) const
    {
        const Column &c = columns[std::size_t(field)];
        if (platform::fieldvalue::isNumber(c.type)) {
            const double n = c.numbers[row];
            // A null is left out altogether, so an average divides by the filled rows only.
            if (!std::isnan(n))
                acc.add(n);
        } else if (c.values[std::size_t(c.codes[row])].isValid()) {
            // A field that is no number has nothing to sum: a filled value adds 0 and raises the
            // count, so Count works and Sum gives 0.
            acc.add(0);
        }
    }

    // Lists the axis depth first: a leaf or closed group as one value entry, an open group as its
    // children followed by its total, and the grand total last.
    QList<PivotHeader> headers(const Axis &axis, int levels, Expansion expansion) const
    {
        QList<PivotHeader> list;
        // The deepest level whose text was written, per level: an ancestor's
        // text shows on the first entry within it only.
        std::vector<int> written(std::size_t(levels) + 1, -1);
        const auto entry = [&](int node, PivotHeader::Kind kind) {
            PivotHeader h;
            h.node = node;
            h.kind = kind;
            h.texts = QStringList(QList<QString>(levels));
            if (kind == PivotHeader::Kind::GrandTotal) {
                // An axis without fields has no text column to hold the label.
                if (levels > 0)
                    h.texts[0] = u"Genel Toplam"_s;
                list << h;
                return;
            }
            const PivotNode &n = axis.nodes[std::size_t(node)];
            h.expandable = n.level < levels && !n.children.empty();
            if (kind == PivotHeader::Kind::GroupTotal) {
                // Levels start at 1 below the root, the texts at 0.
                h.texts[n.level - 1] = n.text + u" Toplam"_s;
            } else {
                // Climbs to the root and fills in the ancestors not yet shown. For A and B within
                // North, the first entry reads North, A and the second has a blank before B.
                for (int a = node; a > 0; a = axis.nodes[std::size_t(a)].parent) {
                    const PivotNode &an = axis.nodes[std::size_t(a)];
                    if (a == node || written[std::size_t(an.level)] != a)
                        h.texts[an.level - 1] = an.text;
                    written[std::size_t(an.level)] = a;
                }
            }
            list << h;
        };
        // A lambda cannot name itself, so it is passed in as its own first argument.
        const auto walk = [&](const auto &self, int node) -> void {
            const PivotNode &n = axis.nodes[std::size_t(node)];
            // Expansion::All looks past the closed groups without opening them in the model.
            const bool open = expansion == Expansion::All || n.expanded;
            if (n.children.empty() || !open) {
                entry(node, PivotHeader::Kind::Value);
                return;
            }
            for (int child : n.children)
                self(self, child);
            entry(node, PivotHeader::Kind::GroupTotal);
        };
        if (!axis.nodes.empty())
            for (int child : axis.nodes[0].children)
                walk(walk, child);
        entry(0, PivotHeader::Kind::GrandTotal);
        return list;
    }
};

// Copies all it needs, so the dataset is not read again once the model stands.
PivotModel::PivotModel(const platform::Dataset &rows, const QList<PivotFieldSpec> &fields)
    : d(std::make_unique<Private>())
{
    d->rows = std::size_t(rows.recordCount());
    for (int i = 0; i < fields.size(); ++i) {
        const PivotFieldSpec &spec = fields.at(i);
        const platform::Field &source = rows.fieldByName(spec.fieldName);
        PivotField f;
        // The position keeps names apart when a field is listed twice: AMOUNT as first and third
        // field becomes AMOUNT_0 and AMOUNT_2.
        f.name = spec.fieldName + u'_' + QString::number(i);
        f.fieldName = spec.fieldName;
        f.caption = spec.caption;
        // A number outside the range is passed over, and the field keeps its default area; the
        // summary is treated the same way.
        if (spec.area >= 0 && spec.area <= 3)
            f.area = PivotArea(spec.area);
        if (spec.summary >= 0 && spec.summary <= 2)
            f.summary = PivotSummary(spec.summary);
        // Counted over all areas; renumber closes the gaps within each.
        f.areaIndex = i;
        d->fields.push_back(f);
        Column column;
        column.type = source.type();
        const int index = source.index();
        if (platform::fieldvalue::isNumber(column.type)) {
            column.numbers.resize(d->rows);
            for (std::size_t r = 0; r < d->rows; ++r) {
                // Records count from 1, the copied rows from 0.
                const int recNo = int(r) + 1;
                column.numbers[r] = rows.isNullAt(recNo, index) ? std::nan("") : rows.floatAt(recNo, index);
            }
        } else {
            // Each row's text is looked up where the rows keep it; a text is
            // copied once, when first seen, and its copy keys the lookup.
            std::unordered_map<std::u16string_view, int> ids;
            // Owns the characters that the keys of ids point to. When the list grows, its strings
            // move but their character data stays where it is, so it must live as long as ids.
            QStringList seen;
            int emptyCode = -1;
            QString scratch;
            column.codes.resize(d->rows);
            for (std::size_t r = 0; r < d->rows; ++r) {
                const int recNo = int(r) + 1;
                const QStringView stored = rows.textViewAt(recNo, index, scratch);
                auto it = ids.find(std::u16string_view(stored.utf16(), std::size_t(stored.size())));
                if (it == ids.end()) {
                    seen << stored.toString();
                    const QString text = shownText(seen.constLast());
                    // A null and a blank text are the one empty value, which
                    // a count does not count, whichever of them came first.
                    int code = text == emptyValueText() ? emptyCode : -1;
                    // An empty text and one of two spaces are separate keys in ids, yet both lead
                    // to emptyCode.
                    if (code < 0) {
                        code = int(column.values.size());
                        column.values.push_back(text == emptyValueText() ? QVariant() : rows.valueAt(recNo, index));
                        column.texts << text;
                        if (text == emptyValueText())
                            emptyCode = code;
                    }
                    const QStringView kept(seen.constLast());
                    it = ids.emplace(std::u16string_view(kept.utf16(), std::size_t(kept.size())), code).first;
                }
                // A code of first sight, which makeCodes later replaces by a rank when the field
                // is grouped, filtered or listed.
                column.codes[r] = it->second;
            }
        }
        d->columns.push_back(std::move(column));
    }
    d->recompute();
}

PivotModel::~PivotModel() = default;

int PivotModel::fieldCount() const
{
    return int(d->fields.size());
}

const PivotField &PivotModel::field(int index) const
{
    // The setters call field for this check alone, before they use the index.
    if (index < 0 || index >= fieldCount())
        throw platform::LogicError(u"Küp rapor alanı yok: %1"_s.arg(index));
    return d->fields[std::size_t(index)];
}

// Looks for the name with its position suffix, regardless of case; -1 when there is none.
int PivotModel::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (d->fields[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<int> PivotModel::fieldsIn(PivotArea area) const
{
    const std::vector<int> list = d->inArea(area);
    return QList<int>(list.begin(), list.end());
}

int PivotModel::rowCount() const
{
    return int(d->rows);
}

// Puts the field at `position` of the area, which may be the one it is in already.
void PivotModel::moveField(int index, PivotArea area, int position)
{
    field(index);
    std::vector<int> list = d->inArea(area);
    // Taken out first, so the position counts among the other fields: A of A, B, C moved to
    // position 2 gives B, C, A.
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
    // A negative position, or one past the end, appends.
    const int at = position < 0 || position > int(list.size()) ? int(list.size()) : position;
    list.insert(list.begin() + at, index);
    d->fields[std::size_t(index)].area = area;
    // inArea sorts by areaIndex, so the new order has to be stored before recompute reads it.
    for (std::size_t i = 0; i < list.size(); ++i)
        d->fields[std::size_t(list[i])].areaIndex = int(i);
    d->recompute();
}

void PivotModel::setSummary(int index, PivotSummary summary)
{
    field(index);
    d->fields[std::size_t(index)].summary = summary;
    // The accumulators hold sum and count alike and value() chooses between them, so nothing is
    // recomputed.
    ++d->revision;
}

void PivotModel::setSort(int index, PivotSort sort)
{
    field(index);
    d->fields[std::size_t(index)].sort = sort;
    // The cells stay valid, as only the order of siblings changes; the field may stand on either
    // axis, so both are sorted.
    d->sortChildren(d->rowAxis, d->rowFields);
    d->sortChildren(d->columnAxis, d->columnFields);
    ++d->revision;
}

QStringList PivotModel::values(int index) const
{
    field(index);
    Column &column = d->columns[std::size_t(index)];
    // Ranks are made here for a field not yet grouped or filtered; for the others makeCodes
    // returns at once and the trees' codes stay as they are.
    makeCodes(column, d->rows);
    QStringList list = column.texts;
    if (d->fields[std::size_t(index)].sort == PivotSort::Descending)
        std::reverse(list.begin(), list.end());
    return list;
}

// Values are matched by their shown text; one the column does not have hides nothing.
void PivotModel::setHiddenValues(int index, const QSet<QString> &values)
{
    field(index);
    d->fields[std::size_t(index)].hiddenValues = values;
    d->recompute();
}

// Takes the area, position, summary, sort and hidden values of each placement but not its name or
// caption, and recomputes once for the whole batch.
void PivotModel::arrange(const QList<std::pair<int, PivotField>> &placements)
{
    for (const auto &[index, placement] : placements) {
        field(index);
        PivotField &f = d->fields[std::size_t(index)];
        f.area = placement.area;
        f.areaIndex = placement.areaIndex;
        f.summary = placement.summary;
        f.sort = placement.sort;
        f.hiddenValues = placement.hiddenValues;
    }
    d->recompute();
}

// A reference to the model's own nodes, which the next recompute replaces.
const std::vector<PivotNode> &PivotModel::rowTree() const
{
    return d->rowAxis.nodes;
}

const std::vector<PivotNode> &PivotModel::columnTree() const
{
    return d->columnAxis.nodes;
}

namespace {

void setExpanded(Axis &axis, int node, bool expanded)
{
    // The root cannot be closed, and a number outside the tree is ignored.
    if (node <= 0 || node >= int(axis.nodes.size()))
        return;
    // The flag takes effect in the present tree; the path carries the state over to the next one.
    axis.nodes[std::size_t(node)].expanded = expanded;
    const QString path = axis.path(node);
    if (expanded)
        axis.collapsed.remove(path);
    else
        axis.collapsed.insert(path);
}

} // namespace

void PivotModel::setRowExpanded(int node, bool expanded)
{
    setExpanded(d->rowAxis, node, expanded);
    ++d->revision;
}

void PivotModel::setColumnExpanded(int node, bool expanded)
{
    setExpanded(d->columnAxis, node, expanded);
    ++d->revision;
}

std::optional<double> PivotModel::value(int rowNode, int columnNode, int dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= int(d->dataFields.size()))
        return std::nullopt;
    // No cell means that no shown row falls into both groups, which the caller can tell from a sum
    // of 0.
    const auto it = d->cells.constFind(pairKey(rowNode, columnNode));
    if (it == d->cells.constEnd())
        return std::nullopt;
    // The cell holds the start of its block, and dataIndex steps to the field within it.
    const Accumulator &acc = d->accumulators[std::size_t(*it + dataIndex)];
    switch (d->fields[std::size_t(d->dataFields[std::size_t(dataIndex)])].summary) {
    case PivotSummary::Count:
        return double(acc.count);
    case PivotSummary::Average:
        // Where all values are null there is no average, while Count and Sum give 0.
        if (acc.count == 0)
            return std::nullopt;
        return acc.total() / double(acc.count);
    case PivotSummary::Sum:
        break;
    }
    return acc.total();
}

QList<PivotHeader> PivotModel::rowHeaders(Expansion expansion) const
{
    return d->headers(d->rowAxis, int(d->rowFields.size()), expansion);
}

QList<PivotHeader> PivotModel::columnHeaders(Expansion expansion) const
{
    return d->headers(d->columnAxis, int(d->columnFields.size()), expansion);
}

int PivotModel::revision() const
{
    return d->revision;
}

} // namespace vexa::printing::pivot
