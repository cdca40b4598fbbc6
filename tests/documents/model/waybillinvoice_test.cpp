/*
 * Checks how kind 3 of EvrakAktar turns a waybill into an invoice. From an IRSM row it writes a
 * header to STKFIS, puts the new key into the waybill's existing stock lines and books an account
 * movement in CARIHAR. waybill() prepares the source and movements() reads the bookings back as
 * text. The tests follow the derived values, such as invoice kind, e-invoice flag, due date and
 * side of the booking, and the refusal of a second invoice for the same waybill.
 */
#include "documents/copier/evrakaktar.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::EvrakAktar;

namespace {

/// Waybills of account C1 (an e-invoice user with 10 value days), each with
/// two stock lines of its own.
class WaybillInvoice : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        // The value days feed the due date: the working date 2024-03-05 plus 10 gives the
        // 2024-03-15 expected for a waybill without a due date of its own.
        conn().exec(QStringLiteral("UPDATE KART SET EFATKES = 'E', VALOR = 10 WHERE KODU = 'C1'"));
    }

    // The caller has to pass a gc that fits the kind, C for goods going out and G for goods coming
    // in. FVADE is left unset, and the stock lines get FISNO 0 because no invoice holds them yet.
    void waybill(double fisno, const char *kind, const char *gc)
    {
        insert(QStringLiteral("IRSM"), {{"FISNO", fisno}, {"FISTURU", kind}, {"GC", gc}, {"KODU", "C1"},
                                        {"TARIH", at(2024, 3, 1)}, {"EVRAKNO", "IRS-1"}, {"FATURANO", "FT-9"},
                                        {"GENTOP", 118.0}, {"GENTOPC", 118.0}, {"DOVKOD", ""}});
        // Line keys are ten times the waybill's key plus 1 or 2, so waybills 21 and 22 get 211,
        // 212 and 221, 222 without a clash.
        for (double line : {1.0, 2.0})
            insert(QStringLiteral("STOKHAR"), {{"REFNO", fisno * 10 + line}, {"FISNO", 0.0}, {"IFISNO", fisno},
                                               {"STOKKOD", "A"}, {"GC", gc}, {"MIKTAR", line}});
    }

    /// The invoice's account movements as "BA TUTAR CACIKLAMA CVADE".
    QStringList movements(double invoice)
    {
        QStringList out;
        // The query sets no order, which is enough while an invoice has a single movement; a test
        // expecting several would need one.
        vexa::platform::Query q(conn(), QStringLiteral("SELECT BA, TUTAR, CACIKLAMA, CVADE FROM CARIHAR WHERE KA = 'F' AND FISNO = :F"));
        q.bind(QStringLiteral("F"), invoice).exec();
        while (q.next())
            out << QStringList{q.text(QStringLiteral("BA")), QString::number(q.number(QStringLiteral("TUTAR"))),
                               q.text(QStringLiteral("CACIKLAMA")), q.dateTime(QStringLiteral("CVADE")).date().toString(Qt::ISODate)}
                       .join(QLatin1Char(' '));
        return out;
    }
};

// The numbers change roles: the waybill's FATURANO becomes the invoice's EVRAKNO, and its own
// EVRAKNO becomes IRSNO. The consignment is invoiced as Satış, which is also the text of the
// movement.
TEST_P(WaybillInvoice, AConsignmentWaybillBecomesASaleWithItsLinesAndOneDebit)
{
    waybill(5, "Konsinye çıkış", "C");
    const double invoice = EvrakAktar(session(), 3, 5);
    ASSERT_GT(invoice, 0.0) << qPrintable(messages.lastText());
    const QString row = QStringLiteral("FISNO = %1").arg(invoice);
    EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("FISTURU"), row).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("EFATKES"), row).toString(), QStringLiteral("E"));
    EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("EVRAKNO"), row).toString(), QStringLiteral("FT-9"));
    EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("IRSNO"), row).toString(), QStringLiteral("IRS-1"));
    EXPECT_EQ(vexa::platform::Query::toDateTime(value(QStringLiteral("STKFIS"), QStringLiteral("FVADE"), row)).date(),
              QDate(2024, 3, 15)) << "the working date plus the account's value days";
    // The same two lines now carry both keys. With the total of 2 checked next, this shows that
    // they were linked and not duplicated.
    EXPECT_EQ(count(QStringLiteral("STOKHAR"), QStringLiteral("IFISNO = 5 AND FISNO = %1").arg(invoice)), 2);
    EXPECT_EQ(count(QStringLiteral("STOKHAR")), 2) << "no line is copied";
    EXPECT_EQ(movements(invoice), QStringList{QStringLiteral("B 118 (Satış) 2024-03-15")});
}

// The outgoing return keeps its kind, takes the account's e-invoice flag E and is booked as B. The
// two incoming kinds get the flag 0 although the account has E, and are booked as A; the sample
// received also changes its kind to Alış.
TEST_P(WaybillInvoice, EachWaybillKindGetsItsInvoiceKindInvoiceFlagAndMovement)
{
    struct Case
    {
        const char *waybillKind;
        const char *gc;
        const char *invoiceKind;
        const char *efatkes;
        const char *ba;
    };
    const QList<Case> cases{
        {"İade verilen", "C", "İade verilen", "E", "B"},
        {"Numune giriş", "G", "Alış", "0", "A"},
        {"İade alınan", "G", "İade alınan", "0", "A"},
    };
    // Raised before each use, so the cases get waybills 21, 22 and 23 and none is refused as
    // already invoiced.
    double fisno = 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.waybillKind);
        waybill(++fisno, c.waybillKind, c.gc);
        const double invoice = EvrakAktar(session(), 3, fisno);
        ASSERT_GT(invoice, 0.0) << qPrintable(messages.lastText());
        const QString row = QStringLiteral("FISNO = %1").arg(invoice);
        EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("FISTURU"), row).toString(), QString::fromUtf8(c.invoiceKind));
        EXPECT_EQ(value(QStringLiteral("STKFIS"), QStringLiteral("EFATKES"), row).toString(), QLatin1String(c.efatkes));
        const QStringList rows = movements(invoice);
        // Has to be an ASSERT, since the next line reads rows[0] and must not run on an empty
        // list.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].startsWith(QLatin1String(c.ba) + QLatin1Char(' '))) << qPrintable(rows[0]);
    }
}

// A due date on the waybill wins over the account's value days: 2024-04-30 is kept where the
// account would give 2024-03-15.
TEST_P(WaybillInvoice, AWaybillWithADueDateKeepsIt)
{
    waybill(6, "Satış", "C");
    conn().exec(QStringLiteral("UPDATE IRSM SET FVADE = :D WHERE FISNO = 6"), {{QStringLiteral("D"), at(2024, 4, 30)}});
    const double invoice = EvrakAktar(session(), 3, 6);
    ASSERT_GT(invoice, 0.0);
    EXPECT_EQ(movements(invoice), QStringList{QStringLiteral("B 118 (Satış) 2024-04-30")});
}

TEST_P(WaybillInvoice, AnInvoicedWaybillIsRefusedNamingItsInvoice)
{
    waybill(5, "Satış", "C");
    ASSERT_GT(EvrakAktar(session(), 3, 5), 0.0);
    messages.clear();
    // Read after the first conversion, so the comparison at the end covers the refused call alone.
    const QStringList countersBefore = counters();

    EXPECT_EQ(EvrakAktar(session(), 3, 5), 0.0);
    const QStringList shown = messages.takeTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String("FT-9"))) << qPrintable(shown[0]);
    EXPECT_EQ(count(QStringLiteral("STKFIS")), 1);
    EXPECT_EQ(count(QStringLiteral("CARIHAR"), QStringLiteral("KA = 'F'")), 1);
    EXPECT_EQ(counters(), countersBefore);
}

// The TEST_P bodies above run only through an instantiation, which supplies their parameter
// values.
VEXA_INSTANTIATE_BACKENDS(WaybillInvoice);

} // namespace
