/*
 * Compiles screen blocks and checks the rows they leave in YITML. The screen line becomes item
 * 0000 and each line below it the next item, and the words after a field turn into column values.
 * The first test follows one form through two queries, the second the words for edit kinds.
 */
#include "tests/tools/sysdeftest.h"

namespace {

class ScreenBlockTest : public vexa::testing::SysdefTest
{
};

TEST_F(ScreenBlockTest, WritesTheFormRowAndNumbersTheItemsInLineOrder)
{
    // The comment inside the screen must not use up an item number. XTAB=9 is written on the
    // fourth item to override the number it would get.
    ASSERT_EQ(compile({{"screen.sysdef", R"src(
table TKART "Kart"
  KODU   V10  notnull "Kodu"
  ADI    V50          "Adı"
  TARIH  D            "Tarih"
  DURUM  V1           "Durum"
  pk PK_TKART (KODU)
end

screen 0027 "Kart Tanımı" TKART 10,20 800x600
  label   "Kodu"   10,10 80x21
  dbedit  KODU     100,10 120x21 key required
  dbedit  TARIH    100,35 120x21 date readonly XDEFVALUE=GETDATE
  # The state is chosen from a list.
  dbcedit DURUM    100,60 120x21 ITEMLIST=Açık;Kapalı ITEMVALUE=A;K XTAB=9
  dbledit ADI      100,85 200x21 XLTABLE=TKART XLKEY=KODU XLORDER=ADI XLFILTER="DURUM = 'A'"
  button  "Yazdır" 10,400 80x25
end
)src"}}),
              QString());

    // The form's caption lands in XOBJNAME, a label's in XITMSAY. The flags are E or H on items
    // and unset on the form. XTAB follows the item number except where written: item 0004 has 9,
    // and 0005 goes on with 5, not 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT XOBJ, XITM, XOBJNAME, XTABLE, XTYP, XLEFT, XTOP, XWIDTH, XHEIGHT, XITMGET, "
                                  "XITMTIP, XITMSAY, XINDEX, XNULL, XREADONLY, XTAB FROM YITML ORDER BY XITM")),
              lines({QStringLiteral("0027|0000|Kart Tanımı|TKART|<null>|10|20|800|600|<null>|<null>|<null>|<null>|<null>|<null>|0"),
                     QStringLiteral("0027|0001|<null>|<null>|label|10|10|80|21|<null>|<null>|Kodu|H|H|H|1"),
                     QStringLiteral("0027|0002|<null>|<null>|dbedit|100|10|120|21|KODU|<null>|<null>|E|E|H|2"),
                     QStringLiteral("0027|0003|<null>|<null>|dbedit|100|35|120|21|TARIH|D|<null>|H|H|E|3"),
                     QStringLiteral("0027|0004|<null>|<null>|dbcedit|100|60|120|21|DURUM|<null>|<null>|H|H|H|9"),
                     QStringLiteral("0027|0005|<null>|<null>|dbledit|100|85|200|21|ADI|<null>|<null>|H|H|H|5"),
                     QStringLiteral("0027|0006|<null>|<null>|button|10|400|80|25|<null>|<null>|Yazdır|H|H|H|6")}));
    // The quoted filter keeps its blanks, its equals sign and its inner quotes as one value.
    EXPECT_EQ(rows(QStringLiteral("SELECT XITM, ITEMLIST, ITEMVALUE, XLTABLE, XLKEY, XLORDER, XLFILTER, XDEFVALUE FROM YITML "
                                  "WHERE ITEMLIST IS NOT NULL OR XLTABLE IS NOT NULL OR XDEFVALUE IS NOT NULL ORDER BY XITM")),
              lines({QStringLiteral("0003|<null>|<null>|<null>|<null>|<null>|<null>|GETDATE"),
                     QStringLiteral("0004|Açık;Kapalı|A;K|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("0005|<null>|<null>|TKART|KODU|ADI|DURUM = 'A'|<null>")}));
}

TEST_F(ScreenBlockTest, NamesEachEditKindByItsWord)
{
    // The last dbedit has no kind word, to show what is stored then.
    ASSERT_EQ(compile({{"screen.sysdef", R"src(
screen 0009
  dbedit A date
  dbedit B number
  dbedit C password
  dbedit D mail
  dbedit E web
  dbedit F
end
)src"}}),
              QString());
    // Item 0000 is the form and is left out. The last row's F is the field's name; its kind stays
    // unset, while number on field B is stored as F.
    EXPECT_EQ(rows(QStringLiteral("SELECT XITMGET, XITMTIP FROM YITML WHERE XITM <> '0000' ORDER BY XITM")),
              lines({QStringLiteral("A|D"), QStringLiteral("B|F"), QStringLiteral("C|P"), QStringLiteral("D|Eee"),
                     QStringLiteral("E|Www"), QStringLiteral("F|<null>")}));
}

} // namespace
