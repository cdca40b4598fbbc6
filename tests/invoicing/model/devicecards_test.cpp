/*
 * Saves slips with serial numbers and checks the TEKNIKT device cards that the save leaves behind.
 * The fixture prepares settings, parameters, accounts and one stock card; slip() fills a
 * document's header, lines and serials in memory, and save() hands them to the slip editor, after
 * which the tests read TEKNIKT back from the database. The parameter SISAKTAR picks the method
 * that numbers and fills the cards, and SISGARSURE the years of warranty. Accounts, stock and
 * slips stay in the database for the whole test, so the tests that loop over cases clear TEKNIKT
 * and use a new document number each time.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/slips/slipeditor.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipEditor;
using invoicing::SlipOpening;
using invoicing::StockDocument;
using namespace Qt::StringLiterals;

namespace {

QDateTime dated(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// Customer 120 with an address, a boiler (KOMBI) with its group, brand,
/// model, product and B fields; sales invoices of it with serials, saved
/// through the slip's save.
class DeviceCardsTest : public vexa::testing::SessionTest
{
protected:
    // The editor is built on a reference to the document. Both live on the heap, so returning a
    // Slip by value leaves that reference valid, and the editor is declared last so that it is
    // destroyed before the document.
    struct Slip
    {
        std::unique_ptr<StockDocument> document;
        std::unique_ptr<SlipEditor> editor;
        platform::Dataset &header() const { return document->header; }
        platform::Dataset &lines() const { return document->lines; }
    };

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the session or the database.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        session().Bugun = QDate(2024, 3, 10);
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        setParameter(u"SISAKTAR"_s, u"1.Yöntem"_s);
        // The city is longer than the device card's column on purpose: the first test expects
        // "Kırşehir Merkez İlçe" to arrive as "Kırşehir Merkez".
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR, ADRES, SEMT, SEHIR, TELEFON, BOLGEKOD, BAYI) "
             "VALUES ('120', 'Müşteri', 0, 0, 0, 0, 'Çarşı Cad. 5', 'Merkez', 'Kırşehir Merkez İlçe', '555', 'B1', 'Bayi A'), "
             "('320', 'Tedarikçi', 0, 0, 0, 0, '', '', '', '', '', '')");
        // The card's model K-24 and product YOGUSMA differ from the M-LINE and U-LINE that slip()
        // writes on a line, so a device card shows which of the two it was filled from.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI, "
             "SGRUP1, MARKA, UKODU, UALTKODU, B001, B005) VALUES ('KOMBI', 'Kombi', 'ADET', 20, 100, 'TL', 50, 'TL', "
             "'TL', 'S', 'ISITMA', 'Sıcak', 'YOGUSMA', 'K-24', 'b1', 'b5')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('KOMBI', 'ADET', 1)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    QStringList cards() { return rows(u"SELECT SISNO, SERINO, KODU FROM TEKNIKT ORDER BY SISNO"_s); }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// A new slip of `code` on `account`, numbered `number`, shipped on
    /// `shipped` (none when invalid), with one line of KOMBI per list of
    /// serials.
    Slip slip(const char *code, const char *account, const char *number, const QDate &shipped,
              const QList<QStringList> &lineSerials)
    {
        Slip slip;
        slip.document = std::make_unique<StockDocument>(session(), SlipOpening{QLatin1String(code), u"0050"_s});
        slip.editor = std::make_unique<SlipEditor>(session(), *slip.document);
        slip.header().open();
        slip.header().append();
        set(slip.header(), "KODU", QLatin1String(account));
        set(slip.header(), "EVRAKNO", QLatin1String(number));
        set(slip.header(), "TARIH", dated(2024, 3, 10));
        // A new slip is shipped on the working day unless told otherwise.
        set(slip.header(), "SEVKTAR", shipped.isValid() ? QVariant(QDateTime(shipped, QTime(0, 0), QTimeZone::utc())) : QVariant());
        slip.lines().open();
        // The serials are a dataset of their own beside the lines, and have to be open before the
        // loop appends to them.
        slip.document->serials.open();
        for (const QStringList &serials : lineSerials) {
            platform::Dataset &l = slip.lines();
            l.append();
            set(l, "STOKKOD", u"KOMBI"_s);
            // Done before the other fields are set, so that nothing filled in from the stock card
            // replaces the test's own quantity, price and model. The line may have left its edit
            // state afterwards, hence the check that follows.
            slip.document->columnLeft(u"STOKKOD"_s);
            if (!l.isEditing())
                l.edit();
            set(l, "MIKTAR", serials.size());
            set(l, "FIYAT", 100);
            set(l, "MODEL", u"M-LINE"_s);
            set(l, "URUN", u"U-LINE"_s);
            set(l, "BATARYA", u"24 kW"_s);
            set(l, "AKUADET", 2);
            set(l, "AKUGUC", u"12V"_s);
            l.post();
            // REFNO is read once the line is posted, and ties each serial to its line through
            // STHARREFNO. With two lists of serials, each list carries its own line's number.
            const double refno = l.fieldByName(u"REFNO"_s).asFloat();
            for (const QString &serial : serials) {
                platform::Dataset &memory = slip.document->serials;
                memory.append();
                set(memory, "STHARREFNO", refno);
                set(memory, "SERINO", serial);
                memory.post();
            }
        }
        return slip;
    }

    void save(Slip &slip)
    {
        // An aborted save throws, and the reason is in the last message shown. FAIL returns from
        // this helper only, so the calling test goes on to its next statement.
        try {
            slip.editor->save({});
        } catch (const platform::Abort &) {
            FAIL() << "not saved: " << qPrintable(messages.lastText());
        }
    }
};

TEST_P(DeviceCardsTest, TheFirstMethodNumbersNewSerialsOnAndLeavesKnownDevicesAlone)
{
    // One card already holds the serial KNOWN under a number of another form, and one holds the
    // number AB123X##1 under another serial. The first blocks a card by serial, the second blocks
    // a number.
    exec("INSERT INTO TEKNIKT (SISNO, SERINO, KODU) VALUES ('ESKI', 'KNOWN', '999'), ('AB123X##1', 'OTHER', '999')");
    Slip first = slip("04", "120", "F-1", QDate(2024, 3, 15), {{u"AB123"_s, u"CD456"_s}, {u"KNOWN"_s}});
    save(first);
    // Three serials over two lines add two cards: AB123 and CD456 both get the running number 1,
    // while KNOWN keeps its old card with account 999 untouched.
    EXPECT_EQ(cards(), (QStringList{u"AB123##1|AB123|120"_s, u"AB123X##1|OTHER|999"_s, u"CD456##1|CD456|120"_s,
                                    u"ESKI|KNOWN|999"_s}));
    EXPECT_EQ(rows(u"SELECT MOD, UKODU, KAPASITE, AKUADET, AKUGUC, FATNO, ADRES1, SEMT, SEHIR, TELEFON, ALANKOD, BAYI, "
                   "COALESCE(SISTEM, '') FROM TEKNIKT WHERE SISNO = 'AB123##1'"_s),
              QStringList{u"M-LINE|U-LINE|24 kW|2|12V|F-1|Çarşı Cad. 5|Merkez|Kırşehir Merkez|555|B1|Bayi A|"_s})
        << "the line's model and product, the customer's address cut to the card's city width";
    EXPECT_EQ(first.lines().recNo(), 1) << "the lines end on the first";

    // The header is changed so that the second save has something to write; the serials are the
    // same, and now they are known devices.
    first.header().edit();
    set(first.header(), "ACIKLAMA", u"yine"_s);
    save(first);
    EXPECT_EQ(cards().size(), 4) << "saving again makes no second card";

    // The running number is taken past a card that holds it and kept for
    // the next serial of the same save.
    Slip second = slip("04", "120", "F-2", QDate(2024, 3, 15), {{u"AB123X"_s}, {u"EF789"_s}});
    save(second);
    EXPECT_EQ(rows(u"SELECT SISNO FROM TEKNIKT WHERE FATNO = 'F-2' ORDER BY SISNO"_s),
              (QStringList{u"AB123X##2"_s, u"EF789##2"_s}));
}

// A line's serials are numbered in the order they were entered, not in
// serial order: the running number passes the taken AB123X##1 only when
// AB123X comes up, and is kept for the serials after it.
TEST_P(DeviceCardsTest, TheFirstMethodNumbersALinesSerialsInTheOrderTheyWereEntered)
{
    // In the third case AB123X comes first and finds ##1 taken, so the number moves to 2 at once
    // and the three serials after it get 2 as well.
    const struct
    {
        QStringList entered;
        QStringList numbers;
    } cases[] = {
        {{u"AB123"_s, u"CD456"_s, u"AB123X"_s, u"EF789"_s}, {u"AB123##1"_s, u"CD456##1"_s, u"AB123X##2"_s, u"EF789##2"_s}},
        {{u"EF789"_s, u"CD456"_s, u"AB123"_s, u"AB123X"_s}, {u"EF789##1"_s, u"CD456##1"_s, u"AB123##1"_s, u"AB123X##2"_s}},
        {{u"AB123X"_s, u"EF789"_s, u"AB123"_s, u"CD456"_s}, {u"AB123X##2"_s, u"EF789##2"_s, u"AB123##2"_s, u"CD456##2"_s}},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.entered.join(u", "_s)));
        exec("DELETE FROM TEKNIKT");
        exec("INSERT INTO TEKNIKT (SISNO, SERINO, KODU) VALUES ('AB123X##1', 'OTHER', '999')");
        // Only the device cards are cleared between cases, so each slip gets a document number of
        // its own: S-1, S-2, S-3.
        const QByteArray evrakNo = "S-" + QByteArray::number(++number);
        Slip s = slip("04", "120", evrakNo.constData(), QDate(2024, 3, 15), {c.entered});
        save(s);
        // The query has no ORDER BY, so the numbers are looked up by serial and then listed in the
        // order of entry, whatever order the rows come in.
        QHash<QString, QString> numberOf;
        for (const QString &card : rows(u"SELECT SERINO, SISNO FROM TEKNIKT WHERE KODU = '120'"_s))
            numberOf.insert(card.section(u'|', 0, 0), card.section(u'|', 1));
        QStringList numbers;
        for (const QString &serial : c.entered)
            numbers << numberOf.value(serial);
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_P(DeviceCardsTest, TheWarrantyRunsFromTheShipmentAndOnlySalesWithOneMakeCards)
{
    // An empty, unreadable or negative number of years gives two years. One year from 29 February
    // 2024 ends on 28 February 2025, as 2025 has no 29th. The last three rows make no card: no
    // shipping date, a slip of code 03, and a method that is neither of the two.
    const struct
    {
        const char *code, *account, *years, *method;
        QDate shipped;
        const char *warrantyEnd; // empty: no card
    } cases[] = {
        {"04", "120", "", "1.Yöntem", QDate(2024, 3, 15), "2026-03-15"},
        {"04", "120", "3", "1.Yöntem", QDate(2024, 3, 15), "2027-03-15"},
        {"04", "120", "1", "2.Yöntem", QDate(2024, 2, 29), "2025-02-28"},
        {"04", "120", "x", "1.Yöntem", QDate(2024, 3, 15), "2026-03-15"},
        {"04", "120", "-1", "1.Yöntem", QDate(2024, 3, 15), "2026-03-15"},
        {"04", "120", "", "1.Yöntem", QDate(), ""},
        {"03", "320", "", "1.Yöntem", QDate(2024, 3, 15), ""},
        {"04", "120", "", "Yok", QDate(2024, 3, 15), ""},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.years + " " + c.method + " "
                     + c.shipped.toString(Qt::ISODate).toStdString());
        exec("DELETE FROM TEKNIKT");
        setParameter(u"SISGARSURE"_s, QLatin1String(c.years));
        setParameter(u"SISAKTAR"_s, QString::fromUtf8(c.method));
        const QByteArray evrakNo = "G-" + QByteArray::number(++number);
        Slip s = slip(c.code, c.account, evrakNo.constData(), c.shipped, {{u"SN1"_s}});
        save(s);
        const QStringList made = rows(u"SELECT GBITTAR FROM TEKNIKT"_s);
        // An empty string's first character is the terminator, so this is the test for "no card
        // expected".
        if (!*c.warrantyEnd) {
            EXPECT_EQ(made, QStringList());
            continue;
        }
        ASSERT_EQ(made.size(), 1);
        // Read as a date and not as the text that rows() gives, so the comparison doesn't hang on
        // how a backend writes a date or its time part.
        platform::Query q(db(), u"SELECT GBITTAR FROM TEKNIKT"_s);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDateTime().date(), QDate::fromString(QLatin1String(c.warrantyEnd), Qt::ISODate));
    }
}

TEST_P(DeviceCardsTest, TheSecondMethodTakesTheStockCardsCodesAndSkipsAKnownDeviceNumber)
{
    setParameter(u"SISAKTAR"_s, u"2.Yöntem"_s);
    // Here the device number is the serial itself, without a running number. USED is therefore
    // taken although the card that has it carries the serial X.
    exec("INSERT INTO TEKNIKT (SISNO, SERINO, KODU) VALUES ('USED', 'X', '999')");
    Slip s = slip("04", "120", "F-7", QDate(2024, 3, 15), {{u"NEW1"_s, u"USED"_s}});
    save(s);
    // Model, product, group, brand and B fields now come from the stock card, while the capacity,
    // 24 kW, is still the line's. The USED row keeps its empty fields, which shows it was not
    // filled in.
    EXPECT_EQ(rows(u"SELECT SISNO, SERINO, KODU, SISTEM, MARKA, MOD, UKODU, KAPASITE, B001, COALESCE(B002, ''), B005 "
                   "FROM TEKNIKT ORDER BY SISNO"_s),
              (QStringList{u"NEW1|NEW1|120|ISITMA|Sıcak|K-24|YOGUSMA|24 kW|b1||b5"_s, u"USED|X|999||||||||"_s}));
}

} // namespace

// Each TEST_P above runs once per backend through this instantiation.
VEXA_INSTANTIATE_BACKENDS(DeviceCardsTest);
