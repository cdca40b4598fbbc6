/*
 * Copies documents with EvrakAktar on a real database and checks the rows it leaves. Each test
 * completes the quotation of the fixture, or a voucher of its own, calls the copier with a kind
 * and a source number, and reads the result back by the number returned. Kind 0 makes a quotation
 * from a quotation, 11 a stock slip from a quotation and 13 a ledger voucher from a voucher. A
 * result above zero means success, so it is asserted before a row is looked up with it, and the
 * last message shown explains a refusal.
 */
#include "core/registry/registry.h"
#include "documents/copier/evrakaktar.h"
#include "ledger/ledgermodule.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::EvrakAktar;

namespace {

/// A sales quotation 10 of C1 in dollars and euros, and the stock cards its
/// lines name: package PK of A (2 a package, share 0.25) and B (1, share
/// 0.75), A and B themselves, N without a stock type.
class CopyValues : public vexa::testing::CopierTest
{
protected:
    // Writes the cards and the quotation's header but no lines: tests that need lines add their
    // own through line(), and the others copy a bare header.
    void SetUp() override
    {
        CopierTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // again here; without this the inserts below would run on a fixture that was not set up.
        if (IsSkipped())
            return;
        insert(QStringLiteral("STOK"), {{"STOKKOD", "PK"}, {"STOKTIPI", "P"}, {"CINSI", "Paket"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "A"}, {"STOKTIPI", "H"}, {"CINSI", "Kart A"}, {"BIRIM", "ADET"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "B"}, {"STOKTIPI", "H"}, {"CINSI", "Kart B"}, {"BIRIM", "KG"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "N"}, {"CINSI", "Tipsiz"}});
        // The two shares add up to 1, so the components' amounts together equal the amount of
        // their package line.
        insert(QStringLiteral("STOKPAKET"), {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "A"}, {"MIKTAR", 2.0}, {"ORAN", 0.25}});
        insert(QStringLiteral("STOKPAKET"), {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "B"}, {"MIKTAR", 1.0}, {"ORAN", 0.75}});
        // KABULTAR and TARIH are left out on purpose and GECERTAR holds the zero date, which gives
        // the copier a missing date as well as an empty one. The two rates differ so that a line's
        // DOVKUR shows which of them was taken.
        insert(QStringLiteral("TEKLIF"), {{"FISNO", 10.0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"EVRAKNO", "T-1"},
                                          {"ACIKLAMA", "Uzun bir teklif açıklaması"}, {"USDDOVKUR", 30.5},
                                          {"EURODOVKUR", 33.25}, {"TESLIMTAR", at(2024, 4, 1)},
                                          {"GECERTAR", at(1899, 12, 30)}, {"GENTOP", 300.0}});
    }

    // Adds one line to quotation 10. A `refnok` of 0 makes it a line of its own; otherwise it is a
    // component of the line with that REFNO. Quantity, price and amount are the same for each line
    // (3 x 100 = 300), so a different figure in a copy was worked out by the copier. `stock` need
    // not have a card.
    void line(double refno, const char *stock, const char *currency, double refnok = 0)
    {
        insert(QStringLiteral("TEKHAR"), {{"REFNO", refno}, {"FISNO", 10.0}, {"REFNOK", refnok}, {"STOKKOD", stock},
                                          {"DOVKOD", currency}, {"MIKTAR", 3.0}, {"FIYAT", 100.0}, {"NETFIYAT", 100.0},
                                          {"TUTAR", 300.0}, {"NETTUTAR", 300.0}, {"ACIKLAMA", stock}, {"KDV", 18.0}});
    }

    /// The lines of `fisno` as "STOKKOD MIKTAR FIYAT TUTAR package?", in key order.
    QStringList quotationLines(double fisno)
    {
        QStringList out;
        // The order is by key, so the expected lists also demand that a package is written before
        // its components, and these in their own order.
        vexa::platform::Query q(conn(), QStringLiteral("SELECT STOKKOD, MIKTAR, FIYAT, TUTAR, REFNOK FROM TEKHAR "
                                                       "WHERE FISNO = :F ORDER BY REFNO"));
        q.bind(QStringLiteral("F"), fisno).exec();
        while (q.next())
            out << QStringList{q.text(QStringLiteral("STOKKOD")), QString::number(q.number(QStringLiteral("MIKTAR"))),
                               QString::number(q.number(QStringLiteral("FIYAT"))), QString::number(q.number(QStringLiteral("TUTAR"))),
                               q.number(QStringLiteral("REFNOK")) > 0 ? QStringLiteral("component") : QStringLiteral("line")}
                       .join(QLatin1Char(' '));
        return out;
    }
};

TEST_P(CopyValues, AQuotationCopyExpandsItsPackagesAnewAndSkipsTheSourcesComponents)
{
    // The package line is 3 at 100, 300 in all. A takes 3 x 2 = 6 pieces and 0.25 of the amount,
    // 75, so its price is 75 / 6 = 12.5. B takes 3 x 1 = 3 pieces and 0.75, 225, so its price is
    // 75. A component copied from the source would read "A 3 100 300" instead.
    line(1, "PK", "D");
    line(2, "A", "D", 1); // the source's own component line, stale on purpose
    const double copy = EvrakAktar(session(), 0, 10);
    ASSERT_GT(copy, 0.0) << qPrintable(messages.lastText());
    EXPECT_EQ(quotationLines(copy), (QStringList{QStringLiteral("PK 3 100 300 line"), QStringLiteral("A 6 12.5 75 component"),
                                                 QStringLiteral("B 3 75 225 component")}));
    // line() writes no BIRIM and the source has no line of B, so the unit can only come from the
    // card of B.
    EXPECT_EQ(value(QStringLiteral("TEKHAR"), QStringLiteral("BIRIM"), QStringLiteral("FISNO = %1 AND STOKKOD = 'B'").arg(copy)).toString(),
              QStringLiteral("KG"));
}

TEST_P(CopyValues, CopiedValuesAreTypedDatesWithoutADayAreNullAndTextsAreCutToTheirWidth)
{
    // Narrows the field in the table of field descriptions, not in the database column, so it is
    // the described width that must cut the text. The first ten characters, spaces counted, are
    // "Uzun bir t".
    conn().exec(QStringLiteral("UPDATE YSAHA SET BOY = 10 WHERE DOSYA = 'TEKLIF' AND SADI = 'ACIKLAMA'"));
    const double copy = EvrakAktar(session(), 0, 10);
    ASSERT_GT(copy, 0.0) << qPrintable(messages.lastText());
    const QString row = QStringLiteral("FISNO = %1").arg(copy);
    EXPECT_EQ(value(QStringLiteral("TEKLIF"), QStringLiteral("ACIKLAMA"), row).toString(), QStringLiteral("Uzun bir t"));
    EXPECT_TRUE(value(QStringLiteral("TEKLIF"), QStringLiteral("GECERTAR"), row).isNull()) << "the zero date";
    EXPECT_TRUE(value(QStringLiteral("TEKLIF"), QStringLiteral("KABULTAR"), row).isNull()) << "a NULL date";
    EXPECT_EQ(vexa::platform::Query::toDateTime(value(QStringLiteral("TEKLIF"), QStringLiteral("TESLIMTAR"), row)).date(), QDate(2024, 4, 1));
    // SetUp gives the source no TARIH, so this day is not one it wrote to the quotation.
    EXPECT_EQ(vexa::platform::Query::toDateTime(value(QStringLiteral("TEKLIF"), QStringLiteral("TARIH"), row)).date(), QDate(2024, 3, 5));
    EXPECT_EQ(value(QStringLiteral("TEKLIF"), QStringLiteral("GENTOP"), row).toDouble(), 300.0);
    // Only the beginning is checked, the account code and an underscore; the rest of the reference
    // is left open.
    EXPECT_TRUE(value(QStringLiteral("TEKLIF"), QStringLiteral("TAKIPREFNO"), row).toString().startsWith(QLatin1String("C1_")));
}

TEST_P(CopyValues, TheQuotationNumberFollowsItsParameter)
{
    // Both rounds copy the same source in one database, which works because each copy is read by
    // its own number. With "H" the copy's number is blank, with "E" it repeats the source's "T-1".
    for (const auto &[setting, expected] : {std::pair{"H", ""}, std::pair{"E", "T-1"}}) {
        SCOPED_TRACE(setting);
        setParameter(QStringLiteral("TEKEVRTEKRAR"), QLatin1String(setting));
        const double copy = EvrakAktar(session(), 0, 10);
        ASSERT_GT(copy, 0.0);
        EXPECT_EQ(value(QStringLiteral("TEKLIF"), QStringLiteral("EVRAKNO"), QStringLiteral("FISNO = %1").arg(copy)).toString(),
                  QLatin1String(expected));
    }
}

TEST_P(CopyValues, AQuotationBecomesASlipOfItsStockLinesWithTheirRates)
{
    line(1, "PK", "D");
    line(2, "A", "D", 1);
    line(3, "B", "E", 1);
    line(4, "N", "TL");
    line(5, "NOCARD", "S");
    const double slip = EvrakAktar(session(), 11, 10);
    ASSERT_GT(slip, 0.0) << qPrintable(messages.lastText());
    QStringList lines;
    vexa::platform::Query q(conn(), QStringLiteral("SELECT STOKKOD, DOVKUR, GC, FISTURU FROM STOKHAR WHERE FISNO = :F ORDER BY STOKKOD"));
    q.bind(QStringLiteral("F"), slip).exec();
    while (q.next())
        lines << QStringList{q.text(QStringLiteral("STOKKOD")), QString::number(q.number(QStringLiteral("DOVKUR"))),
                             q.text(QStringLiteral("GC")), q.text(QStringLiteral("FISTURU"))}
                     .join(QLatin1Char(' '));
    // Dollar lines take the quotation's USDDOVKUR, 30.5, and euro lines its EURODOVKUR, 33.25.
    // "TL" and "S" match neither, so their rate is 0.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("A 30.5 C Satış"), QStringLiteral("B 33.25 C Satış"), QStringLiteral("N 0 C Satış"),
                                  QStringLiteral("NOCARD 0 C Satış")}));
    // The slip also posts exactly one account movement, on the "B" side and without a due date.
    EXPECT_EQ(count(QStringLiteral("CARIHAR"), QStringLiteral("KA = 'F' AND FISNO = %1 AND BA = 'B' AND CVADE IS NULL").arg(slip)), 1);
}

TEST_P(CopyValues, ALedgerVoucherCopyTakesTheNextNumberAndTheUserOnItsLines)
{
    // The ledger's vouchers are numbered to the width of its parameter.
    vexa::ledger::LedgerModule().registerInto(session().registry());
    // A new voucher: the user may add one.
    grant(QStringLiteral("M_MUH_FIS"), {QStringLiteral("INS")});
    setParameter(QStringLiteral("MHEVRCHRSAY"), QStringLiteral("6"));
    // The number is padded to the six characters set above, so the copy's is "000008". KAYNAK
    // starts as "O" and the line's KNO as "1", values the copy must replace, while KAPALI and BORC
    // must come through unchanged.
    insert(QStringLiteral("MHFISM"), {{"FISNO", 3.0}, {"EVRAKNO", "000007"}, {"YEVMIYENO", 12.0}, {"KAPALI", "E"}, {"KAYNAK", "O"}});
    insert(QStringLiteral("MHFISH"), {{"REFNO", 1.0}, {"FISNO", 3.0}, {"HESAPKODU", "100"}, {"BORC", 50.0}, {"KNO", "1"}});
    const double copy = EvrakAktar(session(), 13, 3);
    ASSERT_GT(copy, 0.0) << qPrintable(messages.lastText());
    const QString row = QStringLiteral("FISNO = %1").arg(copy);
    EXPECT_EQ(value(QStringLiteral("MHFISM"), QStringLiteral("EVRAKNO"), row).toString(), QStringLiteral("000008"));
    EXPECT_EQ(value(QStringLiteral("MHFISM"), QStringLiteral("KAYNAK"), row).toString(), QStringLiteral("M"));
    EXPECT_EQ(value(QStringLiteral("MHFISM"), QStringLiteral("KAPALI"), row).toString(), QStringLiteral("E"));
    EXPECT_EQ(value(QStringLiteral("MHFISH"), QStringLiteral("KNO"), row).toString(), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("MHFISH"), QStringLiteral("BORC"), row).toDouble(), 50.0);
}

// The TEST_P bodies run only for an instantiated suite, once for each parameter it is given.
VEXA_INSTANTIATE_BACKENDS(CopyValues);

} // namespace
