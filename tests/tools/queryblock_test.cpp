/*
 * Checks how query blocks become rows of YSORGU, and which malformed blocks are refused. The first
 * test compiles a good source and reads the rows back; the second hands a table of bad sources to
 * expectRefused(), which pairs each with the message it must give. Both rely on the compiler
 * naming file and line, so moving a line inside a source changes the expected text.
 */
#include "tests/tools/sysdeftest.h"

using vexa::testing::BadSysdef;

namespace {

using namespace Qt::Literals::StringLiterals;

class QueryBlockTest : public vexa::testing::SysdefTest
{
};

TEST_F(QueryBlockTest, WritesTheQueryRowAndNumbersTheLinesInOrder)
{
    // Four lines of different kinds, with a comment among them that must not take a number. The
    // lookup names a range of two edits; the column line stands alone, without edit or caption.
    ASSERT_EQ(compile({{"query.sysdef", R"src(
table TKART "Kart"
  KODU  V10 notnull "Kodu"
  ADI   V50         "Adı"
  pk PK_TKART (KODU)
end

query KARTLAR "Kart Listesi"
  # The codes from and to.
  lookup Edit1,Edit2 "Kodu" TKART.KODU XLFILTER="ADI <> ''"
  date   Edit3       "Tarih" XDEFVALUE=TODAY
  column
  check  CheckBox1   "Boşlar da" XDEFVALUE=E
end
)src"}}),
              QString());

    // The query itself is row 0, with its caption in BASLIK, and the lines follow from 1.
    // TKART.KODU is split at the dot into XLTABLE and XLKEY. The bare column line still uses up
    // number 3, so check is 4.
    EXPECT_EQ(rows(u"SELECT SORGU, SIRA, TIP, ADLAR, BASLIK, XLTABLE, XLKEY, XLFILTER, XWIDTH, XHEIGHT, XDEFVALUE "
                   "FROM YSORGU ORDER BY SIRA"_s),
              lines({u"KARTLAR|0|query|<null>|Kart Listesi|<null>|<null>|<null>|<null>|<null>|<null>"_s,
                     u"KARTLAR|1|lookup|Edit1,Edit2|Kodu|TKART|KODU|ADI <> ''|<null>|<null>|<null>"_s,
                     u"KARTLAR|2|date|Edit3|Tarih|<null>|<null>|<null>|<null>|<null>|TODAY"_s,
                     u"KARTLAR|3|column|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"_s,
                     u"KARTLAR|4|check|CheckBox1|Boşlar da|<null>|<null>|<null>|<null>|<null>|E"_s}));
}

const QList<BadSysdef> badQueries{
    {"a query without its name", {{"bad.sysdef", "query \"Liste\"\nend\n"}}, "bad.sysdef:1: malformed line: query name expected"},
    {"a stray word in the query line", {{"bad.sysdef", "query Q 640\nend\n"}},
     "bad.sysdef:1: malformed line: unexpected '640' in the query line"},
    {"an unknown line", {{"bad.sysdef", "query Q\n  combo C1\nend\n"}},
     "bad.sysdef:2: unknown query line 'combo' (one of date, lookup, text, whole, number, choice, radio, check, "
     "free, note, column)"},
    {"a line without its edit", {{"bad.sysdef", "query Q\n  text \"Adı\"\nend\n"}},
     "bad.sysdef:2: malformed line: a text line names its edit first"},
    {"a range of a single edit", {{"bad.sysdef", "query Q\n  text Edit1,Edit2\nend\n"}},
     "bad.sysdef:2: a text line names 1 edits, not 2"},
    {"a free condition without its operator and value", {{"bad.sysdef", "query Q\n  free C1 TKART\nend\n"}},
     "bad.sysdef:2: a free line names 3 edits, not 1"},
    {"an edit named twice", {{"bad.sysdef", "query Q\n  text Edit1\n  date Edit2,Edit1\nend\n"}},
     "bad.sysdef:3: the edit Edit1 is named twice in the query"},
    {"an edit name that is no object name", {{"bad.sysdef", "query Q\n  text 1Edit\nend\n"}},
     "bad.sysdef:2: invalid edit name '1Edit'"},
    {"a lookup without its table", {{"bad.sysdef", "query Q\n  lookup Edit1 \"Kodu\"\nend\n"}},
     "bad.sysdef:2: a lookup line needs the TABLE.COLUMN it looks up"},
    {"a free condition without its table", {{"bad.sysdef", "query Q\n  free C1,C2,E1\nend\n"}},
     "bad.sysdef:2: a free line needs the table whose columns it offers"},
    {"a table on a line that looks nothing up", {{"bad.sysdef", "query Q\n  text Edit1 TKART.KODU\nend\n"}},
     "bad.sysdef:2: malformed line: unexpected 'TKART.KODU' in the text line"},
    {"a note without its text", {{"bad.sysdef", "query Q\n  note lblNot\nend\n"}}, "bad.sysdef:2: a note line needs its text"},
    {"a column line with more", {{"bad.sysdef", "query Q\n  column \"Sağ\"\nend\n"}},
     "bad.sysdef:2: malformed line: unexpected 'Sağ' in the column line"},
    {"a date default that is no day", {{"bad.sysdef", "query Q\n  date Edit1 XDEFVALUE=01.01.2024\nend\n"}},
     "bad.sysdef:2: a date line's XDEFVALUE is one of TODAY, YEAR"},
    {"the line number written", {{"bad.sysdef", "query Q\n  text Edit1 SIRA=4\nend\n"}},
     "bad.sysdef:2: SIRA is given by the compiler, not by the source"},
    {"a column the query table lacks", {{"bad.sysdef", "query Q\n  text Edit1 XTAB=3\nend\n"}},
     "bad.sysdef:2: table YSORGU has no column XTAB"},
    {"a query not closed", {{"bad.sysdef", "query Q\n  text Edit1\n"}}, "bad.sysdef:1: query Q is not closed by end"},
};

TEST_F(QueryBlockTest, RefusesMalformedQueriesNamingFileAndLine)
{
    // An edit name has to be unique over the whole query, not just within its line, so the cases
    // include a clash between two lines.
    expectRefused(badQueries);
}

} // namespace
