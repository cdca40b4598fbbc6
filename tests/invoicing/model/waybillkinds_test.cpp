#include "invoicing/waybills/waybillkinds.h"

#include "platform/db/query.h"
#include "tests/support/backendtest.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::invoicing;

namespace {

QString named(const char *text)
{
    return QString::fromUtf8(text);
}

class WaybillKinds : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override
    {
        return vexa::testing::FirmDatabase::Content::Schema;
    }

    QList<int> keys(const QString &select, const platform::SqlCondition &condition)
    {
        platform::Query q(db(), select + condition.where() + QStringLiteral(" ORDER BY 1"));
        q.bind(condition.params()).exec();
        QList<int> found;
        while (q.next())
            found << q.value(0).toInt();
        return found;
    }
};

// A waybill stores its kind's name and every comparison is exact, so each
// name is the catalogue's of its code, byte for byte, and the invoice it
// turns into is a slip kind of that name.
TEST_P(WaybillKinds, TheNamesAreTheShippedCataloguesByteForByte)
{
    QMap<QString, QByteArray> shipped;
    platform::Query q(db(), QStringLiteral("SELECT FISNO, FISKOD FROM STKFISTIP"));
    q.exec();
    while (q.next())
        shipped.insert(q.text(QStringLiteral("FISNO")), q.text(QStringLiteral("FISKOD")).toUtf8());
    for (const WaybillKind &kind : waybillKinds()) {
        ASSERT_TRUE(shipped.contains(kind.code)) << qPrintable(kind.code);
        EXPECT_EQ(kind.name.toUtf8(), shipped.value(kind.code)) << qPrintable(kind.code);
        EXPECT_EQ(kind.invoiceKind.toUtf8(), shipped.value(kind.invoiceCode)) << qPrintable(kind.code);
    }
}

// The kinds' menu codes, rights and invoices; a consignment or a sample
// becomes a purchase or a sale.
TEST(WaybillKindTable, EachMenuCodeHasItsKindRightAndInvoice)
{
    const struct
    {
        const char *menu;
        const char *name;
        const char *code;
        const char *gc;
        const char *right;
        const char *invoiceCode;
        const char *invoiceKind;
    } cases[] = {
        {"1201", "Alış", "03", "G", "M_IRSALIYE", "03", "Alış"},
        {"1202", "Satış", "04", "C", "M_IRS_SATIS", "04", "Satış"},
        {"1203", "İade alınan", "07", "G", "M_IRS_IADEAL", "07", "İade alınan"},
        {"1204", "İade verilen", "08", "C", "M_IRS_IADEVER", "08", "İade verilen"},
        {"1205", "Konsinye giriş", "09", "G", "M_IRS_KONSGIR", "03", "Alış"},
        {"1206", "Konsinye çıkış", "10", "C", "M_IRS_KONSCIK", "04", "Satış"},
        {"1207", "Numune giriş", "11", "G", "M_IRS_NUMG", "03", "Alış"},
        {"1208", "Numune çıkış", "12", "C", "M_IRS_NUMC", "04", "Satış"},
    };
    ASSERT_EQ(waybillKinds().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const WaybillKind &kind = waybillKinds()[i];
        EXPECT_EQ(kind.menuCode, QLatin1String(c.menu));
        EXPECT_EQ(kind.name, named(c.name)) << c.menu;
        EXPECT_EQ(kind.code, QLatin1String(c.code)) << c.menu;
        EXPECT_EQ(kind.gcLetter(), QLatin1String(c.gc)) << c.menu;
        EXPECT_EQ(kind.invoiceCode, QLatin1String(c.invoiceCode)) << c.menu;
        EXPECT_EQ(kind.invoiceKind, named(c.invoiceKind)) << c.menu;
        EXPECT_EQ(waybillKindNamed(named(c.name)), &kind) << c.menu;
        EXPECT_EQ(waybillRight(named(c.name)), QLatin1String(c.right)) << c.menu;
    }
}

// Any other name, a slip kind's among them, is guarded by M_IRSALIYE; a
// name is matched exactly.
TEST(WaybillKindTable, AnyOtherNameHasTheGeneralRight)
{
    for (const char *name : {"Depo Transfer", "Gider Faturası", "satış", "Satış ", ""}) {
        EXPECT_EQ(waybillKindNamed(named(name)), nullptr) << name;
        EXPECT_EQ(waybillRight(named(name)), OtherWaybillRight) << name;
    }
}

// GC follows FISTURU: the kinds' own, "C" for the outgoing slip names a
// conversion may pass, unchanged for the rest (a count, an expense
// invoice, an assembly, an unknown name).
TEST(WaybillKindTable, TheDirectionRule)
{
    const struct
    {
        const char *fisTuru;
        const char *gcBefore;
        const char *gc;
    } cases[] = {
        {"Alış", "C", "G"},          {"İade alınan", "", "G"},   {"Konsinye giriş", "C", "G"},
        {"Numune giriş", "C", "G"},  {"Satış", "G", "C"},        {"İade verilen", "G", "C"},
        {"Konsinye çıkış", "G", "C"}, {"Numune çıkış", "", "C"}, {"Üretim işlem", "G", "C"},
        {"Üretime çıkış", "G", "C"}, {"İç sarf", "G", "C"},      {"Fire", "G", "C"},
        {"Depo Transfer", "G", "C"}, {"Raf Transfer", "", "C"},  {"Sayım", "G", "G"},
        {"Gider Faturası", "C", "C"}, {"Gelir Faturası", "G", "G"}, {"Montaj Fişi", "G", "G"},
        {"Demontaj Fişi", "C", "C"}, {"Başka", "G", "G"},        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(waybillGc(named(c.fisTuru), QLatin1String(c.gcBefore)), QLatin1String(c.gc)) << c.fisTuru;
}

// The waybill's own lines are those of its IFISNO that are no counterpart,
// a null REFNOK counting as 0; an invoice's key in FISNO changes nothing.
TEST_P(WaybillKinds, TheOwnLinesLeaveOutCounterpartsAndOtherWaybills)
{
    db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, IFISNO, FISNO, REFNOK) VALUES "
                             "(1, 10, 0, 0), (2, 10, 0, NULL), (3, 10, 0, 1), (4, 11, 0, 0), (5, 10, 700, 0), "
                             "(6, 0, 10, 0)"));
    EXPECT_EQ(keys(QStringLiteral("SELECT S.REFNO FROM STOKHAR S"), waybillOwnLines(10, QStringLiteral("S"))),
              (QList<int>{1, 2, 5}));
    EXPECT_EQ(keys(QStringLiteral("SELECT REFNO FROM STOKHAR"), waybillOwnLines(11)), QList<int>{4});
    EXPECT_TRUE(isInvoicedWaybill(700));
    EXPECT_FALSE(isInvoicedWaybill(0));
    EXPECT_FALSE(isInvoicedWaybill(-1));
}

// A kind's list shows the waybills of its name only.
TEST_P(WaybillKinds, AKindsListShowsItsName)
{
    db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, FISTURU) VALUES (:A, :S), (:B, :P), (:C, :T)"),
              {{QStringLiteral("A"), 1},
               {QStringLiteral("S"), named("Satış")},
               {QStringLiteral("B"), 2},
               {QStringLiteral("P"), named("Alış")},
               {QStringLiteral("C"), 3},
               {QStringLiteral("T"), named("Depo Transfer")}});
    EXPECT_EQ(keys(QStringLiteral("SELECT I.FISNO FROM IRSM I"), waybillKindListCondition(named("Satış"), QStringLiteral("I"))),
              QList<int>{1});
    EXPECT_EQ(keys(QStringLiteral("SELECT FISNO FROM IRSM"), waybillKindListCondition(named("Depo Transfer"))),
              QList<int>{3});
}

VEXA_INSTANTIATE_BACKENDS(WaybillKinds);

} // namespace
