/*
 * Drives StockDocument without a screen: a test opens a slip by its kind, writes header and line
 * fields as typing would, and reads back what the document filled in, refused or totalled. The
 * fixture seeds one fixed set of accounts, items, units and rates, and the expected figures are
 * worked out from it. Writing a field triggers the reactions tied to its value, while
 * columnEntered() and columnLeft() stand for the user moving between columns, so the order of set,
 * leave and post matters. Refused actions run inside run(), which then answers false, and the
 * message texts are read from the session test's recorder.
 */
#include "invoicing/documents/stockdocument.h"

#include "invoicing/invoicingmessages.h"
#include "invoicing/totals/datasettotals.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipOpening;
using invoicing::StockDocument;

namespace {

// Midnight in UTC, so the calendar day written is the day read back whatever time zone the machine
// runs in.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// A customer 120 with discounts 5, 3, 2 and 30 days of credit, a supplier
/// 320 without; screws (VIDA) in pieces and boxes of 12 at 18 % VAT, a
/// service item (MONTAJ); dollars with a rate on Friday 7 March 2025.
class StockDocumentTest : public vexa::testing::SessionTest
{
protected:
    // The base fixture comes first, because the session and the database used below belong to it.
    // The decimals, today's date and the parameters are fixed before a test builds a document, so
    // the defaults a new slip takes are known.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp() leaves only that function, so without this return the
        // statements below would still run for a test that has been skipped.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        // Prices keep four decimals and amounts two. The test that works a price back from an
        // amount relies on this difference: 100 for 3 pieces gives 33.3333.
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        // A Monday. Due dates count from it: 30 days of credit end on 9 April. The only dollar
        // rate is three days older, so no rate exists for today itself.
        session().Bugun = QDate(2025, 3, 10);
        setParameter(QStringLiteral("KDV"), QStringLiteral("18"));
        setParameter(QStringLiteral("STK_DEPO"), QStringLiteral("D1"));
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR, EFATKES) VALUES "
             "('120', 'Müşteri', 5, 3, 2, 30, '1'), ('320', 'Tedarikçi', 0, 0, 0, 0, '1')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S'), "
             "('MONTAJ', 'Montaj', 'SAAT', 18, 50, 'TL', 0, 'TL', 'TL', 'H')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KUTU', 12), "
             "('MONTAJ', 'SAAT', 1)");
        // The table is emptied first, so the lira and the dollar are its only currencies and the
        // insert cannot meet a row already there.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('USD', 'Dolar')");
        // Buying and selling rates differ on purpose: a sale that shows 36.5 has read SATIS and
        // not ALIS.
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, 36, 36.5)"),
                  {{QStringLiteral("T"), day(2025, 3, 7)}});
    }

    // The statements hold Turkish letters, so the literal is read as UTF-8. It takes no
    // parameters; values that need binding, such as dates, go through db().exec directly.
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Stores one price-list entry for VIDA in lira: `side` is "S" for sales, a blank `account`
    // makes it a general price, and `from` is the day that decides between entries for the same
    // account and unit.
    void price(const char *side, const char *account, const char *unit, const QDateTime &from, double value,
               const char *text)
    {
        // The key counts up from 1 within each test, because the fixture object is built anew for
        // every test. The entry's text travels with it, so a test can tell which entry won.
        db().exec(QStringLiteral("INSERT INTO STOKF (STOKFNO, FCINS, STOKKOD, KODU, BIRIM, TARIH, FIYAT, DOVKOD, ACIKLAMA) "
                                 "VALUES (:NO, :FCINS, 'VIDA', :KODU, :BIRIM, :TARIH, :FIYAT, 'TL', :ACIKLAMA)"),
                  {{QStringLiteral("NO"), ++m_prices},
                   {QStringLiteral("FCINS"), QLatin1String(side)},
                   {QStringLiteral("KODU"), QLatin1String(account)},
                   {QStringLiteral("BIRIM"), QLatin1String(unit)},
                   {QStringLiteral("TARIH"), from},
                   {QStringLiteral("FIYAT"), value},
                   {QStringLiteral("ACIKLAMA"), QString::fromUtf8(text)}});
    }

    /// A slip of `code` opened as from its menu, with a new header on
    /// `account` (blank: none).
    std::unique_ptr<StockDocument> slip(const char *code, const char *objectCode, const char *account = "120")
    {
        // The header is left unposted, so a test can go on writing to it. The account is set after
        // append(), when the kind's defaults are in place, and it brings its own values such as
        // the due date. The lines are opened last and start empty.
        auto d = std::make_unique<StockDocument>(session(), SlipOpening{QLatin1String(code), QLatin1String(objectCode)});
        d->header.open();
        d->header.append();
        // Looks at the first character only: "" leaves the account blank, and a null pointer is
        // not allowed.
        if (*account)
            d->header.fieldByName(QStringLiteral("KODU")).setValue(QLatin1String(account));
        d->lines.open();
        return d;
    }

    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
    // Writes through the field, so the document reacts as it does to typed input: a number is
    // completed, a price proposed or an unknown code refused within this call. A write expected to
    // be refused therefore has to stand inside run().
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// A line of `stock` typed in, left on its item column.
    void addLine(StockDocument &d, const char *stock)
    {
        d.lines.append();
        set(d.lines, "STOKKOD", QLatin1String(stock));
        // Some of a line's completion waits for the user to leave the column, so the helper goes
        // through that step too. Tests that want only the reaction to the value set STOKKOD
        // themselves.
        d.columnLeft(QStringLiteral("STOKKOD"));
    }

    // The last STOKFNO handed out by price().
    int m_prices = 0;
};

TEST_P(StockDocumentTest, ANewSlipTakesItsKeyDefaultsAndDirection)
{
    // No account is given, so what is checked comes from the slip's kind, the session and the
    // parameters alone.
    const auto sale = slip("04", "0050", "");
    const platform::Dataset &h = sale->header;
    EXPECT_GT(number(h, "FISNO"), 0);
    EXPECT_EQ(text(h, "FISTURU"), QStringLiteral("Satış"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), QDate(2025, 3, 10));
    for (const char *flag : {"KAPALI", "KAPALIFAT", "FATONAY", "FATIPTAL"})
        EXPECT_EQ(text(h, flag), QStringLiteral("H")) << flag;
    EXPECT_EQ(text(h, "DEPOKOD"), QStringLiteral("D1"));
    EXPECT_EQ(number(h, "FKDV"), 18);
    EXPECT_EQ(text(h, "DOVKOD"), QStringLiteral("TL"));
    // The direction follows from the kind: a sale goes out, "C", and the purchase below comes in,
    // "G".
    EXPECT_EQ(text(h, "GC"), QStringLiteral("C"));

    const auto purchase = slip("03", "0050", "");
    EXPECT_EQ(text(purchase->header, "GC"), QStringLiteral("G"));
    // Neither header has been posted, so the key is drawn when the header is appended. Two slips
    // open at the same time already hold different keys.
    EXPECT_GT(number(purchase->header, "FISNO"), number(h, "FISNO")) << "the next key of STOKFIS";

    // A count slip is made by the count's acceptance only.
    StockDocument count(session(), SlipOpening{QStringLiteral("13"), QStringLiteral("0059")});
    count.header.open();
    // The refusal has to leave no half-made header behind, hence the check for an empty dataset
    // after it.
    EXPECT_FALSE(run([&] { count.header.append(); }));
    EXPECT_TRUE(count.header.isEmpty());
}

TEST_P(StockDocumentTest, ANewLineTakesTheAccountsDiscountsAndTheHeadersValues)
{
    const auto sale = slip("04", "0050");
    set(sale->header, "LOTNO", QStringLiteral("L1"));
    set(sale->header, "PKODU", QStringLiteral("P7"));
    set(sale->header, "RAFKODU", QStringLiteral("R1"));
    // The header is still unposted here: a new line copies the values as they stand in the header
    // at that moment.
    sale->lines.append();
    const platform::Dataset &l = sale->lines;
    EXPECT_EQ(number(l, "ISKONTO"), 5);
    EXPECT_EQ(number(l, "ISKONTO2"), 3);
    EXPECT_EQ(number(l, "ISKONTO3"), 2);
    EXPECT_EQ(text(l, "DEPOKOD"), QStringLiteral("D1"));
    EXPECT_EQ(text(l, "LOTNO"), QStringLiteral("L1"));
    EXPECT_EQ(text(l, "PKODU"), QStringLiteral("P7"));
    EXPECT_EQ(number(l, "FISNO"), number(sale->header, "FISNO"));
    EXPECT_GT(number(l, "REFNO"), 0);
    // A new line's place in the slip starts as its own key, so lines keep the order in which they
    // were added.
    EXPECT_EQ(number(l, "SIRANO"), number(l, "REFNO"));
    EXPECT_EQ(text(l, "RAFKODU"), QString()) << "only a shelf transfer takes the shelves";
    EXPECT_EQ(text(l, "GARANTI"), QStringLiteral("H"));
    EXPECT_EQ(number(l, "KDV"), 18);

    const auto shelves = slip("15", "0044", "");
    set(shelves->header, "RAFKODU", QStringLiteral("R1"));
    set(shelves->header, "RAFKODUK", QStringLiteral("R2"));
    shelves->lines.append();
    EXPECT_EQ(text(shelves->lines, "RAFKODU"), QStringLiteral("R1"));
    EXPECT_EQ(text(shelves->lines, "RAFKODUK"), QStringLiteral("R2"));
    // This slip has no account, so there is no discount to take over; the 5 of account 120 must
    // not appear.
    EXPECT_EQ(number(shelves->lines, "ISKONTO"), 0);
}

// The account's price in the unit, else the general one, the account's of
// another unit converted, the card's; the later entry of the same account
// and unit wins, and a sales entry is no purchase price.
TEST_P(StockDocumentTest, AnItemOrAUnitTakesItsProposedPrice)
{
    const auto sale = slip("04", "0050");
    addLine(*sale, "VIDA");
    // No price entry exists yet, so the card's SATFIYAT of 4 is the last resort.
    EXPECT_EQ(number(sale->lines, "FIYAT"), 4) << "the card's";
    EXPECT_EQ(text(sale->lines, "BIRIM"), QStringLiteral("ADET"));

    // Account 120 has a price for the box only: 36 for 12 pieces is 3 a piece. Setting the unit
    // again, even to the value it has, looks the price up anew, which is how each step below sees
    // the entry just added.
    price("S", "120", "KUTU", day(2025, 1, 1), 36, "Kutu");
    sale->lines.edit();
    set(sale->lines, "BIRIM", QStringLiteral("ADET"));
    EXPECT_EQ(number(sale->lines, "FIYAT"), 3) << "the box's price per piece";
    // A general price in the very unit, 3.5, goes before the account's price converted from
    // another unit, 3.
    price("S", "", "ADET", day(2025, 1, 1), 3.5, "Genel");
    set(sale->lines, "BIRIM", QStringLiteral("ADET"));
    EXPECT_EQ(number(sale->lines, "FIYAT"), 3.5) << "the general price in the unit";
    price("S", "120", "ADET", day(2025, 2, 1), 3.25, "Yeni");
    // The older entry is stored last on purpose. If the order of storing decided, the price would
    // be 3.1; the later start day makes it 3.25.
    price("S", "120", "ADET", day(2025, 1, 1), 3.1, "Eski");
    set(sale->lines, "BIRIM", QStringLiteral("ADET"));
    EXPECT_EQ(number(sale->lines, "FIYAT"), 3.25);
    EXPECT_EQ(text(sale->lines, "ACIKLAMA"), QStringLiteral("Yeni"));

    const auto purchase = slip("03", "0050", "320");
    addLine(*purchase, "VIDA");
    // The general sales entry at 3.5 would fit account 320 too if the side were ignored. The
    // card's GIRFIYAT of 2 shows that it is not.
    EXPECT_EQ(number(purchase->lines, "FIYAT"), 2) << "no sales entry among purchase prices";
}

TEST_P(StockDocumentTest, APriceTypedWithVatBecomesNetOnceForAnItemAUnitAndTheFlag)
{
    // Has to be set before the slip is made, so that its new lines start with prices that include
    // VAT. At 18 % the 118 becomes 118 / 1.18 = 100 and the box's 1180 becomes 1000.
    setParameter(QStringLiteral("KDVDAHEH"), QStringLiteral("E"));
    price("S", "", "ADET", day(2025, 1, 1), 118, "");
    price("S", "", "KUTU", day(2025, 1, 1), 1180, "");
    const auto sale = slip("04", "0050");
    sale->lines.append();
    set(sale->lines, "STOKKOD", QStringLiteral("VIDA"));
    // Setting the code is enough for the net price; the column has not been left yet.
    EXPECT_DOUBLE_EQ(number(sale->lines, "FIYAT"), 100);
    set(sale->lines, "BIRIM", QStringLiteral("KUTU"));
    EXPECT_DOUBLE_EQ(number(sale->lines, "FIYAT"), 1000) << "a unit's price converts as the item's";

    // The flag switched on by hand divides once.
    setParameter(QStringLiteral("KDVDAHEH"), QStringLiteral("H"));
    const auto other = slip("04", "0050", "");
    addLine(*other, "VIDA");
    other->lines.edit();
    set(other->lines, "FIYAT", 118);
    // The column is entered before the flag changes and left after it, as a user would do. The
    // price is divided for the change between the two, not for the flag merely being "E".
    other->columnEntered(QStringLiteral("KDVDAH"));
    other->lines.edit();
    set(other->lines, "KDVDAH", QStringLiteral("e"));
    other->columnLeft(QStringLiteral("KDVDAH"));
    EXPECT_EQ(text(other->lines, "KDVDAH"), QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(number(other->lines, "FIYAT"), 100);
    // Entering and leaving with "E" unchanged must not divide again, which would turn 100 into
    // about 84.75.
    other->columnEntered(QStringLiteral("KDVDAH"));
    other->columnLeft(QStringLiteral("KDVDAH"));
    EXPECT_DOUBLE_EQ(number(other->lines, "FIYAT"), 100);

    other->lines.edit();
    set(other->lines, "KDVDAH", QStringLiteral("x"));
    // Only the letters for yes and no are accepted. A small "e" was raised to "E" above, but "x"
    // is refused when the column is left, not when it is typed.
    EXPECT_FALSE(run([&] { other->columnLeft(QStringLiteral("KDVDAH")); }));
    EXPECT_EQ(messages.lastText(), invoicing::messages::YesOrNo);
}

TEST_P(StockDocumentTest, LeavingAColumnCompletesTheLine)
{
    const auto sale = slip("04", "0050");
    addLine(*sale, "VIDA");
    platform::Dataset &l = sale->lines;

    // An amount for three pieces sets the price, which the engine rounds.
    l.edit();
    set(l, "MIKTAR", 3);
    set(l, "TUTAR", 100);
    sale->columnLeft(QStringLiteral("TUTAR"));
    // 100 / 3 is cut to the four decimals of BFiyatDec. Multiplied back it is 99.9999, which to
    // two decimals is 100 again, so the amount typed survives.
    EXPECT_DOUBLE_EQ(number(l, "FIYAT"), 33.3333);
    EXPECT_DOUBLE_EQ(number(l, "TUTAR"), 100);
    EXPECT_GT(number(sale->header, "GENTOP"), 0) << "re-totalled";

    // A blank warranty is "H", any other letter upper case.
    l.edit();
    set(l, "GARANTI", QString());
    sale->columnLeft(QStringLiteral("GARANTI"));
    EXPECT_EQ(text(l, "GARANTI"), QStringLiteral("H"));

    // Dollars on a Monday without a rate take Friday's; the local currency
    // clears it.
    l.edit();
    set(l, "TARIH", day(2025, 3, 8));
    set(l, "DOVKOD", QStringLiteral("USD"));
    // The line's own date, 8 March, decides and not the session's day. It has no rate, so the
    // latest one before it, from 7 March, is taken at its selling side.
    sale->columnLeft(QStringLiteral("DOVKOD"));
    EXPECT_DOUBLE_EQ(number(l, "DOVKUR"), 36.5);
    l.edit();
    set(l, "DOVKOD", QStringLiteral("TL"));
    sale->columnLeft(QStringLiteral("DOVKOD"));
    EXPECT_EQ(number(l, "DOVKUR"), 0);

    // No rate before the day at all: the rate stays 0 and the line is refused.
    l.edit();
    set(l, "TARIH", day(2025, 3, 1));
    set(l, "DOVKOD", QStringLiteral("USD"));
    // 1 March lies before the only rate. A later rate is not borrowed, so there is nothing to fall
    // back on.
    EXPECT_FALSE(run([&] { sale->columnLeft(QStringLiteral("DOVKOD")); }));
    EXPECT_EQ(number(l, "DOVKUR"), 0);
    EXPECT_EQ(messages.lastText(), QStringLiteral("USD") + invoicing::messages::NoRateForLine);
    set(l, "DOVKOD", QStringLiteral("TL"));
    // Back in the local currency the line needs no rate and can be posted, which ends the refused
    // edit before the next case starts.
    l.post();

    l.edit();
    set(l, "SISNO", QStringLiteral("YOK-1"));
    EXPECT_FALSE(run([&] { sale->columnLeft(QStringLiteral("SISNO")); }));
    EXPECT_EQ(messages.lastText(), invoicing::messages::NoSuchSystem);
}

TEST_P(StockDocumentTest, InternalConsumptionAtCostTakesTheAveragePurchase)
{
    // With this parameter consumption is priced from the stock movements in place of the card,
    // whose purchase price of 2 would otherwise be a candidate.
    setParameter(QStringLiteral("SARFORTFIYAT"), QStringLiteral("E"));
    exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, FISTURU, MIKTAR, BCARPAN, TUTAR, DOVKOD, TARIH) VALUES "
         "(901, 1, 'VIDA', 'G', 'Alış', 10, 1, 50, 'TL', '2025-01-01'), "
         "(902, 2, 'VIDA', 'G', 'Alış', 10, 1, 70, 'TL', '2025-01-02'), "
         "(903, 3, 'VIDA', 'C', 'Satış', 5, 1, 100, 'TL', '2025-01-03')");
    const auto consumption = slip("05", "0052", "");
    addLine(*consumption, "VIDA");
    // Only the incoming rows count: (50 + 70) / (10 + 10) = 6. With the sale included it would be
    // 220 / 25 = 8.8.
    EXPECT_DOUBLE_EQ(number(consumption->lines, "FIYAT"), 6);
}

TEST_P(StockDocumentTest, TheLineIsCheckedBeforeItIsPosted)
{
    const auto sale = slip("04", "0050");
    QStringList selected;
    // Stands in for the grid: the document names the column the user should be sent to, and the
    // test collects the names in order.
    sale->selectColumn = [&](const QString &field) { selected << field; };
    platform::Dataset &l = sale->lines;
    l.append();
    // A refused post leaves the line open, so the missing values are filled in below without
    // another append() or edit().
    EXPECT_FALSE(run([&] { l.post(); }));
    set(l, "STOKKOD", QStringLiteral("VIDA"));
    set(l, "BIRIM", QStringLiteral("KUTU"));
    set(l, "MIKTAR", 0);
    EXPECT_FALSE(run([&] { l.post(); }));
    set(l, "MIKTAR", 2);
    l.post();
    // Exactly two entries: the first refusal points to the item, the second to the zero quantity,
    // and the post that succeeds asks for no column.
    EXPECT_EQ(selected, (QStringList{QStringLiteral("STOKKOD"), QStringLiteral("MIKTAR")}));
    EXPECT_EQ(number(l, "BCARPAN"), 12) << "the unit's factor";

    // An unknown item offers its card and is refused.
    l.edit();
    // The answer is laid ready before the action, because the question is asked while the field is
    // being set. Declining it puts the old code back.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { set(l, "STOKKOD", QStringLiteral("YOK")); }));
    EXPECT_EQ(text(l, "STOKKOD"), QStringLiteral("VIDA"));
    // Any other unknown code likewise, but an import file or plate the card
    // was declined for is kept; "0" is no project, import file or plate.
    const struct
    {
        const char *column;
        const char *typed;
        // Whether the unknown code brings up the question about a new record.
        bool asked;
        // What the column holds afterwards. When it equals `typed` the write was accepted, when it
        // differs the write was refused.
        const char *kept;
    } codes[] = {
        {"DEPOKOD", "YOKDEPO", true, "D1"},
        {"ITHKODU", "IT99", true, "IT99"},
        {"PLAKA", "06 ZZ 99", true, "06 ZZ 99"},
        {"PRJNO", "0", false, "0"},
        {"PLAKA", "0", false, "0"},
    };
    for (const auto &c : codes) {
        // Texts of the case before are dropped, so takeTexts() below holds this code's question or
        // nothing.
        messages.clear();
        messages.answer(core::mesajSonucu::Hayir);
        const bool refused = qstrcmp(c.typed, c.kept) != 0;
        EXPECT_EQ(run([&] { set(l, c.column, QString::fromUtf8(c.typed)); }), !refused) << c.column << " " << c.typed;
        EXPECT_EQ(text(l, c.column), QString::fromUtf8(c.kept)) << c.column;
        const QString question = QString::fromUtf8(c.typed) + QStringLiteral("\n\n Kod bulunamadı. Yeni Kayıt?");
        EXPECT_EQ(messages.takeTexts(), c.asked ? QStringList{question} : QStringList()) << c.column << " " << c.typed;
    }
    // Gives up the codes tried above; the line posted earlier, two boxes of VIDA, stays for the
    // totals.
    l.cancel();

    // A deleted line re-totals the slip.
    sale->retotal();
    EXPECT_GT(number(sale->header, "GENTOP"), 0);
    l.deleteRecord();
    // The total falls to 0 with no call to retotal(): deleting the line does it.
    EXPECT_EQ(number(sale->header, "GENTOP"), 0);
}

TEST_P(StockDocumentTest, TheAccountSetsTheDueDateAndTheEInvoiceFlag)
{
    const struct
    {
        const char *code;
        const char *objectCode;
        const char *account;
        QDate due;
        const char *efatkes;
    } cases[] = {
        {"04", "0050", "120", QDate(2025, 4, 9), "1"},
        {"08", "0050", "120", QDate(2025, 4, 9), "1"},
        {"03", "0050", "120", QDate(2025, 4, 9), ""},
        {"04", "0050", "320", QDate(2025, 3, 10), "1"},
    };
    for (const auto &c : cases) {
        const auto d = slip(c.code, c.objectCode, c.account);
        SCOPED_TRACE(text(d->header, "FISTURU").toStdString() + " " + c.account);
        EXPECT_EQ(d->header.fieldByName(QStringLiteral("FVADE")).asDateTime().date(), c.due);
        EXPECT_EQ(text(d->header, "EFATKES"), QLatin1String(c.efatkes));
    }
    // A due date set already stays.
    const auto d = slip("04", "0050", "");
    set(d->header, "FVADE", day(2025, 6, 1));
    set(d->header, "KODU", QStringLiteral("120"));
    EXPECT_EQ(d->header.fieldByName(QStringLiteral("FVADE")).asDateTime().date(), QDate(2025, 6, 1));
}

TEST_P(StockDocumentTest, APrefixCompletesToTheNextNumberOfTheKind)
{
    // The purchase SF-40 has the same prefix and a higher number. Were the kinds mixed, the sale
    // would get SF-41 and not SF-18.
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'SF-17'), (2, 'Alış', 'SF-40'), "
         "(3, 'Satış', 'AB-99')");
    const auto sale = slip("04", "0050");
    set(sale->header, "EVRAKNO", QStringLiteral("SF-"));
    EXPECT_EQ(text(sale->header, "EVRAKNO"), QStringLiteral("SF-18"));
    set(sale->header, "EVRAKNO", QStringLiteral("-"));
    // A lone "-" stands for no prefix: the highest number among all sales counts, 99 from AB-99,
    // and the result is written bare.
    EXPECT_EQ(text(sale->header, "EVRAKNO"), QStringLiteral("100"));
    set(sale->header, "EVRAKNO", QStringLiteral("SF-5"));
    // Only a text ending in "-" is completed. A full number stays, even one below the highest in
    // use.
    EXPECT_EQ(text(sale->header, "EVRAKNO"), QStringLiteral("SF-5"));

    // Makes the search for the next number fail. The typed prefix must then stay and the user be
    // told. The table is gone for the rest of the test, so this comes last.
    db().exec(db().dialect().dropTableSql(QStringLiteral("STKFIS")));
    set(sale->header, "EVRAKNO", QStringLiteral("SF-"));
    EXPECT_EQ(text(sale->header, "EVRAKNO"), QStringLiteral("SF-"));
    EXPECT_TRUE(messages.lastText().startsWith(invoicing::messages::NoDocumentNumber)) << qPrintable(messages.lastText());
}

// A document filled from another without a number is proposed the next
// one of its kind after the prefix of the kind's latest number, as that
// prefix typed would give; a kind without numbers starts at 1, one whose
// latest number has no "-" runs on without a prefix, and a number given
// stays.
TEST_P(StockDocumentTest, AFilledDocumentWithoutANumberIsProposedTheNextOfItsKind)
{
    // The latest sale has a blank number and is passed over for the prefix. SF-3 then gives "SF-",
    // but the highest number after it is 17, so 18 follows. For "İade verilen" the latest is the
    // bare 7, so no prefix is used and the 9 of X-9 counts: 10.
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'SF-17'), (2, 'Alış', 'A-40'), "
         "(3, 'Satış', 'SF-3'), (4, 'Satış', ''), (5, 'İade verilen', 'X-9'), (6, 'İade verilen', '7')");
    const struct
    {
        const char *code;
        const char *given;
        const char *number;
        bool proposed;
    } cases[] = {
        {"04", "", "SF-18", true},
        {"03", "", "A-41", true},
        {"07", "", "1", true},
        {"08", "", "10", true},
        {"04", "F-1", "F-1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.given);
        const auto d = slip(c.code, "0050");
        d->NoChange = true;
        set(d->header, "EVRAKNO", QString::fromUtf8(c.given));
        d->NoChange = false;
        d->proposeNumber();
        EXPECT_EQ(text(d->header, "EVRAKNO"), QString::fromUtf8(c.number));
        // A proposal is remembered together with the slip's key. A number that was given must not
        // pass for one, so the last case expects false.
        EXPECT_EQ(d->numberProposal.holds(QString::fromUtf8(c.number), d->header.fieldByName(QStringLiteral("FISNO")).value()),
                  c.proposed);
    }
}

TEST_P(StockDocumentTest, TheSlipsOwnLinesAreReadWithTheirItems)
{
    exec("INSERT INTO STKFIS (FISNO, FISTURU) VALUES (5, 'Satış')");
    // A line is the slip's own when REFNOK is 0 or NULL; row 13 points to row 11 and is left out.
    // SIRANO decides the order, so MONTAJ comes first although its REFNO is higher.
    exec("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, SIRANO, STOKKOD) VALUES (11, 0, 5, 2, 'VIDA'), "
         "(12, NULL, 5, 1, 'MONTAJ'), (13, 11, 5, 3, 'VIDA')");
    StockDocument d(session(), SlipOpening{QStringLiteral("04"), QStringLiteral("0050")});
    d.header.open();
    d.header.append();
    set(d.header, "FISNO", 5);
    d.header.post();
    d.loadLines();
    ASSERT_EQ(d.lines.recordCount(), 2) << "the derived line is another writer's";
    EXPECT_EQ(text(d.lines, "STOKKOD"), QStringLiteral("MONTAJ"));
    EXPECT_EQ(d.items.recordCount(), 2);
    EXPECT_TRUE(d.items.locate(QStringLiteral("STOKKOD"), QStringLiteral("VIDA")));
    EXPECT_EQ(text(d.items, "CINSI"), QStringLiteral("Vida"));
}

// The slip's codes show their names: the account, both depots, the staff,
// the device's serials (the account's own device only), the service ticket
// it invoiced and the lines' brand, project and currency; a changed code
// shows its own name at once.
TEST_P(StockDocumentTest, TheSlipsCodesShowTheirNamesAndFollowAChange)
{
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('DM', 'Merkez'), ('DS', 'Şube')");
    exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P1', 'Ali Veli'), ('P2', 'Ayşe Kaya')");
    // One device for each account, so a serial shown for the wrong account can be told apart by
    // its text.
    exec("INSERT INTO TEKNIKT (SISNO, KODU, SERINO, SERINO2) VALUES ('S1', '120', 'SN1', 'SN1B'), "
         "('S2', '320', 'SN2', 'SN2B')");
    // Two tickets belong to slip 5 and one to slip 6. A single one is expected below, 7, the lower
    // of the two although it is stored second.
    exec("INSERT INTO ARZ (AFIS, KODU, FATREFNO) VALUES (9, '120', 5), (7, '120', 5), (8, '120', 6)");
    exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (3, 'PRJ-3'), (4, 'PRJ-4')");
    exec("UPDATE STOK SET MARKA = 'Acme', UKODU = 'BAG' WHERE STOKKOD = 'VIDA'");
    exec("UPDATE STOK SET MARKA = 'Usta' WHERE STOKKOD = 'MONTAJ'");
    exec("INSERT INTO STOKHAR (REFNO, REFNOK, FISNO, SIRANO, STOKKOD, PRJNO, DOVKOD) VALUES "
         "(11, 0, 5, 1, 'VIDA', 3, 'USD')");
    StockDocument d(session(), SlipOpening{QStringLiteral("14"), QStringLiteral("0048")});
    d.header.open();
    d.header.append();
    for (const auto &[field, value] : {std::pair{"FISNO", QVariant(5)}, std::pair{"KODU", QVariant(QStringLiteral("120"))},
                                       std::pair{"DEPOKOD", QVariant(QStringLiteral("DM"))},
                                       std::pair{"DEPOKODK", QVariant(QStringLiteral("DS"))},
                                       std::pair{"TEPKODU", QVariant(QStringLiteral("P1"))},
                                       std::pair{"SISNO", QVariant(QStringLiteral("S1"))}})
        set(d.header, field, value);
    d.header.post();
    d.loadLines();

    const auto shown = [&](const platform::Dataset &data, std::initializer_list<std::pair<const char *, const char *>> names) {
        for (const auto &[field, name] : names)
            EXPECT_EQ(text(data, field), QString::fromUtf8(name)) << field;
    };
    shown(d.header, {{"FIRMA", "Müşteri"}, {"DEPOADI", "Merkez"}, {"KDEPOADI", "Şube"}, {"TEADSOYAD", "Ali Veli"},
                     {"TSERINO", "SN1"}, {"TSERINO2", "SN1B"}});
    shown(d.lines, {{"STOKADI", "Vida"}, {"SMARKA", "Acme"}, {"SUKODU", "BAG"}, {"PRJKOD", "PRJ-3"}, {"DOVADI", "Dolar"}});
    ASSERT_EQ(d.arz.recordCount(), 1);
    EXPECT_EQ(d.arz.fieldByName(QStringLiteral("AFIS")).asFloat(), 7);
    EXPECT_EQ(d.header.fieldByName(QStringLiteral("FIRMA")).label(), QStringLiteral("Firma"));
    EXPECT_TRUE(d.header.fieldByName(QStringLiteral("FIRMA")).isReadOnly());

    d.header.edit();
    set(d.header, "KODU", QStringLiteral("320"));
    // SISNO still says S1, but that device belongs to account 120, so its serial disappears as
    // soon as the account changes.
    shown(d.header, {{"FIRMA", "Tedarikçi"}, {"TSERINO", ""}});
    set(d.header, "SISNO", QStringLiteral("S2"));
    set(d.header, "DEPOKODK", QStringLiteral("DM"));
    set(d.header, "DEPOKOD", QStringLiteral("XX"));
    set(d.header, "TEPKODU", QStringLiteral("P2"));
    // An unknown depot code in the header is not refused here; its name simply turns blank and the
    // old one does not linger.
    shown(d.header, {{"TSERINO", "SN2"}, {"KDEPOADI", "Merkez"}, {"DEPOADI", ""}, {"TEADSOYAD", "Ayşe Kaya"}});
    d.lines.edit();
    set(d.lines, "PRJNO", 4);
    set(d.lines, "DOVKOD", QStringLiteral("TL"));
    shown(d.lines, {{"DOVADI", "Türk Lirası"}});
    set(d.lines, "STOKKOD", QStringLiteral("MONTAJ"));
    // The new item brings its own name and brand, while the project chosen just before stays on
    // the line.
    shown(d.lines, {{"PRJKOD", "PRJ-4"}, {"STOKADI", "Montaj"}, {"SMARKA", "Usta"}});
}

// Whichever header field the totals read is changed, by a handler or a
// dialog as by a typed item, the slip's totals follow it at once: totalling
// the slip again changes nothing. A slip without lines is not totalled.
TEST_P(StockDocumentTest, EveryHeaderFieldTheTotalsReadTotalsTheSlipAgain)
{
    // Makes the dollar a session currency, which the DOVKOD and GENTOPC steps of the loop below
    // need.
    session().slot<core::Formats>().DovKod2 = QStringLiteral("USD");
    const auto sale = slip("04", "0050");
    // Without lines nothing is totalled: the slip keeps its VAT rate.
    set(sale->header, "FISKONTO", 5);
    // The totals take the VAT rate from the lines, so totalling an empty slip would lose the 18
    // the header started with.
    EXPECT_EQ(number(sale->header, "FKDV"), 18);
    set(sale->header, "FISKONTO", 0);
    addLine(*sale, "VIDA");
    sale->lines.edit();
    set(sale->lines, "MIKTAR", 100);
    sale->columnLeft(QStringLiteral("MIKTAR"));
    // Leaving the column may already have posted the line, and only an open one is posted here.
    // The 100 pieces at 4 make 400, large enough for small percentages to show in two decimals.
    if (sale->lines.isEditing())
        sale->lines.post();
    const QHash<QString, QVariant> typed{
        {QStringLiteral("MASRAF1"), 10},    {QStringLiteral("MASRAF2"), 5},       {QStringLiteral("FISKONTO"), 2},
        {QStringLiteral("FISKONTO2"), 3},   {QStringLiteral("FISKONTO3"), 1},     {QStringLiteral("FISKONTO4"), 1.5},
        {QStringLiteral("FISKONTO5"), 0.5}, {QStringLiteral("SISKONTO"), 4.25},   {QStringLiteral("KDVFARK"), 0.5},
        {QStringLiteral("KDVFARK2"), 0.3},  {QStringLiteral("TAHKDVPAY"), 3},     {QStringLiteral("TAHKDVPAYDA"), 10},
        {QStringLiteral("KKEG1"), 2},       {QStringLiteral("KKEG2"), 1.5},       {QStringLiteral("KKEG3"), 1},
        {QStringLiteral("KKEA1"), 0.75},    {QStringLiteral("DOVKOD"), QStringLiteral("USD")},
        {QStringLiteral("GENTOPC"), 50}};
    const QStringList totals{QStringLiteral("TOPTUTAR"), QStringLiteral("ISKYUZDE"), QStringLiteral("ISKTUTAR"),
                             QStringLiteral("ARATUTAR"), QStringLiteral("KDVTOP"),   QStringLiteral("TEVKDVTUTAR"),
                             QStringLiteral("GENTOP"),   QStringLiteral("GENTOPC")};
    // A snapshot of the totals as text, each with its name, so a failed comparison shows which
    // figure differs.
    const auto figures = [&] {
        QStringList shown;
        for (const QString &name : totals)
            shown << name + QLatin1Char('=') + sale->header.fieldByName(name).asString();
        return shown;
    };
    // The values are not taken back between rounds, so each field is tested on top of those before
    // it. FKDV comes last, and its 8 has to give way to the lines' 18.
    for (const QString &name : invoicing::totalsHeaderInputs() + QStringList{QStringLiteral("FKDV")}) {
        SCOPED_TRACE(qPrintable(name));
        const QVariant value = name == QLatin1String("FKDV") ? QVariant(8) : typed.value(name);
        // An input added to totalsHeaderInputs() without a value in `typed` stops the test here,
        // so the list cannot grow without being covered.
        ASSERT_TRUE(value.isValid()) << "a value for each field the totals read";
        const QStringList before = figures();
        sale->header.fieldByName(name).setValue(value);
        const QStringList after = figures();
        sale->retotal();
        // `after` was taken before the explicit retotal(). Equal figures mean that setting the
        // field had already brought the totals fully up to date.
        EXPECT_EQ(after, figures());
        // The withholding waits for its denominator; a VAT rate and a total
        // in a session currency are set again by the totals.
        if (!QStringList{QStringLiteral("TAHKDVPAY"), QStringLiteral("FKDV"), QStringLiteral("GENTOPC")}.contains(name)) {
            EXPECT_NE(before, after) << "the field changes the totals";
        }
    }
    EXPECT_EQ(number(sale->header, "FKDV"), 18) << "the lines' rate";
}

// The TEST_P cases above run only through this instantiation, once for each backend it supplies,
// so their SQL has to suit all of them.
VEXA_INSTANTIATE_BACKENDS(StockDocumentTest);

} // namespace
