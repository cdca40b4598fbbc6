/*
 * Runs waybills through their save and deletion against a database and checks what the tables hold
 * afterwards. A test types a header, lines and serials into an in-memory document, saves it
 * through the editor, and reads the stored rows back with SQL, so the expectations don't lean on
 * the document's own state. Refusals and failures surface as platform::Abort, with the text shown
 * to the user kept in the fixture's messages. A waybill is built in order: header first, then
 * lines, then serials, which need the key of their line. Once saved, its header has to be put back
 * into edit before the next change and save. Some tests act between the checks and the
 * transaction, or from a second session, to play another workstation.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybills/save/waybilldeletion.h"
#include "invoicing/waybills/save/waybillsave.h"

#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipEditor;
using invoicing::StockDocument;
using invoicing::WaybillSave;
using namespace Qt::StringLiterals;

namespace {

// Midnight in UTC, so the value doesn't depend on the time zone of the machine that runs the
// tests.
QDateTime dated(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// One waybill without a window: its document, its save and the editor
/// that saves and deletes it as the waybill form's base does.
struct Waybill
{
    // Held by pointer so that its address stays the same when a Waybill is returned by value: the
    // save and the editor are both built on a reference to it. Declared before the editor, it is
    // also destroyed after it, members going in reverse order.
    std::unique_ptr<StockDocument> document;
    // Borrowed: waybill() moves the object itself into the editor, so this pointer must not be
    // deleted here or used after the editor is gone.
    WaybillSave *save = nullptr;
    std::unique_ptr<SlipEditor> editor;

    // The accessors are const but give writable datasets, which lets helpers take a const Waybill
    // and still type into it.
    platform::Dataset &header() const { return document->header; }
    platform::Dataset &lines() const { return document->lines; }
    platform::Dataset &serials() const { return document->serials; }
    // Keys travel as doubles. Where a test prints one with QString::number, the default of six
    // significant digits applies, so the text matches the stored key only while keys stay below a
    // million.
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
};

/// A customer 120 and a supplier 320; screws (VIDA) in pieces and boxes of
/// 12, and a boiler (KOMBI) with its group, brand and codes; depots D1, D2
/// and shelves R1, R2; dollars with a rate; the period of 2025.
class WaybillSaveTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base's SetUp leaves only that function; without this check the
        // seeding below would still run for a skipped test.
        if (IsSkipped())
            return;
        useFormats(session());
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        // The address of 120 comes back as ADRES1 in the device card test, so a change here
        // changes that expectation too.
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR, ADRES, SEMT, SEHIR, TELEFON, BOLGEKOD, BAYI) "
             "VALUES ('120', 'Müşteri', 0, 0, 0, 30, 'Çarşı Cad. 5', 'Merkez', 'Kırşehir', '555', 'B1', 'Bayi A'), "
             "('320', 'Tedarikçi', 0, 0, 0, 0, '', '', '', '', '', '')");
        // Several tests lean on these values: VIDA's empty ALISKATSAYI3 decides the sales price in
        // the purchase test, and KOMBI's group, brand and UALTKODU return in the device card of
        // the second method, while its B001 is expected not to.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI, "
             "ALISKATSAYI3, SGRUP1, MARKA, UKODU, UALTKODU, B001) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S', NULL, '', '', '', '', NULL), "
             "('KOMBI', 'Kombi', 'ADET', 18, 100, 'TL', 50, 'TL', 'TL', 'S', NULL, 'ISITMA', 'Sıcak', 'YOGUSMA', 'K-24', 'b1')");
        // KOLI's 12 against ADET's 1 is what tells a line in boxes from a line in pieces when
        // BCARPAN is read back.
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KOLI', 12), "
             "('KOMBI', 'ADET', 1)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
        exec("INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Raf 1'), ('R2', 'Raf 2')");
        // The currencies are replaced rather than added to, so rows already in the table can't
        // clash with these two.
        db().exec(u"DELETE FROM DOVIZ"_s);
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('USD', 'Dolar')");
        // The rate is dated three days before the session's current day, 10 March 2025, so none
        // exists for the day of the waybills themselves.
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, 36, 36.5)"_s,
                  {{u"T"_s, dated(2025, 3, 7)}});
    }

    // Static and given its session, because SetUp prepares only the fixture's own: a test that
    // opens a second workstation has to call this for that session as well. The waybills' date, 10
    // March 2025, must stay inside the period set here.
    static void useFormats(core::Session &s)
    {
        // Taken by reference so that the assignments reach the session's own formats and not a
        // copy.
        core::Formats &f = s.slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        s.Bugun = QDate(2025, 3, 10);
        s.DonemBaslangic = QDate(2025, 1, 1);
        s.DonemBitis = QDate(2025, 12, 31);
    }

    // The statements hold Turkish letters, so the literal is read as UTF-8; reading it as Latin-1
    // would store other characters.
    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    // The first column of the first row, or -1 when there is no row. No count, quantity or total
    // expected here is negative, so a missing row can't pass for a zero.
    double number(const QString &sql, const platform::SqlParams &params = {})
    {
        platform::Query q(db(), sql);
        q.exec(params);
        return q.next() ? q.value(0).toDouble() : -1;
    }

    /// A new waybill of `kind` on `account`, from depot D1, in `s` (the
    /// test's session when none).
    Waybill waybill(const QString &kind, const char *account, core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        Waybill w;
        w.document = std::make_unique<StockDocument>(in, invoicing::SlipOpening::waybill(kind));
        auto save = std::make_unique<WaybillSave>(in, *w.document);
        // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
        w.save = save.get();
        w.editor = std::make_unique<SlipEditor>(in, *w.document, std::move(save));
        // The header is left in its insert state with account, depot and date filled in; a test
        // may still change any of them before the first save.
        w.header().open();
        w.header().append();
        set(w.header(), "KODU", QLatin1String(account));
        set(w.header(), "DEPOKOD", u"D1"_s);
        set(w.header(), "TARIH", dated(2025, 3, 10));
        w.lines().open();
        w.serials().open();
        return w;
    }

    /// A line typed in; returns its key.
    static double addLine(const Waybill &w, const char *stock, double quantity, double price,
                          const char *counterDepot = "")
    {
        platform::Dataset &l = w.lines();
        l.append();
        set(l, "STOKKOD", QLatin1String(stock));
        // Setting the field is not enough: this call plays the user leaving the stock column. The
        // line may be out of edit afterwards, hence the check that follows, and quantity and price
        // are typed later so that they stand over anything filled in here.
        w.document->columnLeft(u"STOKKOD"_s);
        if (!l.isEditing())
            l.edit();
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        set(l, "DEPOKODK", QLatin1String(counterDepot));
        l.post();
        // Read while the posted line is still the current record. The key is there before the
        // waybill is saved, which lets addSerials tie serials to the line, and the save keeps it.
        return l.fieldByName(u"REFNO"_s).asFloat();
    }

    // One record for each serial, tied to its line by STHARREFNO. The save compares their number
    // with the line's quantity, so a line with serials needs as many as its MIKTAR.
    static void addSerials(const Waybill &w, double line, const QStringList &serials)
    {
        platform::Dataset &memory = w.serials();
        for (const QString &serial : serials) {
            memory.append();
            set(memory, "STHARREFNO", line);
            set(memory, "SERINO", serial);
            memory.post();
        }
    }

    // Goes through the field as typing does, so a check made at entry can refuse the value right
    // here: a discount rate of 150 throws platform::Abort out of this call.
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// Whether the save went through; a refusal or failure was told.
    static bool save(Waybill &w)
    {
        // Only platform::Abort counts as a refusal. Another exception passes through and fails the
        // test instead of looking like an expected false.
        try {
            w.editor->save();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// Whether the deletion went through, as the form deletes.
    bool remove(Waybill &w, core::Session *s = nullptr)
    {
        // Check, row removal and lock must belong to the same workstation, so a waybill opened in
        // a second session has to be deleted with that session passed in.
        core::Session &in = s ? *s : session();
        try {
            // The editor gets the check and the removal of the dependent rows as two callbacks. A
            // false can be the editor's own answer or an Abort thrown on the way; the tests tell
            // them apart only by the message.
            return w.editor->remove([&] { invoicing::checkWaybillDeletion(in, w.header()); },
                                    [&] { invoicing::removeWaybillRows(in, w.header()); });
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// The stored waybill `key` read into a waybill document of `s`, as its
    /// form's entry page shows it.
    Waybill stored(const QString &kind, double key, core::Session *s = nullptr)
    {
        core::Session &in = s ? *s : session();
        Waybill w = waybill(kind, "120", s);
        // waybill() has appended a fresh header for account 120; the insert is dropped so that the
        // stored row can take its place.
        w.header().cancel();
        // Read through the connection of the session asked for, so a second workstation sees what
        // its own connection sees.
        platform::QueryDataset row(in.DBConn);
        row.setSql(u"SELECT * FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        row.open();
        // The header has to be filled first: loadLines takes no key, so the document itself must
        // already say which waybill is meant.
        w.editor->editor().Data2Temp(row);
        w.document->loadLines();
        return w;
    }

    // Putting the header into edit is also what takes the waybill's lock, so it throws
    // platform::Abort while another workstation holds it.
    static void edit(Waybill &w) { w.header().edit(); }
};

TEST_P(WaybillSaveTest, ASaveWritesTheLinesUnderTheWaybillWithItsFollowUpReference)
{
    Waybill w = waybill(u"Satış"_s, "120");
    set(w.header(), "EVRAKNO", u"I-1"_s);
    set(w.header(), "ADRESKOD", u"A1"_s);
    const double first = addLine(w, "VIDA", 2, 5);
    // The first line is still current because the second has not been added yet; done after the
    // next addLine, this would change the wrong line.
    w.lines().edit();
    set(w.lines(), "BIRIM", u"KOLI"_s);
    w.lines().post();
    addLine(w, "VIDA", 1, 5);
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());

    // Account, depot and address code were typed on the header alone and are expected on both
    // lines. FISNO is 0 as long as no invoice has taken the waybill, and BCARPAN is 12 for the
    // line in KOLI and 1 for the one in ADET.
    EXPECT_EQ(rows(u"SELECT IFISNO, FISNO, KAYNAK, GC, FISTURU, KODU, DEPOKOD, ADRESKOD, BCARPAN FROM STOKHAR "
                   "WHERE IFISNO = :IFISNO ORDER BY REFNO"_s,
                   {{u"IFISNO"_s, w.key()}}),
              (QStringList{QString::number(w.key()) + u"|0|I|C|Satış|120|D1|A1|12"_s,
                           QString::number(w.key()) + u"|0|I|C|Satış|120|D1|A1|1"_s}));
    // The key handed out when the line was typed is the one it is stored under.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, first}}), 1);
    // value(0) gives an empty string when no row comes back, so a missing waybill fails the check
    // below instead of reading past the list.
    const QString reference = rows(u"SELECT TAKIPREFNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}).value(0);
    EXPECT_TRUE(reference.startsWith(u"120_"_s)) << qPrintable(reference);
    EXPECT_EQ(reference.size(), 16) << "the account, \"_\" and YYMMDDHHNNSS";
    EXPECT_GT(number(u"SELECT GENTOP FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 0)
        << "totalled before it is written";

    // Saved again, the follow-up reference stays and the lines are not doubled.
    edit(w);
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TAKIPREFNO FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}).value(0), reference);
    // Two lines typed, two rows after two saves: the second save has to find its own rows again by
    // their keys.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :IFISNO"_s, {{u"IFISNO"_s, w.key()}}), 2);
}

// A line's unit takes the factor of the card's unit that the database calls
// equal to it (the line's own check finds it so): letter case ignored with
// the Turkish pairs, "kilo" being "KİLO".
TEST_P(WaybillSaveTest, AUnitTypedInOtherLettersTakesItsFactorByTheTurkishPairs)
{
    exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'KİLO', 1000), ('VIDA', 'KASA', 40)");
    // In Turkish, "kilo" pairs with "KİLO" and "vıda" with "VIDA"; plain case folding would turn
    // "kilo" into "KILO", which is no unit of the card. "kasa" has no such letter and covers
    // ordinary case.
    const struct
    {
        const char *stock;
        const char *unit;
        double factor;
    } cases[] = {{"VIDA", "kilo", 1000}, {"vıda", "KİLO", 1000}, {"VIDA", "Kilo", 1000}, {"VIDA", "kasa", 40}};
    Waybill w = waybill(u"Satış"_s, "120");
    set(w.header(), "EVRAKNO", u"I-1"_s);
    for (const auto &c : cases) {
        addLine(w, "VIDA", 1, 5);
        // The stock code is changed after addLine, without leaving the column again, so the odd
        // spelling stays on the line until the save has to match it.
        w.lines().edit();
        set(w.lines(), "STOKKOD", QString::fromUtf8(c.stock));
        set(w.lines(), "BIRIM", QString::fromUtf8(c.unit));
        w.lines().post();
    }
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    // The unit is stored as it was typed and only the factor comes from the card, so the first row
    // reads "kilo|1000" and not "KİLO|1000".
    QStringList expected;
    for (const auto &c : cases)
        expected << QString::fromUtf8(c.unit) + u'|' + QString::number(c.factor);
    EXPECT_EQ(rows(u"SELECT BIRIM, BCARPAN FROM STOKHAR WHERE IFISNO = :IFISNO ORDER BY REFNO"_s, {{u"IFISNO"_s, w.key()}}),
              expected);
}

TEST_P(WaybillSaveTest, ALineWithATargetDepotKeepsOneCounterpartWithItsSerialsUntilTheDepotGoes)
{
    Waybill w = waybill(u"Satış"_s, "120");
    // The target depot D2 is what makes the save write a second stock row for this line; the other
    // line, without one, must get none.
    const double line = addLine(w, "VIDA", 2, 5, "D2");
    w.lines().edit();
    set(w.lines(), "RAFKODU", u"R1"_s);
    w.lines().post();
    addLine(w, "VIDA", 1, 5);
    addSerials(w, line, {u"S-1"_s, u"S-2"_s});
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    const platform::SqlParams ofWaybill{{u"IFISNO"_s, w.key()}};
    // A counterpart is known by REFNOK, which holds the key of its line. Ordinary lines may have
    // NULL or 0 there, so COALESCE treats both as none.
    const auto counterparts = [&] {
        return rows(u"SELECT REFNOK, DEPOKOD, DEPOKODK, RAFKODU, GC, MIKTAR FROM STOKHAR WHERE IFISNO = :IFISNO "
                    "AND COALESCE(REFNOK, 0) <> 0 ORDER BY REFNO"_s,
                    ofWaybill);
    };
    const auto counterpartSerials = [&] {
        return rows(u"SELECT N.SERINO FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO = N.STHARREFNO "
                    "WHERE H.IFISNO = :IFISNO AND COALESCE(H.REFNOK, 0) <> 0 ORDER BY N.SERINO"_s,
                    ofWaybill);
    };
    // The counterpart mirrors its line: the depots change places, D1 to D2 becoming D2 from D1,
    // and the exit C becomes an entry G, while shelf R1 and quantity 2 stay the same.
    const QStringList one{QString::number(line) + u"|D2|D1|R1|G|2"_s};
    EXPECT_EQ(counterparts(), one);
    EXPECT_EQ(counterpartSerials(), (QStringList{u"S-1"_s, u"S-2"_s}));

    // Two more saves with nothing changed; a counterpart or serial inserted again instead of being
    // matched would show up as an extra row.
    for (int again = 0; again < 2; ++again) {
        edit(w);
        ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    }
    EXPECT_EQ(counterparts(), one);
    EXPECT_EQ(counterpartSerials(), (QStringList{u"S-1"_s, u"S-2"_s}));

    edit(w);
    // Goes back to the line with the target depot, the first one added, since the saves may have
    // left another line current.
    w.lines().first();
    w.lines().edit();
    set(w.lines(), "DEPOKODK", QString());
    w.lines().post();
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    EXPECT_EQ(counterparts(), QStringList());
    EXPECT_EQ(counterpartSerials(), QStringList());
    // Only the counterpart's copies of the serials go; the two typed for the line itself must
    // survive.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR_SNO WHERE STHARREFNO = :LINE"_s, {{u"LINE"_s, line}}), 2);
}

TEST_P(WaybillSaveTest, EachRefusalStopsTheSaveWithItsMessageAndNothingStored)
{
    // Holds the number I-9 under the same kind for the duplicate case. The counts below ask for
    // the new waybill's key, so this row doesn't disturb them.
    exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO) VALUES (900, 'Satış', '120', 'I-9')");
    // Each `make` receives a new waybill with account, depot and date set and spoils one thing in
    // it, so the message can be traced to a single cause.
    const struct
    {
        const char *what;
        std::function<void(Waybill &)> make;
        QString message;
    } cases[] = {
        {"a quantity of 0",
         [](Waybill &w) {
             addLine(w, "VIDA", 1, 5);
             // NoChange holds back the reactions to a typed value, so the zero is posted as it
             // stands and it is the save that has to refuse it. It is switched back before the
             // save.
             w.document->NoChange = true;
             w.lines().edit();
             set(w.lines(), "MIKTAR", 0);
             w.lines().post();
             w.document->NoChange = false;
         },
         u"Stok hareket bilgilerinde eksik var"_s},
        {"no lines", [](Waybill &) {}, u"Hareket girilmemiş"_s},
        {"the depot as its target",
         [](Waybill &w) {
             set(w.header(), "DEPOKODK", u"D1"_s);
             addLine(w, "VIDA", 1, 5);
         },
         u"Depo kodları aynı olamaz"_s},
        {"no depot at all, told to give one",
         [](Waybill &w) {
             // The target depot was never set, so once the depot is emptied the two are equal.
             // That is why the message about equal depots comes first, with the request for a
             // depot as its second line.
             addLine(w, "VIDA", 1, 5);
             set(w.header(), "DEPOKOD", QString());
         },
         u"Depo kodları aynı olamaz\r\nDepo kodu giriniz"_s},
        {"a number the kind has",
         [](Waybill &w) {
             set(w.header(), "EVRAKNO", u"I-9"_s);
             addLine(w, "VIDA", 1, 5);
         },
         u"Aynı evrak no mevcut"_s},
        {"a required line field left blank",
         [this](Waybill &w) {
             setParameter(u"IRSHNOTNULL"_s, u"ACIKLAMA;"_s);
             addLine(w, "VIDA", 1, 5);
         },
         u"\"Açıklama\" alanı boş geçilemez.\r\nİşleme devam edemezsiniz."_s},
        {"serials fewer than the quantity",
         [](Waybill &w) {
             // One serial for a quantity of 2.
             addSerials(w, addLine(w, "VIDA", 2, 5), {u"S-1"_s});
         },
         u"Miktardan farklı sayıda seri numarası girişi yapılmış"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Waybill w = waybill(u"Satış"_s, "120");
        // One of the cases makes a field required. Without this reset the cases after it would be
        // refused for the blank description instead of for their own fault.
        setParameter(u"IRSHNOTNULL"_s, QString());
        c.make(w);
        EXPECT_FALSE(save(w));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :IFISNO"_s, {{u"IFISNO"_s, w.key()}}), 0);
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 0);
        // A refused waybill stays in edit, so the user can correct it and save again.
        EXPECT_TRUE(w.header().isEditing());
    }
}

TEST_P(WaybillSaveTest, AWaybillTakingMoreThanTheBalanceIsRefusedInsideItsSaveWithNothingWritten)
{
    setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
    // Writes a stock movement straight into the table, past every check. It carries no IFISNO, so
    // the counts of a waybill's own lines leave it out.
    const auto move = [&](double refNo, const char *gc, double quantity) {
        exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, FISTURU, TARIH) "
             "VALUES (:REFNO, 'VIDA', 'D1', :GC, :MIKTAR, 1, 'Alış', :TARIH)",
             {{u"REFNO"_s, refNo}, {u"GC"_s, QLatin1String(gc)}, {u"MIKTAR"_s, quantity}, {u"TARIH"_s, dated(2025, 3, 1)}});
    };
    // The opening stock: 10 pieces in D1 and nothing in D2.
    move(9001, "G", 10);
    // `available` is the balance the message must quote, before the waybill's own lines: 10 when
    // two lines of 6 ask for 12, 10 - 5 = 5 when 6 are asked after the sale in between, and 0 for
    // D2.
    const struct
    {
        const char *what;
        QString kind;
        const char *account, *counterDepot;
        QList<double> lines;
        double soldMeanwhile;
        const char *available;
    } cases[] = {
        // Each line passes the check before the save; together they do not.
        {"two lines of 6", u"Satış"_s, "120", "", {6, 6}, 0, "10"},
        // Another workstation sells 5 after the checks, before the save's transaction.
        {"6 once 5 are sold meanwhile", u"Satış"_s, "120", "", {6}, 5, "5"},
        // A purchase into D1 from D2 takes its counterpart out of D2, which holds nothing.
        {"an entry whose counterpart leaves an empty depot", u"Alış"_s, "320", "D2", {5}, 0, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Waybill w = waybill(c.kind, c.account);
        for (const double quantity : c.lines)
            addLine(w, "VIDA", quantity, 5, c.counterDepot);
        // Cleared here so that the count of one message below covers the save alone and nothing
        // shown while the lines were typed.
        messages.clear();
        // The editor is called directly, not through save(), because the callback is needed: it
        // runs between the checks and the transaction, which is where the other sale slips in.
        EXPECT_THROW(w.editor->save([&] {
            if (c.soldMeanwhile > 0)
                move(9002, "C", c.soldMeanwhile);
        }),
                     platform::Abort);
        EXPECT_EQ(messages.lastText(), u"Stok Kod: VIDA\r\nEksi bakiye veriyor.\r\nMevcut bakiye: "_s + QLatin1String(c.available));
        EXPECT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :IFISNO"_s, {{u"IFISNO"_s, w.key()}}), 0);
        // The whole table can be counted because no waybill of this test has been stored up to
        // here.
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM"_s), 0);
        EXPECT_TRUE(w.header().isEditing()) << "the waybill stays in edit";
        // Takes back the sale made in between, so the next case starts again from 10; in the other
        // cases it deletes nothing.
        exec("DELETE FROM STOKHAR WHERE REFNO = 9002");
    }

    // What is there may all go, and the waybill saved again counts its lines once.
    Waybill w = waybill(u"Satış"_s, "120");
    // 6 + 4 uses up the 10 exactly, and a balance of 0 is allowed.
    addLine(w, "VIDA", 6, 5);
    addLine(w, "VIDA", 4, 5);
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    // On this second save the stock already stands at 0 because of the waybill's own lines.
    // Counted again on top of that they would come to -10 and be refused, so its stored rows must
    // be left out of the balance.
    edit(w);
    set(w.header(), "ACIKLAMA", u"İkinci kayıt"_s);
    EXPECT_TRUE(save(w)) << qPrintable(messages.lastText());
    EXPECT_EQ(number(u"SELECT SUM(MIKTAR) FROM STOKHAR WHERE IFISNO = :IFISNO"_s, {{u"IFISNO"_s, w.key()}}), 10);
}

// As a slip's: a number completed from a typed prefix that another
// workstation stores first is taken again, and the waybill shows it.
TEST_P(WaybillSaveTest, AProposedNumberStoredMeanwhileIsTakenAgain)
{
    auto other = newSession(u"8"_s);
    useFormats(*other);
    Waybill mine = waybill(u"Satış"_s, "120");
    Waybill theirs = waybill(u"Satış"_s, "120", other.get());
    // Both workstations type the same prefix while nothing is stored, so both are offered I-1.
    for (Waybill *w : {&mine, &theirs}) {
        set(w->header(), "EVRAKNO", u"I-"_s);
        addLine(*w, "VIDA", 1, 5);
    }
    ASSERT_EQ(mine.header().fieldByName(u"EVRAKNO"_s).asString(), u"I-1"_s);
    bool theirsSaved = false;
    // Their save runs inside mine, after my checks and before my transaction, and takes I-1. Mine
    // must then move on to I-2 without stopping; `theirsSaved` proves that the callback really
    // ran.
    EXPECT_NO_THROW(mine.editor->save([&] { theirsSaved = save(theirs); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(theirsSaved) << qPrintable(messages.lastText());
    EXPECT_EQ(mine.header().fieldByName(u"EVRAKNO"_s).asString(), u"I-2"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE EVRAKNO IN ('I-1', 'I-2')"_s), 2);
}

// As a slip's: a discount rate outside 0 … 100 is refused as it is typed
// and at the save, naming the line.
TEST_P(WaybillSaveTest, ADiscountRateOutsideItsBoundsIsRefusedAtEntryAndAtTheSave)
{
    Waybill discounted = waybill(u"Satış"_s, "120");
    set(discounted.header(), "EVRAKNO", u"I-9"_s);
    addLine(discounted, "VIDA", 1, 5);
    discounted.lines().edit();
    messages.clear();
    // At entry the message stands alone; the save below puts the line's number and stock code in
    // front of it.
    EXPECT_THROW(set(discounted.lines(), "ISKONTO", 150), platform::Abort);
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::DiscountRateOutOfRange});
    // The line is still in edit after the refused value. With NoChange set the same 150 is
    // accepted and posted, so the save meets a rate that entry would have stopped.
    discounted.document->NoChange = true;
    set(discounted.lines(), "ISKONTO", 150);
    discounted.lines().post();
    discounted.document->NoChange = false;
    EXPECT_FALSE(save(discounted));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"1. satır (VIDA): "_s + invoicing::messages::DiscountRateOutOfRange});
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE EVRAKNO = 'I-9'"_s), 0);
}

TEST_P(WaybillSaveTest, TheEWaybillQuestionAndTheShipmentBlockComeBeforeAnythingIsWritten)
{
    // Both accounts are marked, so the purchase below stays without a question because of its kind
    // and not because of its account.
    exec("UPDATE KART SET EIRSKES = '1' WHERE KODU IN ('120', '320')");
    for (const QString &kind : {u"Satış"_s, u"İade verilen"_s}) {
        SCOPED_TRACE(qPrintable(kind));
        Waybill w = waybill(kind, "120");
        set(w.header(), "EIRSKES", u"0"_s);
        addLine(w, "VIDA", 1, 5);
        messages.clear();
        // The answer has to be set before the save that asks. No ends the save with nothing
        // stored; the waybill stays in edit, so the same one can be saved again with Yes.
        messages.answer(core::mesajSonucu::Hayir);
        EXPECT_FALSE(save(w));
        EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::EWaybillCustomer});
        EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 0);
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_TRUE(save(w)) << qPrintable(messages.lastText());
    }
    // A purchase, and a waybill that is an e-waybill itself, ask nothing.
    Waybill purchase = waybill(u"Alış"_s, "320");
    set(purchase.header(), "EIRSKES", u"0"_s);
    addLine(purchase, "VIDA", 1, 5);
    messages.clear();
    EXPECT_TRUE(save(purchase)) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.shown().isEmpty());

    exec("UPDATE KART SET SEVKENGEL = 'E' WHERE KODU = '120'");
    Waybill blocked = waybill(u"Satış"_s, "120");
    set(blocked.header(), "EIRSKES", u"1"_s);
    // This waybill is an e-waybill itself, so the question doesn't arise and the shipment block
    // alone can stop it.
    addLine(blocked, "VIDA", 1, 5);
    EXPECT_FALSE(save(blocked));
    EXPECT_EQ(messages.lastText(), u"Müşterinin sevk engeli vardır, devam edemezsiniz."_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, blocked.key()}}), 0);
}

TEST_P(WaybillSaveTest, ASaleCountsItsWholeTotalAgainstTheRiskOnEverySave)
{
    exec("UPDATE KART SET RISKLIMITI = 800, RISKIRSISLEM = '2' WHERE KODU = '120'");
    Waybill over = waybill(u"Satış"_s, "120");
    // With 18 % VAT on top, a net price of 1000 / 1.18 gives a total of 1,000, over the limit of
    // 800 though the net price of about 847 is closer to it.
    addLine(over, "VIDA", 1, 1000 / 1.18);
    EXPECT_FALSE(save(over));
    EXPECT_EQ(messages.lastText(), u"Bakiye risk limitini aştı. Kayıt yapamazsınız."_s);

    Waybill within = waybill(u"Satış"_s, "120");
    addLine(within, "VIDA", 1, 600 / 1.18);
    // 600 fits under 800 each time only if the stored total is not added to the new one: 600 + 600
    // would be refused on the second save.
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        if (time > 1)
            edit(within);
        EXPECT_TRUE(save(within)) << qPrintable(messages.lastText());
    }
    // 600 / 1.18 has no finite decimal form, so the total is compared to within a hundredth.
    EXPECT_NEAR(number(u"SELECT GENTOP FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, within.key()}}), 600, 0.01);
    // Raised to 1,000 it is refused: its stored 600 is no credit.
    edit(within);
    // If the stored 600 were taken off, 1,000 - 600 = 400 would pass under 800; the refusal shows
    // that the whole new total is measured.
    within.lines().edit();
    set(within.lines(), "FIYAT", 1000 / 1.18);
    within.lines().post();
    EXPECT_FALSE(save(within));
    EXPECT_EQ(messages.lastText(), u"Bakiye risk limitini aştı. Kayıt yapamazsınız."_s);
    within.header().cancel();

    // A purchase meets no risk.
    exec("UPDATE KART SET RISKLIMITI = 0, RISKIRSISLEM = '2' WHERE KODU = '320'");
    Waybill purchase = waybill(u"Alış"_s, "320");
    addLine(purchase, "VIDA", 1, 1000);
    EXPECT_TRUE(save(purchase)) << qPrintable(messages.lastText());
}

TEST_P(WaybillSaveTest, APurchaseWritesItsNetPriceWithVatToTheCard)
{
    setParameter(u"AFIYATDEGIRS2"_s, u"İskontolu+Kdv"_s);
    setParameter(u"SATFIYATDEGORAN"_s, u"E"_s);
    Waybill w = waybill(u"Alış"_s, "320");
    // 100 with 18 % VAT makes 118 for GIRFIYAT. Neither expected price equals the card's seeded 2
    // and 4, so both must have been written by this save.
    addLine(w, "VIDA", 1, 100);
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    // The card's coefficient is empty: the sales price is the net price.
    EXPECT_EQ(rows(u"SELECT GIRFIYAT, SATFIYAT FROM STOK WHERE STOKKOD = 'VIDA'"_s), QStringList{u"118|100"_s});
}

TEST_P(WaybillSaveTest, AFailedWriteLeavesLinesCounterpartsSerialsAndDevicesAsTheyWere)
{
    setParameter(u"SISAKTAR"_s, u"2.Yöntem"_s);
    Waybill w = waybill(u"Satış"_s, "120");
    set(w.header(), "SEVKTAR", dated(2025, 3, 10));
    // Sent to D2 so that a counterpart with its own copy of the serial exists and can be checked
    // as well.
    const double line = addLine(w, "KOMBI", 1, 100, "D2");
    addSerials(w, line, {u"AB1"_s});
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    const platform::SqlParams ofWaybill{{u"IFISNO"_s, w.key()}};
    // One text per serial of the line and of its counterpart, with price and REFNOK, followed by
    // the device cards, so one comparison covers all four kinds of rows.
    const auto stored = [&] {
        return rows(u"SELECT H.FIYAT, COALESCE(H.REFNOK, 0), N.SERINO FROM STOKHAR H JOIN STOKHAR_SNO N "
                    "ON N.STHARREFNO = H.REFNO WHERE H.IFISNO = :IFISNO ORDER BY H.REFNO"_s,
                    ofWaybill)
               + rows(u"SELECT SISNO FROM TEKNIKT ORDER BY SISNO"_s);
    };
    const QStringList before = stored();
    // The line, its counterpart and one device card. Without this, two empty lists would compare
    // equal below and prove nothing.
    ASSERT_EQ(before.size(), 3);

    // The new price and the new serial would each show in the stored rows, so anything left behind
    // by the failed save breaks the comparison.
    edit(w);
    w.lines().edit();
    set(w.lines(), "FIYAT", 120);
    w.lines().post();
    w.serials().first();
    w.serials().edit();
    set(w.serials(), "SERINO", u"AB9"_s);
    w.serials().post();
    // The header's row is gone when its write comes, the last step.
    exec("DELETE FROM IRSM WHERE FISNO = :FISNO", {{u"FISNO"_s, w.key()}});
    EXPECT_FALSE(save(w));
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    // The header comes last, so the other rows have been written by the time it fails; they can
    // match `before` only if the whole transaction is rolled back.
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(w.header().isEditing());
}

TEST_P(WaybillSaveTest, ASecondWorkstationIsToldWhoHoldsTheWaybillAndCannotChangeOrDeleteIt)
{
    Waybill mine = waybill(u"Satış"_s, "120");
    addLine(mine, "VIDA", 1, 5);
    ASSERT_TRUE(save(mine)) << qPrintable(messages.lastText());
    edit(mine);
    ASSERT_TRUE(mine.editor->editor().holdsLock());

    auto other = newSession(u"8"_s);
    useFormats(*other);
    // Loading the waybill needs no lock; only edit and deletion are refused while the first
    // workstation holds it.
    Waybill theirs = stored(u"Satış"_s, mine.key(), other.get());
    EXPECT_THROW(theirs.header().edit(), platform::Abort);
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.lastText().contains(u"7"_s)) << "names the holder";
    // Deletion meets the same lock, and the row must still be there afterwards.
    EXPECT_FALSE(remove(theirs, other.get()));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, mine.key()}}), 1);

    // Once the first one has saved, the second may.
    ASSERT_TRUE(save(mine));
    // The waybill loaded earlier can go into edit without being opened again, since the save gave
    // up the first workstation's lock.
    theirs.header().edit();
    EXPECT_TRUE(theirs.editor->editor().holdsLock());
}

TEST_P(WaybillSaveTest, AnInvoicedWaybillRefusesItsSaveAndDeletionWhileTheInvoiceExists)
{
    Waybill w = waybill(u"Satış"_s, "120");
    addLine(w, "VIDA", 1, 5);
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    // Another workstation invoices it meanwhile.
    exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU) VALUES (700, 'Satış', '120')");
    // The invoice is linked on both sides, by FATFISNO on the header and FISNO on the lines. It is
    // done in SQL, so the open waybill `w` still knows nothing of it and the save has to look in
    // the database.
    exec("UPDATE IRSM SET FATFISNO = 700 WHERE FISNO = :FISNO", {{u"FISNO"_s, w.key()}});
    exec("UPDATE STOKHAR SET FISNO = 700 WHERE IFISNO = :FISNO", {{u"FISNO"_s, w.key()}});

    // Going into edit is still allowed; the refusal comes at the save, and the stored quantity
    // must stay 1.
    edit(w);
    w.lines().edit();
    set(w.lines(), "MIKTAR", 3);
    w.lines().post();
    EXPECT_FALSE(save(w));
    EXPECT_EQ(messages.lastText(), u"Bu irsaliye faturalaştırılmış değişiklik yapılamaz"_s);
    EXPECT_EQ(number(u"SELECT MIKTAR FROM STOKHAR WHERE IFISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 1);
    // Ends this document's edit before a second one for the same waybill tries the deletion.
    w.header().cancel();

    Waybill invoiced = stored(u"Satış"_s, w.key());
    EXPECT_FALSE(remove(invoiced));
    EXPECT_EQ(messages.lastText(), u"İrsaliye faturalaştırılmış iptal edilemez"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 1);
    EXPECT_FALSE(invoiced.editor->editor().holdsLock()) << "the refusal gives the lock back";

    // Its invoice gone (FATFISNO left behind), it may be deleted.
    exec("DELETE FROM STKFIS WHERE FISNO = 700");
    // The same document that was refused is used again, so the refusal must have left it fit for
    // another try.
    EXPECT_TRUE(remove(invoiced)) << qPrintable(messages.lastText());
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}}), 0);
}

TEST_P(WaybillSaveTest, DeletionReleasesWhatTheWaybillDeliveredAndLeavesItsEvent)
{
    exec("INSERT INTO SIPM (SIPNO, FISTURU, KAPALI) VALUES (1, 'Alınan', 'H')");
    exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, BIRIM, BCARPAN, TESLIMEDILEN, KAPALI) VALUES "
         "(11, 1, 'VIDA', 10, 'ADET', 1, 0, 'H')");
    exec("INSERT INTO TALEP (REFNO, STOKKOD, MIKTAR, KARSILANAN, KAPALI) VALUES (21, 'VIDA', 4, 0, 'H')");
    Waybill w = waybill(u"Satış"_s, "120");
    addLine(w, "VIDA", 10, 5, "D2");
    w.lines().edit();
    set(w.lines(), "SIPHNO", 11);
    w.lines().post();
    addLine(w, "VIDA", 4, 5);
    w.lines().edit();
    set(w.lines(), "TALEPNO", 21);
    w.lines().post();
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    // 10 delivered closes the order line. The line's counterpart in D2 moves another 10 but must
    // not count, or this would read 20.
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI FROM SIPH WHERE SIPHNO = 11"_s), QStringList{u"10|E"_s});
    EXPECT_EQ(rows(u"SELECT KARSILANAN FROM TALEP WHERE REFNO = 21"_s), QStringList{u"4"_s});

    // A line of an order or a request stays; the whole waybill can go.
    edit(w);
    // The messages below follow the order of the lines: the first belongs to the order, the second
    // to the request. A refused deletion leaves the record in place, so next() moves on to the
    // other line.
    w.lines().first();
    for (const char *message : {"Sipariş bağlantısı var", "Talep bağlantısı var"}) {
        EXPECT_THROW(w.lines().deleteRecord(), platform::Abort);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(message));
        w.lines().next();
    }
    EXPECT_EQ(w.lines().recordCount(), 2);
    w.header().cancel();

    const platform::SqlParams key{{u"FISNO"_s, w.key()}};
    // In both tables the second row is a control: another waybill's number in ARZ, and the same
    // number under another DOSYA in KAYITONAYEF. Deletion must leave these alone.
    exec("INSERT INTO ARZ (AFIS, IREFNO, AKTAR) VALUES (1, :FISNO, 'E'), (2, 999, 'E')", key);
    exec("INSERT INTO KAYITONAYEF (REFNO, DOSYA, FISNO) VALUES (1, 'IRSM', :FISNO), (2, 'STKFIS', :FISNO)", key);
    Waybill shown = stored(u"Satış"_s, w.key());
    ASSERT_TRUE(remove(shown)) << qPrintable(messages.lastText());

    // The delivered quantity goes back to 0 and the closed order line is open again.
    EXPECT_EQ(rows(u"SELECT TESLIMEDILEN, KAPALI FROM SIPH WHERE SIPHNO = 11"_s), QStringList{u"0|H"_s});
    EXPECT_EQ(rows(u"SELECT KARSILANAN FROM TALEP WHERE REFNO = 21"_s), QStringList{u"0"_s});
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :FISNO"_s, key), 0) << "counterparts too";
    // The ARZ row is kept but let go: its IREFNO becomes 0 and AKTAR is emptied.
    EXPECT_EQ(rows(u"SELECT AFIS, IREFNO, COALESCE(AKTAR, '') FROM ARZ ORDER BY AFIS"_s),
              (QStringList{u"1|0|"_s, u"2|999|E"_s}));
    EXPECT_EQ(rows(u"SELECT DOSYA FROM KAYITONAYEF WHERE FISNO = :FISNO"_s, key), QStringList{u"STKFIS"_s});
    EXPECT_EQ(rows(u"SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI WHERE DOSYA = 'SERIRSM'"_s),
              QStringList{u"SERIRSM|D|OLDFISNO="_s + QString::number(w.key()) + u"|FişTür: Satış,Tarih: 10.03.2025,Müş.K: 120"_s});
}

TEST_P(WaybillSaveTest, ASaleWithADispatchDateMakesItsDeviceCardsOnce)
{
    setParameter(u"SISAKTAR"_s, u"1.Yöntem"_s);
    exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('BOYLER', 'M-1', 'Model'), ('BRULOR', 'U-1', 'Ürün')");
    Waybill w = waybill(u"Satış"_s, "120");
    // Two pieces need two serials, or the save refuses; each serial gets a device card of its own.
    const double line = addLine(w, "KOMBI", 2, 100);
    w.lines().edit();
    set(w.lines(), "MODEL", u"M-1"_s);
    set(w.lines(), "URUN", u"U-1"_s);
    w.lines().post();
    addSerials(w, line, {u"AB1"_s, u"AB2"_s});
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT SISNO FROM TEKNIKT"_s), QStringList()) << "no dispatch date";

    edit(w);
    set(w.header(), "SEVKTAR", dated(2024, 2, 29));
    set(w.header(), "FATURANO", u"F-7"_s);
    set(w.header(), "FTARIH", dated(2025, 3, 12));
    // The first pass makes the cards, since the header is already in edit with its dispatch date;
    // the second must find them and add none.
    for (int time = 0; time < 2; ++time) {
        if (time)
            edit(w);
        ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    }
    // 24 months on from 29 February 2024, the invoice's number and date.
    EXPECT_EQ(rows(u"SELECT SISNO, SERINO, KODU, MOD, UKODU, FATNO, YEAR(GBITTAR), MONTH(GBITTAR), DAY(GBITTAR), "
                   "DAY(FATTAR), ADRES1 FROM TEKNIKT ORDER BY SISNO"_s),
              (QStringList{u"AB1##1|AB1|120|M-1|U-1|F-7|2026|2|28|12|Çarşı Cad. 5"_s,
                           u"AB2##1|AB2|120|M-1|U-1|F-7|2026|2|28|12|Çarşı Cad. 5"_s}));

    // None for a consignment, nor by the second method without the date.
    setParameter(u"SISAKTAR"_s, u"2.Yöntem"_s);
    // Each case lacks one condition: the consignment has the date but is the wrong kind, the sale
    // is the right kind but has no date. The count therefore stays at the 2 cards made above.
    for (const QString &kind : {u"Konsinye çıkış"_s, u"Satış"_s}) {
        SCOPED_TRACE(qPrintable(kind));
        Waybill other = waybill(kind, "120");
        if (kind == u"Konsinye çıkış"_s)
            set(other.header(), "SEVKTAR", dated(2025, 3, 10));
        addSerials(other, addLine(other, "KOMBI", 1, 100), {u"CD1"_s});
        ASSERT_TRUE(save(other)) << qPrintable(messages.lastText());
    }
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM TEKNIKT"_s), 2);

    // The second method numbers the card by the serial and the waybill's own number and date.
    Waybill second = waybill(u"Satış"_s, "120");
    set(second.header(), "EVRAKNO", u"I-5"_s);
    set(second.header(), "SEVKTAR", dated(2025, 3, 10));
    addSerials(second, addLine(second, "KOMBI", 1, 100), {u"EF1"_s});
    ASSERT_TRUE(save(second)) << qPrintable(messages.lastText());
    // No model is typed on this line, so MOD shows the card's K-24 where the first method test had
    // M-1 from the line. SISNO is the bare serial, and the stock card's B001 is not carried over.
    EXPECT_EQ(rows(u"SELECT SISNO, SISTEM, MARKA, MOD, FATNO, DAY(FATTAR), COALESCE(B001, '') FROM TEKNIKT "
                   "WHERE SERINO = 'EF1'"_s),
              QStringList{u"EF1|ISITMA|Sıcak|K-24|I-5|10|"_s});
}

} // namespace

// A TEST_P suite runs only once it is instantiated; this runs every test above for each database
// backend.
VEXA_INSTANTIATE_BACKENDS(WaybillSaveTest);
