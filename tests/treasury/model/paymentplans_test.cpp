#include "treasury/plans/paymentplans.h"

#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"

using namespace Qt::StringLiterals;
using vexa::platform::QueryDataset;

namespace {

class PaymentPlans : public vexa::testing::SessionTest
{
protected:
    /// The `field` of every row, joined by blanks.
    static QString column(QueryDataset &rows, const QString &field)
    {
        QStringList texts;
        for (rows.first(); !rows.eof(); rows.next())
            texts << rows.fieldByName(field).asString();
        return texts.join(u' ');
    }
};

// A document's plans come by plan number, the first plan's instalments by
// due date; a document without a plan gets both sets open and empty.
TEST_P(PaymentPlans, ADocumentsPlanAndTheFirstPlansInstalments)
{
    db().exec(u"INSERT INTO ODEMEPLNM (ODMFISNO, TEKLIFNO, FATNO, TUTAR) VALUES "
              "(9, 7, NULL, 300), (4, 7, NULL, 100), (5, 8, NULL, 50), (6, NULL, 3, 10)"_s);
    db().exec(u"INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, TUTAR) VALUES "
              "(1, 4, '2024-05-01', 60), (2, 4, '2024-04-01', 40), (3, 9, '2024-04-15', 300), (4, 5, '2024-04-02', 50)"_s);
    QueryDataset plans(session().DBConn);
    QueryDataset instalments(session().DBConn);
    vexa::treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO"_s, 7);
    EXPECT_EQ(column(plans, u"ODMFISNO"_s), u"4 9"_s);
    EXPECT_EQ(column(instalments, u"TUTAR"_s), u"40 60"_s);
    EXPECT_EQ(column(instalments, u"ODMFISNO"_s), u"4 4"_s);

    // A missing link is 0: the plan of no quotation is the plan of "0".
    vexa::treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO"_s, 0);
    EXPECT_EQ(column(plans, u"ODMFISNO"_s), u"6"_s);
    EXPECT_TRUE(instalments.isActive());
    EXPECT_TRUE(instalments.isEmpty());

    vexa::treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO"_s, 99);
    ASSERT_TRUE(plans.isActive() && instalments.isActive());
    EXPECT_TRUE(plans.isEmpty() && instalments.isEmpty());
    EXPECT_NE(instalments.findField(u"VADE"_s), nullptr) << "the columns are there for a layout to name";

    EXPECT_ANY_THROW(vexa::treasury::openPaymentPlan(plans, instalments, u"TEKLIFNO = 0 OR 1"_s, 7));
}

VEXA_INSTANTIATE_BACKENDS(PaymentPlans);

} // namespace
