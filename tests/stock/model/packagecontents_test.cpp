#include "stock/packages/packagecontents.h"
#include "stock/packages/packagelines.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "stock/stockmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/recordinglinesink.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

PackageRow row(const char *component, double quantity, double price, double purchase = 0, double sirano = 0)
{
    PackageRow r;
    r.STOKKOD = u"KIT"_s;
    r.ALTSTOKKOD = QString::fromUtf8(component);
    r.MIKTAR = quantity;
    r.FIYAT = price;
    r.ALISFIYAT = purchase;
    r.SIRANO = sirano;
    return r;
}

// Shares of the sales and purchase totals; a total of 0 gives shares of 0.
TEST(PackageShares, EachRowTakesItsShareOfEachTotal)
{
    QList<PackageRow> rows{row("A", 2, 10, 0), row("B", 1, 30, 0)};
    const PackageTotals totals = PaketOranlari(rows);
    EXPECT_DOUBLE_EQ(totals.sales, 50);
    EXPECT_DOUBLE_EQ(totals.purchase, 0);
    EXPECT_DOUBLE_EQ(rows[0].ORAN, 0.4);
    EXPECT_DOUBLE_EQ(rows[1].ORAN, 0.6);
    EXPECT_EQ(rows[0].ALISORAN, 0);
    EXPECT_EQ(rows[1].ALISORAN, 0);

    rows[0].ALISFIYAT = 5;
    rows[1].FIYAT = 0;
    rows[0].FIYAT = 0;
    PaketOranlari(rows);
    EXPECT_EQ(rows[0].ORAN, 0);
    EXPECT_DOUBLE_EQ(rows[0].ALISORAN, 1);
}

// A move swaps two rows' places; the first up and the last down change nothing.
TEST(PackageShares, AMoveSwapsPlacesWithTheNeighbourOnly)
{
    const struct
    {
        int current;
        RowMove move;
        int after;
        QString order;
    } cases[] = {
        {0, RowMove::Up, 0, u"ABC"_s},
        {2, RowMove::Down, 2, u"ABC"_s},
        {1, RowMove::Up, 0, u"BAC"_s},
        {0, RowMove::Down, 1, u"BAC"_s},
    };
    for (const auto &c : cases) {
        QList<PackageRow> rows{row("A", 1, 0, 0, 5), row("B", 1, 0, 0, 7), row("C", 1, 0, 0, 9)};
        EXPECT_EQ(KayitTasi(rows, c.current, c.move), c.after);
        QString order;
        for (const PackageRow &r : rows)
            order += r.ALTSTOKKOD;
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(rows[0].SIRANO, 5);
    }
}

class PackageContents : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS) VALUES "
                  "('KIT', 'Montaj seti', 'P', 0, 'TL', 0, 'TL'), ('VIDA', 'Vida', 'M', 2, 'USD', 30, 'TL'), "
                  "('SOMUN', 'Somun', 'M', 8, 'TL', 4, 'TL'), ('ALTKIT', 'Alt set', 'P', 0, 'TL', 0, 'TL')"_s);
        db().exec(u"INSERT INTO KUR (TARIH, DOVKOD, SATIS) VALUES (:T, 'USD', 30)"_s, {{u"T"_s, QDate(2024, 3, 5)}});
    }
};

// A component's prices come from its card, converted into the package's
// sales currency at the working date's rates; a row before the card has a
// code is refused; rows are written whole and read back in place, a row
// stored without a place getting one.
TEST_P(PackageContents, ComponentsArePricedInThePackagesCurrencyAndWrittenWhole)
{
    EXPECT_ANY_THROW(newPackageRow(session(), u"  "_s));
    EXPECT_EQ(messages.lastText(), messages::SaveCardFirst);

    PackageRow vida = newPackageRow(session(), u"KIT"_s);
    EXPECT_EQ(vida.MIKTAR, 1);
    takeComponent(session(), vida, u"VIDA"_s, u"TL"_s);
    EXPECT_DOUBLE_EQ(vida.FIYAT, 60);
    EXPECT_DOUBLE_EQ(vida.ALISFIYAT, 30);
    EXPECT_EQ(vida.STOKADI, u"Vida"_s);
    PackageRow somun = newPackageRow(session(), u"KIT"_s);
    EXPECT_GT(somun.SIRANO, vida.SIRANO);
    takeComponent(session(), somun, u"SOMUN"_s, u"TL"_s);
    somun.MIKTAR = 5;

    QList<PackageRow> rows{somun, vida};
    {
        platform::Transaction tx(session().DBConn);
        writePackage(session().DBConn, u"KIT"_s, rows);
        tx.commit();
    }
    db().exec(u"UPDATE STOKPAKET SET SIRANO = NULL WHERE ALTSTOKKOD = 'SOMUN'"_s);
    const QVariant counterBefore = db().scalar(u"SELECT FLAGNO FROM NOLAR WHERE FLAG = 'STOKPAKETSN'"_s);
    const QList<PackageRow> loaded = loadPackage(session(), u"KIT"_s);
    ASSERT_EQ(loaded.size(), 2);
    // In place order, and showing the package takes no number.
    EXPECT_EQ(loaded.at(0).ALTSTOKKOD, u"VIDA"_s);
    EXPECT_EQ(db().scalar(u"SELECT FLAGNO FROM NOLAR WHERE FLAG = 'STOKPAKETSN'"_s), counterBefore);
    for (const PackageRow &r : loaded) {
        SCOPED_TRACE(r.ALTSTOKKOD.toStdString());
        EXPECT_GT(r.SIRANO, 0);
        EXPECT_DOUBLE_EQ(r.ORAN, r.ALTSTOKKOD == u"VIDA"_s ? 0.6 : 0.4);
        EXPECT_DOUBLE_EQ(r.ALISORAN, r.ALTSTOKKOD == u"VIDA"_s ? 0.6 : 0.4);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM STOKPAKET WHERE STOKKOD = 'KIT' AND FIYAT > 0"_s).toInt(), 2);
    // The unnumbered row's new place is beyond every other.
    const auto somunLoaded = std::find_if(loaded.cbegin(), loaded.cend(), [](const PackageRow &r) { return r.ALTSTOKKOD == u"SOMUN"_s; });
    EXPECT_GT(somunLoaded->SIRANO, vida.SIRANO);

    PackageRow missing = newPackageRow(session(), u"KIT"_s);
    EXPECT_ANY_THROW(takeComponent(session(), missing, u"YOKBU"_s, u"TL"_s));
    EXPECT_TRUE(messages.lastText().contains(u"Kod bulunamadı"_s)) << qPrintable(messages.lastText());
}

// The save's checks stop at the first row that breaks a rule and tell
// every rule it breaks: a repeat of quantity 0 shows both messages.
TEST_P(PackageContents, TheFirstBrokenRowTellsEveryRuleItBreaks)
{
    const struct
    {
        QList<PackageRow> rows;
        int failing;
        QStringList told;
    } cases[] = {
        {{row("VIDA", 1, 0), row("SOMUN", 2, 0)}, -1, {}},
        {{row("VIDA", 1, 0), row("SOMUN", 0, 0), row("ALTKIT", 1, 0)}, 1, {messages::ComponentWithoutQuantity}},
        {{row("ALTKIT", 1, 0), row("VIDA", 1, 0), row("ALTKIT", 1, 0)}, 0, {messages::PackageInPackage}},
        {{row("VIDA", 1, 0), row("VIDA", -1, 0)}, 1, {messages::ComponentTwice, messages::ComponentWithoutQuantity}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failing);
        const auto refusal = packageRowsRefusal(db(), c.rows);
        ASSERT_EQ(refusal.has_value(), c.failing >= 0);
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->row, c.failing);
        EXPECT_EQ(refusal->messages, c.told);
        messages.clear();
        EXPECT_ANY_THROW(refusePackageRows(session(), *refusal));
        QStringList shown;
        for (const auto &message : messages.shown())
            shown << message.text;
        EXPECT_EQ(shown, c.told);
    }
    // A component both a package and a repeat.
    const auto both = packageRowsRefusal(db(), {row("ALTKIT", 0, 0)});
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->messages, (QStringList{messages::PackageInPackage, messages::ComponentWithoutQuantity}));
}


// The components go into any document through its line sink, in SIRANO
// order, each as a new line of its code whose defaults the package's values
// overwrite in the document's order, and the document totals once with its
// own type code after the last; a second pick adds them again.
TEST_P(PackageContents, APickAddsTheComponentsInPlaceOrderToEachDocument)
{
    db().exec(u"UPDATE STOK SET BIRIM = 'AD', KDV = 20 WHERE STOKKOD = 'VIDA'"_s);
    db().exec(u"UPDATE STOK SET BIRIM = 'KG', KDV = 10 WHERE STOKKOD = 'SOMUN'"_s);
    db().exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, FIYAT, SIRANO) VALUES "
              "('KIT', 'VIDA', 4, 2.5, 10), ('KIT', 'SOMUN', 2, 8, 20)"_s);
    const QStringList somun{u"append SOMUN"_s, u"FIYAT=8"_s, u"DOVKOD=TL"_s, u"MIKTAR=2"_s, u"BIRIM=KG"_s, u"post"_s};
    const QStringList vida{u"append VIDA"_s, u"FIYAT=2.5"_s, u"DOVKOD=USD"_s, u"MIKTAR=4"_s, u"BIRIM=AD"_s, u"post"_s};

    vexa::testing::RecordingLineSink slip(u"14"_s);
    EXPECT_EQ(addPackageLines(db(), slip, u"KIT"_s), 2);
    EXPECT_EQ(slip.calls, vida + somun + QStringList{u"total 14"_s});
    EXPECT_EQ(addPackageLines(db(), slip, u"KIT"_s), 2);
    ASSERT_EQ(slip.lines.size(), 4);
    EXPECT_EQ(slip.lines[2].STOKKOD, u"VIDA"_s);
    EXPECT_EQ(slip.calls.count(u"total 14"_s), 2);

    vexa::testing::RecordingLineSink waybill(u"99"_s);
    addPackageLines(db(), waybill, u"KIT"_s);
    EXPECT_EQ(waybill.calls.last(), u"total 99"_s);
    EXPECT_EQ(waybill.lines[1].FIYAT, 8);
    EXPECT_EQ(waybill.lines[1].BIRIM, u"KG"_s);

    vexa::testing::RecordingLineSink ticket(u"99"_s, DocumentLineSink::ComponentFields::VatPriceQuantityUnitCurrency);
    addPackageLines(db(), ticket, u"KIT"_s);
    EXPECT_EQ(ticket.calls.mid(0, 7), (QStringList{u"append VIDA"_s, u"KDV=20"_s, u"FIYAT=2.5"_s, u"MIKTAR=4"_s,
                                                   u"BIRIM=AD"_s, u"DOVKOD=USD"_s, u"post"_s}));

    // A card that is no package adds nothing and totals nothing.
    vexa::testing::RecordingLineSink other(u"14"_s);
    EXPECT_EQ(addPackageLines(db(), other, u"VIDA"_s), 0);
    EXPECT_TRUE(other.calls.isEmpty());
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(PackageContents);
