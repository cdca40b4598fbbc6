/*
 * Checks the data an invoice form prints: balance texts, the account's balances around the
 * invoice, header values, document lines, and the stock-card columns that a parameter may add.
 * read() loads a card into an address buffer, may change the firm name in it, and passes it to
 * readFormData() together with the dataset from lines(). The header values are returned, and the
 * document lines are then read from that same dataset.
 */
#include "printing/formprint/formprintdata.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "printing/engine/addressbuffer.h"
#include "tests/printing/formprintfixture.h"

#include <gtest/gtest.h>

using namespace vexa;
using printing::FormDocument;

namespace {

class FormPrintData : public vexa::testing::FormPrintFixture
{
protected:
    printing::FormValues read(double fisno, const QString &firma = QString())
    {
        platform::QueryDataset card(db());
        card.setSql(QStringLiteral("SELECT * FROM KART WHERE KODU = 'C1'"));
        card.open();
        printing::openAddressBuffer(session(), address, &card);
        // The buffer can be written to as soon as it is opened; post() must follow the change,
        // before readFormData() reads the buffer.
        if (!firma.isEmpty())
            address.fieldByName(QStringLiteral("FIRMA")).setValue(firma);
        address.post();
        return printing::readFormData(session(), FormDocument::Invoice, fisno, address, lines());
    }

    platform::MemoryDataset address;
    std::unique_ptr<platform::QueryDataset> linesOwner;
    platform::QueryDataset &lines()
    {
        // Fixture members are constructed before SetUp() has run, so the dataset waits for the
        // first call. Later calls return the same one, which lets a test walk the lines that
        // read() filled.
        if (!linesOwner)
            linesOwner = std::make_unique<platform::QueryDataset>(db());
        return *linesOwner;
    }
};

TEST(FormBalanceText, SideAmountAndCurrencyRightAlignedInTwenty)
{
    struct Case
    {
        double balance;
        const char *text;
    };
    // Zero and positive balances take (A), negative ones (B), and the side is decided after
    // rounding: -0.004 prints as (A) 0,00. Shorter texts are padded to 20 characters, but the last
    // one has 25 and stays uncut.
    const Case cases[] = {
        {-500, "       (B) 500,00 TL"},
        {-1500, "     (B) 1.500,00 TL"},
        {0, "         (A) 0,00 TL"},
        {200, "       (A) 200,00 TL"},
        {-0.004, "         (A) 0,00 TL"},
        {123456789012.5, "(A) 123.456.789.012,50 TL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printing::balanceText(c.balance, QStringLiteral("TL")), QString::fromUtf8(c.text)) << c.balance;
}

TEST_P(FormPrintData, BalancesStandAtTheInvoiceWithLaterMovementsLeftOut)
{
    struct Case
    {
        double fisno;
        double before;
        double after;
    };
    // A sale paid at once: its payment row stands with it, so the balance
    // before it is the one after it.
    invoice(40, "C", "C3", 150);
    // This leaves -6. Rows 11 and 12 both belong to invoice 40 and cancel out, -6 - 150 + 150 =
    // -6; without the payment the balance after it would be -156.
    movement(10, "C3", 1, "B", 6, "C", 0);
    movement(11, "C3", 5, "B", 150, "F", 40);
    movement(12, "C3", 5, "A", 150, "F", 40);
    // A sale debited the account, a purchase credited it; an unposted
    // invoice stands at the end of its day.
    const Case cases[] = {{10, -500, -1500}, {20, -800, 200}, {30, 100, -100}, {40, -6, -6}, {99, 0, 0}};
    for (const Case &c : cases) {
        const printing::InvoiceBalances b = printing::invoiceBalances(session(), c.fisno);
        EXPECT_DOUBLE_EQ(b.before, c.before) << c.fisno;
        EXPECT_DOUBLE_EQ(b.after, c.after) << c.fisno;
    }
}

TEST_P(FormPrintData, HeaderValuesPutTheEditedAddressFirstAndLinesGetTheLocalUnitPrice)
{
    // Must be set before read(), because the line query takes its extra column CINSI from this
    // parameter.
    setParameter(QStringLiteral("FATSTSQL"), QStringLiteral("K.CINSI"));
    const printing::FormValues values = read(10, QStringLiteral("Yeni Ünvan"));
    EXPECT_EQ(values.value(QStringLiteral("FIRMA")).toString(), QStringLiteral("Yeni Ünvan"));
    EXPECT_EQ(values.value(QStringLiteral("ADRES")).toString(), QStringLiteral("Kart adresi"));
    EXPECT_EQ(values.value(QStringLiteral("OBAKIYE")).toString(), QStringLiteral("       (B) 500,00 TL"));
    EXPECT_EQ(values.value(QStringLiteral("SBAKIYE")).toString(), QStringLiteral("     (B) 1.500,00 TL"));
    EXPECT_EQ(values.value(QStringLiteral("EVRAKNO")).toString(), QStringLiteral("A-1"));
    EXPECT_EQ(values.value(QStringLiteral("CKP")), QVariant()) << "the card's columns come too, NULL as they are";
    // value() also returns an invalid QVariant for a missing key, so only contains() shows that
    // the column is there.
    EXPECT_TRUE(values.contains(QStringLiteral("CKP")));
    EXPECT_EQ(values.value(QStringLiteral("PARAYAZTL")).toString().isEmpty(), false);

    platform::QueryDataset &l = lines();
    ASSERT_EQ(l.recordCount(), 2);
    QStringList seen;
    for (l.first(); !l.eof(); l.next())
        seen << l.fieldByName(QStringLiteral("STOKKOD")).asString() + QLatin1Char(' ')
                    + QString::number(l.fieldByName(QStringLiteral("MBIRFIYAT")).asFloat()) + QLatin1Char(' ')
                    + l.fieldByName(QStringLiteral("CINSI")).asString();
    // Sorted so that the check does not depend on the order in which the query returns the lines.
    seen.sort();
    EXPECT_EQ(seen, QStringList({QStringLiteral("S1 325 Vida"), QStringLiteral("S2 7 ")}));
}

TEST_P(FormPrintData, StockColumnsAreTheStockCardsOwnAndAnythingElseIsRefusedByName)
{
    struct Case
    {
        const char *text;
        const char *result; // nullptr: refused naming `named`
        const char *named;
    };
    // Accepted names come back in upper case, each behind ", K.", ready to follow a select list. A
    // leading comma is allowed, an empty part between two commas is not. The text is split at
    // commas, so "K.CINSI; DELETE FROM STOK" is refused as one part.
    const Case cases[] = {
        {"", "", nullptr},
        {", K.CINSI", ", K.CINSI", nullptr},
        {"cinsi, k.CINSI2", ", K.CINSI, K.CINSI2", nullptr},
        {"K.YOKALAN", nullptr, "K.YOKALAN"},
        {", K.CINSI, (SELECT SIFRE FROM KULLANICI)", nullptr, "(SELECT SIFRE FROM KULLANICI)"},
        {"K.CINSI; DELETE FROM STOK", nullptr, "K.CINSI; DELETE FROM STOK"},
        {"H.FIYAT", nullptr, "H.FIYAT"},
        {"K.CINSI,,K.CINSI2", nullptr, ""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Tests the pointer, not the text: an empty result is still an accepted one.
        if (c.result) {
            EXPECT_EQ(printing::stockColumns(session(), QStringLiteral("FATSTSQL"), text), QString::fromUtf8(c.result))
                << c.text;
            continue;
        }
        try {
            printing::stockColumns(session(), QStringLiteral("FATSTSQL"), text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("FATSTSQL parametresinde stok kartı alanı olmayan bir bölüm var: %1")
                                    .arg(QString::fromUtf8(c.named)));
        }
    }
    // Here the text comes from the stored parameter, which shows that readFormData() applies the
    // same check.
    setParameter(QStringLiteral("FATSTSQL"), QStringLiteral("K.YOKALAN"));
    EXPECT_THROW(read(10), platform::UserError) << "the form's line query is never run with it";
}

VEXA_INSTANTIATE_BACKENDS(FormPrintData);

} // namespace
