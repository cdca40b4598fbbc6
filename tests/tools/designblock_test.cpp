/*
 * Compiles small design blocks and compares the YRAPHARM rows they become, column by column.
 * compile() takes the sources in reading order and gives back the error text, so an empty string
 * means that the file was written and can be queried. rows() then returns the columns joined by
 * bars, with <null> for an unset value.
 */
#include "tests/tools/sysdeftest.h"

namespace {

class DesignBlockTest : public vexa::testing::SysdefTest
{
};

TEST_F(DesignBlockTest, WritesHeaderAndItemRowsNumberedAcrossFiles)
{
    // The first L_TKART and F_TKART carry no number and become design 01; the second L_TKART names
    // its own, 02. A quoted field may be a whole SQL expression, kept as one SAHA text.
    ASSERT_EQ(compile({{"a.sysdef", R"src(
table TKART "Kart"
  KODU   V10  notnull "Kodu"
  ADI    V50          "Adı"
  pk PK_TKART (KODU)
end

design L_TKART "Kartlar" LSIRA=1
  KODU "Kodu" BOY=80
  "(SELECT COUNT(*) FROM TKART X WHERE X.KODU = TKART.KODU) AS SAYI" "Sayı" BOY=60 TOPLAM=X GETDEC=0
end
)src"},
                       {"b.sysdef", R"src(
design L_TKART 02 "Kartlar (kısa)"
  ADI
end

design F_TKART "Kart Formu" XLEFT=5 XTOP=5
  KODU "Kodu" DOSYA=qTKART YATAY=3 DIKEY=10 BOY=10
end
)src"}}),
              QString());

    // RAPHARNO runs on from 3 to 4 over the file border. A header has SECTIP M and its caption in
    // SADI; SECDIZ follows the code's prefix, L or F. DEFRAP is E on the two unnumbered designs'
    // headers, not on 02. GETDEC=0 must stay 0, distinct from <null>.
    EXPECT_EQ(rows(QStringLiteral("SELECT RAPHARNO, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI, SAHA, BOY, TOPLAM, GETDEC, "
                                  "LSIRA, DOSYA, YATAY, DIKEY, XLEFT, XTOP FROM YRAPHARM ORDER BY RAPHARNO")),
              lines({QStringLiteral("1|L_TKART|01|M|L|E|Kartlar|<null>|<null>|<null>|<null>|1|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("2|L_TKART|01|<null>|L|<null>|Kodu|KODU|80|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("3|L_TKART|01|<null>|L|<null>|Sayı|(SELECT COUNT(*) FROM TKART X WHERE X.KODU = "
                                    "TKART.KODU) AS SAYI|60|X|0|<null>|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("4|L_TKART|02|M|L|<null>|Kartlar (kısa)|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("5|L_TKART|02|<null>|L|<null>|<null>|ADI|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("6|F_TKART|01|M|F|E|Kart Formu|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|5|5"),
                     QStringLiteral("7|F_TKART|01|<null>|F|<null>|Kodu|KODU|10|<null>|<null>|<null>|qTKART|3|10|<null>|<null>")}));
}

TEST_F(DesignBlockTest, NumbersAfterTheRowsThatGiveTheirNumber)
{
    // The file read first holds the design without numbers, the second a row with RAPHARNO 10
    // written out.
    ASSERT_EQ(compile({{"a.sysdef", "design R_KART \"Rapor\"\n  KODU\nend\n"},
                       {"b.sysdef", "rows YRAPHARM\n  RAPHARNO | RKODU  | RAPNO | SECTIP | SECDIZ\n"
                                    "  10       | R_ESKI | 01    | M      | R\nend\n"}}),
              QString());
    // R_KART gets 11 and 12 although it is read before row 10, so numbers can be given only once
    // the sources have been read.
    EXPECT_EQ(rows(QStringLiteral("SELECT RAPHARNO, RKODU, SECTIP FROM YRAPHARM ORDER BY RAPHARNO")),
              lines({QStringLiteral("10|R_ESKI|M"), QStringLiteral("11|R_KART|M"), QStringLiteral("12|R_KART|<null>")}));
}

} // namespace
