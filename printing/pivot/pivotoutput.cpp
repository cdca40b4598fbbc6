/*
 * Turns a pivot model into chart data, a worksheet or an XML file, and stores its field
 * arrangement in an INI file that can be read back. The chart follows the groups as currently
 * expanded and leaves totals out, while the sheet and the XML build a Table with every group
 * expanded and keep the totals. Figures come from PivotModel::value, asked with a row node, a
 * column node and a place among the data fields. Failed file writes throw a UserError, whereas a
 * layout that cannot be used makes loadPivotLayout return false.
 */
#include "printing/pivot/pivotoutput.h"

#include "framework/export/xlsxbook.h"
#include "platform/usererror.h"
#include "printing/pivot/pivotmodel.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace vexa::printing::pivot {

namespace {

/// A node's texts from the first level down, joined.
QString pathText(const std::vector<PivotNode> &tree, int node)
{
    // Climbs the parent links and prepends, so "Ocak" under "2024" gives "2024 - Ocak". The loop
    // stops before node 0, the root, whose own path is therefore empty.
    QStringList texts;
    for (int n = node; n > 0; n = tree[std::size_t(n)].parent)
        texts.prepend(tree[std::size_t(n)].text);
    return texts.join(u" - "_s);
}

// Group totals would repeat the sums of their members in a chart. An axis that holds nothing but
// totals falls back to its last entry, so the chart still gets one category or series. The list
// passed in must not be empty, since last() needs an entry.
QList<PivotHeader> withoutTotals(const QList<PivotHeader> &headers)
{
    QList<PivotHeader> list;
    for (const PivotHeader &h : headers)
        if (h.kind == PivotHeader::Kind::Value)
            list << h;
    if (list.isEmpty())
        list << headers.last();
    return list;
}

// The grand total needs its own wording because its node is the root, for which pathText gives
// nothing. A group's total gets the same text as the group itself; the XML tells them apart by the
// kind attribute.
QString headerText(const std::vector<PivotNode> &tree, const PivotHeader &h)
{
    return h.kind == PivotHeader::Kind::GrandTotal ? u"Genel Toplam"_s : pathText(tree, h.node);
}

// These words are part of the XML and of saved layouts, and areaOf compares against them when
// reading, so changing one makes earlier layouts fall back for that field. Filter leaves the
// switch for the final return, which also covers a number outside the enum.
const char *areaWord(PivotArea area)
{
    switch (area) {
    case PivotArea::Column:
        return "column";
    case PivotArea::Row:
        return "row";
    case PivotArea::Data:
        return "data";
    case PivotArea::Filter:
        break;
    }
    return "filter";
}

// Shared by the XML, the saved layout and summaryOf, so the same care applies as for areaWord.
const char *summaryWord(PivotSummary summary)
{
    switch (summary) {
    case PivotSummary::Count:
        return "count";
    case PivotSummary::Average:
        return "average";
    case PivotSummary::Sum:
        break;
    }
    return "sum";
}

const char *kindWord(PivotHeader::Kind kind)
{
    switch (kind) {
    case PivotHeader::Kind::GroupTotal:
        return "total";
    case PivotHeader::Kind::GrandTotal:
        return "grandtotal";
    case PivotHeader::Kind::Value:
        break;
    }
    return "value";
}

/// The table every export writes: all groups expanded.
struct Table
{
    explicit Table(const PivotModel &model)
        : rows(model.rowHeaders(PivotModel::Expansion::All))
        , columns(model.columnHeaders(PivotModel::Expansion::All))
        , data(model.fieldsIn(PivotArea::Data))
        , rowLevels(int(model.fieldsIn(PivotArea::Row).size()))
        , columnLevels(int(model.fieldsIn(PivotArea::Column).size()))
    {
    }
    // data holds field numbers for PivotModel::field, whereas PivotModel::value expects the
    // position within this list; the loops below use i for the one and data.at(i) for the other.
    QList<PivotHeader> rows, columns;
    QList<int> data;
    int rowLevels, columnLevels;

    // At least one column, so that the grand total has a place for its label when no field stands
    // in the row area.
    int labelColumns() const { return std::max(rowLevels, 1); }
    /// A row entry's label in column `level`: the grand total's in the first.
    static QString label(const PivotHeader &h, int level)
    {
        if (h.kind == PivotHeader::Kind::GrandTotal)
            return level == 0 ? u"Genel Toplam"_s : QString();
        // A level past the entry's texts yields an empty label, which the writers skip. Ancestors'
        // texts are present only on the first entry within them, so a group's name is not repeated
        // down the rows.
        return level < h.texts.size() ? h.texts.at(level) : QString();
    }
};

} // namespace

// Makes one series for each pair of series entry and data field: three entries and two data fields
// give six series, each with one value per category in category order.
PivotChartData pivotChartData(const PivotModel &model, ChartCategories categories)
{
    const bool byRows = categories == ChartCategories::Rows;
    const std::vector<PivotNode> &categoryTree = byRows ? model.rowTree() : model.columnTree();
    const std::vector<PivotNode> &seriesTree = byRows ? model.columnTree() : model.rowTree();
    const QList<PivotHeader> categoryHeaders = withoutTotals(byRows ? model.rowHeaders() : model.columnHeaders());
    const QList<PivotHeader> seriesHeaders = withoutTotals(byRows ? model.columnHeaders() : model.rowHeaders());
    const QList<int> data = model.fieldsIn(PivotArea::Data);
    PivotChartData chart;
    for (const PivotHeader &h : categoryHeaders)
        chart.categories << headerText(categoryTree, h);
    for (const PivotHeader &s : seriesHeaders)
        for (int i = 0; i < data.size(); ++i) {
            PivotChartSeries series;
            const bool total = s.kind == PivotHeader::Kind::GrandTotal;
            QString name = total ? QString() : pathText(seriesTree, s.node);
            // The caption is added only where the path alone would not tell series apart. With one
            // data field a series is called "2024", with two "2024 - " and the caption, and the
            // grand total, having no path, takes the caption alone.
            if (total || data.size() > 1)
                name = name.isEmpty() ? model.field(data.at(i)).caption
                                      : name + u" - "_s + model.field(data.at(i)).caption;
            series.name = name.trimmed().isEmpty() ? emptyValueText() : name;
            for (const PivotHeader &c : categoryHeaders) {
                // value() always wants the row node first, so the two are swapped back when the
                // categories come from the columns.
                const int rowNode = byRows ? c.node : s.node;
                const int columnNode = byRows ? s.node : c.node;
                // An empty crossing counts as 0 here, so every series keeps as many values as
                // there are categories; the sheet and the XML leave such cells empty.
                series.values << model.value(rowNode, columnNode, i).value_or(0);
            }
            chart.series << series;
        }
    return chart;
}

// The title stands in row 0 and the column headers start at row 2, one row per column level,
// followed by a row of captions and then the body. With two column levels the headers take rows 2
// and 3, the captions row 4, and the figures begin at row 5.
void writePivotSheet(const PivotModel &model, const QString &title, framework::XlsxBook &book)
{
    const Table t(model);
    const framework::XlsxBook::Style decimals = book.numberStyle(u"#,##0.00"_s);
    const framework::XlsxBook::Style whole = book.numberStyle(u"#,##0"_s);
    const int top = 2;
    const int labels = t.labelColumns();
    // Sheet columns taken by one column entry. The minimum of 1 keeps the division below valid
    // when there are no data fields.
    const int width = std::max<int>(int(t.data.size()), 1);
    // A pivot wider than the sheet is cut at its last column, as one longer
    // than the sheet is cut at its last row.
    const int sheetColumns = std::min(labels + int(t.columns.size()) * width, framework::XlsxBook::MaxColumn + 1);
    // Rounded up, so an entry that fits only in part is still counted. With 2 label columns, a
    // width of 3 and 10 sheet columns, (10 - 2 + 2) / 3 gives 3 entries, and dataFields(2) then
    // allows only 2 of the last one's 3 fields.
    const int columns = (sheetColumns - labels + width - 1) / width;
    const auto dataFields = [&](int column) {
        return std::min(int(t.data.size()), sheetColumns - labels - column * width);
    };
    for (int c = 0; c < sheetColumns; ++c)
        book.setColumnWidth(c, c < labels ? 140 : 100);
    book.writeText(0, 0, title);
    // The book writes row after row: each header row whole before the next.
    for (int level = 0; level < t.columnLevels; ++level)
        for (int c = 0; c < columns; ++c) {
            const PivotHeader &h = t.columns.at(c);
            const QString text = h.kind == PivotHeader::Kind::GrandTotal ? (level == 0 ? u"Genel Toplam"_s : QString())
                                                                         : h.texts.value(level);
            if (!text.isEmpty())
                book.writeText(top + level, labels + c * width, text);
        }
    // Row captions and data captions share one sheet row, so the label columns on the left are
    // written first.
    const QList<int> rowFields = model.fieldsIn(PivotArea::Row);
    for (int level = 0; level < rowFields.size(); ++level)
        book.writeText(top + t.columnLevels, level, model.field(rowFields.at(level)).caption);
    for (int c = 0; c < columns; ++c)
        for (int i = 0; i < dataFields(c); ++i)
            book.writeText(top + t.columnLevels, labels + c * width + i, model.field(t.data.at(i)).caption);
    int row = top + t.columnLevels + 1;
    for (const PivotHeader &r : t.rows) {
        if (row > framework::XlsxBook::MaxRow)
            break;
        for (int level = 0; level < labels; ++level) {
            const QString text = Table::label(r, level);
            if (!text.isEmpty())
                book.writeText(row, level, text);
        }
        for (int c = 0; c < columns; ++c)
            for (int i = 0; i < dataFields(c); ++i) {
                const std::optional<double> v = model.value(r.node, t.columns.at(c).node, i);
                // A crossing without rows stays a blank cell, distinct from a real sum of zero.
                if (v)
                    book.writeNumber(row, labels + c * width + i, *v,
                                     model.field(t.data.at(i)).summary == PivotSummary::Count ? whole : decimals);
            }
        ++row;
    }
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so an exception
// before that leaves an existing file as it was.
void writePivotXml(const PivotModel &model, const QString &title, const QString &path)
{
    const Table t(model);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::UserError(u"%1 yazılamadı: %2"_s.arg(path, file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"pivot"_s);
    xml.writeAttribute(u"title"_s, title);
    xml.writeStartElement(u"fields"_s);
    for (PivotArea area : {PivotArea::Filter, PivotArea::Row, PivotArea::Column, PivotArea::Data})
        for (int f : model.fieldsIn(area)) {
            const PivotField &field = model.field(f);
            xml.writeStartElement(u"field"_s);
            xml.writeAttribute(u"name"_s, field.name);
            xml.writeAttribute(u"caption"_s, field.caption);
            xml.writeAttribute(u"area"_s, QLatin1String(areaWord(field.area)));
            if (field.area == PivotArea::Data)
                xml.writeAttribute(u"summary"_s, QLatin1String(summaryWord(field.summary)));
            xml.writeEndElement();
        }
    xml.writeEndElement();
    xml.writeStartElement(u"columns"_s);
    // One column element per entry and data field, in the same order as the value elements of each
    // row below. A reader pairs them by position, so both loops must stay alike.
    for (const PivotHeader &c : t.columns)
        for (int i = 0; i < t.data.size(); ++i) {
            xml.writeStartElement(u"column"_s);
            xml.writeAttribute(u"kind"_s, QLatin1String(kindWord(c.kind)));
            xml.writeAttribute(u"data"_s, model.field(t.data.at(i)).caption);
            xml.writeCharacters(headerText(model.columnTree(), c));
            xml.writeEndElement();
        }
    xml.writeEndElement();
    xml.writeStartElement(u"rows"_s);
    for (const PivotHeader &r : t.rows) {
        xml.writeStartElement(u"row"_s);
        xml.writeAttribute(u"kind"_s, QLatin1String(kindWord(r.kind)));
        for (int level = 0; level < t.labelColumns(); ++level) {
            const QString text = Table::label(r, level);
            if (text.isEmpty())
                continue;
            xml.writeStartElement(u"label"_s);
            // Levels count from 1 here. Empty labels are skipped, so the number is what tells a
            // label's column.
            xml.writeAttribute(u"level"_s, QString::number(level + 1));
            xml.writeCharacters(text);
            xml.writeEndElement();
        }
        for (const PivotHeader &c : t.columns)
            for (int i = 0; i < t.data.size(); ++i) {
                const std::optional<double> v = model.value(r.node, c.node, i);
                // An empty crossing still writes an empty element, as leaving it out would shift
                // the values after it. Fifteen significant digits hide binary rounding: 0.1 + 0.2
                // is written as 0.3.
                xml.writeTextElement(u"value"_s, v ? QString::number(*v, 'g', 15) : QString());
            }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a stream error commit is not called, and the temporary file is discarded with the
    // object.
    if (xml.hasError() || !file.commit())
        throw platform::UserError(u"%1 yazılamadı: %2"_s.arg(path, file.errorString()));
}

namespace {

const QString AreaKey = u"Area"_s, PlaceKey = u"AreaIndex"_s, SummaryKey = u"Summary"_s, SortKey = u"Sort"_s,
              HiddenKey = u"HiddenValues"_s, ColumnKey = u"Field"_s;

// Compares with areaWord's own output, so reading follows writing. A missing or unknown word gives
// the fallback, which the loader sets to the field's present area.
PivotArea areaOf(const QString &word, PivotArea fallback)
{
    for (PivotArea a : {PivotArea::Column, PivotArea::Row, PivotArea::Filter, PivotArea::Data})
        if (word == QLatin1String(areaWord(a)))
            return a;
    return fallback;
}

PivotSummary summaryOf(const QString &word, PivotSummary fallback)
{
    for (PivotSummary s : {PivotSummary::Sum, PivotSummary::Count, PivotSummary::Average})
        if (word == QLatin1String(summaryWord(s)))
            return s;
    return fallback;
}

} // namespace

void savePivotLayout(const PivotModel &model, const QString &path)
{
    {
        // Opening the path for writing first gives an error text to show, which QSettings does not
        // supply. The inner block closes the probe before QSettings uses the path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw platform::UserError(u"%1 yazılamadı: %2"_s.arg(path, probe.errorString()));
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.clear();
    for (int f = 0; f < model.fieldCount(); ++f) {
        const PivotField &field = model.field(f);
        ini.beginGroup(field.name);
        // The column is stored beside the group's name so that loading can still find the field
        // after its position, and with it its name, has changed.
        ini.setValue(ColumnKey, field.fieldName);
        ini.setValue(AreaKey, QLatin1String(areaWord(field.area)));
        ini.setValue(PlaceKey, field.areaIndex);
        ini.setValue(SummaryKey, QLatin1String(summaryWord(field.summary)));
        ini.setValue(SortKey, field.sort == PivotSort::Descending ? u"descending"_s : u"ascending"_s);
        QStringList hidden(field.hiddenValues.begin(), field.hiddenValues.end());
        // A set has no fixed order; sorting makes equal arrangements produce equal entries.
        hidden.sort();
        ini.setValue(HiddenKey, hidden);
        ini.endGroup();
    }
    // Forces the write now, so that status() reports a failure while it can still be thrown.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw platform::UserError(u"%1 yazılamadı"_s.arg(path));
}

// Returns false, with the model untouched, when the file is absent, cannot be read or matches no
// field. Otherwise all settings are gathered first and handed over in a single arrange call, so
// the pivot is recomputed once.
bool loadPivotLayout(PivotModel &model, const QString &path)
{
    if (!QFile::exists(path))
        return false;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return false;
    QList<std::pair<int, PivotField>> placements;
    QSet<int> taken;
    const QStringList groups = ini.childGroups();
    // A field of the same name first; then one bound to the same column.
    QList<std::pair<QString, int>> matches;
    for (const QString &group : groups) {
        const int f = model.fieldIndex(group);
        if (f >= 0 && !taken.contains(f)) {
            taken.insert(f);
            matches.append({group, f});
        }
    }
    // Runs only after every exact name has claimed its field, so a match by column cannot take a
    // field another group names. A group saved as "TUTAR_3" thus finds the same column now called
    // "TUTAR_2", if that field is still free.
    for (const QString &group : groups) {
        if (model.fieldIndex(group) >= 0)
            continue;
        const QString column = ini.value(group + u'/' + ColumnKey).toString();
        for (int f = 0; f < model.fieldCount(); ++f)
            if (!taken.contains(f) && model.field(f).fieldName.compare(column, Qt::CaseInsensitive) == 0) {
                taken.insert(f);
                matches.append({group, f});
                // Each group takes the first free field of its column, so several groups on one
                // column go to successive fields.
                break;
            }
    }
    for (const auto &[group, f] : matches) {
        // Starts from the field's present state, so a missing or unreadable area, place or summary
        // keeps the current one.
        PivotField p = model.field(f);
        ini.beginGroup(group);
        p.area = areaOf(ini.value(AreaKey).toString(), p.area);
        bool ok = false;
        const int place = ini.value(PlaceKey).toInt(&ok);
        if (ok)
            p.areaIndex = place;
        p.summary = summaryOf(ini.value(SummaryKey).toString(), p.summary);
        // Sort and hidden values do not fall back to the present state: without their entries the
        // field becomes ascending with nothing hidden.
        p.sort = ini.value(SortKey).toString() == u"descending"_s ? PivotSort::Descending : PivotSort::Ascending;
        const QStringList hidden = ini.value(HiddenKey).toStringList();
        p.hiddenValues = QSet<QString>(hidden.begin(), hidden.end());
        ini.endGroup();
        placements.append({f, p});
    }
    if (placements.isEmpty())
        return false;
    model.arrange(placements);
    return true;
}

} // namespace vexa::printing::pivot
