#include "platform/db/database.h"
#include "platform/db/query.h"
#include "shell/schema/schemaversion.h"
#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sysdefcompiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vexa::platform::Database;
using vexa::platform::Query;
using vexa::tools::CompileError;
using vexa::tools::SysdefCompiler;

namespace {

/// The dictionary source of the project: the tables every file must have.
QString dictionarySource()
{
    QFile file(QDir(QStringLiteral(VEXA_SYSDEF_SOURCE_DIR)).filePath(QStringLiteral("00-dictionary.sysdef")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

struct Source
{
    const char *name;
    const char *text;
};

struct BadCase
{
    const char *what;
    QList<Source> sources;
    /// The start of the error text; drivers' texts may follow.
    const char *error;
};

const QList<BadCase> badCases{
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
    {"unknown keyword", {{"bad.sysdef", "# x\ntablo T\n"}}, "bad.sysdef:2: malformed line: expected table, filetable, rows or row"},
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
};

class SysdefCompilerTest : public ::testing::Test
{
protected:
    QString output() const { return m_dir.filePath(QStringLiteral("VXSys.db")); }

    QTemporaryDir m_dir;
};

TEST_F(SysdefCompilerTest, RefusesBadSourcesNamingFileAndLine)
{
    for (const BadCase &c : badCases) {
        SCOPED_TRACE(c.what);
        QString error;
        try {
            SysdefCompiler compiler;
            compiler.addSource(QStringLiteral("00-dictionary.sysdef"), dictionarySource());
            for (const Source &s : c.sources)
                compiler.addSource(QLatin1String(s.name), QString::fromUtf8(s.text));
            compiler.write(output());
        } catch (const CompileError &e) {
            error = e.text();
        }
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << qPrintable(error);
        EXPECT_FALSE(QFile::exists(output()));
    }
}

TEST_F(SysdefCompilerTest, WritesDictionaryAndDataRowsStampedWithTheBuild)
{
    SysdefCompiler compiler;
    compiler.addSource(QStringLiteral("00-dictionary.sysdef"), dictionarySource());
    compiler.addSource(QStringLiteral("test.sysdef"), QString::fromUtf8(R"(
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
end

row YVIEW
  VIEWNO  = 7
  VIEWADI = TEST_VIEW
  VIEWKOMUT_PG <<SQL
    SELECT 1
      FROM X
    SQL
end
)"));
    compiler.write(output());

    Database db;
    vexa::platform::ConnectionSettings settings;
    settings.database = output();
    settings.readOnly = true;
    db.open(settings);
    // Rows as lines of fields joined by "|", so that a failure prints them.
    const auto rows = [&db](const QString &sql) {
        QStringList out;
        Query q(db, sql);
        q.exec();
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n')).toStdString();
    };
    const auto lines = [](const QStringList &expected) { return expected.join(QLatin1Char('\n')).toStdString(); };

    EXPECT_EQ(rows(QStringLiteral("SELECT DOSYA, ADI, LOGDOSYA, RLTNDOSYA FROM YDOSYAL WHERE DOSYA = 'TKART'")),
              lines({QStringLiteral("TKART|Test Kartı|E|KART")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SIRA, SADI, SACIK, TIP, BOY, \"NOTNULL\", PDOSYA, PSAHA, DSART, AUTOINC, "
                                  "RAPOR, FORM, LISTE FROM YSAHA WHERE DOSYA = 'TKART' ORDER BY SIRA")),
              lines({QStringLiteral("1|KODU|Kodu|V|10|E||||H|E|E|E"), QStringLiteral("2|TUTAR||F|8|H||||H|E|E|E"),
                           QStringLiteral("3|NOT|Not|T|16|H|KART|KODU|CKP='K'|H|E|E|H")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT IKOD, PK, FK, IUNIQUE FROM YIND WHERE DOSYA = 'TKART' ORDER BY IKOD")),
              lines({QStringLiteral("DX_TKART|F|F|T"), QStringLiteral("IX_TKART|F|T|F"),
                           QStringLiteral("PK_TKART|T|T|T"), QStringLiteral("UQ_TKART|F|T|T")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT INDFLDNO, ALANADI, IORDER FROM YINDFIELD WHERE IKOD = 'IX_TKART' ORDER BY INDFLDNO")),
              lines({QStringLiteral("1|TUTAR|D"), QStringLiteral("2|KODU|A"), QStringLiteral("3|NOT|I")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT MSGID, MSG FROM YMSG ORDER BY MSGID")),
              lines({QStringLiteral("1|Çizgi | ve satır\nsonu"), QStringLiteral("2|"), QStringLiteral("3|<null>")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT VIEWNO, VIEWADI, VIEWKOMUT_PG, VIEWKOMUT_SQLITE FROM YVIEW")),
              lines({QStringLiteral("7|TEST_VIEW|SELECT 1\n  FROM X|<null>")}));

    const QString stamp = QStringLiteral("%1|%2").arg(QLatin1String(vexa::shell::SchemaVersion),
                                                      QLatin1String(vexa::shell::ProductCode));
    for (const QString &table : {QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"), QStringLiteral("YIND"),
                                 QStringLiteral("YINDFIELD"), QStringLiteral("YMSG"), QStringLiteral("YVIEW")})
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT VERSNO, URUNKODU FROM ") + table), stamp.toStdString()) << qPrintable(table);
    // A table of the firms only is described, not created in the file.
    EXPECT_EQ(rows(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'TKART'")), "");
}

TEST_F(SysdefCompilerTest, AFailedBuildLeavesThePreviousFile)
{
    {
        SysdefCompiler good;
        good.addSource(QStringLiteral("00-dictionary.sysdef"), dictionarySource());
        good.write(output());
    }
    const QByteArray before = [this] {
        QFile f(output());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    SysdefCompiler bad;
    bad.addSource(QStringLiteral("00-dictionary.sysdef"), dictionarySource());
    bad.addSource(QStringLiteral("bad.sysdef"), QStringLiteral("rows YMSG\n  MSGID | MSGDIL\n  1 | TR\n  1 | TR\nend\n"));
    EXPECT_THROW(bad.write(output()), CompileError);
    QFile after(output());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_FALSE(QFile::exists(output() + QLatin1String(".part")));
}

} // namespace
