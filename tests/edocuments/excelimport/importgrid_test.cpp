// The pasted rows of the import window: the columns the first line gives,
// the blank lines passed over, the field names a template set kept; and
// the value a cell writes by its field's type.
#include "edocuments/excelimport/importgrid.h"
#include "edocuments/excelimport/importvalues.h"
#include "platform/db/civiltime.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ImportGrid;

namespace {

// Each case starts with the columns KODU and ADI, and the first pasted line decides how many
// columns there are. Three cells add a column with a blank name; a single cell drops ADI. Later
// lines are cut or filled to that count: with two columns, "d e f g" keeps d and e, and "h" gets
// an empty second cell. A paste of nothing but blanks still leaves one empty row.
TEST(ImportGrid, APasteTakesItsColumnsFromTheFirstLineAndSkipsBlankLines)
{
    const struct
    {
        QString pasted;
        QStringList fields;
        QList<QStringList> rows;
    } cases[] = {
        {u"a\tb\tc\n\t\t\n"_s, {u"KODU"_s, u"ADI"_s, QString()}, {{u"a"_s, u"b"_s, u"c"_s}}},
        {u"a\tb\r\n  \t \r\nd\te\tf\tg\r\nh\r\n"_s, {u"KODU"_s, u"ADI"_s},
         {{u"a"_s, u"b"_s}, {u"d"_s, u"e"_s}, {u"h"_s, QString()}}},
        {u"a\n"_s, {u"KODU"_s}, {{u"a"_s}}},
        {u"\t\n"_s, {u"KODU"_s, u"ADI"_s}, {{QString(), QString()}}},
    };
    for (const auto &c : cases) {
        ImportGrid grid;
        grid.setColumns({u"KODU"_s, u"ADI"_s});
        EXPECT_TRUE(grid.paste(c.pasted));
        EXPECT_EQ(grid.fieldNames(), c.fields) << qPrintable(c.pasted);
        // A wrong count ends the test here, because the loop below indexes c.rows by the grid's
        // own row count.
        ASSERT_EQ(grid.rowCount(), c.rows.size()) << qPrintable(c.pasted);
        for (int r = 0; r < grid.rowCount(); ++r)
            EXPECT_EQ(grid.row(r), c.rows[r]) << qPrintable(c.pasted);
    }
}

TEST(ImportGrid, AnEmptyClipboardChangesNothing)
{
    ImportGrid grid;
    grid.setColumns({u"KODU"_s});
    // The cell can be set before any paste because setColumns alone already leaves a row to write
    // to.
    grid.setCell(0, 0, u"x"_s);
    EXPECT_FALSE(grid.paste(QString()));
    EXPECT_EQ(grid.row(0), QStringList({u"x"_s}));
}

TEST(ImportGrid, TheColumnToolsKeepOneColumn)
{
    ImportGrid grid;
    grid.paste(u"a\tb\nc\td\n"_s);
    grid.setFieldName(1, u"ADI"_s);
    grid.addColumn();
    EXPECT_EQ(grid.fieldNames(), QStringList({QString(), u"ADI"_s, QString()}));
    // Both rows get the value. Removing column 0 then shifts ADI to 0 and the filled column to 1,
    // so row 1 reads d, ADET.
    grid.fillColumn(2, u"ADET"_s);
    grid.removeColumn(0);
    EXPECT_EQ(grid.row(1), QStringList({u"d"_s, u"ADET"_s}));
    grid.removeColumn(0);
    // By now one unnamed column is left, and removing it changes nothing: its blank name and its
    // cells stay.
    grid.removeColumn(0);
    EXPECT_EQ(grid.fieldNames(), QStringList({QString()}));
    EXPECT_EQ(grid.row(0), QStringList({u"ADET"_s}));
}

TEST(ImportValues, ACellReadsAsItsFieldsType)
{
    using Column = core::TableDictionary::Column;
    const struct
    {
        // The fourth member is the length: with 4, "Cıvata" is cut to "Cıva".
        Column column;
        QString text;
        // No value means the text is refused, while a null QVariant is an accepted blank cell.
        // "1234.5" is refused because the comma marks the decimals; two spaces give null.
        std::optional<QVariant> value;
    } cases[] = {
        {{u"FIYAT"_s, {}, u'F', 0, false}, u"1.234,5"_s, QVariant(1234.5)},
        {{u"FIYAT"_s, {}, u'F', 0, false}, u"1234.5"_s, std::nullopt},
        {{u"FIYAT"_s, {}, u'F', 0, false}, u"  "_s, QVariant()},
        {{u"KDV"_s, {}, u'I', 0, false}, u"18"_s, QVariant(qlonglong(18))},
        {{u"KDV"_s, {}, u'I', 0, false}, u"18,5"_s, std::nullopt},
        {{u"TARIH"_s, {}, u'D', 0, false}, u"05.03.2024"_s, QVariant(platform::civilDateTime(QDate(2024, 3, 5)))},
        {{u"TARIH"_s, {}, u'D', 0, false}, u"31.02.2024"_s, std::nullopt},
        {{u"TARIH"_s, {}, u'D', 0, false}, QString(), QVariant()},
        {{u"CINSI"_s, {}, u'V', 4, false}, u"Cıvata"_s, QVariant(u"Cıva"_s)},
        {{u"TELEFON"_s, {}, u'V', 20, false}, u"0532-123 45/67"_s, QVariant(u"0532 123 45 67"_s)},
        {{u"FAX"_s, {}, u'V', 20, false}, u"212 5551234"_s, QVariant(u"0212 555 12 34"_s)},
        {{u"ACIKLAMA"_s, {}, u'T', 0, false}, u" uzun metin "_s, QVariant(u" uzun metin "_s)},
    };
    for (const auto &c : cases) {
        const std::optional<QVariant> value = edocuments::importedValue(c.column, c.text);
        // Must stop the test on a mismatch, since *c.value is read below whenever the import gave
        // a value.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << qPrintable(c.text);
        if (value) {
            EXPECT_EQ(value->isNull(), c.value->isNull()) << qPrintable(c.text);
            EXPECT_EQ(*value, *c.value) << qPrintable(c.text);
        }
    }
}

} // namespace
