/*
 * Checks how deliveries on orders and requests are worked out again from the stock lines in
 * STOKHAR. Both functions take a document's key, a link telling which key column holds it, and
 * whether the document's own lines count. Those lines choose the order lines or requests to
 * recompute; for an order line the sum then also takes in lines of other documents. The amount and
 * the state KAPALI (H open, K partly, E closed) are written back as part of the caller's
 * transaction. The tests insert stock lines, call a function and read SIPH, SIPM or TALEP.
 */
#include "documents/deliveries/siparisteslimguncelle.h"
#include "documents/deliveries/talepkarsilamaguncelle.h"
#include "platform/db/transaction.h"
#include "tests/documents/copiertest.h"

#include <gtest/gtest.h>

using vexa::documents::DocumentLink;
using vexa::documents::OwnLines;
using vexa::documents::SiparisTeslimGuncelle;
using vexa::documents::TalepKarsilamaGuncelle;

namespace {

// These keys go into the stock lines' IFISNO and FISNO; the fixture inserts no header row for
// either document.
constexpr double waybill = 100;
constexpr double invoice = 200;

/// Order 1 of stock K kept in boxes (KOLI, 12 pieces each): line 11 wants 2
/// boxes, line 12 wants 10 pieces (ADET). Stock lines are added per test.
class Deliveries : public vexa::testing::CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        // A KOLI holds 12 ADET. No row is added for ADET itself, and the boxes-for-pieces case
        // depends on that.
        insert(QStringLiteral("STOKBIRIM"), {{"STOKKOD", "K"}, {"BIRIM", "KOLI"}, {"MBIRIM", "ADET"}, {"BCARPAN", 12.0}});
        insert(QStringLiteral("SIPM"), {{"SIPNO", 1.0}, {"KODU", "C1"}, {"KAPALI", "H"}});
        insert(QStringLiteral("SIPH"), {{"SIPHNO", 11.0}, {"SIPNO", 1.0}, {"STOKKOD", "K"}, {"BIRIM", "KOLI"}, {"MIKTAR", 2.0}, {"KAPALI", "H"}});
        insert(QStringLiteral("SIPH"), {{"SIPHNO", 12.0}, {"SIPNO", 1.0}, {"STOKKOD", "K"}, {"BIRIM", "ADET"}, {"MIKTAR", 10.0}, {"KAPALI", "H"}});
    }

    // The defaults describe a sale in pieces on waybill 100, outside a package and tied to no
    // order line or request, so a test names just what differs. The tests fill it with designated
    // initializers, which must follow the order of declaration, so moving a member can stop them
    // compiling.
    struct Line
    {
        double siphno = 0;
        double quantity = 0;
        QString unit = QStringLiteral("ADET");
        double factor = 1;
        QString kind = QStringLiteral("Satış");
        double refnok = 0;
        double fisno = 0;
        double ifisno = waybill;
        double talepno = 0;
    };

    void stockLine(const Line &l)
    {
        // The key keeps growing through a test and resetOrder does not set it back, so two lines
        // of one test do not share a REFNO.
        insert(QStringLiteral("STOKHAR"), {{"REFNO", double(++m_refno)}, {"FISNO", l.fisno}, {"IFISNO", l.ifisno}, {"REFNOK", l.refnok},
                                           {"FISTURU", l.kind}, {"STOKKOD", "K"}, {"MIKTAR", l.quantity}, {"BIRIM", l.unit},
                                           {"BCARPAN", l.factor}, {"SIPHNO", l.siphno}, {"TALEPNO", l.talepno}});
    }

    // A null amount also reads as 0 here, so a 0 alone does not show that a recomputation ran.
    double delivered(double siphno)
    {
        return value(QStringLiteral("SIPH"), QStringLiteral("TESLIMEDILEN"), QStringLiteral("SIPHNO = %1").arg(siphno)).toDouble();
    }

    /// "line 11, line 12, order" states.
    QString states()
    {
        return QStringList{value(QStringLiteral("SIPH"), QStringLiteral("KAPALI"), QStringLiteral("SIPHNO = 11")).toString(),
                           value(QStringLiteral("SIPH"), QStringLiteral("KAPALI"), QStringLiteral("SIPHNO = 12")).toString(),
                           value(QStringLiteral("SIPM"), QStringLiteral("KAPALI"), QStringLiteral("SIPNO = 1")).toString()}
            .join(QLatin1Char(' '));
    }

    // The cases of a loop share order 1. Stock lines left from an earlier case would be added in,
    // and 24 pieces after another 24 would read as 4 boxes instead of 2.
    void resetOrder()
    {
        conn().exec(QStringLiteral("DELETE FROM STOKHAR"));
        conn().exec(QStringLiteral("UPDATE SIPH SET TESLIMEDILEN = 0, KAPALI = 'H'"));
        conn().exec(QStringLiteral("UPDATE SIPM SET KAPALI = 'H'"));
    }

private:
    int m_refno = 0;
};

// The amount is the quantity times the stock line's factor, divided by the BCARPAN of the order
// line's unit. 24 pieces on the box line give 24 * 1 / 12 = 2; one box on the piece line gives 1 *
// 12 / 1 = 12. The return and the consignment add to the amount as a sale does, while a Sayım line
// and a component (REFNOK not 0) add nothing.
TEST_P(Deliveries, ADeliveryCountsInTheOrderLinesUnit)
{
    struct Case
    {
        const char *name;
        Line line;
        double expected;
    };
    const QList<Case> cases{
        // 24 pieces with their own factor 1 over the box row's 12.
        {"24 pieces", {.siphno = 11, .quantity = 24}, 2},
        {"pieces written in lower case", {.siphno = 11, .quantity = 24, .unit = QStringLiteral("adet")}, 2},
        {"a box in boxes", {.siphno = 11, .quantity = 1, .unit = QStringLiteral("KOLI"), .factor = 12}, 1},
        // The stock has no row for pieces over boxes: the divisor is 1.
        {"boxes for pieces", {.siphno = 12, .quantity = 1, .unit = QStringLiteral("KOLI"), .factor = 12}, 12},
        {"a return", {.siphno = 11, .quantity = 12, .kind = QStringLiteral("İade alınan")}, 1},
        {"a consignment", {.siphno = 11, .quantity = 12, .kind = QStringLiteral("Konsinye çıkış")}, 1},
        {"a kind that delivers nothing", {.siphno = 11, .quantity = 12, .kind = QStringLiteral("Sayım")}, 0},
        {"a package component", {.siphno = 11, .quantity = 24, .refnok = 7}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetOrder();
        stockLine(c.line);
        SiparisTeslimGuncelle(session(), DocumentLink::Waybill, OwnLines::Counted, waybill);
        EXPECT_EQ(delivered(c.line.siphno), c.expected);
    }
}

// A line is E once the delivered amount reaches the ordered one, K when it is above 0 and H at 0;
// 36 pieces are 3 of 2 boxes and still just E. The order is E when both lines are, H when neither
// received anything and K otherwise, even if one line is still H.
TEST_P(Deliveries, TheOrderIsPartlyDeliveredUntilEveryLineIsClosed)
{
    struct Case
    {
        const char *name;
        QList<Line> lines;
        const char *states;
    };
    const QList<Case> cases{
        {"nothing delivered", {{.siphno = 11, .quantity = 12, .kind = QStringLiteral("Sayım")}}, "H H H"},
        {"one line partly", {{.siphno = 11, .quantity = 12}}, "K H K"},
        {"one line closed, one open", {{.siphno = 11, .quantity = 24}}, "E H K"},
        {"one closed, one partly", {{.siphno = 11, .quantity = 24}, {.siphno = 12, .quantity = 4}}, "E K K"},
        {"every line closed", {{.siphno = 11, .quantity = 24}, {.siphno = 12, .quantity = 10}}, "E E E"},
        {"delivered beyond the order", {{.siphno = 11, .quantity = 36}, {.siphno = 12, .quantity = 11}}, "E E E"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetOrder();
        for (const Line &l : c.lines)
            stockLine(l);
        SiparisTeslimGuncelle(session(), DocumentLink::Waybill, OwnLines::Counted, waybill);
        EXPECT_EQ(states(), QLatin1String(c.states));
    }
}

TEST_P(Deliveries, DeletingAnInvoiceLeavesItsOwnLinesOut)
{
    // IFISNO has to be 0 here: with a waybill's key in it, the slip link would pass this line
    // over.
    const Line onInvoice{.siphno = 11, .quantity = 24, .fisno = invoice, .ifisno = 0};
    stockLine(onInvoice);
    SiparisTeslimGuncelle(session(), DocumentLink::Slip, OwnLines::Counted, invoice);
    ASSERT_EQ(states(), QStringLiteral("E H K"));

    // The only invoice goes: nothing is delivered any more.
    SiparisTeslimGuncelle(session(), DocumentLink::Slip, OwnLines::Excluded, invoice);
    EXPECT_EQ(delivered(11), 0.0);
    EXPECT_EQ(states(), QStringLiteral("H H H"));

    // With a waybill beside it, what the waybill delivered stays.
    stockLine({.siphno = 11, .quantity = 12});
    SiparisTeslimGuncelle(session(), DocumentLink::Slip, OwnLines::Excluded, invoice);
    EXPECT_EQ(delivered(11), 1.0);
    EXPECT_EQ(states(), QStringLiteral("K H K"));
}

// The slip link skips a line that also has a waybill's key, so the first call leaves the amount at
// 0. The waybill link finds the same line and writes 24 / 12 = 2.
TEST_P(Deliveries, ASlipsLinesThatCameWithAWaybillChooseNoOrderLine)
{
    // The invoice made of waybill 100: its line carries both keys.
    stockLine({.siphno = 11, .quantity = 24, .fisno = invoice, .ifisno = waybill});
    SiparisTeslimGuncelle(session(), DocumentLink::Slip, OwnLines::Counted, invoice);
    EXPECT_EQ(delivered(11), 0.0);
    SiparisTeslimGuncelle(session(), DocumentLink::Waybill, OwnLines::Counted, waybill);
    EXPECT_EQ(delivered(11), 2.0);
}

// A request is met by quantity times factor, with no division by a unit row: 5 * 2 = 10 of 10
// gives E. The cancelled amount counts towards the state but not in KARSILANAN, so request 2 shows
// 3 and is K with 3 + 4 = 7 of 10. A null IPTALEDILEN counts as 0.
TEST_P(Deliveries, RequestsAreMetInMainUnitsAndCloseWhenMet)
{
    insert(QStringLiteral("TALEP"), {{"REFNO", 1.0}, {"MIKTAR", 10.0}, {"IPTALEDILEN", QVariant()}, {"KAPALI", "H"}});
    insert(QStringLiteral("TALEP"), {{"REFNO", 2.0}, {"MIKTAR", 10.0}, {"IPTALEDILEN", 4.0}, {"KAPALI", "H"}});
    // Starts closed, so the H expected later shows that the component line caused a recomputation
    // although it added nothing.
    insert(QStringLiteral("TALEP"), {{"REFNO", 3.0}, {"MIKTAR", 10.0}, {"IPTALEDILEN", 0.0}, {"KAPALI", "E"}});
    // Every kind meets a request; a component never does.
    stockLine({.quantity = 5, .factor = 2, .kind = QStringLiteral("Sayım"), .fisno = invoice, .ifisno = 0, .talepno = 1});
    stockLine({.quantity = 3, .fisno = invoice, .ifisno = 0, .talepno = 2});
    stockLine({.quantity = 10, .refnok = 7, .fisno = invoice, .ifisno = 0, .talepno = 3});

    auto request = [&](int refno) {
        return QStringLiteral("%1 %2")
            .arg(value(QStringLiteral("TALEP"), QStringLiteral("KARSILANAN"), QStringLiteral("REFNO = %1").arg(refno)).toDouble())
            .arg(value(QStringLiteral("TALEP"), QStringLiteral("KAPALI"), QStringLiteral("REFNO = %1").arg(refno)).toString());
    };
    TalepKarsilamaGuncelle(session(), DocumentLink::Slip, OwnLines::Counted, invoice);
    EXPECT_EQ(request(1), QStringLiteral("10 E"));
    EXPECT_EQ(request(2), QStringLiteral("3 K"));
    EXPECT_EQ(request(3), QStringLiteral("0 H"));

    // Request 1 has nothing cancelled and falls back to H. Request 2 has 0 met, but its 4
    // cancelled of 10 keep it at K.
    TalepKarsilamaGuncelle(session(), DocumentLink::Slip, OwnLines::Excluded, invoice);
    EXPECT_EQ(request(1), QStringLiteral("0 H"));
    EXPECT_EQ(request(2), QStringLiteral("0 K")) << "what was cancelled still counts";
}

// The transaction is not committed, so the end of the scope rolls it back. A function that
// committed on its own would leave E H K in place for the checks after it.
TEST_P(Deliveries, TheRecomputationIsPartOfTheCallersTransaction)
{
    insert(QStringLiteral("TALEP"), {{"REFNO", 1.0}, {"MIKTAR", 2.0}, {"KAPALI", "H"}});
    stockLine({.siphno = 11, .quantity = 24, .talepno = 1});
    {
        vexa::platform::Transaction callers(conn());
        SiparisTeslimGuncelle(session(), DocumentLink::Waybill, OwnLines::Counted, waybill);
        TalepKarsilamaGuncelle(session(), DocumentLink::Waybill, OwnLines::Counted, waybill);
        EXPECT_EQ(conn().transactionDepth(), 1) << "the caller's transaction is still open";
        EXPECT_EQ(states(), QStringLiteral("E H K"));
    }
    EXPECT_EQ(states(), QStringLiteral("H H H")) << "the caller rolled back";
    EXPECT_EQ(value(QStringLiteral("TALEP"), QStringLiteral("KAPALI"), QStringLiteral("REFNO = 1")).toString(), QStringLiteral("H"));
}

VEXA_INSTANTIATE_BACKENDS(Deliveries);

} // namespace
