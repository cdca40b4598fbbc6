/*
 * Checks how stored design rows become the column list of a select and the columns of a grid. The
 * plain tests feed ListLayoutBuilder with rows made in memory and a small hand-made dictionary,
 * and compare the text it gives. The ListLayoutDb tests store the same kind of rows in the design
 * tables, read them back through readListLayout and run the result through openListQuery on a real
 * database. There the order matters: the quotation tables must exist before a list over them is
 * run, and the design rows must be stored before the layout is read.
 */
#include "core/dictionary/designstatement.h"
#include "framework/lists/listdesign.h"
#include "framework/lists/listlayout.h"
#include "framework/lists/listquery.h"

#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/dictionarytest.h"
#include "tests/framework/shippedlistcolumns.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace vexa;
using framework::HistoryColumns;
using framework::ListDesignRow;
using framework::ListGrid;
using framework::ListLayout;
using framework::ListLayoutBuilder;

namespace {

// Makes the title row of a design, not a column. LSIRA on this row is read back twice by the
// tests: 1 goes with a descending layout, and VarsayilanListeNo returns the number itself.
ListDesignRow header(const QString &title, int lsira = 0)
{
    ListDesignRow r;
    r.SECTIP = QStringLiteral("M");
    r.SADI = title;
    r.LSIRA = lsira;
    return r;
}

// An empty caption falls back to the field text, so the plain KODU column expects the caption
// KODU. Leaving GETDEC as an invalid QVariant is not the same as 0: the first gives no sum format,
// the second gives ",0".
ListDesignRow column(const QString &saha, const QString &caption = QString(), int width = 80,
                     const QString &toplam = QString(), const QVariant &getdec = QVariant(), const QString &tip = QString())
{
    ListDesignRow r;
    r.SAHA = saha;
    r.SADI = caption.isEmpty() ? saha : caption;
    r.BOY = width;
    r.TOPLAM = toplam;
    r.GETDEC = getdec;
    r.TIP = tip;
    return r;
}

// The alias behind the closing parenthesis names the field, expected in upper case as SATIR; the
// inner N must not be taken for it. "TEKLIF." is written with its dot so that the history test can
// swap that reference and leave TEKLIFD alone.
const QString LineCount = QStringLiteral("(select count(*) as N from TEKLIFD D where D.FISNO=TEKLIF.FISNO) as satir");

/// A quotation list: plain fields, two computed columns, a summed amount and
/// a sub-select whose text holds " as " before its own alias.
QList<ListDesignRow> quotationDesign()
{
    // The order counts, because the tests address the built columns by index. The title row yields
    // no column, so XFIRMA is at 2 and TUTAR at 3.
    return {header(QStringLiteral("Teklifler"), 1),
            column(QStringLiteral("FISNO"), QStringLiteral("Fiş No"), 60),
            column(QStringLiteral("KODU")),
            column(QStringLiteral("XFIRMA"), QStringLiteral("Firma"), 200),
            column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 90, QStringLiteral("E"), 2),
            column(LineCount, QStringLiteral("Satır")),
            column(QStringLiteral("XCB"), QStringLiteral("Bakiye"))};
}

/// What the quotation design and the history test read.
framework::ListDictionary quotationTables()
{
    framework::ListDictionary d;
    // XFIRMA and XCB are not listed as fields of TEKLIF; they resolve through the computed columns
    // below. ATEKLIF is there because its name ends in TEKLIF, which the history test uses as a
    // trap.
    d.tables = {{"TEKLIF", {"FISNO", "KODU", "TUTAR", "K"}}, {"TEKLIFD", {"FISNO"}}, {"ATEKLIF", {"X", "K"}}};
    d.computed = vexa::testing::shippedComputedColumns();
    return d;
}

// %1 takes the table that the list reads, so one text gives the expected column for both TEKLIF
// and TEKLIF_LOG.
const QString FirmaOf = QStringLiteral("(select FIRMA from KART where KART.KODU=%1.KODU) as XFIRMA");
const QString BalanceOf = QStringLiteral(
    "(select case when XBA>=0 then '(A) '||CAST(XBA as VARCHAR(15)) else '(B) '||CAST(XBA*-1 as VARCHAR(15)) end "
    "from (select ABAKIYE-BBAKIYE AS XBA from KARTDURUM_VIEW X where X.KODU=%1.KODU) AA) as XCB");

TEST(ListLayoutBuilder, ColumnListOfADesignWithComputedColumns)
{
    // The design code is given in lower case on purpose: the table must still come out as TEKLIF,
    // without the prefix and in upper case.
    const ListLayout layout =
        ListLayoutBuilder(QStringLiteral("l_teklif"), ListGrid::View, HistoryColumns::Omit, quotationTables())
            .build(quotationDesign());
    EXPECT_EQ(layout.title, QStringLiteral("Teklifler"));
    EXPECT_TRUE(layout.descending);
    EXPECT_EQ(layout.table, QStringLiteral("TEKLIF"));
    // Plain fields go in as they stand, and a computed name is replaced by its whole sub-select at
    // the same position. The comparison is on the exact text, so a doubled or missing comma shows
    // here.
    EXPECT_EQ(layout.columnList, QStringLiteral("FISNO,KODU,") + FirmaOf.arg(QStringLiteral("TEKLIF"))
                                     + QStringLiteral(",TUTAR,") + LineCount + QLatin1Char(',')
                                     + BalanceOf.arg(QStringLiteral("TEKLIF")));

    QStringList fields, captions;
    for (const auto &c : layout.columns)
        fields << c.field, captions << c.caption;
    // These names have to match what the database calls the result columns, which is why the alias
    // satir is expected as SATIR.
    EXPECT_EQ(fields, QStringList({"FISNO", "KODU", "XFIRMA", "TUTAR", "SATIR", "XCB"}));
    EXPECT_EQ(captions, QStringList({"Fiş No", "KODU", "Firma", "Tutar", "Satır", "Bakiye"}));
    // TUTAR carries "E" in TOPLAM and 2 decimals in GETDEC; XFIRMA, checked below, has neither.
    EXPECT_TRUE(layout.columns[3].summed);
    EXPECT_EQ(layout.columns[3].sumFormat, QStringLiteral(",0.00"));
    EXPECT_FALSE(layout.columns[2].summed);
}

TEST(ListLayoutBuilder, HistoryListLeadsWithTheLogColumnsAndReadsTheHistoryTable)
{
    const QString code = QStringLiteral("L_TEKLIF_LOG");
    const ListLayoutBuilder builder(code, ListGrid::Plain, HistoryColumns::Lead, quotationTables());
    // One design serves both lists: the _LOG ending is dropped to find the design but kept for the
    // table that is read.
    EXPECT_EQ(builder.designCode(), QStringLiteral("L_TEKLIF"));
    const ListLayout layout = builder.build(quotationDesign());
    EXPECT_EQ(layout.table, QStringLiteral("TEKLIF_LOG"));
    // The case has no else branch, so a LOGTIP other than these three comes out as null. The
    // database test relies on that with its 'R' row.
    const QString lead = QStringLiteral(
        "LOGREFNO,LOGUSER,LOGTARIH,(case when LOGTIP='I' then 'Yeni Kayıt' when LOGTIP='U' then 'Düzeltme' when "
        "LOGTIP='D' then 'Kayıt İptal' end) as LOGTIP,");
    // References to the base table must follow the move to TEKLIF_LOG, inside the computed texts
    // as well as in the design's own sub-select. TEKLIFD, the table of the lines, stays as it is.
    EXPECT_EQ(layout.columnList, lead + QStringLiteral("FISNO,KODU,") + FirmaOf.arg(QStringLiteral("TEKLIF_LOG"))
                                     + QStringLiteral(",TUTAR,") + QString(LineCount).replace("TEKLIF.", "TEKLIF_LOG.")
                                     + QLatin1Char(',') + BalanceOf.arg(QStringLiteral("TEKLIF_LOG")));
    // Four log columns plus the six of the design. An assert, because the lines below index into
    // the list.
    ASSERT_EQ(layout.columns.size(), 10);
    EXPECT_EQ(layout.columns[0].caption, QStringLiteral("Log Ref.No"));
    EXPECT_EQ(layout.columns[1].width, 100);
    EXPECT_EQ(layout.columns[3].field, QStringLiteral("LOGTIP"));

    // Without a grid the statement gets no history columns either; the
    // grid view has no history lists.
    EXPECT_FALSE(ListLayoutBuilder(code, ListGrid::Plain, HistoryColumns::Omit, quotationTables())
                     .build(quotationDesign())
                     .columnList.startsWith(QStringLiteral("LOGREFNO")));
    // In the view grid the _LOG ending is an ordinary part of the code, so it is not cut off. An
    // empty dictionary will do, since nothing is built here.
    EXPECT_EQ(ListLayoutBuilder(code, ListGrid::View, HistoryColumns::Lead, {}).designCode(), code);
    // A design without rows gives no history columns.
    EXPECT_TRUE(builder.build({}).columns.isEmpty());
}

TEST(ListLayoutBuilder, HistoryQualifiesOnlyTheBaseTable)
{
    // A bare text replacement of "TEKLIF." would also hit the end of "ATEKLIF." and give
    // ATEKLIF_LOG.K. Only the whole table name in front of the dot may change, so the first
    // reference stays and the second becomes TEKLIF_LOG.K.
    const ListLayout layout =
        ListLayoutBuilder(QStringLiteral("L_TEKLIF_LOG"), ListGrid::Plain, HistoryColumns::Omit, quotationTables())
            .build({column(QStringLiteral("(select X from ATEKLIF where ATEKLIF.K=TEKLIF.K) AS Y"))});
    EXPECT_EQ(layout.columnList, QStringLiteral("(select X from ATEKLIF where ATEKLIF.K=TEKLIF_LOG.K) AS Y"));
}

TEST(ListLayoutBuilder, SumFormatsFollowTheDesignDecimals)
{
    // With an empty dictionary the table T is unknown, and the made-up names A to E pass as plain
    // names.
    const ListLayout layout = ListLayoutBuilder(QStringLiteral("L_T"), ListGrid::View, HistoryColumns::Omit, {})
                                  .build({column("A", {}, 0, "E", 2), column("B", {}, 0, "E"), column("C", {}, 0, "E", 0),
                                          column("D", {}, 0, " "), column("E", {}, 0, {}, 3, "T")});
    EXPECT_EQ(layout.columns[0].sumFormat, QStringLiteral(",0.00"));
    // A column without GETDEC is still summed; it merely has no format of its own. The next check
    // holds the two apart.
    EXPECT_EQ(layout.columns[1].sumFormat, QString());
    EXPECT_TRUE(layout.columns[1].summed);
    EXPECT_EQ(layout.columns[2].sumFormat, QStringLiteral(",0"));
    // A blank in TOPLAM counts as no sum, just like the empty text of the column after it.
    EXPECT_FALSE(layout.columns[3].summed);
    EXPECT_FALSE(layout.columns[4].summed);
    EXPECT_TRUE(layout.columns[4].richText);
}

TEST(ListLayoutBuilder, PlainGridOnlyColumns)
{
    // Asks for a single computed column without building a layout. The table is passed on its own
    // as well, since the text has to refer to the table that is read.
    const auto computedColumn = [](const QString &saha, const QString &table, ListGrid grid) {
        return ListLayoutBuilder(QStringLiteral("L_") + table, grid, HistoryColumns::Omit, quotationTables())
            .computedColumn(saha, table);
    };
    const QString plain = computedColumn(QStringLiteral("XREVADET"), QStringLiteral("TEKLIF"), ListGrid::Plain);
    EXPECT_EQ(plain, QStringLiteral("(select count(*) from TEKLIF_LOG X where X.FISNO=TEKLIF.FISNO and X.LOGTIP='R') as XREVADET"));
    // An empty text is the answer for a column that this grid does not have. The same name in the
    // plain grid gave the count of 'R' rows above.
    EXPECT_EQ(computedColumn(QStringLiteral("XREVADET"), QStringLiteral("TEKLIF"), ListGrid::View), QString());
    // The lookup depends on case: XFIRMA is found in the plain grid, as the history test shows,
    // but xfirma is not.
    EXPECT_EQ(computedColumn(QStringLiteral("xfirma"), QStringLiteral("TEKLIF"), ListGrid::Plain), QString());
    // The fixed texts come without their own comma: the builder adds one.
    EXPECT_EQ(computedColumn(QStringLiteral("XMHFISADI"), QStringLiteral("MHFISM"), ListGrid::View),
              QStringLiteral("(select FISKOD from STKFISTIP where FISNO=MHFISM.FISTURU) AS XMHFISADI"));
}

TEST(ListLayoutBuilder, OnlySafeDesignTextReachesTheStatement)
{
    // One design field and its fate: field is the expected name of the grid column and is compared
    // only when the text is accepted.
    struct Case
    {
        const char *saha;
        bool accepted;
        const char *field;
    };
    // The refused texts differ in one point or another from an accepted one: a field or table
    // missing from the dictionary, a comment, text after the alias, a missing "as", an unclosed
    // parenthesis or a function that is not allowed. Characters inside quotes do not count as
    // syntax, so 'a;b' and ')' pass. An alias is turned to upper case, whereas the plain field
    // kodu keeps its spelling.
    const Case cases[] = {
        {"KODU", true, "KODU"},
        {"kodu", true, "kodu"},
        {"SIFRE", false, ""},
        {"KODU FROM KULLAN", false, ""},
        {"(select 1) AS ONE", true, "ONE"},
        {"  (select 'a;b' || 'c') as Two", true, "TWO"},
        {"(select FIRMA from KART X where X.KODU=KART.KODU) as Unvan", true, "UNVAN"},
        {"(select 1) as X; DELETE FROM KART", false, ""},
        {"(select 1) -- as X", false, ""},
        {"(select /* x */ 1) as X", false, ""},
        {"(select 1) as X, (select SIFRE from KULLAN) as Y", false, ""},
        {"(select SIFRE from KULLAN) as Y", false, ""},
        {"(select 1) X", false, ""},
        {"(select ')' || 2) as P", true, "P"},
        {"(select 1", false, ""},
        {"(select pg_sleep(1)) as P", false, ""},
    };
    // Just one table with two fields is known, so SIFRE and KULLAN have to be refused wherever
    // they turn up.
    framework::ListDictionary dictionary;
    dictionary.tables.insert(QStringLiteral("KART"), {QStringLiteral("KODU"), QStringLiteral("FIRMA")});
    const ListLayoutBuilder builder(QStringLiteral("L_KART"), ListGrid::View, HistoryColumns::Omit, dictionary);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saha);
        try {
            const ListLayout layout = builder.build({column(QString::fromUtf8(c.saha))});
            EXPECT_TRUE(c.accepted);
            // value(0) gives a default column when the list is empty, so a missing column fails
            // the comparison instead of stopping the program.
            EXPECT_EQ(layout.columns.value(0).field, QString::fromUtf8(c.field));
            // An accepted expression goes into the statement unchanged, even with its leading
            // blanks.
            EXPECT_EQ(layout.columnList, QString::fromUtf8(c.saha));
        } catch (const platform::UserError &e) {
            EXPECT_FALSE(c.accepted) << e.text().toStdString();
            // The message names the field and the design it stands in.
            const QString named = QStringLiteral("Liste tasarımında geçersiz alan: %1 (L_KART). ").arg(c.saha);
            // Only the start is compared, because the reason that follows differs from case to
            // case.
            EXPECT_TRUE(e.text().startsWith(named)) << e.text().toStdString();
        }
    }
    // A table the dictionary does not know takes any plain name, nothing more.
    const ListLayoutBuilder unknown(QStringLiteral("L_KART_MAILMERGE"), ListGrid::View, HistoryColumns::Omit, {});
    EXPECT_EQ(unknown.build({column(QStringLiteral("EPOSTA"))}).columnList, QStringLiteral("EPOSTA"));
    // The comma makes this more than one name, so it is refused even though the table is unknown.
    EXPECT_THROW(unknown.build({column(QStringLiteral("EPOSTA, SIFRE"))}), platform::UserError);
}

// Two limits work together, one on the length and one on the nesting. The length must be tested
// first: 20,000 parentheses break both limits, and the message has to name the length.
TEST(ListLayoutBuilder, ADesignNestedTooDeepIsRefusedWithAMessage)
{
    framework::ListDictionary dictionary;
    dictionary.tables.insert(QStringLiteral("KART"), {QStringLiteral("KODU"), QStringLiteral("FIRMA")});
    const ListLayoutBuilder builder(QStringLiteral("L_KART"), ListGrid::View, HistoryColumns::Omit, dictionary);
    // Wraps KODU in depth openings plus one outer pair, so depth 2 with "(" gives "(((KODU))) AS
    // X". Each opening may contain only one parenthesis, or the closing ones would not match.
    const auto nested = [](int depth, const QString &open) -> QString {
        // The return type is spelled out so that the pieces are joined into a QString here. With
        // Qt's string builder turned on, a deduced type could refer to temporaries that are gone
        // after the return.
        return QLatin1Char('(') + open.repeated(depth) + QStringLiteral("KODU") + QStringLiteral(")").repeated(depth)
               + QStringLiteral(") AS X");
    };
    const struct
    {
        const char *what;
        QString saha;
        const char *reason;
    } cases[] = {
        {"20,000 parentheses", nested(20000, QStringLiteral("(")), "İfade en çok 4000 karakter olabilir"},
        {"20,000 calls", nested(20000, QStringLiteral("upper(")), "İfade en çok 4000 karakter olabilir"},
        {"deeper than the checker goes", nested(100, QStringLiteral("(")), "İfade en çok 64 düzey iç içe yazılabilir"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            builder.build({column(c.saha)});
            ADD_FAILURE() << "accepted";
        } catch (const platform::UserError &e) {
            // The message shows the start of the field, not all of it.
            const QString named = QStringLiteral("Liste tasarımında geçersiz alan: %1… (L_KART). %2")
                                      .arg(c.saha.left(100), QString::fromUtf8(c.reason));
            // Compared as a whole, so the cut after 100 characters, the ellipsis and the reason
            // must all be in place.
            EXPECT_EQ(e.text(), named);
        }
    }
}

/// The design tables on a real firm, and a few tables of other subsystems
/// standing in for what the computed columns read.
class ListLayoutDb : public vexa::testing::DictionaryTest
{
protected:
    // Stores one design row. The table name is put into the text because a name cannot be bound as
    // a parameter; the row's values are bound. SECDIZ is fixed at 'L', and rapharno is the key
    // that decides the order of reading.
    void insertRow(const QString &table, double rapharno, const QString &rkodu, const QString &rapno,
                   const ListDesignRow &row, const QString &defrap = QString())
    {
        db().exec(QStringLiteral("INSERT INTO %1 (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, DEFRAP, SADI, LSIRA, SAHA, "
                                 "BOY, TOPLAM, GETDEC, TIP) VALUES (:N, :RKODU, :RAPNO, 'L', :SECTIP, :DEFRAP, :SADI, "
                                 ":LSIRA, :SAHA, :BOY, :TOPLAM, :GETDEC, :TIP)")
                      .arg(table),
                  {{"N", rapharno},
                   {"RKODU", rkodu},
                   {"RAPNO", rapno},
                   {"SECTIP", row.SECTIP},
                   {"DEFRAP", defrap},
                   {"SADI", row.SADI},
                   {"LSIRA", row.LSIRA},
                   {"SAHA", row.SAHA},
                   {"BOY", row.BOY},
                   {"TOPLAM", row.TOPLAM},
                   {"GETDEC", row.GETDEC},
                   {"TIP", row.TIP}});
    }
    /// Rows in reverse key order, so that only an ORDER BY gives them right.
    void insertDesign(const QString &table, const QString &rkodu, const QString &rapno,
                      const QList<ListDesignRow> &rows, double firstKey, const QString &defrap = QString())
    {
        // Row i gets the key firstKey + i although the last row goes in first: three rows from 30
        // are inserted as 32, 31, 30. The index is signed, so an empty list ends the loop at once.
        // DEFRAP goes on title rows only. Callers must keep the key ranges of their designs apart.
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            insertRow(table, firstKey + double(i), rkodu, rapno, rows[i], rows[i].isHeader() ? defrap : QString());
    }
    // Builds the data that the expected values rest on: two quotations, their lines, the history
    // table and the firm and balance rows that the computed columns look up by KODU.
    void createQuotations()
    {
        // The tables a design's own expressions read are the dictionary's.
        defineTable("TEKLIF", {{"FISNO", 'I'}, {"KODU", 'V', 20}, {"TUTAR", 'F'}}, {"FISNO"});
        defineTable("TEKLIFD", {{"SATIRNO", 'I'}, {"FISNO", 'I'}, {"ACIKLAMA", 'V', 10}}, {"SATIRNO"});
        // Repeats the fields of TEKLIF after the four log columns, so that the same design can
        // read either table.
        createTable("TEKLIF_LOG",
                    "LOGREFNO I 4 key, LOGUSER V 10, LOGTARIH D 8, LOGTIP V 1, FISNO I 4, KODU V 20, TUTAR F 8");
        // A table of fixed balances stands in for the firm's balance view.
        db().exec("DROP VIEW IF EXISTS KARTDURUM_VIEW");
        createTable("KART", "KODU V 20 key, FIRMA V 100");
        createTable("KARTDURUM_VIEW", "KODU V 20 key, ABAKIYE F 8, BBAKIYE F 8");
        db().exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Akın Ltd'), ('320', 'Işık AŞ')");
        // The two rows give one balance on each side, 2.5 and -0.5; the second is smaller than one
        // to test how the leading zero is written.
        db().exec("INSERT INTO KARTDURUM_VIEW (KODU, ABAKIYE, BBAKIYE) VALUES ('120', 3.0, 0.5), ('320', 1.0, 1.5)");
        db().exec("INSERT INTO TEKLIF (FISNO, KODU, TUTAR) VALUES (1, '120', 100.5), (2, '320', 20)");
        // Quotation 1 gets two lines and quotation 2 gets one, which makes SATIR 2 and 1.
        db().exec("INSERT INTO TEKLIFD (SATIRNO, FISNO, ACIKLAMA) VALUES (1, 1, 'a'), (2, 1, 'b'), (3, 2, 'c')");
        // One row for each LOGTIP that has a word, and an 'R' row that has none. All of them
        // belong to quotation 1, and LOGTARIH stays null.
        db().exec("INSERT INTO TEKLIF_LOG (LOGREFNO, LOGUSER, LOGTIP, FISNO, KODU, TUTAR) VALUES "
                  "(1, '7', 'I', 1, '120', 1), (2, '7', 'U', 1, '120', 2), (3, '7', 'D', 1, '120', 3), "
                  "(4, '7', 'R', 1, '120', 4)");
    }
    /// Runs the list statement as a list page would, one row per entry.
    QList<QVariantMap> runList(const QString &columns, const QString &from)
    {
        // The two texts are pasted in as they are, so from may carry an ORDER BY as well. The
        // statement has to be set before openListQuery, which checks it and opens the dataset.
        platform::QueryDataset ds(db());
        ds.setSql(QStringLiteral("SELECT %1 FROM %2").arg(columns, from));
        framework::openListQuery(ds);
        QList<QVariantMap> rows;
        // Values are stored by field name, so two columns of the same name would share one entry
        // and the row would come out shorter.
        for (ds.first(); !ds.eof(); ds.next()) {
            QVariantMap row;
            for (int i = 0; i < ds.fieldCount(); ++i)
                row.insert(ds.field(i).name(), ds.field(i).value());
            rows << row;
        }
        return rows;
    }
};

TEST_P(ListLayoutDb, DesignChoiceFollowsTheFirmDefaultThenTheShippedDesign)
{
    const QString code = QStringLiteral("L_ORNEKLISTE");
    // Reads the design afresh on each call, so a change in the tables shows at once. Without rows,
    // value(0) gives an empty row and the title is empty.
    const auto titleOf = [&] { return framework::ListDesign::read(db(), code).rows.value(0).SADI; };
    EXPECT_TRUE(framework::ListDesign::read(db(), code).rows.isEmpty());
    // Zero stands for no design at all as well as for a title row with LSIRA 0, as the later check
    // on the firm's own design shows.
    EXPECT_EQ(framework::VarsayilanListeNo(db(), code), 0);

    // Keys above the shipped designs' own.
    insertDesign("YRAPHARM", code, "01", {header("Standart", 1), column("FISNO")}, 900010);
    EXPECT_EQ(titleOf(), QStringLiteral("Standart"));
    EXPECT_EQ(framework::VarsayilanListeNo(db(), code), 1);

    // A firm design under another number counts only when it is the default.
    insertDesign("YRAPHAR", code, "02", {header("İkinci"), column("KODU")}, 20);
    EXPECT_EQ(titleOf(), QStringLiteral("Standart"));
    insertDesign("YRAPHAR", code, "01", {header("Firma", 0), column("KODU"), column("FISNO")}, 30);
    // The firm's own 01 goes before the shipped 01 without being marked as default.
    EXPECT_EQ(titleOf(), QStringLiteral("Firma"));
    EXPECT_EQ(framework::VarsayilanListeNo(db(), code), 0);
    // DEFRAP on the title row makes 02 win over the firm's 01. LSIRA is set in the same update so
    // that the last VarsayilanListeNo check can tell the two designs apart.
    db().exec("UPDATE YRAPHAR SET DEFRAP = 'E', LSIRA = 1 WHERE RAPNO = '02' AND SECTIP = 'M'");
    const framework::ListDesign chosen = framework::ListDesign::read(db(), code);
    EXPECT_EQ(chosen.number, QStringLiteral("02"));
    EXPECT_EQ(chosen.rows.value(0).SADI, QStringLiteral("İkinci"));
    EXPECT_EQ(framework::VarsayilanListeNo(db(), code), 1);

    // Rows come in key order, however they were inserted.
    QStringList sahas;
    for (const auto &r : framework::ListDesign::read(db(), code).rows)
        sahas << r.SAHA;
    // Design 02 was stored as key 21, then 20. The title row has no SAHA, hence the empty first
    // entry.
    EXPECT_EQ(sahas, QStringList({"", "KODU"}));
}

TEST_P(ListLayoutDb, ListWithComputedColumnsSumAndHistoryOpens)
{
    createQuotations();
    // Stored under L_TEKLIF only; the history list further down finds the same rows through its
    // shortened code.
    insertDesign("YRAPHAR", "L_TEKLIF", "01", quotationDesign(), 100);

    const ListLayout list = framework::readListLayout(db(), "l_teklif", ListGrid::View, HistoryColumns::Omit);
    EXPECT_EQ(list.title, QStringLiteral("Teklifler"));
    const QList<QVariantMap> rows = runList(list.columnList, "TEKLIF ORDER BY FISNO");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("XFIRMA").toString(), QStringLiteral("Akın Ltd"));
    EXPECT_EQ(rows[0].value("SATIR").toInt(), 2);
    EXPECT_EQ(rows[0].value("XCB").toString(), QStringLiteral("(A) 2.5"));
    // A debit below one is still a debit.
    EXPECT_EQ(rows[1].value("XCB").toString(), QStringLiteral("(B) 0.5"));
    EXPECT_DOUBLE_EQ(rows[0].value("TUTAR").toDouble(), 100.5);

    // The history statement is run as well as built, which proves that the moved table references
    // are valid SQL.
    const ListLayout history = framework::readListLayout(db(), "L_TEKLIF_LOG", ListGrid::Plain, HistoryColumns::Lead);
    const QList<QVariantMap> logs = runList(history.columnList, "TEKLIF_LOG ORDER BY LOGREFNO");
    QStringList kinds;
    for (const auto &r : logs)
        kinds << r.value("LOGTIP").toString();
    EXPECT_EQ(kinds, QStringList({"Yeni Kayıt", "Düzeltme", "Kayıt İptal", ""}));
    // toString turns null into an empty text, so the list above cannot tell the two apart; this
    // check can.
    EXPECT_TRUE(logs[3].value("LOGTIP").isNull());
    // The lines are counted by the FISNO of the history row, so even the oldest entry shows the
    // two lines that TEKLIFD holds now.
    EXPECT_EQ(logs[0].value("SATIR").toInt(), 2);
    EXPECT_EQ(logs[0].value("XFIRMA").toString(), QStringLiteral("Akın Ltd"));
}

TEST_P(ListLayoutDb, DictionaryColumnsOfTheTableAreTheOnlyPlainFields)
{
    // Clears the table's entries first, so that FISNO and KODU are the only fields known. The
    // layouts here are only built, never run.
    db().exec("DELETE FROM YSAHA WHERE DOSYA = 'TEKLIF'");
    db().exec("INSERT INTO YSAHA (DOSYA, SIRA, SADI) VALUES ('TEKLIF', 1, 'FISNO'), ('TEKLIF', 2, 'KODU')");
    insertDesign("YRAPHAR", "L_TEKLIF", "01", {column("FISNO"), column("kodu")}, 1);
    EXPECT_EQ(framework::readListLayout(db(), "L_TEKLIF", ListGrid::Plain, HistoryColumns::Omit).columnList,
              QStringLiteral("FISNO,kodu"));
    // Adds TUTAR to the design stored above, which used keys 1 and 2. One unknown field is enough
    // to refuse the whole layout, although the other two are valid.
    insertDesign("YRAPHAR", "L_TEKLIF", "01", {column("TUTAR")}, 5);
    EXPECT_THROW(framework::readListLayout(db(), "L_TEKLIF", ListGrid::Plain, HistoryColumns::Omit), platform::UserError);
}

TEST_P(ListLayoutDb, ListQueryIsOneSelectAndChangesNothing)
{
    createQuotations();
    platform::QueryDataset ds(db());
    // In turn: no select, a second statement, a comment, and a first word that merely begins with
    // SELECT.
    for (const char *sql : {"DELETE FROM TEKLIF", "SELECT 1; DELETE FROM TEKLIF", "SELECT FISNO FROM TEKLIF -- x",
                            "SELECTFISNO FROM TEKLIF"}) {
        ds.setSql(QString::fromUtf8(sql));
        EXPECT_THROW(framework::openListQuery(ds), platform::UserError) << sql;
    }
    // A semicolon inside quotes does not end the statement, so this one must open.
    ds.setSql("SELECT FISNO, ';' AS S FROM TEKLIF ORDER BY FISNO");
    framework::openListQuery(ds);
    // Both rows still being there also shows that neither DELETE above was run.
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(ListLayoutDb, DesignExpressionsReadOnlyWhatTheFirmsDictionaryKnows)
{
    createQuotations();
    // The firm's views are the rows of its YVIEW.
    createTable("YVIEW", "VIEWNO F 8 key, VIEWADI V 100");
    db().exec("INSERT INTO YVIEW (VIEWNO, VIEWADI) VALUES (1, 'KARTDURUM_VIEW')");
    // Exists in the database but not in the dictionary or YVIEW, so a select on it would run if
    // the layout let it through.
    createTable("ESKIKART", "KODU V 20 key, FIRMA V 100");
    struct Case
    {
        const char *saha;
        /// What the refusal says; empty for an expression that runs.
        const char *refusal;
    };
    // The refusal names the first thing found wrong: in the case with pg_stat_activity it is the
    // function, not the table behind it.
    const Case cases[] = {
        {"(select count(*) from TEKLIFD D where D.FISNO = TEKLIF.FISNO and D.ACIKLAMA <> 'a;b') as SATIR", ""},
        {"(select ABAKIYE - BBAKIYE from KARTDURUM_VIEW V where V.KODU = TEKLIF.KODU) as BAKIYE", ""},
        {"(SELECT COUNT(pg_advisory_lock(4242))) AS X", "pg_advisory_lock işlevi kullanılamaz"},
        {"(select pg_terminate_backend(pid) from pg_stat_activity) as X", "pg_terminate_backend işlevi kullanılamaz"},
        {"(select pg_read_file('/etc/passwd')) as X", "pg_read_file işlevi kullanılamaz"},
        {"(select lo_export(16384, '/tmp/firma')) as X", "lo_export işlevi kullanılamaz"},
        {"(select set_config('search_path', 'pg_catalog', false)) as X", "set_config işlevi kullanılamaz"},
        {"(with recursive R(N) as (select 1 union all select N + 1 from R) select count(*) from R) as X",
         "Beklenmeyen sözcük: with"},
        {"(select count(*) from sqlite_master) as X", "sqlite_master tablosu sözlükte yok"},
        // A table of the database that the dictionary does not list.
        {"(select FIRMA from ESKIKART where ESKIKART.KODU = TEKLIF.KODU) as X", "ESKIKART tablosu sözlükte yok"},
    };
    // Each pass stores two rows, so the key moves on by two.
    double key = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saha);
        // Without this the rows would pile up under design 01, and an expression refused earlier
        // would make the later cases fail too.
        db().exec("DELETE FROM YRAPHAR");
        insertDesign("YRAPHAR", "L_TEKLIF", "01", {column("FISNO"), column(QString::fromUtf8(c.saha))}, key);
        key += 2;
        // Declared outside the try so that running the list stays outside as well: a UserError
        // from openListQuery must not pass for a refusal by the layout.
        ListLayout layout;
        try {
            layout = framework::readListLayout(db(), "L_TEKLIF", ListGrid::View, HistoryColumns::Omit);
        } catch (const platform::UserError &e) {
            // Tests the first character: zero means the refusal text is empty, so this case should
            // have run.
            EXPECT_NE(*c.refusal, 0) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("(L_TEKLIF)"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().endsWith(QString::fromUtf8(c.refusal))) << e.text().toStdString();
            continue;
        }
        if (*c.refusal != 0) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        const QList<QVariantMap> rows = runList(layout.columnList, "TEKLIF ORDER BY FISNO");
        ASSERT_EQ(rows.size(), 2);
        // FISNO and the expression, under two different names.
        EXPECT_EQ(rows[0].size(), 2);
    }
}

TEST_P(ListLayoutDb, ListOpensWhileAnotherWorkstationWrites)
{
    createQuotations();
    platform::Database other;
    other.open(firm().settings());
    // Stays uncommitted to the end of the test. It is declared after the connection, so it is
    // destroyed before it.
    platform::Transaction writing(other);
    other.exec("UPDATE TEKLIF SET TUTAR = 0");

    platform::QueryDataset ds(db());
    ds.setSql("SELECT FISNO, TUTAR FROM TEKLIF ORDER BY FISNO");
    QElapsedTimer clock;
    clock.start();
    framework::openListQuery(ds);
    // The refresh is inside the timed span too, since it reads again while the other write is
    // still open.
    ds.refresh();
    // A writer's lock would hold the list for the busy time-out (15 s).
    EXPECT_LT(clock.elapsed(), 5000);
    // Still the committed amount of quotation 1, not the 0 that the other connection has written
    // but not committed.
    EXPECT_DOUBLE_EQ(ds.fieldByName("TUTAR").value().toDouble(), 100.5);
}

TEST_P(ListLayoutDb, ListReadsReadOnlyWithATimeLimitAlsoOnRefresh)
{
    createQuotations();
    // What the statement sees of its own transaction; on PostgreSQL it also
    // changes a setting of the connection, which must end with the list.
    const QString probe =
        isPostgres() ? QStringLiteral("SELECT current_setting('transaction_read_only') AS READONLY, "
                                      "current_setting('statement_timeout') AS LIMITED, "
                                      "set_config('search_path', 'pg_catalog', false) AS PATH FROM TEKLIF")
                     : QStringLiteral("SELECT query_only AS READONLY FROM pragma_query_only");
    platform::QueryDataset ds(db());
    ds.setSql(probe);
    framework::openListQuery(ds);
    // The first pass looks at the values read on opening; the second refreshes first, so the
    // limits must be set up again for that read.
    for (const char *pass : {"open", "refresh"}) {
        SCOPED_TRACE(pass);
        // pass is a char pointer, so == would compare addresses and not the text.
        if (qstrcmp(pass, "refresh") == 0)
            ds.refresh();
        EXPECT_EQ(ds.fieldByName("READONLY").value().toString(), isPostgres() ? "on" : "1");
        if (isPostgres()) {
            // PostgreSQL shows the setting with its largest fitting unit, so 60 seconds would read
            // as 1min. The comparison holds only for a limit that is not in whole minutes.
            EXPECT_EQ(ds.fieldByName("LIMITED").value().toString(),
                      QString::number(core::DesignStatementTimeLimit.count()) + QLatin1Char('s'));
        }
        // On PostgreSQL the bare name TEKLIF is found only if the search path changed by the probe
        // has been put back.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TEKLIF").toInt(), 2);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The TEST_P bodies run only through this instantiation; isPostgres() tells them which backend
// they are on.
VEXA_INSTANTIATE_BACKENDS(ListLayoutDb);

} // namespace
