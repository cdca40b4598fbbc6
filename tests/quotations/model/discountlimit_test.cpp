#include "quotations/approval/discountlimit.h"
#include "quotations/approval/approver.h"

#include "tests/quotations/model/approvalsessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::DiscountFigures;
using quotations::discountLimit;
using vexa::testing::ApprovalWindow;

namespace {

// MAXISKONTO 0 leaves no bound: every discount holds whatever the figures.
// Above 0, the approver's MAXISKSINIRI decides: "H" holds any discount, "E"
// caps his figures at MAXISKONTO, anything else leaves them as they add up.
TEST(DiscountLimit, MaxiskontoAndTheApproversBoundDecideWhatHolds)
{
    const DiscountFigures figures{.A = 10, .B = 5, .C = 2, .D = 0, .E = 0, .F = 3};
    const struct
    {
        const char *what;
        int maxDiscount;
        const char *bound;
        double given;
        bool holds;
    } cases[] = {
        {"no MAXISKONTO, within", 0, "E", 20, true},
        {"no MAXISKONTO, far beyond", 0, "E", 99, true},
        {"no MAXISKONTO, no figures", 0, "", 100, true},
        {"H: beyond the figures", 15, "H", 60, true},
        {"H: beyond MAXISKONTO", 15, "H", 100, true},
        {"E: the cap", 15, "E", 15, true},
        {"E: above the cap but within the figures", 15, "E", 16, false},
        {"E: figures below the cap", 30, "E", 20, true},
        {"E: beyond the figures below the cap", 30, "E", 20.01, false},
        {"blank: the figures", 15, "", 20, true},
        {"blank: beyond the figures", 15, "", 20.5, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(discountLimit(figures, c.maxDiscount, QLatin1String(c.bound)).holds(c.given), c.holds) << c.what;
    EXPECT_EQ(discountLimit(figures, 15, u"E"_s).limit, 15);
    EXPECT_EQ(discountLimit(figures, 30, u"E"_s).limit, 20);
    EXPECT_EQ(discountLimit(figures, 0, u"E"_s).bound, u"H"_s);
    EXPECT_EQ(discountLimit({}, 15, u"E"_s).holds(0), true);
}

// The given discount is ISKTUTAR over TOPTUTAR in percent, rounded to the
// quotation's decimals; no total gives none.
TEST(DiscountLimit, TheGivenDiscountIsTheDiscountOverTheTotal)
{
    EXPECT_EQ(quotations::givenDiscount(10, 100, 2), 10);
    EXPECT_EQ(quotations::givenDiscount(1, 3, 2), 33.33);
    EXPECT_EQ(quotations::givenDiscount(2, 3, 0), 67);
    EXPECT_EQ(quotations::givenDiscount(25, 0, 2), 0);
    EXPECT_EQ(quotations::givenDiscount(25, -10, 2), 0);
}

class DiscountFiguresTest : public vexa::testing::ApprovalSessionTest
{
protected:
    void SetUp() override
    {
        ApprovalSessionTest::SetUp();
        if (IsSkipped())
            return;
        exec("INSERT INTO KART (KODU, FIRMA, CKP, BISKONTO, DTS, EKISKONTO) VALUES ('130', 'Bayi', 'B', 'K1', 'E', 1.5)");
        exec("INSERT INTO KARTISK (BISKONTO, ISKORAN, ALTSINIR, ALTSINIRMUS, USTSINIRMUS, ISKORANMUS) VALUES "
             "('K1', 10, 1000, 0, 500, 4), ('K2', 20, 0, 500, 5000, 7.5)");
        exec("INSERT INTO KARTISKV (VISKONTO, VADEISKORAN) VALUES ('V30', 2)");
        exec("UPDATE PERS SET DISKONTO = '6' WHERE PKODU = 'P7'");
        setParameter(u"TOPLUSIP"_s, u"3"_s);
        setParameter(u"DTSODEME"_s, u"2,5"_s);
    }

    /// The figures of P7 on a quotation of `account` totalling `total` on
    /// the term `term`.
    DiscountFigures figures(const char *account, double total, const char *term = "")
    {
        ApprovalWindow w = newQuotation(account);
        set(w.header(), "TOPTUTAR", total);
        set(w.header(), "VISKONTO", QLatin1String(term));
        return quotations::discountFigures(session(), w.header(), quotations::currentApprover(session()));
    }

    static QString text(const DiscountFigures &f)
    {
        return u"%1 %2 %3 %4 %5 %6 = %7"_s.arg(f.A).arg(f.B).arg(f.C).arg(f.D).arg(f.E).arg(f.F).arg(f.sum());
    }
};

// A dealer's limit adds his class's rate, the approver's dealer right, the
// term's rate, the direct-debit figure, his extra discount and, from the
// class's floor on, the bulk figure; a customer's the turnover band's rate,
// the approver's customer right and the term's rate.
TEST_P(DiscountFiguresTest, TheFiguresOfADealerAndOfACustomerAddUp)
{
    EXPECT_EQ(text(figures("130", 1000, "V30")), u"10 6 2 2.5 1.5 3 = 25"_s);
    EXPECT_EQ(text(figures("130", 999.99, "V30")), u"10 6 2 2.5 1.5 0 = 22"_s);
    EXPECT_EQ(text(figures("130", 2000)), u"10 6 0 2.5 1.5 3 = 23"_s);
    exec("UPDATE KART SET DTS = 'H' WHERE KODU = '130'");
    EXPECT_EQ(text(figures("130", 2000)), u"10 6 0 0 1.5 3 = 20.5"_s);
    exec("UPDATE KART SET BISKONTO = '' WHERE KODU = '130'");
    EXPECT_EQ(text(figures("130", 2000)), u"0 6 0 0 1.5 0 = 7.5"_s);

    EXPECT_EQ(text(figures("120", 499.99, "V30")), u"4 5 2 0 0 0 = 11"_s);
    EXPECT_EQ(text(figures("120", 500)), u"7.5 5 0 0 0 0 = 12.5"_s);
    EXPECT_EQ(text(figures("120", 5000)), u"0 5 0 0 0 0 = 5"_s);
    EXPECT_EQ(text(figures("120", 100, "YOK")), u"4 5 0 0 0 0 = 9"_s);
}

VEXA_INSTANTIATE_BACKENDS(DiscountFiguresTest);

} // namespace
