#include "printing/excel/xlsxsheet.h"

#include "platform/usererror.h"
#include "tests/printing/xlsxfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using printing::XlsxSheet;

namespace {

class XlsxSheetTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("kitap.xlsx")); }
    QTemporaryDir m_dir;
};

// A template as a spreadsheet program saves it: shared strings, styles on
// empty cells, a merged title, a row height, formulas over the line rows.
const QString Template = QStringLiteral(
    "<dimension ref=\"A1:F20\"/><sheetData>"
    "<row r=\"1\"><c r=\"A1\" s=\"2\" t=\"s\"><v>0</v></c></row>"
    "<row r=\"10\" ht=\"30\" customHeight=\"1\"><c r=\"A10\" s=\"4\"/><c r=\"F10\" s=\"5\"/></row>"
    "<row r=\"11\"><c r=\"B11\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"14\"><c r=\"F14\" s=\"6\"><f>SUM(F10:F12)*$B$11+Sayfa2!B11</f><v>0</v></c></row>"
    "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:F1\"/><mergeCell ref=\"B11:D12\"/></mergeCells>");

TEST_F(XlsxSheetTest, InsertedRowsMoveCellsMergesAndReferencesBelowThem)
{
    vexa::testing::writeWorkbook(path(), Template, {QStringLiteral("FATURA"), QStringLiteral("Not")});
    XlsxSheet sheet(path());
    sheet.insertRow(11);
    sheet.insertRow(12);
    EXPECT_EQ(sheet.cells(), (QMap<QString, QVariant>{{"A1", "FATURA"}, {"B13", "Not"}, {"F16", 0.0}}));
    // A range reaching the inserted rows grows; one above them stays; a
    // reference to another sheet is not this sheet's.
    EXPECT_EQ(sheet.formula(QStringLiteral("F16")), QStringLiteral("SUM(F10:F14)*$B$13+Sayfa2!B11"));
    EXPECT_EQ(sheet.merges(), (QStringList{"A1:F1", "B13:D14"}));
}

TEST_F(XlsxSheetTest, SavedCellsKeepTheirStyleAndTheirKindAcrossAReopening)
{
    vexa::testing::writeWorkbook(path(), Template, {QStringLiteral("FATURA"), QStringLiteral("Not")});
    {
        XlsxSheet sheet(path());
        sheet.setNumber(QStringLiteral("F10"), 1234.5);
        sheet.setText(QStringLiteral("A10"), QStringLiteral("İŞ <1> & \"çay\""));
        sheet.setText(QStringLiteral("C10"), QStringLiteral("arada"));
        sheet.setText(QStringLiteral("A1"), QStringLiteral("Fatura"));
        sheet.setNumber(QStringLiteral("B3"), -2);
        sheet.save();
    }
    XlsxSheet again(path());
    EXPECT_EQ(again.cells(), (QMap<QString, QVariant>{{"A1", "Fatura"},
                                                     {"A10", "İŞ <1> & \"çay\""},
                                                     {"B3", -2.0},
                                                     {"B11", "Not"},
                                                     {"C10", "arada"},
                                                     {"F10", 1234.5},
                                                     {"F14", 0.0}}));
    // The formula chain would name cells that moved: it goes.
    EXPECT_FALSE(vexa::testing::workbookParts(path()).contains(QStringLiteral("xl/calcChain.xml")));
    // The cells written over keep their styles.
    EXPECT_EQ(again.styleIndex(QStringLiteral("A10")), 4);
    EXPECT_EQ(again.styleIndex(QStringLiteral("F10")), 5);
    EXPECT_EQ(again.styleIndex(QStringLiteral("C10")), -1);
    // Nothing but the workbook lies in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kitap.xlsx"});
}

TEST_F(XlsxSheetTest, AFileThatIsNoWorkbookIsRefused)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK not really");
    f.close();
    EXPECT_THROW(XlsxSheet sheet(path()), platform::UserError);
    EXPECT_THROW(XlsxSheet sheet(m_dir.filePath(QStringLiteral("yok.xlsx"))), platform::UserError);
}

} // namespace
