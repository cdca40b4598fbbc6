/*
 * Tests the compiler from source text to finished system-definition file. A long table of bad
 * sources pins the message and line of each refusal; the other tests compile good sources and
 * query the dictionary tables, such as YDOSYAL, YSAHA and YIND, and the data rows. Most go through
 * compile(), which gives an empty text on success, while the test of folders drives SysdefCompiler
 * itself, adding inputs in order and then writing. The last test builds twice to the same path,
 * because a refused build must leave the earlier result in place.
 */
#include "schema/schemaversion.h"
#include "tests/tools/sysdeftest.h"

#include <QFile>
#include <QTemporaryDir>

using vexa::testing::BadSysdef;
using vexa::tools::CompileError;
using vexa::tools::SysdefCompiler;

namespace {

const QList<BadSysdef> badCases{
    {"unknown type letter", {{"bad.sysdef", "table T\n  A X10\nend\n"}}, "bad.sysdef:2: unknown type letter 'X' of column A"},
    {"malformed type", {{"bad.sysdef", "table T\n  A V1x\nend\n"}}, "bad.sysdef:2: malformed column type 'V1x'"},
    {"text without size", {{"bad.sysdef", "table T\n  A V notnull\nend\n"}}, "bad.sysdef:2: column A of type V needs a size"},
    {"duplicate column",
     {{"bad.sysdef", "table T\n  A V10\n  # comment\n  A I\nend\n"}},
     "bad.sysdef:4: duplicate column A in table T (first at line 2)"},
    {"key over a missing column",
     {{"bad.sysdef", "table T\n  A V10 notnull\n  pk PK_T (A, B)\nend\n"}},
     "bad.sysdef:3: key PK_T names column B, which table T does not have"},
    {"included column of a missing column",
     {{"bad.sysdef", "table T\n  A V10\n  index IX_T (A) include (C)\nend\n"}},
     "bad.sysdef:3: key IX_T names column C, which table T does not have"},
    {"nullable primary key",
     {{"bad.sysdef", "table T\n  A V10\n  pk PK_T (A)\nend\n"}},
     "bad.sysdef:3: primary key column A must be notnull"},
    {"primary key not named PK_",
     {{"bad.sysdef", "table T\n  A V10 notnull\n  pk KEY_T (A)\nend\n"}},
     "bad.sysdef:3: primary key name KEY_T must begin with PK_"},
    {"duplicate table in another file",
     {{"a.sysdef", "table T\n  A V10\nend\n"}, {"b.sysdef", "\ntable T\n  B I\nend\n"}},
     "b.sysdef:2: duplicate table T (first at a.sysdef:1)"},
    {"duplicate key name",
     {{"a.sysdef", "table T\n  A V10\n  index IX_A (A)\nend\n"}, {"b.sysdef", "table U\n  A V10\n  index IX_A (A)\nend\n"}},
     "b.sysdef:3: duplicate key name IX_A (first at a.sysdef:3)"},
    {"unknown keyword", {{"bad.sysdef", "# x\ntablo T\n"}}, "bad.sysdef:2: malformed line: expected table, filetable, extend, declare, rows, row, screen, design, menu or query"},
    {"lower-case table name", {{"bad.sysdef", "table kart\n  A V10\nend\n"}}, "bad.sysdef:1: invalid table name 'kart'"},
    {"stray word in a column line", {{"bad.sysdef", "table T\n  A V10 nonull\nend\n"}}, "bad.sysdef:2: malformed line: unexpected 'nonull' in column A"},
    {"flag other than E or H", {{"bad.sysdef", "table T\n  A V10 RAPOR=X\nend\n"}}, "bad.sysdef:2: RAPOR must be E or H"},
    {"unterminated caption", {{"bad.sysdef", "table T \"Kart\n  A V10\nend\n"}}, "bad.sysdef:1: malformed line: unterminated quoted text"},
    {"table not closed", {{"bad.sysdef", "table T\n  A V10\n"}}, "bad.sysdef:1: table T is not closed by end"},
    {"table not closed before the next block",
     {{"bad.sysdef", "table T\n  A V10\ntable U\n  B I\nend\n"}},
     "bad.sysdef:3: table T is not closed by end before this line"},
    {"key without parentheses", {{"bad.sysdef", "table T\n  A V10\n  index IX_T A\nend\n"}},
     "bad.sysdef:3: malformed line: '(' and the columns of key IX_T expected"},
    {"rows with an unknown column",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL | YOK\n  1 | TR | x\nend\n"}},
     "bad.sysdef:2: table YMSG has no column YOK"},
    {"rows with too few values",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL | MSG\n  1 | TR | a\n  2 | TR\nend\n"}},
     "bad.sysdef:4: 2 values for 3 columns of YMSG"},
    {"rows with too many values",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL\n  1 | TR | a\nend\n"}},
     "bad.sysdef:3: 3 values for 2 columns of YMSG"},
    {"rows of a table the file does not hold",
     {{"bad.sysdef", "table T\n  A V10\nend\nrows T\n  A\n  x\nend\n"}},
     "bad.sysdef:6: T is not a table of the system-definition file"},
    {"rows of a generated dictionary table",
     {{"bad.sysdef", "rows YSAHA\n  DOSYA\n  X\nend\n"}},
     "bad.sysdef:3: the rows of YSAHA come from the table blocks"},
    {"value that is not a number",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL\n  bir | TR\nend\n"}},
     "bad.sysdef:3: value 'bir' of column MSGID is not a whole number"},
    {"the same row twice",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL\n  1 | TR\n  1 | TR\nend\n"}},
     "bad.sysdef:4: row of YMSG rejected: "},
    // A firm compares texts without regard to case: it could not hold both.
    {"the same text key in another case",
     {{"bad.sysdef", "rows PARL\n  PARKOD | PARGRP | PARSIRA | PARADI | PARTIP\n  Mesaj | Mesaj | 00 | Mesajlar | S\n  MESAJ | Mesaj | 01 | Mesaj | C\nend\n"}},
     "bad.sysdef:4: row of PARL rejected: "},
    {"a NOT NULL column left empty",
     {{"bad.sysdef", "rows YMSG\n  MSGID | MSG\n  1 | a\nend\n"}},
     "bad.sysdef:3: row of YMSG rejected: "},
    {"unknown escape", {{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL\n  1 | T\\R\nend\n"}}, "bad.sysdef:3: unknown escape \\R"},
    {"column given twice in a row block",
     {{"bad.sysdef", "row YVIEW\n  VIEWNO = 1\n  VIEWNO = 2\nend\n"}},
     "bad.sysdef:3: column VIEWNO is given twice in the row"},
    {"text block not closed",
     {{"bad.sysdef", "row YVIEW\n  VIEWNO = 1\n  VIEWKOMUT_PG <<SQL\n  SELECT 1\nend\n"}},
     "bad.sysdef:3: text block <<SQL is not closed"},
    {"VERSNO declared in a file table",
     {{"bad.sysdef", "filetable T\n  VERSNO V15\nend\n"}},
     "bad.sysdef:2: VERSNO is added to every file table by the compiler"},

    // A bound text loses its trailing blanks, so a source may not end one in
    // a blank as written; a blank to keep is written \s.
    {"a caption ending in a blank", {{"bad.sysdef", "table T \"Kart \"\n  A V10\nend\n"}},
     "bad.sysdef:1: the value 'Kart ' ends in a blank, which stored text does not keep"},
    {"a text block ending in a blank",
     {{"bad.sysdef", "row YVIEW\n  VIEWNO = 1\n  VIEWKOMUT_PG <<SQL\n  SELECT 1 \n  SQL\nend\n"}},
     "bad.sysdef:5: the value 'SELECT 1 ' ends in a blank"},

    {"like an unknown table", {{"bad.sysdef", "table T like U\nend\n"}},
     "bad.sysdef:1: table T like U: no such table is defined before this line"},
    {"like a table that a later file defines",
     {{"a.sysdef", "table T like U\nend\n"}, {"b.sysdef", "table U\n  A V10\nend\n"}},
     "a.sysdef:1: table T like U: no such table is defined before this line"},
    {"like file naming a table of the firms only",
     {{"bad.sysdef", "table U\n  A V10\nend\ntable T like file U\nend\n"}},
     "bad.sysdef:4: table T like file U: no such table is defined before this line"},
    {"a column of its own that like already brought",
     {{"bad.sysdef", "table U\n  A V10\nend\ntable T like U\n  A I\nend\n"}},
     "bad.sysdef:5: duplicate column A in table T (first at line 2)"},
    {"extend table of an unknown table", {{"bad.sysdef", "extend table PERSX\n  A V10\nend\n"}},
     "bad.sysdef:1: extend table PERSX: no table PERSX is defined before this line"},
    {"extend table before the table",
     {{"a.sysdef", "extend table T\n  B V10\nend\n"}, {"b.sysdef", "table T\n  A V10\nend\n"}},
     "a.sysdef:1: extend table T: no table T is defined before this line"},
    {"extend table with a column the table has",
     {{"a.sysdef", "table T\n  A V10\nend\n"}, {"b.sysdef", "extend table T\n  A I\nend\n"}},
     "b.sysdef:2: duplicate column A in table T (first at a.sysdef:2)"},
    {"extend table with a second primary key",
     {{"a.sysdef", "table T\n  A V10 notnull\n  pk PK_T (A)\nend\n"},
      {"b.sysdef", "extend table T\n  B V10 notnull\n  pk PK_T2 (B)\nend\n"}},
     "b.sysdef:3: table T has a second primary key"},
    {"extend table with a key name of another table",
     {{"a.sysdef", "table T\n  A V10\n  index IX_A (A)\nend\ntable U\n  A V10\nend\n"},
      {"b.sysdef", "extend table U\n  index IX_A (A)\nend\n"}},
     "b.sysdef:2: duplicate key name IX_A (first at a.sysdef:3)"},
    {"extend table not closed", {{"bad.sysdef", "table T\n  A V10\nend\nextend table T\n  B I\n"}},
     "bad.sysdef:4: extend table T is not closed by end"},
    {"declare table without columns", {{"bad.sysdef", "declare table KART\n"}},
     "bad.sysdef:1: malformed line: '(' and the columns of table KART expected"},

    {"screen without its object code", {{"bad.sysdef", "screen \"Kart\"\nend\n"}},
     "bad.sysdef:1: malformed line: a screen begins with its four-character object code"},
    {"unknown screen item", {{"bad.sysdef", "screen 0027\n  dbeditt KODU\nend\n"}}, "bad.sysdef:2: unknown screen item 'dbeditt'"},
    {"a data item without its field", {{"bad.sysdef", "screen 0027\n  dbedit 10,10 80x21\nend\n"}},
     "bad.sysdef:2: a dbedit item needs its field"},
    {"a label with a field", {{"bad.sysdef", "screen 0027\n  label KODU\nend\n"}},
     "bad.sysdef:2: a label item shows a caption, not a field"},
    {"an edit kind on another item", {{"bad.sysdef", "screen 0027\n  dblabel KODU date\nend\n"}},
     "bad.sysdef:2: 'date' is a kind of dbedit, not of dblabel"},
    {"a stray word in a screen item", {{"bad.sysdef", "screen 0027\n  dbedit KODU 10;10\nend\n"}},
     "bad.sysdef:2: malformed line: unexpected '10;10' in the dbedit item"},
    {"the item number written", {{"bad.sysdef", "screen 0027\n  dbedit KODU XITM=0005\nend\n"}},
     "bad.sysdef:2: XITM is given by the compiler, not by the source"},
    {"a flag given twice", {{"bad.sysdef", "screen 0027\n  dbedit KODU key XINDEX=H\nend\n"}},
     "bad.sysdef:2: column XINDEX is given twice in the row"},
    {"a column the file's screen table lacks", {{"bad.sysdef", "screen 0027\n  dbedit KODU VISUSERS=7\nend\n"}},
     "bad.sysdef:2: table YITML has no column VISUSERS"},
    {"screen not closed", {{"bad.sysdef", "screen 0027\n  label \"Kodu\"\n"}}, "bad.sysdef:1: screen 0027 is not closed by end"},

    {"design of a code without its kind", {{"bad.sysdef", "design X_KART\nend\n"}},
     "bad.sysdef:1: design X_KART needs SECDIZ=: its code begins with none of L_, F_, R_"},
    {"a design line without its field", {{"bad.sysdef", "design L_KART\n  BOY=80\nend\n"}},
     "bad.sysdef:2: malformed line: a design line begins with its field (SAHA)"},
    {"a stray word in a design line", {{"bad.sysdef", "design L_KART\n  KODU \"Kodu\" 80\nend\n"}},
     "bad.sysdef:2: malformed line: unexpected '80' after the field and its caption"},
    {"the row number written", {{"bad.sysdef", "design L_KART\n  KODU RAPHARNO=7\nend\n"}},
     "bad.sysdef:2: RAPHARNO is given by the compiler, not by the source"},
    {"an item with a kind of its own", {{"bad.sysdef", "design L_KART\n  KODU SECDIZ=F\nend\n"}},
     "bad.sysdef:2: SECDIZ is given by the compiler, not by the source"},
    {"a value not of its column's type", {{"bad.sysdef", "design L_KART\n  KODU BOY=geniş\nend\n"}},
     "bad.sysdef:2: value 'geniş' of column BOY is not a whole number"},

    {"malformed menu code", {{"bad.sysdef", "menu\n  021 \"Cari\" M_CARI\nend\n"}},
     "bad.sysdef:2: malformed menu code '021': two, four, six or eight digits"},
    {"menu row without its caption", {{"bad.sysdef", "menu\n  02 M_CARI\nend\n"}},
     "bad.sysdef:2: menu row 02 needs its caption, or - for a separator"},
    {"menu row without its right code", {{"bad.sysdef", "menu\n  02 \"Cari\"\nend\n"}},
     "bad.sysdef:2: menu row 02 needs its right code (MENU_DEFINE)"},
    {"menu row with its number written", {{"bad.sysdef", "menu\n  02 \"Cari\" M_CARI PARENT_ID=0\nend\n"}},
     "bad.sysdef:2: PARENT_ID is given by the compiler, not by the source"},
};

class SysdefCompilerTest : public vexa::testing::SysdefTest
{
};

TEST_F(SysdefCompilerTest, RefusesBadSourcesNamingFileAndLine)
{
    // A new refusal needs only a new entry in the table. Its expected text must carry the file
    // name used in its sources, because a case with two files also checks which of them is blamed.
    expectRefused(badCases);
}

// One source exercises table, key, row and text-block syntax together, and the queries below then
// read each dictionary table in turn. A change to a line of the source can therefore touch several
// expectations.
TEST_F(SysdefCompilerTest, WritesDictionaryAndDataRowsStampedWithTheBuild)
{
    // KART is only declared, which is needed because TKART names it in RLTNDOSYA and again in the
    // relation of NOT. The four key lines cover the four key words, and the YMSG rows the escapes:
    // a bar, a line break, an empty value, \N and a closing \s.
    ASSERT_EQ(compile({{"test.sysdef", R"src(
declare table KART (KODU)

table TKART "Test Kartı" log RLTNDOSYA=KART
  KODU   V10  notnull "Kodu"
  TUTAR  F
  NOT    T    "Not" LISTE=H PDOSYA=KART PSAHA=KODU DSART="CKP='K'"
  pk       PK_TKART (KODU)
  unique   UQ_TKART (TUTAR desc)
  index    IX_TKART (TUTAR desc, KODU) include (NOT)
  describe DX_TKART unique (NOT)
end

rows YMSG
  MSGID | MSGDIL | MSG
  # a comment between rows
  1     | TR     | Çizgi \| ve satır\nsonu
  2     | TR     |
  3     | TR     | \N
  4     | TR     | Sonunda boşluk\s
end

row YVIEW
  VIEWNO  = 7
  VIEWADI = TEST_VIEW
  VIEWKOMUT_PG <<SQL
    SELECT 1
      FROM X
    SQL
end
)src"}}),
              QString());

    // The word log on the table line is stored as LOGDOSYA E; the declared KART appears as the
    // related table.
    EXPECT_EQ(rows(QStringLiteral("SELECT DOSYA, ADI, LOGDOSYA, RLTNDOSYA FROM YDOSYAL WHERE DOSYA = 'TKART'")),
              lines({QStringLiteral("TKART|Test Kartı|E|KART")}));
    // NOTNULL is quoted because SQLite reads the bare word as an operator. A type without a
    // written size still gets a BOY, 8 for F and 16 for T, while V10 gives 10. Relation and
    // caption texts left out are stored empty, not as NULL. RAPOR, FORM and LISTE are E unless the
    // source says H, as NOT does for LISTE.
    EXPECT_EQ(rows(QStringLiteral("SELECT SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\", PDOSYA, PSAHA, DSART, AUTOINC, "
                                  "RAPOR, FORM, LISTE FROM YSAHA WHERE DOSYA = 'TKART' ORDER BY SIRA")),
              lines({QStringLiteral("1|KODU|Kodu|V|10|E||||H|E|E|E"), QStringLiteral("2|TUTAR||F|8|H||||H|E|E|E"),
                     QStringLiteral("3|NOT|Not|T|16|H|KART|KODU|CKP='K'|H|E|E|H")}));
    // The three letters tell the key words apart: pk gives T, T, T, unique F, T, T and index F, T,
    // F. A describe line is the one with FK F, and its T in IUNIQUE comes from the word unique
    // after the name. The rows come sorted by name, not in source order.
    EXPECT_EQ(rows(QStringLiteral("SELECT IKOD, PK, FK, IUNIQUE FROM YIND WHERE DOSYA = 'TKART' ORDER BY IKOD")),
              lines({QStringLiteral("DX_TKART|F|F|T"), QStringLiteral("IX_TKART|F|T|F"), QStringLiteral("PK_TKART|T|T|T"),
                     QStringLiteral("UQ_TKART|F|T|T")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT INDFLDNO, ALANADI, IORDER FROM YINDFIELD WHERE IKOD = 'IX_TKART' ORDER BY INDFLDNO")),
              lines({QStringLiteral("1|TUTAR|D"), QStringLiteral("2|KODU|A"), QStringLiteral("3|NOT|I")}));
    // An empty cell is stored as an empty text and only \N as NULL, so rows 2 and 3 must differ.
    // In row 1 the escaped bar stays within the value instead of starting a fourth column. Row 4
    // is left to the next query, which adds a dot to make its closing blank visible.
    EXPECT_EQ(rows(QStringLiteral("SELECT MSGID, MSG FROM YMSG WHERE MSGID < 4 ORDER BY MSGID")),
              lines({QStringLiteral("1|Çizgi | ve satır\nsonu"), QStringLiteral("2|"), QStringLiteral("3|<null>")}));
    // A blank written \s is stored as the source gives it, at the end too.
    EXPECT_EQ(rows(QStringLiteral("SELECT MSG || '.' FROM YMSG WHERE MSGID = 4")), "Sonunda boşluk .");
    // The text block loses the four blanks that its lines share, while FROM keeps the two it has
    // beyond them. No line break is left after the last line. VIEWKOMUT_SQLITE is not named in the
    // block and stays NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT VIEWNO, VIEWADI, VIEWKOMUT_PG, VIEWKOMUT_SQLITE FROM YVIEW")),
              lines({QStringLiteral("7|TEST_VIEW|SELECT 1\n  FROM X|<null>")}));

    // Built from the schema's own constants, so that a new version or product code needs no change
    // in this test.
    const QString stamp = QStringLiteral("%1|%2").arg(QLatin1String(vexa::schema::SchemaVersion),
                                                      QLatin1String(vexa::schema::ProductCode));
    // DISTINCT brings the result down to a single line only if all rows of a table carry the same
    // stamp. One row stamped otherwise would add a second line, and a table left without rows
    // would give no line, so both fail.
    for (const QString &table : {QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"), QStringLiteral("YIND"),
                                 QStringLiteral("YINDFIELD"), QStringLiteral("YMSG"), QStringLiteral("YVIEW")})
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT VERSNO, URUNKODU FROM ") + table), stamp.toStdString()) << qPrintable(table);
    // A table of the firms only is described, not created in the file.
    EXPECT_EQ(rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'TKART'")), "");
}

// Covers two ways of building on a table: like copies its columns into a new one, extend adds to
// the table itself. The copy is taken when the like line is read, so what a later file adds to the
// first table does not reach it.
TEST_F(SysdefCompilerTest, LikeCopiesColumnsAndALaterFileExtendsATable)
{
    // TCOPY writes a primary key of its own, since like brings columns but no keys. The column ADI
    // relates to its own table, which shows whether the copy keeps or changes that name.
    ASSERT_EQ(compile({{"a.sysdef", R"src(
table TBASE "Baz"
  KODU   V10  notnull "Kodu"
  ADI    V50          "Adı"   PDOSYA=TBASE PSAHA=KODU LISTE=H
  pk PK_TBASE (KODU)
end

table TCOPY "Kopya" like TBASE
  NOT    T            "Not"
  pk PK_TCOPY (KODU)
end
)src"},
                       {"b.sysdef", R"src(
extend table TBASE
  TUTAR  F            "Tutar"
  index IX_TBASE_TUTAR (TUTAR)
end
)src"}}),
              QString());

    // One query text serves both tables, with the table's name filled in for %1. It includes the
    // relation and LISTE, to show that a copied column brings its attributes along and not just
    // its name and type.
    const QString columns = QStringLiteral("SELECT SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\", PDOSYA, PSAHA, LISTE FROM YSAHA "
                                           "WHERE DOSYA = '%1' ORDER BY SIRA");
    // Like takes the columns as they stand; the keys and a later
    // extension stay with the table they belong to.
    EXPECT_EQ(rows(columns.arg(QLatin1String("TCOPY"))),
              lines({QStringLiteral("1|KODU|Kodu|V|10|E|||E"), QStringLiteral("2|ADI|Adı|V|50|H|TBASE|KODU|H"),
                     QStringLiteral("3|NOT|Not|T|16|H|||E")}));
    // The extension's column takes the next SIRA after the two columns of the first file. TUTAR is
    // number 3 here, while number 3 of TCOPY is its own NOT.
    EXPECT_EQ(rows(columns.arg(QLatin1String("TBASE"))),
              lines({QStringLiteral("1|KODU|Kodu|V|10|E|||E"), QStringLiteral("2|ADI|Adı|V|50|H|TBASE|KODU|H"),
                     QStringLiteral("3|TUTAR|Tutar|F|8|H|||E")}));
    // The extension's index is recorded under TBASE, the table it extends. TCOPY must show
    // PK_TCOPY alone: a second row for it would mean that like had copied a key.
    EXPECT_EQ(rows(QStringLiteral("SELECT DOSYA, IKOD FROM YIND WHERE DOSYA IN ('TBASE', 'TCOPY') ORDER BY IKOD")),
              lines({QStringLiteral("TBASE|IX_TBASE_TUTAR"), QStringLiteral("TBASE|PK_TBASE"), QStringLiteral("TCOPY|PK_TCOPY")}));
}

// Inputs are handled as they are added, so their order decides whether an extension finds its
// table. The test first gives the folder and then the module, and afterwards the module alone.
TEST_F(SysdefCompilerTest, ReadsFoldersAndFilesInTheOrderGiven)
{
    // The folder and the files in it are removed when this object goes out of scope, so it has to
    // outlive both compilers below.
    QTemporaryDir inputs;
    // The lambda must return nothing, because ASSERT_TRUE leaves it with a plain return. A failed
    // assertion ends only this call, not the test around it. The QFile is closed at the end of
    // each call, so the text is on disk before a compiler reads it.
    const auto write = [&inputs](const QString &name, const QByteArray &text) {
        QFile file(inputs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Opening a file for writing does not create its folder, so base has to exist before the two
    // writes into it.
    ASSERT_TRUE(QDir(inputs.path()).mkdir(QStringLiteral("base")));
    // The compiler is driven directly here, so the test brings the dictionary source itself, as
    // the first file of the folder by name.
    write(QStringLiteral("base/00-dictionary.sysdef"), dictionarySource().toUtf8());
    write(QStringLiteral("base/01-kart.sysdef"), "table TKART\n  KODU V10 notnull\n  pk PK_TKART (KODU)\nend\n");
    // A module's file, given after the folder it builds on.
    write(QStringLiteral("module.sysdef"), "extend table TKART\n  ADI V50\nend\n");

    SysdefCompiler compiler;
    // The folder comes first: adding the module resolves its extend line against the tables read
    // so far, and TKART is known only after base.
    compiler.addInput(inputs.filePath(QStringLiteral("base")));
    compiler.addInput(inputs.filePath(QStringLiteral("module.sysdef")));
    compiler.write(output());
    // ADI after KODU shows that both inputs reached the same table, with the extension's column
    // behind the first one.
    EXPECT_EQ(rows(QStringLiteral("SELECT SADI FROM YSAHA WHERE DOSYA = 'TKART' ORDER BY SIRA")), "KODU\nADI");

    // A fresh compiler is needed, as the first one already knows TKART and would find it again.
    SysdefCompiler reversed;
    try {
        // The refusal has to come from addInput() itself; write() is not called on this compiler.
        reversed.addInput(inputs.filePath(QStringLiteral("module.sysdef")));
        // Reached only when nothing was thrown. Without it the test would pass silently if the
        // wrong order were taken.
        ADD_FAILURE() << "an extension before its table was taken";
    } catch (const CompileError &e) {
        // Only the end is compared, because the input was given by a path in a temporary folder
        // whose name differs from run to run.
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("module.sysdef:1: extend table TKART: no table TKART is defined "
                                                     "before this line")))
            << qPrintable(e.text());
    }
    // An input that does not exist is refused with the same exception type, and a compiler that
    // has already refused one input still answers this way.
    EXPECT_THROW(reversed.addInput(inputs.filePath(QStringLiteral("missing.sysdef"))), CompileError);
}

// A build that fails must not cost the user the last good file. The test makes one good build,
// keeps its bytes, lets a second build to the same path fail and compares.
TEST_F(SysdefCompilerTest, AFailedBuildLeavesThePreviousFile)
{
    // No sources of its own are needed: an empty list still gives a valid file to compare with.
    ASSERT_EQ(compile({}), QString());
    // Read in a lambda so that the file is closed again before the next build works on the same
    // path.
    const QByteArray before = [this] {
        QFile f(output());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Each line of this source is well formed; the second row is refused because it repeats the
    // key of the first. The failure therefore comes at the stage of storing rows, not at reading
    // the text.
    EXPECT_FALSE(compile({{"bad.sysdef", "rows YMSG\n  MSGID | MSGDIL\n  1 | TR\n  1 | TR\nend\n"}}).isEmpty());
    QFile after(output());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Compares the whole content byte for byte, so even a rebuilt file with equal rows but other
    // bytes would fail.
    EXPECT_EQ(after.readAll(), before);
    // The name with .part added stands beside the output; a failed build may not leave such a file
    // behind.
    EXPECT_FALSE(QFile::exists(output() + QLatin1String(".part")));
}

} // namespace
