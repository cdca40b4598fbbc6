/*
 * Builds stock slips without a window, saves them through SlipEditor and checks three things: the
 * rows that reach the database, the message the user is shown and the state the slip is left in. A
 * test takes a slip from the fixture, types header fields, lines and serials into the document's
 * datasets, calls save and reads the tables back with SQL. The expected figures rest on the cards,
 * rates and dates that the fixture's SetUp seeds, so a change there moves results all through the
 * tests. The callback handed to save runs after the editor's first checks and before its
 * transaction, which lets a test act as a second workstation or break the connection at that
 * moment.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/slips/slipeditor.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipEditor;
using invoicing::SlipOpening;
using invoicing::StockDocument;
using namespace Qt::StringLiterals;

namespace {

// Midnight in UTC, so the value is the same moment whatever time zone the machine running the
// tests is set to.
QDateTime dated(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// One slip without a window: its document and the editor that saves it.
struct Slip
{
    // The editor is constructed on this document, so the document is declared first and destroyed
    // last. Holding both by pointer keeps their addresses unchanged when a Slip is returned or
    // moved.
    std::unique_ptr<StockDocument> document;
    std::unique_ptr<SlipEditor> editor;

    // Constness stops at the pointer: a const Slip still hands out datasets that can be edited,
    // which the static helpers taking const Slip & depend on.
    platform::Dataset &header() const { return document->header; }
    platform::Dataset &lines() const { return document->lines; }
    // Read from the header at each call and not kept, so it follows the row the header stands on.
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
};

/// A customer 120 and a supplier 320; screws (VIDA) in pieces at 18 % VAT
/// and a panel (PANO) that assembly slips make of them; depots D1 and D2;
/// dollars with a rate.
class SlipSaveTest : public vexa::testing::SessionTest
{
protected:
    // The base class runs first because the session and database used below come from it.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts would still run in a test already marked as skipped.
        if (IsSkipped())
            return;
        useFormats(session());
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES "
             "('120', 'Müşteri', 0, 0, 0, 30), ('320', 'Tedarikçi', 0, 0, 0, 0)");
        // VIDA starts at a purchase price of 2 and a sales price of 4, values no purchase in these
        // tests would write, so a changed card is easy to tell. Its ALISKATSAYI3 of 1.5 is the
        // factor that turns a net purchase price of 100 into a sales price of 150.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI, "
             "ALISKATSAYI3) VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S', 1.5), "
             "('PANO', 'Pano', 'ADET', 18, 0, 'TL', 0, 'TL', 'TL', 'S', 0)");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('PANO', 'ADET', 1)");
        exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('K1', 'Merkez')");
        exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'K1')");
        // D3 and D4 serve the depot test, which needs a line whose depots differ from those of its
        // header.
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube'), ('D3', 'Sergi'), ('D4', 'Hurda')");
        // Clears whatever currencies the table already holds, so that exactly TL and USD remain
        // and the insert cannot collide with an existing row.
        db().exec(u"DELETE FROM DOVIZ"_s);
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('USD', 'Dolar')");
        // The rate is dated three days before the session's day of 10 March 2025, and the date
        // goes in as a parameter so that no backend's own date notation is needed.
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, 36, 36.5)"_s,
                  {{u"T"_s, dated(2025, 3, 7)}});
    }

    // Takes the session as an argument because the tests with a second workstation must prepare
    // that session too; both then work with the same decimals, currency and day.
    static void useFormats(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        // The day and the period are fixed, so results don't depend on when the tests run; the
        // slip dates used below, 1 and 10 March 2025, fall inside the period.
        s.Bugun = QDate(2025, 3, 10);
        s.DonemBaslangic = QDate(2025, 1, 1);
        s.DonemBitis = QDate(2025, 12, 31);
    }

    // The literals contain Turkish letters, so they are converted from UTF-8 explicitly.
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Returns the first column of the first row as a number, so it serves for sums and single keys
    // as well as counts. No row gives -1, which keeps a missing row apart from a stored 0.
    double count(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        return q.next() ? q.value(0).toDouble() : -1;
    }

    /// A new slip of `code` on `account` (blank: none), in `s` (the test's
    /// session when none).
    Slip slip(const char *code, const char *objectCode, const char *account, core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        Slip slip;
        slip.document = std::make_unique<StockDocument>(in, SlipOpening{QLatin1String(code), QLatin1String(objectCode)});
        slip.editor = std::make_unique<SlipEditor>(in, *slip.document);
        // The header needs a row before a field can be set, so open and append come ahead of the
        // account.
        slip.header().open();
        slip.header().append();
        // A blank account leaves KODU untouched instead of writing an empty text into it;
        // transfers, assemblies and consumptions are made this way.
        if (*account)
            set(slip.header(), "KODU", QLatin1String(account));
        slip.lines().open();
        slip.document->serials.open();
        return slip;
    }

    /// A line typed in; returns its key.
    static double addLine(const Slip &slip, const char *stock, double quantity, double price, const char *depot = "",
                          const char *counterDepot = "")
    {
        // Types a line in the order a user would: stock code, leaving the column, quantity, price,
        // depots, post. The key is read after the post, while the dataset still stands on the
        // line, and callers use it to attach serials or to find counter lines.
        platform::Dataset &l = slip.lines();
        l.append();
        set(l, "STOKKOD", QLatin1String(stock));
        // There is no grid here to report that the cell was left, so the document is told
        // directly.
        slip.document->columnLeft(u"STOKKOD"_s);
        // Leaving the column may take the line out of edit, and the quantity and price below need
        // it in edit.
        if (!l.isEditing())
            l.edit();
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        // A blank depot is skipped, so the line keeps what it already has, whereas the counter
        // depot is written even when blank. A test that needs a truly empty DEPOKOD has to set it
        // afterwards.
        if (*depot)
            set(l, "DEPOKOD", QLatin1String(depot));
        set(l, "DEPOKODK", QLatin1String(counterDepot));
        l.post();
        return l.fieldByName(u"REFNO"_s).asFloat();
    }

    // Adds one posted row per serial, tied to its line by the key addLine returned. The number of
    // serials is not compared with the quantity here, which lets a test give a line of 2 a single
    // serial.
    static void addSerials(const Slip &slip, double line, const QStringList &serials)
    {
        platform::Dataset &memory = slip.document->serials;
        for (const QString &serial : serials) {
            memory.append();
            set(memory, "STHARREFNO", line);
            set(memory, "SERINO", serial);
            memory.post();
        }
    }

    // Assigns through the field's own setValue, so a value refused at entry throws platform::Abort
    // out of this helper; the discount test relies on that. The dataset must be in edit or append.
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }
    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
    static double number(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }

    /// Whether the save went through; a refusal or failure was told.
    bool save(Slip &slip, const std::function<void()> &openerCheck = {})
    {
        // Only Abort counts as a refusal. Any other exception passes through and fails the test,
        // so an error the editor did not turn into a message is not mistaken for an orderly
        // refusal.
        try {
            slip.editor->save(openerCheck);
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// The slip edited again, as its form puts it into edit.
    static void edit(Slip &slip) { slip.header().edit(); }
};

// Each transfer line gets a counter line that points back to it through REFNOK, with the depots
// swapped and the direction turned from C to G. Saving a second time must leave the same four
// rows; adding counter lines without replacing the earlier ones would leave six.
TEST_P(SlipSaveTest, ATransferSavedTwiceKeepsOneCopyOfEachLineAndOneCounterLineCarryingItsSerials)
{
    Slip transfer = slip("14", "0048", "");
    set(transfer.header(), "DEPOKOD", u"D1"_s);
    set(transfer.header(), "DEPOKODK", u"D2"_s);
    const double first = addLine(transfer, "VIDA", 2, 5);
    const double second = addLine(transfer, "VIDA", 1, 5);
    addSerials(transfer, first, {u"S-1"_s, u"S-2"_s});
    // After two additions the dataset stands on the second line, so it is moved back before the
    // text is set; only the first line gets one.
    transfer.lines().first();
    transfer.lines().edit();
    set(transfer.lines(), "ACIKLAMA", u"Raf boşaltma"_s);
    transfer.lines().post();
    ASSERT_TRUE(save(transfer)) << qPrintable(messages.lastText());

    const platform::SqlParams ofSlip{{u"FISNO"_s, transfer.key()}};
    // Queries the tables anew at each call, so the same expectation can be held against both
    // saves. Lines without a REFNOK sort first as 0, then the counter lines in the order of the
    // lines they belong to.
    const auto stored = [&] {
        return rows(u"SELECT COALESCE(REFNOK, 0), DEPOKOD, DEPOKODK, GC, ACIKLAMA FROM STOKHAR "
                    "WHERE FISNO = :FISNO ORDER BY COALESCE(REFNOK, 0), REFNO"_s,
                    ofSlip);
    };
    // Finds the serials of the line itself and of the line whose REFNOK names it, in key order, so
    // a carried serial appears twice in the result.
    const auto serialsOf = [&](double line) {
        return rows(u"SELECT N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO = N.STHARREFNO "
                    "WHERE H.FISNO = :FISNO AND (H.REFNO = :LINE OR H.REFNOK = :LINE) ORDER BY H.REFNO, N.SERINO"_s,
                    {{u"FISNO"_s, transfer.key()}, {u"LINE"_s, line}});
    };
    // Format 'f' with no decimals writes the key in full; the default format of QString::number
    // turns a double of more than six digits into exponent notation.
    const QString firstKey = QString::number(first, 'f', 0), secondKey = QString::number(second, 'f', 0);
    // A counter line's text is "D2 Giriş fişi" with the line's own text straight after it, so the
    // second line, which has none, ends there.
    const QStringList expected{u"0|D1|D2|C|Raf boşaltma"_s, u"0|D1|D2|C|"_s,
                               firstKey + u"|D2|D1|G|D2 Giriş fişiRaf boşaltma"_s, secondKey + u"|D2|D1|G|D2 Giriş fişi"_s};
    EXPECT_EQ(stored(), expected);
    const QStringList carried{u"S-1"_s, u"S-2"_s, u"S-1"_s, u"S-2"_s};
    EXPECT_EQ(serialsOf(first), carried) << "the line's serials, then its counter line's";

    // Only the header changes before the second save, so any difference in the lines or serials
    // would come from the save itself.
    edit(transfer);
    set(transfer.header(), "ACIKLAMA", u"İkinci kayıt"_s);
    ASSERT_TRUE(save(transfer)) << qPrintable(messages.lastText());
    EXPECT_EQ(stored(), expected) << "each line once, one counter line each";
    EXPECT_EQ(serialsOf(first), carried);
    EXPECT_EQ(serialsOf(second), QStringList());
    // Counts the whole table without a slip filter, so rows orphaned by the first save would show
    // too: two serials on the line and two on its counter line make 4.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR_SNO"_s), 4) << "nothing of the first save left over";
}

TEST_P(SlipSaveTest, TheLinesTakeTheHeadersDepotsAsTheKindSays)
{
    const struct
    {
        const char *code, *objectCode, *account, *lineDepot, *lineCounter;
        const char *depot, *counter;
    } cases[] = {
        // A transfer's header names the depots of every line.
        {"14", "0048", "", "D3", "D4", "D1", "D2"},
        // An invoice keeps a line's own depot and fills only a blank one.
        {"04", "0050", "120", "D3", "", "D3", ""},
        {"04", "0050", "120", "", "", "D1", ""},
    };
    // For the transfer the line's D3 and D4 must give way to the header's D1 and D2. On the
    // invoice D3 stays, and the header's D1 is used only where the line has no depot.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.lineDepot);
        Slip s = slip(c.code, c.objectCode, c.account);
        set(s.header(), "DEPOKOD", u"D1"_s);
        set(s.header(), "DEPOKODK", QLatin1String(c.code) == u"14"_s ? u"D2"_s : QString());
        set(s.header(), "EVRAKNO", QString(u"F-"_s + QLatin1String(c.lineDepot)));
        addLine(s, "VIDA", 1, 5);
        // The depots are written over the posted line because addLine skips a blank one, and the
        // last case needs DEPOKOD to be really empty.
        s.lines().edit();
        set(s.lines(), "DEPOKOD", QLatin1String(c.lineDepot));
        set(s.lines(), "DEPOKODK", QLatin1String(c.lineCounter));
        s.lines().post();
        ASSERT_TRUE(save(s)) << qPrintable(messages.lastText());
        // The condition on REFNOK leaves out the transfer's counter line, so each case yields one
        // row; COALESCE makes a NULL counter depot compare equal to an empty one.
        EXPECT_EQ(rows(u"SELECT DEPOKOD, COALESCE(DEPOKODK, ''), FISTURU, KAYNAK FROM STOKHAR "
                       "WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) = 0"_s,
                       {{u"FISNO"_s, s.key()}}),
                  QStringList{QLatin1String(c.depot) + u'|' + QLatin1String(c.counter) + u'|'
                              + s.document->fisTuru() + u"|F"_s});
    }
}

TEST_P(SlipSaveTest, AnAssemblyWritesItsProductLineAndKeepsItsComponentsCounterLines)
{
    // The product text reads GC, MIKTAR, FIYAT, TUTAR, NETTUTAR. The components are worth 10 × 5 +
    // 20 × 5 = 150, so a header quantity of 2 gives a price of 75, while a quantity of 0 counts as
    // 1 and gives 150. Code 18 brings the product in as G and code 19 takes it out as C.
    const struct
    {
        const char *code, *objectCode;
        double headerQuantity;
        const char *product;
    } cases[] = {
        {"18", "0043", 2, "G|2|75|150|150"},
        {"18", "0043", 0, "G|1|150|150|150"},
        {"19", "0042", 2, "C|2|75|150|150"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.headerQuantity));
        Slip assembly = slip(c.code, c.objectCode, "");
        set(assembly.header(), "STOKKOD", u"PANO"_s);
        set(assembly.header(), "MIKTAR", c.headerQuantity);
        set(assembly.header(), "SERINO", u"P-1"_s);
        set(assembly.header(), "DEPOKODK", QString());
        // Only the first component has a counter depot, so only it gets a counter line; the second
        // shows that a component without one is left alone.
        const double first = addLine(assembly, "VIDA", 10, 5, "D1", "D2");
        addLine(assembly, "VIDA", 20, 5, "D1");
        // The second round saves the same slip from edit, to catch a product line or counter line
        // that is doubled or dropped. The loop variable hides the fixture's method, hence
        // this->save.
        for (int save = 0; save < 2; ++save) {
            if (save)
                edit(assembly);
            ASSERT_TRUE(this->save(assembly)) << qPrintable(messages.lastText());
        }
        const platform::SqlParams ofSlip{{u"FISNO"_s, assembly.key()}};
        EXPECT_EQ(rows(u"SELECT GC, MIKTAR, FIYAT, TUTAR, NETTUTAR FROM STOKHAR WHERE FISNO = :FISNO AND STOKKOD = 'PANO'"_s,
                       ofSlip),
                  QStringList{QLatin1String(c.product)});
        // Reads a key, not a count. The product line and the first component's counter line both
        // carry that component's key in REFNOK and differ only by STOKKOD, so a save that clears
        // rows by REFNOK alone would take both.
        EXPECT_EQ(count(u"SELECT REFNOK FROM STOKHAR WHERE FISNO = :FISNO AND STOKKOD = 'PANO'"_s, ofSlip), first)
            << "under the first line";
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO AND STOKKOD = 'VIDA' AND REFNOK = :FIRST"_s,
                        {{u"FISNO"_s, assembly.key()}, {u"FIRST"_s, first}}),
                  1)
            << "the component's counter line stays";
        // The components have no serials, so the header's P-1 must be the slip's only one, still
        // single after the second save.
        EXPECT_EQ(rows(u"SELECT N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO = N.STHARREFNO "
                       "WHERE H.FISNO = :FISNO"_s,
                       ofSlip),
                  QStringList{u"P-1"_s});
    }
}

TEST_P(SlipSaveTest, APurchaseWritesTheCardsPricesOnlyWhenItIsTheLatestPurchase)
{
    // Decides which price the card takes. With this value a net 100 is stored as 118, VAT
    // included, while the failed-save test uses another value under which a line of 100 is stored
    // as 100.
    setParameter(u"AFIYATDEG2"_s, u"İskontolu+Kdv"_s);
    setParameter(u"SATFIYATDEGORAN"_s, u"E"_s);
    const auto card = [&] { return rows(u"SELECT GIRFIYAT, GIRPCNS, SATFIYAT FROM STOK WHERE STOKKOD = 'VIDA'"_s); };
    // Each call makes and saves a new slip, so the order of the calls is the order of saving and
    // can differ from the order of the dates.
    const auto purchase = [&](const QDateTime &date, double price, const char *number) {
        Slip p = slip("03", "0050", "320");
        set(p.header(), "TARIH", date);
        set(p.header(), "EVRAKNO", QLatin1String(number));
        addLine(p, "VIDA", 1, price);
        return save(p);
    };
    ASSERT_TRUE(purchase(dated(2025, 3, 10), 100, "A-1")) << qPrintable(messages.lastText());
    EXPECT_EQ(card(), QStringList{u"118|TL|150"_s}) << "net 100 with 18 % VAT; sales at 1.5 times the net";

    // Were this older purchase to reach the card, the prices would become 80 × 1.18 = 94.4 and 80
    // × 1.5 = 120.
    ASSERT_TRUE(purchase(dated(2025, 3, 1), 80, "A-2")) << qPrintable(messages.lastText());
    EXPECT_EQ(card(), QStringList{u"118|TL|150"_s}) << "an older purchase saved later";

    ASSERT_TRUE(purchase(dated(2025, 3, 10), 0, "A-3")) << qPrintable(messages.lastText());
    EXPECT_EQ(card(), QStringList{u"118|TL|150"_s}) << "a line priced 0, though the latest";

    // With the coefficient at 0 a plain multiplication would set the sales price to 0; counted as
    // 1 it gives the net 50, beside 50 × 1.18 = 59 for the purchase price.
    exec("UPDATE STOK SET ALISKATSAYI3 = 0 WHERE STOKKOD = 'VIDA'");
    ASSERT_TRUE(purchase(dated(2025, 3, 10), 50, "A-4")) << qPrintable(messages.lastText());
    EXPECT_EQ(card(), QStringList{u"59|TL|50"_s}) << "the same day, a later key; a coefficient of 0 counts as 1";
}

// Ten at 100 come to 1000, and 18 % VAT makes 1180. Being closed, the invoice posts that amount on
// two account rows and adds one line to the cash box; a second save must replace these and not add
// to them.
TEST_P(SlipSaveTest, AClosedCashInvoiceSavedTwiceKeepsTwoAccountRowsAndOneCashLine)
{
    Slip sale = slip("04", "0050", "120");
    set(sale.header(), "EVRAKNO", u"K-1"_s);
    set(sale.header(), "KASAKOD", u"K1"_s);
    set(sale.header(), "KAPALIFAT", u"E"_s);
    addLine(sale, "VIDA", 10, 100);
    for (int save = 0; save < 2; ++save) {
        if (save)
            edit(sale);
        ASSERT_TRUE(this->save(sale)) << qPrintable(messages.lastText());
        EXPECT_EQ(rows(u"SELECT TUTARTL FROM CARIHAR WHERE FISNO = :FISNO ORDER BY CREFNO"_s, {{u"FISNO"_s, sale.key()}}),
                  (QStringList{u"1180"_s, u"1180"_s}));
        // Counted over the whole table, so a cash line left from the first save would show even if
        // it were no longer tied to the slip.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAH"_s), 1);
        // The posting's key is kept in the header, so it can only be stored there if the header is
        // written after the posting. A header that was not stored gives -1 and fails as well.
        EXPECT_GT(count(u"SELECT KAPCREFNO FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, sale.key()}}), 0)
            << "the header stored after its posting";
    }
}

// Saves a purchase properly, changes its price and a serial, makes the second save fail late and
// expects each table to read as it did after the first. The two failures strike at different
// steps, so work done before either must be undone.
TEST_P(SlipSaveTest, AFailedSaveLeavesTheLinesSerialsPricesAndPostingsAsTheyWere)
{
    setParameter(u"AFIYATDEG2"_s, u"İskontosuz Fiyat"_s);
    const struct
    {
        const char *what;
        const char *sql;
    } failures[] = {
        // The cash line of the closed purchase cannot be written.
        {"the posting", "ALTER TABLE KASAH RENAME TO KASAH_GONE"},
        // The header's row is gone when its write comes, the last step.
        {"the header's write", "DELETE FROM STKFIS WHERE FISNO = :FISNO"},
    };
    int number = 0;
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.what);
        // The previous round leaves the card at 100. Setting it back to 2 makes the first save
        // below prove again that it writes the price.
        exec("UPDATE STOK SET GIRFIYAT = 2 WHERE STOKKOD = 'VIDA'");
        Slip p = slip("03", "0050", "320");
        set(p.header(), "EVRAKNO", u"B-%1"_s.arg(++number));
        set(p.header(), "KASAKOD", u"K1"_s);
        set(p.header(), "KAPALIFAT", u"E"_s);
        const double line = addLine(p, "VIDA", 1, 100);
        addSerials(p, line, {u"S-1"_s});
        ASSERT_TRUE(save(p)) << qPrintable(messages.lastText());
        const platform::SqlParams ofSlip{{u"FISNO"_s, p.key()}};
        // Gathers line price, serial, card price and account rows in one list. The joins are
        // inner, so a lost serial makes the row disappear and the comparison fail.
        const auto stored = [&] {
            return rows(u"SELECT H.FIYAT, N.SERINO, S.GIRFIYAT FROM STOKHAR H JOIN STOKHAR_SNO N ON N.STHARREFNO = H.REFNO "
                        "JOIN STOK S ON S.STOKKOD = H.STOKKOD WHERE H.FISNO = :FISNO"_s,
                        ofSlip)
                   + rows(u"SELECT TUTARTL FROM CARIHAR WHERE FISNO = :FISNO ORDER BY CREFNO"_s, ofSlip);
        };
        const QStringList before = stored();
        // Confirms the starting point: price 100, serial S-1 and card 100, then two account rows
        // of 100 × 1.18 = 118. Without it, a first save that stored nothing could pass as an
        // unchanged state.
        ASSERT_EQ(before, (QStringList{u"100|S-1|100"_s, u"118"_s, u"118"_s}));

        // Changes something in each place a partial save could leave a trace: a price of 120 would
        // alter the line, the card and the postings, which would become 141.6, and S-9 would
        // replace the stored serial.
        edit(p);
        p.lines().edit();
        set(p.lines(), "FIYAT", 120);
        p.lines().post();
        p.document->serials.first();
        p.document->serials.edit();
        set(p.document->serials, "SERINO", u"S-9"_s);
        p.document->serials.post();
        // Parameters are passed only when the statement has a placeholder; the ALTER TABLE has
        // none.
        db().exec(QString::fromUtf8(failure.sql), QString::fromUtf8(failure.sql).contains(u':') ? ofSlip : platform::SqlParams{});
        EXPECT_FALSE(save(p));
        EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
        // Holds for the deleted header too, because stored() does not read STKFIS.
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(p.header().isEditing()) << "the slip stays in edit";
        p.header().cancel();
        // The next round's first save is also a closed purchase and could not write its cash line
        // without the table's proper name.
        if (QString::fromUtf8(failure.sql).contains(u"RENAME"_s))
            exec("ALTER TABLE KASAH_GONE RENAME TO KASAH");
    }
}

TEST_P(SlipSaveTest, RefusalsThatNeedTheTotalsStopTheSaveWithNothingStored)
{
    // Each case builds a slip that accepts its lines as they are typed and is refused only at the
    // save, and names the exact message expected.
    const struct
    {
        const char *what;
        std::function<void(Slip &)> make;
        QString message;
    } cases[] = {
        {"closed invoice without a total",
         [](Slip &s) {
             set(s.header(), "KAPALIFAT", u"E"_s);
             set(s.header(), "KASAKOD", u"K1"_s);
             // A price of 0 makes the invoice total 0, so there is nothing for the cash box to
             // receive.
             addLine(s, "VIDA", 1, 0);
         },
         invoicing::messages::ClosedInvoiceWithoutTotal},
        {"foreign line without a rate",
         [](Slip &s) {
             // Two lines are added so that the message has to name the right one: the dataset
             // stands on the second, which the expected text calls "2. satır".
             addLine(s, "VIDA", 1, 5);
             addLine(s, "VIDA", 1, 5);
             // As a line comes from another document, past the line check.
             s.document->NoChange = true;
             s.lines().edit();
             set(s.lines(), "DOVKOD", u"USD"_s);
             set(s.lines(), "DOVKUR", 0);
             s.lines().post();
             // Switched off again so that the save itself runs with the document's normal
             // handling.
             s.document->NoChange = false;
         },
         u"2. satır (VIDA): USD"_s + invoicing::messages::NoRateForLine},
        {"serials other than the quantity",
         [](Slip &s) { addSerials(s, addLine(s, "VIDA", 2, 5), {u"S-1"_s}); },
         u"Miktardan farklı sayıda seri numarası girişi yapılmış"_s},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Slip s = slip("04", "0050", "120");
        set(s.header(), "EVRAKNO", u"R-%1"_s.arg(++number));
        c.make(s);
        EXPECT_FALSE(save(s));
        EXPECT_EQ(messages.lastText(), c.message);
        // Both tables are checked, since a refusal that came after the lines were written would
        // leave rows in STOKHAR without a header.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, s.key()}}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, s.key()}}), 0);
    }
}

// The balance has to be tested inside the transaction over the slip as a whole. Two lines of 6 ask
// for 12 of 10 though each fits alone, and a single 6 no longer fits once 5 of the 10 are gone.
TEST_P(SlipSaveTest, ASlipTakingMoreThanTheBalanceIsRefusedInsideItsSaveWithNothingWritten)
{
    setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
    // Inserts a stock movement directly, past any slip and its checks. The key is given by the
    // caller, so the sale made meanwhile can be deleted by it later.
    const auto move = [&](double refNo, const char *gc, double quantity) {
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, FISTURU, TARIH) "
                  "VALUES (:REFNO, 'VIDA', 'D1', :GC, :MIKTAR, 1, 'Alış', :TARIH)"_s,
                  {{u"REFNO"_s, refNo}, {u"GC"_s, QLatin1String(gc)}, {u"MIKTAR"_s, quantity}, {u"TARIH"_s, dated(2025, 3, 1)}});
    };
    move(9001, "G", 10);
    const struct
    {
        const char *what;
        QList<double> lines;
        double soldMeanwhile;
        const char *available;
    } cases[] = {
        // Each line passes the check before the save; together they do not.
        {"two lines of 6", {6, 6}, 0, "10"},
        // Another workstation sells 5 after the checks, before the save's transaction.
        {"6 once 5 are sold meanwhile", {6}, 5, "5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Slip sale = slip("04", "0050", "120");
        for (const double quantity : c.lines)
            addLine(sale, "VIDA", quantity, 5, "D1");
        // Drops earlier messages, so the count of one below covers this save alone.
        messages.clear();
        EXPECT_FALSE(save(sale, [&] {
            if (c.soldMeanwhile > 0)
                move(9002, "C", c.soldMeanwhile);
        }));
        EXPECT_EQ(messages.lastText(), u"Stok Kod: VIDA\r\nEksi bakiye veriyor.\r\nMevcut bakiye: "_s + QLatin1String(c.available));
        EXPECT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, sale.key()}}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR"_s), 0);
        EXPECT_TRUE(sale.header().isEditing()) << "the slip stays in edit";
        // Takes back the sale made meanwhile, so the balance of 10 holds again for whatever
        // follows.
        db().exec(u"DELETE FROM STOKHAR WHERE REFNO = 9002"_s);
    }

    // What is there may all go, and the slip saved again counts its lines once.
    Slip sale = slip("04", "0050", "120");
    // 6 + 4 uses up exactly the 10 available, which must be allowed. On the second save the slip's
    // own 10 are already stored; counted against it they would leave a balance of 0 and the save
    // would be refused.
    addLine(sale, "VIDA", 6, 5, "D1");
    addLine(sale, "VIDA", 4, 5, "D1");
    ASSERT_TRUE(save(sale)) << qPrintable(messages.lastText());
    edit(sale);
    set(sale.header(), "ACIKLAMA", u"İkinci kayıt"_s);
    EXPECT_TRUE(save(sale)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT SUM(MIKTAR) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, sale.key()}}), 10);
}

// The other session saves the same number from within this save's callback, when this slip's first
// check has already passed. The number must therefore be tested again under the transaction, or
// both would be stored.
TEST_P(SlipSaveTest, TwoSessionsSavingOneNumberStoreItOnce)
{
    auto other = newSession(u"99"_s);
    useFormats(*other);
    Slip mine = slip("04", "0050", "120");
    Slip theirs = slip("04", "0050", "120", other.get());
    for (Slip *s : {&mine, &theirs}) {
        set(s->header(), "EVRAKNO", u"A-1"_s);
        addLine(*s, "VIDA", 1, 5);
    }
    // Both pass the checks before either has stored the number.
    bool theirsSaved = false;
    // The inner result is kept in a variable because the callback returns nothing; it shows that
    // the refusal below is due to a number really stored by the other session.
    EXPECT_FALSE(save(mine, [&] { theirsSaved = save(theirs); }));
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), u"Aynı evrak no mevcut"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO = 'A-1'"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, mine.key()}}), 0)
        << "nothing of the refused slip";
    EXPECT_TRUE(mine.header().isEditing());

    // A purchase may carry a sales invoice's number.
    Slip purchase = slip("03", "0050", "320");
    set(purchase.header(), "EVRAKNO", u"A-1"_s);
    addLine(purchase, "VIDA", 1, 5);
    EXPECT_TRUE(save(purchase)) << qPrintable(messages.lastText());
}

// A number completed from a typed prefix is the form's proposal: when
// another workstation stores it first the save takes the next one under the
// numbering lock and the header shows it; a number typed whole is the
// user's and stays refused.
TEST_P(SlipSaveTest, AProposedNumberStoredMeanwhileIsTakenAgainATypedOneIsRefused)
{
    auto other = newSession(u"99"_s);
    useFormats(*other);
    Slip mine = slip("04", "0050", "120");
    Slip theirs = slip("04", "0050", "120", other.get());
    for (Slip *s : {&mine, &theirs}) {
        set(s->header(), "EVRAKNO", u"A-"_s);
        addLine(*s, "VIDA", 1, 5);
    }
    // Neither slip is stored yet, so the prefix completes to A-1 in both. The test stops here if
    // that fails, as there would be no collision to resolve.
    ASSERT_EQ(text(mine.header(), "EVRAKNO"), u"A-1"_s);
    ASSERT_EQ(text(theirs.header(), "EVRAKNO"), u"A-1"_s);
    bool theirsSaved = false;
    EXPECT_TRUE(save(mine, [&] { theirsSaved = save(theirs); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(text(mine.header(), "EVRAKNO"), u"A-2"_s) << "the number saved is shown";
    EXPECT_EQ(rows(u"SELECT EVRAKNO FROM STKFIS ORDER BY EVRAKNO"_s), (QStringList{u"A-1"_s, u"A-2"_s}));
    // DISTINCT yields a single row only if all account rows of the slip agree, so a posting still
    // carrying the proposed A-1 would show.
    EXPECT_EQ(rows(u"SELECT DISTINCT CEVRAK FROM CARIHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, mine.key()}}),
              QStringList{u"A-2"_s})
        << "the posting carries the number saved";

    // Typed whole, or typed again over the proposal, the number is the user's.
    const struct
    {
        const char *what;
        std::function<void(Slip &)> number;
    } typed[] = {
        {"a whole number", [](Slip &s) { set(s.header(), "EVRAKNO", u"A-2"_s); }},
        {"the proposal typed again",
         [](Slip &s) {
             set(s.header(), "EVRAKNO", u"A-"_s);
             set(s.header(), "EVRAKNO", u"A-2"_s);
         }},
    };
    for (const auto &c : typed) {
        SCOPED_TRACE(c.what);
        Slip again = slip("04", "0050", "120");
        c.number(again);
        addLine(again, "VIDA", 1, 5);
        EXPECT_FALSE(save(again));
        EXPECT_EQ(messages.lastText(), u"Aynı evrak no mevcut"_s);
        EXPECT_EQ(text(again.header(), "EVRAKNO"), u"A-2"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 2);
}

// A line's or the document's discount rate outside 0 … 100 is refused as it
// is typed and again at the save, naming the line; discounts that bring the
// invoice below zero stop its save. Nothing is stored.
TEST_P(SlipSaveTest, DiscountsOutsideTheirBoundsAreRefusedAtEntryAndAtTheSave)
{
    const QString outOfRange = invoicing::messages::DiscountRateOutOfRange;
    Slip typing = slip("04", "0050", "120");
    addLine(typing, "VIDA", 2, 5);
    // Covers a line field above the range, another below it and a header field just over the
    // limit. The rates are all written as doubles because an initializer list needs its tuples to
    // have one type.
    for (const auto &[dataset, field, rate] : {std::tuple{&typing.lines(), "ISKONTO", 150.0},
                                               std::tuple{&typing.lines(), "ISKONTO3", -1.0},
                                               std::tuple{&typing.header(), "FISKONTO2", 100.5}}) {
        SCOPED_TRACE(field);
        messages.clear();
        // An earlier round may have left the dataset in edit already, since the lines come up
        // twice.
        if (!dataset->isEditing())
            dataset->edit();
        EXPECT_THROW(set(*dataset, field, rate), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{outOfRange});
        EXPECT_EQ(number(*dataset, field), 0) << "the field kept as it was";
        set(*dataset, field, 100);
        EXPECT_EQ(number(*dataset, field), 100) << "100 % is a rate";
        set(*dataset, field, 0);
    }
    // A header discount re-totals the slip, which posts the line typed in.
    if (typing.lines().isEditing())
        typing.lines().post();

    // These rates reach the save without having been refused at entry, so the save has to find
    // them itself. Only the line's case names a line in its message; the document's rate belongs
    // to none.
    const struct
    {
        const char *what;
        std::function<void(Slip &)> make;
        QString message;
    } cases[] = {
        // Past the entry's check, as a line another document gave.
        {"a line's rate of 150 %",
         [](Slip &s) {
             addLine(s, "VIDA", 1, 5);
             addLine(s, "VIDA", 1, 5);
             // With NoChange set the field takes a rate the entry check would refuse, and it is
             // cleared before the save.
             s.document->NoChange = true;
             s.lines().edit();
             set(s.lines(), "ISKONTO", 150);
             s.lines().post();
             s.document->NoChange = false;
         },
         u"2. satır (VIDA): "_s + outOfRange},
        {"the document's rate of 120 %",
         [](Slip &s) {
             addLine(s, "VIDA", 1, 5);
             s.document->NoChange = true;
             set(s.header(), "FISKONTO", 120);
             s.document->NoChange = false;
         },
         outOfRange},
        {"an amount discount beyond the invoice",
         [](Slip &s) {
             // One piece at 5 comes to 5.90 with VAT, so an amount discount of 6 exceeds the
             // invoice with or without the tax.
             addLine(s, "VIDA", 1, 5);
             set(s.header(), "SISKONTO", 6);
         },
         invoicing::messages::DiscountsExceedTotal},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Slip s = slip("04", "0050", "120");
        set(s.header(), "EVRAKNO", u"D-%1"_s.arg(++n));
        c.make(s);
        // Whatever was told while the slip was being built is dropped, so the texts taken below
        // are those of the save alone.
        messages.clear();
        EXPECT_FALSE(save(s));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, s.key()}}), 0);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, s.key()}}), 0);
    }
}

// A failure before the save's transaction (a check's read on a connection
// the server dropped) is told as the form's button tells it, and the save
// ends as a refusal does: nothing stored, the slip still in edit.
TEST_P(SlipSaveTest, AConnectionLostBeforeTheTransactionIsToldAsTheFormTellsIt)
{
    const QString lost = u"Veritabanı bağlantısı kurulamadı ya da kesildi\r\n\r\n"_s;
    Slip s = slip("04", "0050", "120");
    set(s.header(), "EVRAKNO", u"K-1"_s);
    addLine(s, "VIDA", 1, 5);
    bool aborted = false;
    try {
        // The exception thrown from the callback stands in for a read that fails before the
        // transaction; the editor must tell it and end in Abort instead of letting the DbError
        // out.
        s.editor->save([] {
            throw platform::DbError(platform::DbError::Kind::Connection, u"server closed the connection"_s);
        });
    } catch (const platform::Abort &) {
        aborted = true;
    }
    EXPECT_TRUE(aborted) << "ends in Abort, the error told";
    EXPECT_EQ(messages.takeTexts(), QStringList{lost + u"server closed the connection"_s});
    EXPECT_TRUE(s.header().isEditing());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
    // The rest ends a real server connection with PostgreSQL's own administration functions, which
    // the other backend does not have.
    if (!isPostgres())
        return;

    // The server ends the slip's connection and takes no new one: the
    // document number's test before the transaction cannot run.
    // On the server's own database: none may refuse connections to the one it is on.
    platform::ConnectionSettings server = firm().settings();
    server.database = u"postgres"_s;
    platform::Database admin;
    admin.open(server);
    // Asked on the session's own connection, because pg_backend_pid names the process serving
    // whoever asks; through admin it would give the wrong one.
    const platform::SqlParams pid{{u"P"_s, session().DBConn.scalar(u"SELECT pg_backend_pid()"_s)}};
    const auto allowConnections = [&](bool allowed) {
        admin.exec(u"ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2"_s.arg(firm().settings().database,
                                                                            allowed ? u"true"_s : u"false"_s));
    };
    // New connections are barred before the old one is ended, so the session cannot simply
    // reconnect. The setting does not affect connections that are already open.
    allowConnections(false);
    admin.exec(u"SELECT pg_terminate_backend(:P)"_s, pid);
    // pg_terminate_backend only signals the process and returns, so the loop waits until it has
    // gone; otherwise the save could still find the connection alive.
    while (admin.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :P"_s, pid).toInt() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(save(s));
    // Allowed again right after the save and ahead of the ASSERT, which may leave the test and
    // would otherwise leave the database closed to new connections.
    allowConnections(true);
    ASSERT_EQ(messages.shown().size(), 1);
    // Only the beginning is compared, since the text after it comes from the server or driver and
    // may differ.
    EXPECT_TRUE(messages.lastText().startsWith(lost)) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.shown().first().caption, u"Hata"_s);
    EXPECT_TRUE(s.header().isEditing());
    messages.clear();
    // The same slip is saved again without being retyped, which shows that the failure left its
    // contents and edit state usable and that the session connects anew.
    EXPECT_TRUE(save(s)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO = 'K-1'"_s), 1);
}

// The lines amount to 100 and 200, so they take one third and two thirds of the expenses: 10 and
// 20 of 30. With VAT included, 30 / 1.18 = 25.42 is shared instead, as 8.47 and 16.95, which add
// up to it again.
TEST_P(SlipSaveTest, EachLineTakesItsShareOfTheExpensesByItsAmount)
{
    const struct
    {
        const char *vatIncluded;
        QStringList shares;
    } cases[] = {
        {"H", {u"10|0"_s, u"20|0"_s}},
        // 30 with 18 % VAT in it: 25.42 shared over the lines.
        {"E", {u"8.47|0"_s, u"16.95|0"_s}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vatIncluded);
        setParameter(u"MASRAFKDV"_s, QLatin1String(c.vatIncluded));
        Slip p = slip("03", "0050", "320");
        set(p.header(), "EVRAKNO", u"M-%1"_s.arg(++number));
        set(p.header(), "MASRAF1", 30);
        addLine(p, "VIDA", 1, 100);
        addLine(p, "VIDA", 2, 100);
        ASSERT_TRUE(save(p)) << qPrintable(messages.lastText());
        // Ordered by line number, so the smaller share comes first; MASRAF2 is read as well to
        // show that an expense entered only in the first field leaves the second at 0.
        EXPECT_EQ(rows(u"SELECT MASRAF1, MASRAF2 FROM STOKHAR WHERE FISNO = :FISNO ORDER BY SIRANO"_s, {{u"FISNO"_s, p.key()}}),
                  c.shares);
    }
}

// The produced item's price is the sum of the lines' unit prices, 30 + 45 = 75, and two pieces
// make 150. The first line's quantity of 3 does not enter into it. A rate of 0 counts as 1; a rate
// of 2 doubles the net price to 150 and the TL amount to 300.
TEST_P(SlipSaveTest, AProductionConsumptionPricesTheItemItsProductionProduced)
{
    setParameter(u"UREGIRMALIYET"_s, u"E"_s);
    const struct
    {
        double rate;
        const char *produced;
    } cases[] = {
        // FIYAT, TUTAR, NETFIYAT, TUTARTL of two produced at the lines' 30 + 45.
        {0, "75|150|75|150"},
        {2, "75|150|150|300"},
    };
    // The produced rows, written before the slips take their keys.
    double production = 0;
    // The rows get the keys 9001 and 9002 and the production numbers 1 and 2, with a price of 0
    // that the consumption's save has to replace.
    for (const auto &c : cases) {
        ++production;
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, UREFNO, GC, STOKKOD, MIKTAR, DOVKOD, DOVKUR, FIYAT, TARIH) "
                  "VALUES (:REFNO, 0, :UREFNO, 'G', 'PANO', 2, 'TL', :DOVKUR, 0, :TARIH)"_s,
                  {{u"REFNO"_s, 9000 + production},
                   {u"UREFNO"_s, production},
                   {u"DOVKUR"_s, c.rate},
                   {u"TARIH"_s, dated(2025, 3, 10)}});
    }
    // Starts the numbering again, so each consumption meets the produced row written for the same
    // case.
    production = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        ++production;
        Slip consumption = slip("01", "0051", "");
        set(consumption.header(), "UREFNO", production);
        set(consumption.header(), "ACIKLAMA", u"Pano üretimi"_s);
        addLine(consumption, "VIDA", 3, 30);
        addLine(consumption, "VIDA", 1, 45);
        ASSERT_TRUE(save(consumption)) << qPrintable(messages.lastText());
        EXPECT_EQ(rows(u"SELECT FIYAT, TUTAR, NETFIYAT, TUTARTL FROM STOKHAR WHERE REFNO = :REFNO"_s,
                       {{u"REFNO"_s, 9000 + production}}),
                  QStringList{QLatin1String(c.produced)});
        // One distinct row means that both lines carry the production's number and the same text,
        // which begins with the slip's own key.
        EXPECT_EQ(rows(u"SELECT DISTINCT UREFNO, ACIKLAMA FROM STOKHAR WHERE FISNO = :FISNO"_s,
                       {{u"FISNO"_s, consumption.key()}}),
                  QStringList{QString::number(production) + u'|' + QString::number(consumption.key(), 'f', 0)
                              + u" nolu Pano üretimi"_s});
    }
}

TEST_P(SlipSaveTest, AnInvoiceStampsEachWaybillItInvoices)
{
    exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO) VALUES (101, 'Satış', '120', 'I-101'), "
         "(102, 'Satış', '120', 'I-102'), (103, 'Satış', '120', 'I-103')");
    Slip invoice = slip("04", "0050", "120");
    set(invoice.header(), "EVRAKNO", u"F-9"_s);
    // Waybill 101 is invoiced by two lines and must be stamped like any other, while 103 is on no
    // line and must stay untouched.
    for (const double waybill : {101.0, 102.0, 101.0}) {
        addLine(invoice, "VIDA", 1, 5);
        // Lets the waybill's key be set on a posted line as if the line had come from that
        // document; it is cleared again after each line.
        invoice.document->NoChange = true;
        invoice.lines().edit();
        set(invoice.lines(), "IFISNO", waybill);
        invoice.lines().post();
        invoice.document->NoChange = false;
    }
    ASSERT_TRUE(save(invoice)) << qPrintable(messages.lastText());
    const QString date = invoice.header().fieldByName(u"TARIH"_s).asDateTime().date().toString(Qt::ISODate);
    // COALESCE gives the unstamped 103 readable values, so it appears as 0 and an empty number
    // instead of NULL.
    const QStringList stamps = rows(u"SELECT FISNO, COALESCE(FATFISNO, 0), COALESCE(FATURANO, '') FROM IRSM ORDER BY FISNO"_s);
    const QString key = QString::number(invoice.key(), 'f', 0);
    EXPECT_EQ(stamps, (QStringList{u"101|"_s + key + u"|F-9"_s, u"102|"_s + key + u"|F-9"_s, u"103|0|"_s}));
    // The date is checked apart from the key and number: 101 and 102 have one, 103 does not.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM IRSM WHERE FTARIH IS NOT NULL"_s), 2);
}

} // namespace

// Tests written with TEST_P run only once they are instantiated, so this line is what makes the
// whole set run, on each backend in turn.
VEXA_INSTANTIATE_BACKENDS(SlipSaveTest);
