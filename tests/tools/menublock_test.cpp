/*
 * Compiles menu blocks from two files and checks the tree they form in YMENUSYS. A row's parent
 * follows from its code: the code without its last two digits is looked up among the menu rows of
 * both files, and that row's ID becomes PARENT_ID.
 */
#include "tests/tools/sysdeftest.h"

namespace {

class MenuBlockTest : public vexa::testing::SysdefTest
{
};

TEST_F(MenuBlockTest, PlacesEachRowUnderTheRowOfItsCodeAcrossFiles)
{
    // The second file hangs 020803 under 0208 of the first, and 0901 under code 09, which exists
    // only as a written row with ID 40.
    ASSERT_EQ(compile({{"a.sysdef", R"src(
menu
  02       "Cari"            M_CARI          IMAGEINDEX=12
  0201     "Cari Kartlar"    M_CARI_KART
  0208     "Raporlar"        M_CARI_RAPOR
  020801   "Kart Listesi"    M_CARI_KARTLIS  MOBILMENU=E
  020802   -
end
)src"},
                       {"b.sysdef", R"src(
# A later module's entries: under a group of another file and under a row
# written with its number.
menu
  020803   "Adres Listesi"   M_CARI_ADRLIS
  0901     "Alt"             M_ALT
end

rows YMENUSYS
  ID | PARENT_ID | MENU_SIRA | MENU_ADI | MENU_DEFINE
  40 | -1        | 09        | Diğer    | M_DIGER
end
)src"}}),
              QString());
    // The written ID 40 stands, and the menu lines are numbered from 41 in reading order. 020803
    // drops to 0208, whose ID is 43; a two-digit code such as 02 has no parent and gets -1. The
    // lone dash becomes a row captioned - with MENU_SEPARATOR as its right code.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, IMAGEINDEX, MOBILMENU FROM "
                                  "YMENUSYS ORDER BY ID")),
              lines({QStringLiteral("40|-1|09|Diğer|M_DIGER|<null>|<null>"),
                     QStringLiteral("41|-1|02|Cari|M_CARI|12|<null>"),
                     QStringLiteral("42|41|0201|Cari Kartlar|M_CARI_KART|<null>|<null>"),
                     QStringLiteral("43|41|0208|Raporlar|M_CARI_RAPOR|<null>|<null>"),
                     QStringLiteral("44|43|020801|Kart Listesi|M_CARI_KARTLIS|<null>|E"),
                     QStringLiteral("45|43|020802|-|MENU_SEPARATOR|<null>|<null>"),
                     QStringLiteral("46|43|020803|Adres Listesi|M_CARI_ADRLIS|<null>|<null>"),
                     QStringLiteral("47|40|0901|Alt|M_ALT|<null>|<null>")}));
}

} // namespace
