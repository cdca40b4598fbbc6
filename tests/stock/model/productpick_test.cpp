#include "stock/lines/productpick.h"

#include "platform/data/field.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/recordinglinesink.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

/// Five cards in two groups; KAPALI carries an authorisation code user "7"
/// does not hold, ACIK one it holds.
class ProductPickList : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SGRUP1, OK1, OK2, YETKIKODU) VALUES "
                  "('VIDA', 'Vida', 'ADET', 'B', 'X', '', ''), ('SOMUN', 'Somun', 'KUTU', 'A', 'Y', '', ''), "
                  "('PUL', 'Pul', 'ADET', 'A', 'X', '2', ''), ('ACIK', 'Açık', 'KG', 'A', 'X', '1', 'Y1'), "
                  "('KAPALI', 'Kapalı', 'ADET', 'A', '', '', 'Y2')"_s);
        db().exec(u"INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"_s);
    }

    /// The codes listed, in list order.
    static QStringList codes(ProductPick &pick)
    {
        QStringList out;
        const platform::Dataset &rows = pick.list();
        for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
            out << rows.valueAt(recNo, rows.fieldByName(u"STOKKOD"_s).index()).toString();
        return out;
    }

    /// Types `quantity` for `code` as the grid does: the row edited and
    /// posted, then the list read again.
    static void type(ProductPick &pick, const QString &code, double quantity)
    {
        platform::Dataset &rows = pick.list();
        ASSERT_TRUE(rows.locate(u"STOKKOD"_s, code)) << qPrintable(code);
        rows.edit();
        rows.fieldByName(u"TMIKTAR"_s).setValue(quantity);
        rows.post();
        pick.TmpSec();
    }
};

// The cards the user may see, in group order, each without a quantity;
// only the quantity takes typing, and no row can be added.
TEST_P(ProductPickList, ListsTheVisibleCardsInGroupOrder)
{
    for (const PickSender sender : {PickSender::Order, PickSender::Quotation}) {
        ProductPick pick(session(), sender);
        pick.SorguAc();
        EXPECT_EQ(codes(pick), (QStringList{u"ACIK"_s, u"PUL"_s, u"SOMUN"_s, u"VIDA"_s}));
        const platform::Dataset &rows = pick.list();
        EXPECT_TRUE(rows.fieldByName(u"TMIKTAR"_s).isNull());
        EXPECT_EQ(rows.fieldByName(u"TMIKTAR"_s).type(), platform::FieldType::Float);
        EXPECT_FALSE(rows.fieldByName(u"TMIKTAR"_s).isReadOnly());
        EXPECT_TRUE(rows.fieldByName(u"CINSI"_s).isReadOnly());
        EXPECT_FALSE(vexa::testing::SessionTest::run([&] { pick.list().append(); }));
        EXPECT_EQ(pick.list().recordCount(), 4);
    }
    EXPECT_EQ(pickDesign(PickSender::Order), u"L_STOKSIPARIS"_s);
    EXPECT_EQ(pickDesign(PickSender::Quotation), u"L_STOKTEKLIF"_s);
}

// Quantities live in the picker: a re-read shows them again and keeps the
// cursor on its card; the last value typed counts; 0 and −2 give no line;
// the lines go over in group order with the card's unit, totalled once.
TEST_P(ProductPickList, TheQuantitiesTypedSurviveAReReadAndOnlyThoseAboveZeroGoOver)
{
    ProductPick pick(session(), PickSender::Order);
    pick.SorguAc();
    type(pick, u"VIDA"_s, 4);
    EXPECT_EQ(pick.list().fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
    type(pick, u"VIDA"_s, 6);
    type(pick, u"SOMUN"_s, 2.5);
    type(pick, u"PUL"_s, 0);
    type(pick, u"ACIK"_s, -2);
    pick.SorguAc();
    const platform::Dataset &rows = pick.list();
    const int quantity = rows.fieldByName(u"TMIKTAR"_s).index();
    QStringList shown;
    for (int recNo = 1; recNo <= rows.recordCount(); ++recNo)
        shown << rows.valueAt(recNo, quantity).toString();
    EXPECT_EQ(shown, (QStringList{u"-2"_s, u"0"_s, u"2.5"_s, u"6"_s}));
    EXPECT_EQ(pick.quantityOf(u"VIDA"_s), 6);
    EXPECT_EQ(pick.quantityOf(u"PUL"_s), 0);

    vexa::testing::RecordingLineSink sink(u"99"_s);
    pick.transfer(sink);
    EXPECT_EQ(sink.calls, (QStringList{u"append SOMUN"_s, u"MIKTAR=2.5"_s, u"BIRIM=KUTU"_s, u"post"_s, u"append VIDA"_s,
                                       u"MIKTAR=6"_s, u"BIRIM=ADET"_s, u"post"_s, u"total 99"_s}));

    ProductPick none(session(), PickSender::Quotation);
    none.SorguAc();
    vexa::testing::RecordingLineSink untouched(u"99"_s);
    none.transfer(untouched);
    EXPECT_TRUE(untouched.calls.isEmpty());
}

// "Stok Kod ara" and "Grup Kod ara" move to the first row beginning with
// the text, ignoring case; no match leaves the cursor.
TEST_P(ProductPickList, SearchesMoveToTheFirstMatchOrStay)
{
    ProductPick pick(session(), PickSender::Order);
    pick.SorguAc();
    EXPECT_TRUE(pick.search(u"STOKKOD"_s, u"so"_s));
    EXPECT_EQ(pick.list().fieldByName(u"STOKKOD"_s).asString(), u"SOMUN"_s);
    EXPECT_FALSE(pick.search(u"STOKKOD"_s, u"ZZ"_s));
    EXPECT_EQ(pick.list().fieldByName(u"STOKKOD"_s).asString(), u"SOMUN"_s);
    EXPECT_TRUE(pick.search(u"SGRUP1"_s, u"b"_s));
    EXPECT_EQ(pick.list().fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
}

// A firm's design reaches the statement only through the list checker and
// the stock card's columns.
TEST_P(ProductPickList, AFirmDesignIsChecked)
{
    const auto design = [this](const QString &field) {
        db().exec(u"DELETE FROM YRAPHAR WHERE RKODU = 'L_STOKTEKLIF'"_s);
        double key = 1 + db().scalar(u"SELECT COALESCE(MAX(RAPHARNO), 0) FROM YRAPHAR"_s).toDouble();
        for (const auto &[sectip, saha] : {std::pair{u"M"_s, QString()}, std::pair{QString(), field}})
            db().exec(u"INSERT INTO YRAPHAR (RAPHARNO, RKODU, RAPNO, SECDIZ, SECTIP, SADI, SAHA, BOY) "
                      "VALUES (:N, 'L_STOKTEKLIF', '01', 'L', :SECTIP, 'Alan', :SAHA, 80)"_s,
                      {{u"N"_s, key++}, {u"SECTIP"_s, sectip}, {u"SAHA"_s, saha}});
    };
    const auto refusal = [this] {
        try {
            ProductPick pick(session(), PickSender::Quotation);
            pick.SorguAc();
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    };
    design(u"(SELECT pg_sleep(1)) AS X"_s);
    EXPECT_TRUE(refusal().contains(u"L_STOKTEKLIF"_s)) << qPrintable(refusal());
    design(u"SIPNO"_s);
    EXPECT_TRUE(refusal().contains(u"SIPNO"_s)) << qPrintable(refusal());
    design(u"(SATFIYAT * 2) AS IKIKAT"_s);
    EXPECT_EQ(refusal(), QString());
    ProductPick pick(session(), PickSender::Quotation);
    pick.SorguAc();
    EXPECT_NE(pick.list().findField(u"IKIKAT"_s), nullptr);
    EXPECT_EQ(pick.list().recordCount(), 4);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(ProductPickList);
