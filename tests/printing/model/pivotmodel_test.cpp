#include "framework/export/xlsxbook.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/excel/xlsxsheet.h"
#include "printing/pivot/pivotmodel.h"
#include "printing/pivot/pivotoutput.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace vexa;
using namespace vexa::printing::pivot;
using namespace Qt::StringLiterals;
using platform::FieldType;

namespace {

struct Movement
{
    const char *stock, *depot, *kind;
    double quantity, amount;
};

/// Five movement lines, one without a depot.
const Movement Movements[] = {{"A", "D1", "Alış", 10, 100},
                              {"A", "D2", "Satış", 4, 60},
                              {"B", "D1", "Alış", 5, 50},
                              {"B", nullptr, "Satış", 1, 20},
                              {"C", "D1", "Satış", 2, 30}};

void fill(platform::MemoryDataset &rows)
{
    rows.addField(u"STOKKOD"_s, FieldType::Text, 20);
    rows.addField(u"DEPOKOD"_s, FieldType::Text, 20);
    rows.addField(u"FISTURU"_s, FieldType::Text, 20);
    rows.addField(u"MIKTAR"_s, FieldType::Float);
    rows.addField(u"TUTAR"_s, FieldType::Float);
    rows.open();
    for (const Movement &m : Movements) {
        rows.append();
        rows.fieldByName(u"STOKKOD"_s).setValue(QString::fromUtf8(m.stock));
        if (m.depot)
            rows.fieldByName(u"DEPOKOD"_s).setValue(QString::fromUtf8(m.depot));
        rows.fieldByName(u"FISTURU"_s).setValue(QString::fromUtf8(m.kind));
        rows.fieldByName(u"MIKTAR"_s).setValue(m.quantity);
        rows.fieldByName(u"TUTAR"_s).setValue(m.amount);
        rows.post();
    }
    rows.first();
}

/// Stock and depot in rows, the kind in columns, the quantity summed and
/// the amount averaged; the depot's area 9 and summary 7 keep the defaults
/// until it is placed.
QList<PivotFieldSpec> movementFields()
{
    return {{u"STOKKOD"_s, u"Stok Kod"_s, 1, 1},
            {u"DEPOKOD"_s, u"Depo"_s, 9, 7},
            {u"FISTURU"_s, u"Fiş Türü"_s, 0, 1},
            {u"MIKTAR"_s, u"Miktar"_s, 3, 0},
            {u"TUTAR"_s, u"Tutar"_s, 3, 2}};
}

class PivotModelTest : public ::testing::Test
{
protected:
    void SetUp() override { fill(rows); }

    /// The first-level row node of `text`, -1 when there is none.
    static int rowOf(const PivotModel &model, const QString &text)
    {
        for (int n : model.rowTree().front().children)
            if (model.rowTree()[std::size_t(n)].text == text)
                return n;
        return -1;
    }
    static int columnOf(const PivotModel &model, const QString &text)
    {
        for (const PivotHeader &h : model.columnHeaders())
            if (text.isEmpty() ? h.kind == PivotHeader::Kind::GrandTotal
                               : model.columnTree()[std::size_t(h.node)].text == text)
                return h.node;
        return -1;
    }

    platform::MemoryDataset rows;
};

TEST_F(PivotModelTest, TakesTheCallersFieldsAndComputesTreesAndTotalsFromItsCopy)
{
    rows.setRecNo(3);
    PivotModel model(rows, movementFields());
    // The caller's rows are neither moved nor closed.
    EXPECT_EQ(rows.recNo(), 3);
    EXPECT_TRUE(rows.isActive());

    ASSERT_EQ(model.fieldCount(), 5);
    EXPECT_EQ(model.field(3).name, u"MIKTAR_3"_s);
    EXPECT_EQ(model.field(2).caption, u"Fiş Türü"_s);
    EXPECT_EQ(model.field(1).area, PivotArea::Filter);
    EXPECT_EQ(model.field(1).summary, PivotSummary::Sum);
    EXPECT_EQ(model.field(4).summary, PivotSummary::Average);
    EXPECT_EQ(model.fieldsIn(PivotArea::Data), (QList<int>{3, 4}));

    // Rearranging recomputes from the copy even once the caller's rows are gone.
    rows.close();
    model.moveField(1, PivotArea::Row, 1);
    EXPECT_EQ(model.fieldsIn(PivotArea::Row), (QList<int>{0, 1}));

    struct Case
    {
        const char *stock, *kind;
        int dataIndex;
        std::optional<double> expected;
    } cases[] = {
        {"A", "Alış", 0, 10},    {"A", "Satış", 0, 4}, {"A", nullptr, 0, 14},  {"A", nullptr, 1, 80},
        {"B", nullptr, 0, 6},    {"C", "Alış", 0, {}}, {nullptr, "Satış", 0, 7}, {nullptr, nullptr, 0, 22},
        {nullptr, nullptr, 1, 52}, {nullptr, "Alış", 1, 75},
    };
    for (const Case &c : cases) {
        const int row = c.stock ? rowOf(model, QString::fromUtf8(c.stock)) : 0;
        const int column = c.kind ? columnOf(model, QString::fromUtf8(c.kind)) : 0;
        ASSERT_GE(row, 0);
        ASSERT_GE(column, 0);
        EXPECT_EQ(model.value(row, column, c.dataIndex), c.expected)
            << (c.stock ? c.stock : "*") << " " << (c.kind ? c.kind : "*") << " " << c.dataIndex;
    }

    // The rows: each stock's depots, then its total; "(boş değer)" for the
    // line without a depot; the grand total last.
    QStringList shown;
    for (const PivotHeader &h : model.rowHeaders())
        shown << h.texts.join(u'|');
    EXPECT_EQ(shown, (QStringList{u"A|D1"_s, u"|D2"_s, u"A Toplam|"_s, u"B|(boş değer)"_s, u"|D1"_s,
                                  u"B Toplam|"_s, u"C|D1"_s, u"C Toplam|"_s, u"Genel Toplam|"_s}));
    const int emptyDepot = model.rowTree()[std::size_t(rowOf(model, u"B"_s))].children.front();
    EXPECT_EQ(model.value(emptyDepot, 0, 0), 1);

    // A count summary counts the lines.
    model.setSummary(3, PivotSummary::Count);
    EXPECT_EQ(model.value(0, 0, 0), 5);
}

TEST_F(PivotModelTest, ExpandsCollapsesFiltersAndSortsWithoutLosingTheOthersState)
{
    PivotModel model(rows, movementFields());
    model.moveField(1, PivotArea::Row);
    const int a = rowOf(model, u"A"_s);
    model.setRowExpanded(a, false);
    QList<PivotHeader> headers = model.rowHeaders();
    ASSERT_EQ(headers.first().node, a);
    EXPECT_EQ(headers.first().kind, PivotHeader::Kind::Value);
    EXPECT_TRUE(headers.first().expandable);
    EXPECT_EQ(model.rowHeaders(PivotModel::Expansion::All).size(), 9);

    // A hidden value leaves its rows out of every total, and the collapsed
    // group stays collapsed over the recomputation.
    model.setHiddenValues(2, {u"Alış"_s});
    EXPECT_EQ(model.value(0, 0, 0), 7);
    EXPECT_EQ(columnOf(model, u"Alış"_s), -1);
    const int aAgain = rowOf(model, u"A"_s);
    EXPECT_FALSE(model.rowTree()[std::size_t(aAgain)].expanded);
    EXPECT_EQ(model.value(aAgain, 0, 0), 4);
    // A filter field filters too.
    model.setHiddenValues(2, {});
    model.moveField(0, PivotArea::Filter);
    model.setHiddenValues(0, {u"A"_s, u"C"_s});
    EXPECT_EQ(model.value(0, 0, 0), 6);
    EXPECT_EQ(model.values(0), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    model.setHiddenValues(0, {});
    model.moveField(0, PivotArea::Row, 0);
    model.setSort(0, PivotSort::Descending);
    headers = model.rowHeaders();
    EXPECT_EQ(headers.first().texts.first(), u"C"_s);
    EXPECT_EQ(model.values(0), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
}

// A row finds the cells it adds to by its fields' values, looked up as one
// number in a table while their combinations are few, in a hash when they
// are many, and field by field past 63 bits of them: each way, every group
// at every level sums the rows it holds, and a leaf cell its own rows.
TEST(PivotCells, EveryRowAddsToItsGroupsHoweverManyCombinationsItsFieldsMake)
{
    const struct
    {
        const char *what;
        int rows, fields, distinct;
    } cases[] = {{"few", 60, 2, 3}, {"many", 300, 2, 300}, {"past 63 bits", 400, 8, 400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemoryDataset rows;
        QList<PivotFieldSpec> specs;
        for (int f = 0; f < c.fields; ++f) {
            rows.addField(u"F%1"_s.arg(f), FieldType::Text, 20);
            specs.append({u"F%1"_s.arg(f), u"F%1"_s.arg(f), f == 1 ? 0 : 1, 0});
        }
        rows.addField(u"V"_s, FieldType::Float);
        specs.append({u"V"_s, u"V"_s, 3, 0});
        rows.open();
        // Field f of row n holds (n + f) / (f + 1) modulo `distinct`, so rows
        // share groups at the first level and part at the finer ones.
        const auto text = [&](int n, int f) { return u"v%1"_s.arg(((n + f) / (f + 1)) % c.distinct, 4, 10, QChar(u'0')); };
        QHash<QString, double> firstLevel;
        QHash<QString, double> leaves;
        double total = 0;
        for (int n = 0; n < c.rows; ++n) {
            rows.append();
            QStringList path;
            for (int f = 0; f < c.fields; ++f) {
                rows.fieldByName(u"F%1"_s.arg(f)).setValue(text(n, f));
                path << text(n, f);
            }
            const double v = 1 + n % 7;
            rows.fieldByName(u"V"_s).setValue(v);
            rows.post();
            firstLevel[text(n, 0)] += v;
            leaves[path.join(u'|')] += v;
            total += v;
        }
        PivotModel model(rows, specs);
        EXPECT_EQ(model.value(0, 0, 0), total);
        const std::vector<PivotNode> &tree = model.rowTree(), &columns = model.columnTree();
        ASSERT_EQ(int(tree.front().children.size()), int(firstLevel.size()));
        for (int n : tree.front().children)
            EXPECT_EQ(model.value(n, 0, 0), firstLevel.value(tree[std::size_t(n)].text)) << tree[std::size_t(n)].text.toStdString();
        // Every leaf pair's cell against the rows of its path.
        int cells = 0;
        double inCells = 0;
        for (std::size_t r = 0; r < tree.size(); ++r) {
            if (tree[r].level != c.fields - 1)
                continue;
            QStringList rowTexts;
            for (int a = int(r); a > 0; a = tree[std::size_t(a)].parent)
                rowTexts.prepend(tree[std::size_t(a)].text);
            for (int col : columns.front().children) {
                const std::optional<double> v = model.value(int(r), col, 0);
                if (!v)
                    continue;
                QStringList path = rowTexts;
                path.insert(1, columns[std::size_t(col)].text);
                EXPECT_EQ(*v, leaves.value(path.join(u'|'))) << path.join(u'|').toStdString();
                ++cells;
                inCells += *v;
            }
        }
        EXPECT_EQ(cells, int(leaves.size()));
        EXPECT_EQ(inCells, total);
    }
}

// The copy reads the record being edited as its edit shows it.
TEST_F(PivotModelTest, ReadsTheRecordBeingEditedAsItsEditShowsIt)
{
    rows.setRecNo(5);
    rows.edit();
    rows.fieldByName(u"STOKKOD"_s).setValue(u"Z"_s);
    rows.fieldByName(u"MIKTAR"_s).setValue(QVariant());
    PivotModel model(rows, movementFields());
    EXPECT_EQ(rowOf(model, u"C"_s), -1);
    const int z = rowOf(model, u"Z"_s);
    ASSERT_GE(z, 0);
    EXPECT_EQ(model.value(z, 0, 0), 0);
    EXPECT_EQ(model.value(z, 0, 1), 30);
    rows.cancel();
}

TEST(PivotSums, AreCompensatedAndNumbersSortAsNumbers)
{
    platform::MemoryDataset rows;
    rows.addField(u"K"_s, FieldType::Float);
    rows.addField(u"V"_s, FieldType::Float);
    rows.open();
    const double values[] = {1e16, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1e16};
    int n = 0;
    for (double v : values) {
        rows.append();
        rows.fieldByName(u"K"_s).setValue(double((n++ % 3) * 5 + 2)); // 2, 7, 12
        rows.fieldByName(u"V"_s).setValue(v);
        rows.post();
    }
    PivotModel model(rows, {{u"K"_s, u"K"_s, 1, 0}, {u"V"_s, u"V"_s, 3, 0}});
    // Added one by one the ten ones vanish beside 1e16.
    EXPECT_EQ(model.value(0, 0, 0), 10);
    EXPECT_EQ(model.values(0), (QStringList{u"2"_s, u"7"_s, u"12"_s}));
}

// A count counts the values a field holds. A null and a blank text are the
// one empty value "(boş değer)", which holds none (as a null number), in
// whichever order they come: a server that stores one where another stores
// the other counts alike.
TEST(PivotCounts, NullAndBlankTextsAreTheOneEmptyValueAndCountNothing)
{
    const struct
    {
        const char *what;
        QList<QVariant> accounts;
    } cases[] = {
        {"null first", {QVariant(), u""_s, u"120"_s, u"  "_s, u"120"_s}},
        {"blank first", {u""_s, QVariant(), u"  "_s, u"120"_s, u"120"_s}},
    };
    for (const auto &c : cases) {
        platform::MemoryDataset rows;
        rows.addField(u"KODU"_s, FieldType::Text, 20);
        rows.addField(u"MIKTAR"_s, FieldType::Float);
        rows.open();
        for (const QVariant &account : c.accounts) {
            rows.append();
            if (account.isValid())
                rows.fieldByName(u"KODU"_s).setValue(account);
            rows.fieldByName(u"MIKTAR"_s).setValue(1.0);
            rows.post();
        }
        PivotModel model(rows, {{u"KODU"_s, u"Cari"_s, 1, 1}, {u"KODU"_s, u"Cari Sayısı"_s, 3, 1}});
        EXPECT_EQ(model.values(0), (QStringList{emptyValueText(), u"120"_s})) << c.what;
        ASSERT_EQ(model.rowTree().front().children.size(), 2u) << c.what;
        const int empty = model.rowTree().front().children.front();
        EXPECT_EQ(model.value(0, 0, 0), 2) << c.what;
        EXPECT_EQ(model.value(empty, 0, 0), 0) << c.what;
    }
}

TEST(PivotOutputs, EmptyPivotStillExportsAndSavesItsLayout)
{
    QTemporaryDir dir;
    platform::MemoryDataset rows;
    rows.open();
    PivotModel model(rows, {});
    EXPECT_EQ(model.rowHeaders().size(), 1);
    const QString xlsx = dir.filePath(u"bos.xlsx"_s), xml = dir.filePath(u"bos.xml"_s), ini = dir.filePath(u"bos.ini"_s);
    {
        framework::XlsxBook book(xlsx);
        writePivotSheet(model, u"Boş"_s, book);
        book.save();
    }
    writePivotXml(model, u"Boş"_s, xml);
    savePivotLayout(model, ini);
    EXPECT_TRUE(QFile::exists(xlsx));
    EXPECT_EQ(printing::XlsxSheet(xlsx).cells().value(u"A1"_s).toString(), u"Boş"_s);
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<pivot title=\"Boş\">"));
    EXPECT_TRUE(QFile::exists(ini));
}

TEST(PivotOutputs, WorkbookWiderThanTheSheetIsCutAtItsLastColumn)
{
    // 8,200 kinds in the columns, each summed and counted: 16,403 columns
    // with the label column, the sheet holds 16,384 (the last is XFD).
    platform::MemoryDataset rows;
    rows.addField(u"K"_s, FieldType::Text, 10);
    rows.addField(u"V"_s, FieldType::Float);
    rows.open();
    for (int n = 0; n < 8200; ++n) {
        rows.append();
        rows.fieldByName(u"K"_s).setValue(u"K%1"_s.arg(n, 5, 10, QLatin1Char('0')));
        rows.fieldByName(u"V"_s).setValue(double(n));
        rows.post();
    }
    PivotModel model(rows, {{u"K"_s, u"Tür"_s, 0, 0}, {u"V"_s, u"Tutar"_s, 3, 0}, {u"V"_s, u"Sayı"_s, 3, 1}});
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"genis.xlsx"_s);
    {
        framework::XlsxBook book(xlsx);
        writePivotSheet(model, u"Geniş"_s, book);
        book.save();
    }
    const QMap<QString, QVariant> cells = printing::XlsxSheet(xlsx).cells();
    EXPECT_EQ(cells.value(u"A5"_s).toString(), u"Genel Toplam"_s);
    // K08190 still ends in its count; of K08191 only the sum fits.
    EXPECT_EQ(cells.value(u"XFB3"_s).toString(), u"K08190"_s);
    EXPECT_EQ(cells.value(u"XFC4"_s).toString(), u"Sayı"_s);
    EXPECT_EQ(cells.value(u"XFC5"_s).toDouble(), 1);
    EXPECT_EQ(cells.value(u"XFD3"_s).toString(), u"K08191"_s);
    EXPECT_EQ(cells.value(u"XFD4"_s).toString(), u"Tutar"_s);
    EXPECT_EQ(cells.value(u"XFD5"_s).toDouble(), 8191);
}

TEST_F(PivotModelTest, WorkbookAndXmlHoldEveryGroupExpandedWithNumbersAsNumbers)
{
    QTemporaryDir dir;
    PivotModel model(rows, movementFields());
    model.moveField(1, PivotArea::Row);
    model.setRowExpanded(rowOf(model, u"A"_s), false);
    const QString xlsx = dir.filePath(u"kup.xlsx"_s);
    {
        framework::XlsxBook book(xlsx);
        writePivotSheet(model, u"Hareketler"_s, book);
        book.save();
    }
    const QMap<QString, QVariant> cells = printing::XlsxSheet(xlsx).cells();
    // Row 1 the title; rows 3 and 4 the kinds and the data captions; from
    // row 5 the stocks, A expanded although it is collapsed on the screen.
    EXPECT_EQ(cells.value(u"A1"_s).toString(), u"Hareketler"_s);
    EXPECT_EQ(cells.value(u"C3"_s).toString(), u"Alış"_s);
    EXPECT_EQ(cells.value(u"D4"_s).toString(), u"Tutar"_s);
    EXPECT_EQ(cells.value(u"A4"_s).toString(), u"Stok Kod"_s);
    EXPECT_EQ(cells.value(u"A5"_s).toString(), u"A"_s);
    EXPECT_EQ(cells.value(u"B5"_s).toString(), u"D1"_s);
    EXPECT_EQ(cells.value(u"C5"_s).typeId(), QMetaType::Double);
    EXPECT_EQ(cells.value(u"C5"_s).toDouble(), 10);
    EXPECT_EQ(cells.value(u"A7"_s).toString(), u"A Toplam"_s);
    EXPECT_EQ(cells.value(u"G7"_s).toDouble(), 14);
    EXPECT_EQ(cells.value(u"A13"_s).toString(), u"Genel Toplam"_s);
    EXPECT_EQ(cells.value(u"G13"_s).toDouble(), 22);

    const QString xml = dir.filePath(u"kup.xml"_s);
    writePivotXml(model, u"Hareketler"_s, xml);
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<field name=\"MIKTAR_3\" caption=\"Miktar\" area=\"data\" summary=\"sum\"/>"));
    EXPECT_TRUE(text.contains("<label level=\"2\">D2</label>"));
    EXPECT_TRUE(text.contains("<row kind=\"grandtotal\">"));
}

TEST_F(PivotModelTest, LayoutRestoresTheSharedFieldsAndLeavesTheRest)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"duzen.ini"_s);
    {
        PivotModel saved(rows, movementFields());
        saved.moveField(2, PivotArea::Row, 0);
        saved.moveField(0, PivotArea::Column);
        saved.setSummary(3, PivotSummary::Average);
        saved.setSort(2, PivotSort::Descending);
        saved.setHiddenValues(1, {emptyValueText()});
        savePivotLayout(saved, ini);
    }
    // Another report: the kind first, the quantity at another place, a
    // field of its own; the depot and the amount it lacks.
    platform::MemoryDataset other;
    other.addField(u"FISTURU"_s, FieldType::Text, 20);
    other.addField(u"STOKKOD"_s, FieldType::Text, 20);
    other.addField(u"KODU"_s, FieldType::Text, 20);
    other.addField(u"MIKTAR"_s, FieldType::Float);
    other.open();
    PivotModel model(other, {{u"FISTURU"_s, u"Tür"_s, 2, 1},
                             {u"STOKKOD"_s, u"Stok"_s, 1, 1},
                             {u"KODU"_s, u"Cari"_s, 1, 1},
                             {u"MIKTAR"_s, u"Miktar"_s, 3, 0}});
    ASSERT_TRUE(loadPivotLayout(model, ini));
    EXPECT_EQ(model.field(0).area, PivotArea::Row);
    EXPECT_EQ(model.field(0).sort, PivotSort::Descending);
    EXPECT_EQ(model.field(1).area, PivotArea::Column);
    EXPECT_EQ(model.field(3).summary, PivotSummary::Average);
    EXPECT_EQ(model.field(2).area, PivotArea::Row);
    EXPECT_EQ(model.fieldsIn(PivotArea::Row), (QList<int>{0, 2}));

    // A missing file, or one of no field of this pivot, changes nothing.
    const int revision = model.revision();
    EXPECT_FALSE(loadPivotLayout(model, dir.filePath(u"yok.ini"_s)));
    QSettings(dir.filePath(u"baska.ini"_s), QSettings::IniFormat).setValue(u"ADRES_0/Area"_s, u"data"_s);
    EXPECT_FALSE(loadPivotLayout(model, dir.filePath(u"baska.ini"_s)));
    EXPECT_EQ(model.revision(), revision);
}

TEST_F(PivotModelTest, ChartFollowsTheArrangement)
{
    PivotModel model(rows, movementFields());
    model.setHiddenValues(4, {}); // the amount stays, one data field shown below
    model.moveField(4, PivotArea::Filter);
    PivotChartData chart = pivotChartData(model, ChartCategories::Rows);
    EXPECT_EQ(chart.categories, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    ASSERT_EQ(chart.series.size(), 2);
    EXPECT_EQ(chart.series.at(0).name, u"Alış"_s);
    EXPECT_EQ(chart.series.at(0).values, (QList<double>{10, 5, 0}));

    // The kind moved into the rows: the categories are kind and stock, one series.
    model.moveField(2, PivotArea::Row, 0);
    chart = pivotChartData(model, ChartCategories::Rows);
    EXPECT_EQ(chart.categories.first(), u"Alış - A"_s);
    ASSERT_EQ(chart.series.size(), 1);
    EXPECT_EQ(chart.series.at(0).name, u"Miktar"_s);
    chart = pivotChartData(model, ChartCategories::Columns);
    EXPECT_EQ(chart.categories, QStringList{u"Genel Toplam"_s});
    EXPECT_EQ(chart.series.size(), 5);
}

} // namespace
