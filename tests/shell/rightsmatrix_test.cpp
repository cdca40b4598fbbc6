/*
 * Checks the rights matrix, a sheet with menu entries and actions down the side and a column for
 * each listed user, both as cells in memory and as the xlsx file written from them. The fixture
 * stores menu rows, users and rights, the tests build the matrix from the session, and Sheet
 * unpacks the written file to read its XML back. The last test goes through the export command
 * instead and watches the messages shown and the files opened.
 */
#include "shell/admin/rightsmatrix.h"

#include "core/messages/messageservice.h"
#include "platform/db/transaction.h"
#include "shell/shellmessages.h"
#include "tests/core/rightsfixture.h"
#include "tests/support/fileopener.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace vexa;

namespace {

// Needs the unzip program on the path. If it can't start, or the member is not in the archive, the
// result is empty and the parse expectations in Sheet report it.
QByteArray unzipped(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    unzip.waitForFinished(60000);
    return unzip.readAllStandardOutput();
}

/// An xlsx file's first sheet read back: the cells' texts by reference, the
/// style of every cell, the column widths and the frozen pane.
struct Sheet
{
    explicit Sheet(const QString &file)
    {
        const QByteArray sharedXml = unzipped(file, QStringLiteral("xl/sharedStrings.xml"));
        const QByteArray stylesXml = unzipped(file, QStringLiteral("xl/styles.xml"));
        const QByteArray sheetXml = unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(shared.load_buffer(sharedXml.constData(), size_t(sharedXml.size())));
        EXPECT_TRUE(styles.load_buffer(stylesXml.constData(), size_t(stylesXml.size())));
        EXPECT_TRUE(sheet.load_buffer(sheetXml.constData(), size_t(sheetXml.size())));
        // Text cells hold an index into this list, not the text itself, so the strings must be
        // collected in file order before the cells are read.
        QStringList strings;
        for (pugi::xml_node si : shared.child("sst").children("si"))
            strings << QString::fromUtf8(si.child("t").text().get());
        for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                const QString ref = QString::fromUtf8(c.attribute("r").value());
                styleOf[ref] = c.attribute("s").as_int();
                // A blank but formatted cell has no value element: it gets a style entry and no
                // text, which lets a test tell an empty grid cell from a missing one.
                if (c.child("v"))
                    texts[ref] = strings.value(c.child("v").text().as_int());
            }
    }

    /// The width of column `n` (1 for "A").
    double width(int n) const
    {
        // One col element may cover a range: min 5 and max 6 would answer for both E and F.
        // Without a match the width is 0.
        for (pugi::xml_node col : sheet.child("worksheet").child("cols").children("col"))
            if (col.attribute("min").as_int() <= n && n <= col.attribute("max").as_int())
                return col.attribute("width").as_double();
        return 0;
    }

    pugi::xml_node format(const QString &ref) const
    {
        // A cell's style number is a zero-based position in cellXfs. An unknown reference counts
        // as 0 and yields the first format, so check styleOf for the cell first.
        pugi::xml_node xf = styles.child("styleSheet").child("cellXfs").first_child();
        for (int i = 0; i < styleOf.value(ref); ++i)
            xf = xf.next_sibling();
        return xf;
    }
    bool bold(const QString &ref) const
    {
        pugi::xml_node font = styles.child("styleSheet").child("fonts").first_child();
        for (int i = 0; i < format(ref).attribute("fontId").as_int(); ++i)
            font = font.next_sibling();
        return bool(font.child("b"));
    }
    QString alignment(const QString &ref) const
    {
        return QString::fromUtf8(format(ref).child("alignment").attribute("horizontal").value());
    }
    bool bordered(const QString &ref) const { return format(ref).attribute("borderId").as_int() > 0; }

    pugi::xml_document shared;
    pugi::xml_document styles;
    pugi::xml_document sheet;
    QMap<QString, QString> texts;
    QMap<QString, int> styleOf;
};

/// The menu of the fixture with a "-" row, and users of every kind: "7"
/// with own rights, "9" with its group's, "99", an inactive "8" and a web
/// user "W" who are left out.
class RightsMatrixTest : public vexa::testing::RightsFixture
{
protected:
    void SetUp() override
    {
        RightsFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the database is touched.
        if (IsSkipped())
            return;
        menu(6, -1, "03", "-", "M_X");
        db().exec(QStringLiteral("UPDATE KULLAN SET AKTIF = 'H' WHERE KNO = '8'"));
        user("9", "K");
        user("W", "K", "H");
        stored("7", "M_A", "E");
        stored("7", "M_C", "E");
        storedAction("7", "M_A", "INS", "E");
        member("G1", "9");
        stored("G1", "M_B", "E");
        stored("G1", "M_D", "E");
        // User "9" has M_D granted through G1 and refused here; the user's own row wins, so the
        // expected sheet has no mark in F9.
        stored("9", "M_D", "H");
        storedAction("G1", "M_B", "DEL", "E");
        session().GenelYol = folder.path();
    }

    QTemporaryDir folder;
};

TEST_P(RightsMatrixTest, TheSheetMatchesItsCellMapWithEffectiveRightsMarked)
{
    const QString file = folder.filePath(QStringLiteral("matris.xlsx"));
    shell::writeRightsMatrix(shell::rightsMatrix(session()), file);
    const Sheet sheet(file);

    // The whole map is compared, so an unexpected text fails as well. An entry's depth picks its
    // column, and its actions stand one column further right: C is in C4 and its action M_C UPD in
    // D5. Actions follow the entry's children, so M_A INS comes as late as row 8. "99" is marked
    // in every row.
    const QMap<QString, QString> golden{
        {"E1", "7"},       {"F1", "9"},       {"G1", "99"},
        {"A2", "A"},       {"E2", "X"},       {"G2", "X"},
        {"B3", " B"},     {"F3", "X"},       {"G3", "X"},
        {"C4", "C"},     {"E4", "X"},       {"G4", "X"},
        {"D5", "M_C UPD"}, {"G5", "X"},
        {"C6", "M_B DEL"}, {"F6", "X"},       {"G6", "X"},
        {"C7", "M_B INS"}, {"G7", "X"},
        {"B8", "M_A INS"}, {"E8", "X"},       {"G8", "X"},
        {"A9", "D"},       {"G9", "X"},
        {"B10", "M_D INS"}, {"G10", "X"},
    };
    EXPECT_EQ(sheet.texts, golden);

    EXPECT_NEAR(sheet.width(4), 30.71, 0.01) << "30 characters as Excel stores them";
    EXPECT_GT(sheet.width(5), 0);
    EXPECT_GT(sheet.width(7), sheet.width(5)) << "a longer code makes a wider column";
    pugi::xml_node pane = sheet.sheet.child("worksheet").child("sheetViews").child("sheetView").child("pane");
    EXPECT_STREQ(pane.attribute("state").value(), "frozen");
    EXPECT_EQ(pane.attribute("ySplit").as_int(), 1);

    EXPECT_TRUE(sheet.bold(QStringLiteral("F1")));
    EXPECT_EQ(sheet.alignment(QStringLiteral("F1")), QStringLiteral("left"));
    // F2 and E10 carry no mark, E2 and G10 do; blank cells of the grid must be formatted like
    // marked ones.
    for (const char *ref : {"E2", "F2", "G10", "E10"}) {
        EXPECT_TRUE(sheet.styleOf.contains(QLatin1String(ref))) << ref;
        EXPECT_FALSE(sheet.bold(QLatin1String(ref))) << ref;
        EXPECT_EQ(sheet.alignment(QLatin1String(ref)), QStringLiteral("center")) << ref;
        EXPECT_TRUE(sheet.bordered(QLatin1String(ref))) << ref;
    }
    EXPECT_FALSE(sheet.bordered(QStringLiteral("A2")));
}

TEST_P(RightsMatrixTest, UsersPastZZGetColumnsOfTheirOwn)
{
    {
        platform::Transaction tx(db());
        // Four padded digits make text order equal number order, so U0719 is the last user. With
        // "7", "9" and "99" that makes 723 columns; counted from 0 they run from 4 to 726, beyond
        // ZZ, which is 701.
        for (int i = 0; i < 720; ++i)
            user(qPrintable(QStringLiteral("U%1").arg(i, 4, 10, QLatin1Char('0'))), "K");
        tx.commit();
    }
    const shell::RightsMatrix matrix = shell::rightsMatrix(session());
    QMap<int, QString> header;
    for (const shell::RightsMatrix::Cell &cell : matrix.cells)
        if (cell.row == 0) {
            // Inserting would silently replace an earlier header, so a column used twice is caught
            // here by its number.
            EXPECT_FALSE(header.contains(cell.column)) << cell.column;
            header.insert(cell.column, cell.text);
        }
    ASSERT_EQ(header.size(), 723);
    EXPECT_EQ(header.firstKey(), 4);
    EXPECT_EQ(header.lastKey(), 4 + 722);
    EXPECT_EQ(header.value(4 + 722), QStringLiteral("U0719"));
    EXPECT_EQ(matrix.lastColumn, 4 + 722);
}

TEST_P(RightsMatrixTest, TheExportIsRefusedWithChangesAndOpensItsFileOtherwise)
{
    vexa::testing::FileOpener opener;
    // The flag stands for unsaved changes: the export stops at the message and opens nothing.
    shell::YetkiMatrisiAc(session(), true);
    EXPECT_EQ(messages.takeTexts(), QStringList({shell::messages::SaveFirst}));
    EXPECT_TRUE(opener.opened.isEmpty());

    shell::YetkiMatrisiAc(session(), false);
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    const QString file = folder.filePath(QStringLiteral("7Yetkiler.xlsx"));
    EXPECT_EQ(opener.opened, QStringList({file}));
    EXPECT_EQ(Sheet(file).texts.value(QStringLiteral("G1")), QStringLiteral("99"));

    opener.opened.clear();
    // The folder does not exist, so the file can't be written. The list of opened files was
    // emptied just before, or the earlier success would still be in it.
    session().GenelYol = folder.filePath(QStringLiteral("yok/yok"));
    shell::YetkiMatrisiAc(session(), false);
    EXPECT_EQ(messages.takeTexts(), QStringList({shell::messages::RightsFailed}));
    EXPECT_TRUE(opener.opened.isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(RightsMatrixTest);

} // namespace
