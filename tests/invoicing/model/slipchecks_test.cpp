/*
 * Tests the checks that run before a stock slip is saved: which slips pass, which message stops
 * the others, and in what order the checks speak. A test builds a valid slip through the
 * document's normal handlers, breaks it with those handlers silenced, runs the checks and compares
 * the recorded messages with the expected ones. The database, the session's right switches, the
 * parameters and the queued answers are shared by all slips within a test, so loops over cases
 * have to undo what one case switched on before the next begins.
 */
#include "invoicing/slips/slipchecks.h"

#include "invoicing/documents/nochangescope.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
namespace messages = invoicing::messages;
using invoicing::SlipOpening;
using invoicing::StockDocument;

namespace {

// Midnight in UTC, so the day does not depend on the time zone of the machine that runs the tests.
QDateTime slipDay(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

// The tail of the question about an unknown code. The cases put the code and a blank line in front
// of it, as in "YOK", two line breaks and this text, so its leading space belongs to the match.
const QString MissingCode = QStringLiteral(" Kod bulunamadı. Yeni Kayıt?");

/// User "7" in the period of 2025; a customer 120 and a supplier 320,
/// screws (VIDA, a material) and fitting (MONTAJ, a service), depots D1
/// and D2, shelf R1, dollars at 36. Every check of the firm is off.
class SlipChecksTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base set-up does not leave this method, so it has to be asked for
        // before the session is used.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = QStringLiteral("TL");
        session().Bugun = QDate(2025, 3, 10);
        // Both ends matter to the period cases: 31 December 2024, used there, is the last day
        // outside.
        session().DonemBaslangic = QDate(2025, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        exec("INSERT INTO KART (KODU, FIRMA, EFATKES) VALUES ('120', 'Müşteri', '0'), ('320', 'Tedarikçi', '0')");
        // STOKTIPI tells the two items apart: VIDA is 'S' and MONTAJ is 'H', and the expense
        // invoice of kind 16 accepts only the latter.
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) VALUES "
             "('VIDA', 'Vida', 'ADET', 18, 10, 'TL', 5, 'TL', 'TL', 'S'), "
             "('MONTAJ', 'Montaj', 'SAAT', 18, 50, 'TL', 0, 'TL', 'TL', 'H')");
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('MONTAJ', 'SAAT', 1)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube')");
        exec("INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Raf 1')");
        // Emptied first, so that the two currencies inserted next are the only ones and cannot
        // collide with rows already there.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('USD', 'Dolar')");
        // The rate is dated 7 March, three days before the session's day, so there is none for the
        // day itself.
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, 36, 36.5)"),
                  {{QStringLiteral("T"), slipDay(2025, 3, 7)}});
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    // Writes the field and nothing more; bringing the record into an editable state is left to the
    // caller.
    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }
    static QString text(const platform::Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }

    /// A new slip of `code` on `account` numbered "A-1", with one line of 2
    /// VIDA at 10 (on a transfer from D1 to D2), totalled.
    std::unique_ptr<StockDocument> slip(const char *code = "04", const char *objectCode = "0050",
                                        const char *account = "120")
    {
        // The header is opened and appended before the lines are opened, and its fields are
        // written without the NoChange scope, unlike in put(). The header stays unposted, so the
        // slip still counts as new when the checks run.
        auto d = std::make_unique<StockDocument>(session(), SlipOpening{QLatin1String(code), QLatin1String(objectCode)});
        d->header.open();
        d->header.append();
        set(d->header, "KODU", QLatin1String(account));
        set(d->header, "EVRAKNO", QStringLiteral("A-1"));
        set(d->header, "DEPOKOD", QStringLiteral("D1"));
        if (QLatin1String(code) == QLatin1String("14"))
            set(d->header, "DEPOKODK", QStringLiteral("D2"));
        d->lines.open();
        // Kind 16 is always opened with object code 0053 and needs a service on its line; a
        // material there is one of the refused cases. The comparison is by content, since one side
        // is a QLatin1String.
        addLine(*d, objectCode == QLatin1String("0053") ? "MONTAJ" : "VIDA");
        // Totals are worked out after the line is posted. The risk check depends on the GENTOP
        // this leaves in the header.
        d->retotal();
        return d;
    }

    void addLine(StockDocument &d, const char *stock)
    {
        d.lines.append();
        set(d.lines, "STOKKOD", QLatin1String(stock));
        // Stands for the user leaving the stock column. No price is written here, so the line's
        // price of 10 comes from the item's card by way of the document.
        d.columnLeft(QStringLiteral("STOKKOD"));
        // Leaving the column may have ended the edit, and the quantity needs an editable line.
        if (!d.lines.isEditing())
            d.lines.edit();
        set(d.lines, "MIKTAR", 2);
        d.lines.post();
    }

    /// Writes what the checks see as the user or a conversion left it,
    /// without the document's handlers.
    static void put(StockDocument &d, platform::Dataset &dataset, const char *field, const QVariant &value)
    {
        // Lasts to the end of the method, so that the edit, the write and the post all run under
        // it.
        const invoicing::NoChangeScope quiet(d.NoChange);
        // Only a line is put into edit and posted, and it is the current one, so move the cursor
        // first. The header stays in the insert it was opened with: posting it would end its state
        // as a new slip, which the shipment block depends on.
        const bool line = &dataset == &d.lines;
        if (line)
            dataset.edit();
        set(dataset, field, value);
        if (line)
            dataset.post();
    }

    /// Every value of the header and the lines, to show that a check
    /// leaves them as they were.
    static QVariantList values(StockDocument &d)
    {
        // One flat list, the header's fields followed by those of the lines, so a line added or
        // removed also makes two lists unequal.
        QVariantList all;
        for (int i = 0; i < d.header.fieldCount(); ++i)
            all << d.header.field(i).value();
        // Record numbers start at 1. Reading by number avoids stepping through the lines, which
        // would disturb the current line that some tests look at.
        for (int recNo = 1; recNo <= d.lines.recordCount(); ++recNo)
            for (int i = 0; i < d.lines.fieldCount(); ++i)
                all << d.lines.valueAt(recNo, i);
        return all;
    }

    /// The parameters the cases switch on, off again.
    void resetParameters()
    {
        // The rows are deleted, not blanked, so the next case starts with the parameter absent. A
        // case that sets a new parameter needs its key in this list, or the setting carries over
        // into the cases after it.
        for (const char *key : {"MUH_ENT_KONT", "STK_BAKIYE_KONT", "STK_DIPFIYAT_KO", "STK_LOTKNT", "MKDVFARK",
                                "FATHNOTNULA", "FATHNOTNULS", "FATHNOTNULL"})
            db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD = :K"), {{QStringLiteral("K"), QLatin1String(key)}});
    }

    /// Runs the checks; false when they ended the save.
    bool check(StockDocument &d)
    {
        // The checks hand back no result here; a refusal reaches the test through run().
        return run([&] { invoicing::checkSlipBeforeSave(session(), d); });
    }
};

// The counterpart of the refusal cases: if the plain slip already failed, those would prove
// nothing. The stock transfer and kind 05 pass without an account, which a sale may not.
TEST_P(SlipChecksTest, AGoodSlipOfEveryEnteredKindPassesWithoutAWord)
{
    // The assembled item is a separate card, so that it differs from the VIDA on the assembly's
    // own line.
    exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('KASA', 'Kasa', 'ADET', 'S')");
    struct Kind
    {
        const char *code;
        const char *objectCode;
        const char *account;
    };
    for (const Kind &k : {Kind{"04", "0050", "120"}, Kind{"03", "0050", "320"}, Kind{"05", "0052", ""},
                          Kind{"14", "0048", ""}, Kind{"16", "0053", "320"}}) {
        const auto d = slip(k.code, k.objectCode, k.account);
        EXPECT_TRUE(check(*d)) << k.code << " " << qPrintable(messages.lastText());
        EXPECT_TRUE(messages.shown().isEmpty()) << k.code << " " << qPrintable(messages.lastText());
        // Before a dot, messages is the inherited recorder; before a double colon it is the
        // namespace alias, because lookup there ignores members that are not types or namespaces.
        messages.clear();
    }
    // An assembly names its item.
    const auto assembly = slip("18", "0043", "");
    // Without this item the same assembly is refused, as the cases of the next test show.
    put(*assembly, assembly->header, "STOKKOD", QStringLiteral("KASA"));
    EXPECT_TRUE(check(*assembly)) << qPrintable(messages.lastText());
}

/// One slip for each check, broken in that one place: the save stops with
/// the check's message (a missing code with its question, answered Hayır),
/// and the slip and the database stay as they were.
TEST_P(SlipChecksTest, EachCheckStopsTheSaveWithItsMessageAndChangesNothing)
{
    // These rows make codes known, so that a case gets past the question whether the code exists
    // and reaches the check behind it. YK1 and K1 exist but are not the user's, C1 and L1 exist
    // but were never received, and M1 has the sub-code M11.
    exec("INSERT INTO OKOD (OKOD, FALAN) VALUES ('YK1', 'YETKIKODU')");
    exec("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('K1', 'Merkez kasa')");
    exec("INSERT INTO MHFISM (FISNO, TARIH) VALUES (55, NULL)");
    exec("INSERT INTO KASAMASRAF (MASKOD, MASADI, USTMASKOD) VALUES ('M1', 'Genel', ''), ('M11', 'Kira', 'M1')");
    exec("INSERT INTO KONTEYNER (KONTEYNO, STOKKOD) VALUES ('C1', 'VIDA')");
    exec("INSERT INTO STOKLOT (STOKKOD, LOTNO) VALUES ('VIDA', 'L1')");
    exec("INSERT INTO IRSM (FISNO, KODU, EVRAKNO) VALUES (900, '120', 'I-5')");
    // This sale holds the number S-7 for the duplicate case. It is also the one STKFIS row that
    // the count after each case expects.
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU) VALUES (901, 'Satış', 'S-7', '120')");
    // The field's label is part of the expected message, so it is read from a slip made just for
    // this.
    const QString label = slip()->lines.fieldByName(QStringLiteral("ACIKLAMA")).label();

    using Break = std::function<void(StockDocument &)>;
    // The helpers return closures that run only later, inside the loop, so field and value are
    // captured by copy.
    const auto header = [](const char *field, QVariant value) -> Break {
        return [field, value](StockDocument &d) { put(d, d.header, field, value); };
    };
    const auto line = [](const char *field, QVariant value) -> Break {
        return [field, value](StockDocument &d) { put(d, d.lines, field, value); };
    };
    // Sets a parameter and then applies a further break, if there is one. An empty function means
    // the parameter alone is enough.
    const auto parameter = [this](const char *key, const char *value, Break then = {}) -> Break {
        return [this, key, value, then](StockDocument &d) {
            setParameter(QLatin1String(key), QString::fromUtf8(value));
            if (then)
                then(d);
        };
    };
    // Changes a card or another row directly, then applies a further break if given. It runs after
    // the slip was filled, so the check has to see the card as it is at the time of saving.
    const auto sql = [this](const char *statement, Break then = {}) -> Break {
        return [this, statement, then](StockDocument &d) {
            exec(statement);
            if (then)
                then(d);
        };
    };
    // Here message is a part of the expected text, not the whole of it, because some messages add
    // details around it.
    struct Case
    {
        const char *name;
        const char *code;
        const char *objectCode;
        const char *account;
        Break breaks;
        QString message;
    };
    // A row must satisfy the other checks, since exactly one message is allowed. Rows with an
    // empty break are wrong by the way the slip is opened: an assembly without an item, and an
    // invoice without an account.
    const Case cases[] = {
        {"closed", "04", "0050", "120", header("KAPALI", "E"), messages::SlipClosed},
        {"shipment block", "04", "0050", "120", sql("UPDATE KART SET SEVKENGEL = 'E' WHERE KODU = '120'"),
         QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz.")},
        {"outside the period", "04", "0050", "120", header("TARIH", slipDay(2024, 12, 31)),
         QStringLiteral("Dönem dışı, işlem yapamazsınız")},
        {"authorisation code", "04", "0050", "120", header("YETKIKODU", "YK1"),
         QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur")},
        {"closed invoice without a cash box", "04", "0050", "120", header("KAPALIFAT", "E"), messages::EnterCashBox},
        {"cash box not the user's", "04", "0050", "120",
         [](StockDocument &d) {
             // Both fields are needed to reach the right check: a closed invoice without a cash
             // box is refused for that, and a cash box on an open invoice is refused as well.
             put(d, d.header, "KAPALIFAT", QStringLiteral("E"));
             put(d, d.header, "KASAKOD", QStringLiteral("K1"));
         },
         QStringLiteral("Bu kasa kodu için yetkiniz yoktur")},
        {"cash box on an open invoice", "04", "0050", "120", header("KASAKOD", "K1"), messages::NoCashBoxOnOpenInvoice},
        {"posted to the ledger", "04", "0050", "120", parameter("MUH_ENT_KONT", "İşlemi durdur", header("MHFISNO", 55)),
         QStringLiteral("Muhasebe fiş kaydı vardır")},
        {"header import file", "04", "0050", "120", header("ITHKODU", "IT9"), QStringLiteral("IT9\n\n") + MissingCode},
        {"header ledger account", "04", "0050", "120", header("MUHKODU", "999"), QStringLiteral("999\n\n") + MissingCode},
        {"header cost centre", "04", "0050", "120", header("MASMERKOD", "MM9"), QStringLiteral("MM9\n\n") + MissingCode},
        {"header expense code", "04", "0050", "120", header("MASKOD", "M9"), QStringLiteral("M9\n\n") + MissingCode},
        {"assembly without its item", "18", "0043", "", {}, messages::EnterAssembledItem},
        {"assembly of no item", "18", "0043", "", header("STOKKOD", "YOK"), QStringLiteral("YOK\n\n") + MissingCode},
        {"e-invoice customer", "04", "0050", "120", sql("UPDATE KART SET EFATKES = '1' WHERE KODU = '120'"),
         messages::EInvoiceCustomer},
        {"export scenario on a purchase", "03", "0050", "320",
         sql("UPDATE KART SET EFATSEN = ' 3 ' WHERE KODU = '320'", header("EFTIP", "TEMELFATURA")),
         messages::ExportScenarioNotExempt},
        {"unknown kind", "04", "0050", "120", header("FISTURU", "Satis"), messages::CorrectSlipKind},
        {"no depot", "04", "0050", "120", header("DEPOKOD", ""), messages::MissingSlipData},
        {"no MD", "04", "0050", "120", header("MD", " "), messages::MissingSlipData},
        {"unknown account", "04", "0050", "120", header("KODU", "999"), QStringLiteral("999\n\n") + MissingCode},
        {"transfer without its counter depot", "14", "0048", "", header("DEPOKODK", ""), messages::NoCounterDepot},
        {"unknown depot", "04", "0050", "120", header("DEPOKODK", "D9"), QStringLiteral("D9\n\n") + MissingCode},
        {"depot not the user's", "04", "0050", "120",
         [this](StockDocument &) { session().slot<core::StockRightSwitches>().StkDepoKnt = true; },
         QStringLiteral("D1 için yetkiniz yoktur")},
        {"unknown shelf", "04", "0050", "120", header("RAFKODUK", "R9"), QStringLiteral("R9\n\n") + MissingCode},
        {"shelf not the user's", "04", "0050", "120",
         [this](StockDocument &d) {
             // The switch alone would not be enough, as the slip has no shelf of its own. R1
             // exists, so the refusal is about the right and not about a missing code.
             session().slot<core::StockRightSwitches>().StkRafKnt = true;
             put(d, d.header, "RAFKODU", QStringLiteral("R1"));
         },
         QStringLiteral("R1 için yetkiniz yoktur")},
        {"invoice without an account", "04", "0050", "", {}, messages::MissingSlipData},
        {"document number of another sale", "04", "0050", "120", header("EVRAKNO", "S-7"), messages::DocumentNumberTaken},
        {"no such device", "04", "0050", "120", header("SISNO", "S-9"), messages::NoSuchSystem},
        {"VAT difference over the limit", "04", "0050", "120",
         parameter("MKDVFARK", "5", [](StockDocument &d) {
             // Together 5.01 against a limit of 5, though neither part is over it alone.
             put(d, d.header, "KDVFARK", 3);
             put(d, d.header, "KDVFARK2", 2.01);
         }),
         messages::VatDifferenceTooLarge},
        {"no line", "04", "0050", "120",
         [](StockDocument &d) {
             // The line is removed with the handlers silenced, so the header keeps its totals and
             // only the missing line is wrong.
             const invoicing::NoChangeScope quiet(d.NoChange);
             d.lines.deleteRecord();
         },
         messages::NoLines},
        {"line without quantity", "04", "0050", "120", line("MIKTAR", 0), messages::IncompleteLine},
        {"line without currency", "04", "0050", "120", line("DOVKOD", ""), messages::IncompleteLine},
        {"foreign line without a rate", "04", "0050", "120", line("DOVKOD", "USD"),
         QStringLiteral("1. satır (VIDA): USD") + messages::NoRateForLine},
        {"line of no item", "04", "0050", "120", line("STOKKOD", "YOK"), QStringLiteral("YOK\n\n") + MissingCode},
        {"material on an expense invoice", "16", "0053", "320", line("STOKKOD", "VIDA"), messages::ServiceItemsOnly},
        {"stock balance", "04", "0050", "120", parameter("STK_BAKIYE_KONT", "E"),
         QStringLiteral("Stok Kod: VIDA\r\nEksi bakiye veriyor.\r\nİşlem tamamlanamadı.")},
        {"floor price", "04", "0050", "120",
         parameter("STK_DIPFIYAT_KO", "İşlemi durdur", sql("UPDATE STOK SET DIPFIYAT = 50 WHERE STOKKOD = 'VIDA'")),
         QStringLiteral("İlgili fiyat dip fiyatın altındadır")},
        {"unknown container", "04", "0050", "120", line("KONTEYNO", "C9"), QStringLiteral("C9\n\n") + MissingCode},
        {"container never received", "04", "0050", "120", line("KONTEYNO", "C1"), QStringLiteral("Konteyner: C1")},
        {"lot of another item", "04", "0050", "120", line("LOTNO", "L9"), QStringLiteral("L9\n\n") + MissingCode},
        {"lot never received", "04", "0050", "120", parameter("STK_LOTKNT", "Lot kontrol", line("LOTNO", "L1")),
         QStringLiteral("L1 nolu lot stok hareketlerde girişi bulunamadı")},
        {"commission over 100", "04", "0050", "120", line("PRIMORAN", 100.5), messages::CorrectCommissionRate},
        {"commission below 0", "04", "0050", "120", line("PRIMORAN", -1), messages::CorrectCommissionRate},
        {"line counter depot", "04", "0050", "120", line("DEPOKODK", "D9"), QStringLiteral("D9\n\n") + MissingCode},
        {"line shelf", "04", "0050", "120", line("RAFKODU", "R9"), QStringLiteral("R9\n\n") + MissingCode},
        {"line project", "04", "0050", "120", line("PRJNO", 77), QStringLiteral("Proje no bulunamadı")},
        {"line import file", "04", "0050", "120", line("ITHKODU", "IT9"), QStringLiteral("IT9\n\n") + MissingCode},
        {"line plate", "04", "0050", "120", line("PLAKA", "34X"), QStringLiteral("34X\n\n") + MissingCode},
        {"line expense code", "04", "0050", "120", line("MASKOD", "M9"), QStringLiteral("M9\n\n") + MissingCode},
        {"line expense code with sub-codes", "04", "0050", "120", line("MASKOD", "M1"),
         QStringLiteral("Alt seviye masraf kodu giriniz")},
        {"line ledger account", "04", "0050", "120", line("MUHKODU", "999"), QStringLiteral("999\n\n") + MissingCode},
        {"line cost centre", "04", "0050", "120", line("MASMERKOD", "MM9"), QStringLiteral("MM9\n\n") + MissingCode},
        {"serial numbers", "04", "0050", "120", sql("UPDATE STOK SET SERINOKNT = '2' WHERE STOKKOD = 'VIDA'"),
         QStringLiteral("Serino girilmemiş.")},
        {"export line fields", "04", "0050", "120",
         sql("UPDATE KART SET EFATSEN = '3' WHERE KODU = '120'", header("EFTIP", "ISTISNA")), messages::ExportLineFields},
        {"required line field", "04", "0050", "120", parameter("FATHNOTNULS", " ;;ACIKLAMA; "),
         u'"' + label + u'"' + messages::RequiredLineField},
        {"waybill of the invoice", "04", "0050", "120", header("IRSNO", "I-5"), messages::InvoiceHasWaybill},
        {"risk", "04", "0050", "120",
         sql("UPDATE KART SET RISKLIMITI = 10, RISKDIGISLEM = '2' WHERE KODU = '120'"),
         QStringLiteral("Bakiye risk limitini aştı. Kayıt yapamazsınız.")},
    };
    for (const Case &c : cases) {
        const auto d = slip(c.code, c.objectCode, c.account);
        if (c.breaks)
            c.breaks(*d);
        // Taken after the break, so the later comparison measures what the checks changed and not
        // what the case did.
        const QVariantList before = values(*d);
        messages.clear();
        EXPECT_FALSE(check(*d)) << c.name;
        // Has to be an ASSERT, because the next statement reads the first message and an empty
        // list has none.
        ASSERT_FALSE(messages.shown().isEmpty()) << c.name;
        EXPECT_TRUE(messages.shown().first().text.contains(c.message))
            << c.name << ": " << qPrintable(messages.shown().first().text);
        EXPECT_EQ(messages.shown().size(), 1) << c.name << ": told once, nothing after it";
        EXPECT_EQ(values(*d), before) << c.name;
        // No test data puts rows in STOKHAR, so any row here would have been written by the
        // checks.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKHAR")), 0) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFIS")), 1) << c.name;
        // What the case switched on goes off again for the next.
        session().slot<core::StockRightSwitches>() = {};
        // The switches, parameters and cards outlive the slip. The cards go back for all accounts
        // and items to values that trigger nothing, so a case that changes another card column
        // must add it to these statements.
        resetParameters();
        exec("UPDATE KART SET SEVKENGEL = NULL, EFATKES = '0', EFATSEN = NULL, RISKLIMITI = NULL, RISKDIGISLEM = NULL");
        exec("UPDATE STOK SET DIPFIYAT = 0, SERINOKNT = NULL");
    }
}

// Breaks two things at a time and looks at which one is reported, first within the header and then
// across two lines.
TEST_P(SlipChecksTest, TheChecksRunInOrderHeaderFirstThenEachLineWhole)
{
    // A closed slip outside the period: the first check speaks.
    auto d = slip();
    // On its own, either break stops the save, as the single cases show; together only the closed
    // slip is reported.
    put(*d, d->header, "KAPALI", QStringLiteral("E"));
    put(*d, d->header, "TARIH", slipDay(2024, 12, 31));
    EXPECT_FALSE(check(*d));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::SlipClosed});

    // The second line's quantity, before the first line's commission that
    // is only checked later in a line: a line is checked whole before the
    // next, and a refused line stays the current one.
    d = slip();
    addLine(*d, "VIDA");
    d->lines.first();
    put(*d, d->lines, "PRIMORAN", 101);
    d->lines.last();
    put(*d, d->lines, "MIKTAR", 0);
    EXPECT_FALSE(check(*d));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::CorrectCommissionRate});
    EXPECT_EQ(d->lines.recNo(), 1);
    d->lines.first();
    put(*d, d->lines, "PRIMORAN", 100);
    EXPECT_FALSE(check(*d));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::IncompleteLine});
    EXPECT_EQ(d->lines.recNo(), 2);

    // Passed, the cursor is where it was.
    put(*d, d->lines, "MIKTAR", 1);
    d->lines.first();
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
    EXPECT_EQ(d->lines.recNo(), 1);
}

// The slip is made to raise three questions. The loop refuses each in turn, and the answers are
// queued before the checks run.
TEST_P(SlipChecksTest, AQuestionAnsweredHayirCancelsAndEvetGoesOn)
{
    exec("UPDATE KART SET EFATKES = '1', EFATSEN = '3' WHERE KODU = '120'");
    exec("INSERT INTO IRSM (FISNO, KODU, EVRAKNO) VALUES (900, '120', 'I-5')");
    const auto d = slip();
    // The card says '1' and the slip says '0'; this disagreement is what raises the first
    // question.
    put(*d, d->header, "EFATKES", QStringLiteral("0"));
    put(*d, d->header, "IRSNO", QStringLiteral("I-5"));
    // With refused at 1 the queue is Evet, Hayır: the first question is passed, the second ends
    // the save, and two messages have been shown.
    for (int refused = 0; refused < 3; ++refused) {
        for (int i = 0; i < refused; ++i)
            messages.answer(core::mesajSonucu::Evet);
        messages.answer(core::mesajSonucu::Hayir);
        EXPECT_FALSE(check(*d)) << refused;
        EXPECT_EQ(messages.shown().size(), refused + 1);
        messages.clear();
    }
    for (int i = 0; i < 3; ++i)
        messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(check(*d));
    // The full list also fixes the order in which the questions come.
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{messages::EInvoiceCustomer, messages::ExportScenarioNotExempt, messages::InvoiceHasWaybill}));

    // The slip's own e-invoice flag and an exempt invoice ask nothing; an
    // invoice of a waybill's lines does not ask for the waybill.
    put(*d, d->header, "EFATKES", QStringLiteral("1"));
    // The blanks around the value show that it is compared trimmed.
    put(*d, d->header, "EFTIP", QStringLiteral(" ISTISNA "));
    // Once the invoice is exempt, the export scenario asks for these columns on the line; left
    // empty, they would stop the save with another message.
    for (const char *column : {"BOULKE", "GTIPNO", "GOSEKLI", "KAPCINSI", "TESLIMSARTI"})
        put(*d, d->lines, column, QStringLiteral("X"));
    // Marks the line as coming from a waybill, so the waybill question is dropped although IRSNO
    // is still filled.
    put(*d, d->lines, "IFISNO", 7);
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// The number A-1 is tried against a stored purchase, then a stored sale, then the slip's own
// stored row.
TEST_P(SlipChecksTest, ADocumentNumberIsUniqueWithinItsKindOnly)
{
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU) VALUES (901, 'Alış', 'A-1', '320')");
    const auto sale = slip();
    EXPECT_TRUE(check(*sale)) << "a sale may take a purchase's number";
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU) VALUES (950, 'Satış', 'A-1', '120')"));
    EXPECT_FALSE(check(*sale)) << "a second sale may not";
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::DocumentNumberTaken});

    // The stored sale itself is no other.
    exec("DELETE FROM STKFIS WHERE FISNO = 950");
    // The row carries the slip's own FISNO, so the search for a duplicate must leave it out;
    // otherwise no stored sale could be saved again.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU) VALUES (:FISNO, 'Satış', 'A-1', '120')"),
              {{QStringLiteral("FISNO"), sale->header.fieldByName(QStringLiteral("FISNO")).value()}});
    EXPECT_TRUE(check(*sale)) << qPrintable(messages.lastText());
}

// It is the size of the sum that counts, not of its parts: 7 and -2 make 5 and pass a limit of 5,
// while -3.01 and -2 make -5.01 and do not.
TEST_P(SlipChecksTest, TheVatDifferenceMayReachTheLimitButNotPassIt)
{
    setParameter(QStringLiteral("MKDVFARK"), QStringLiteral("5"));
    struct Case
    {
        double kdvFark;
        double kdvFark2;
        const char *limit;
        bool passes;
    };
    // An empty limit refuses 0.5, and so does "1.5", so a limit that is not a whole number allows
    // no such difference. Blanks around a whole number do no harm.
    const Case cases[] = {
        {3, 2, "5", true},       {3, 2.01, "5", false},  {-3, -2, "5", true},     {-3.01, -2, "5", false},
        {0.3, 0.7, "1", true},   {7, -2, "5", true},     {0, 0, "0", true},       {0, 0.01, "0", false},
        {0.5, 0, "", false},     {0.5, 0, "1.5", false}, {1, 0, " 1 ", true},
    };
    for (const Case &c : cases) {
        setParameter(QStringLiteral("MKDVFARK"), QLatin1String(c.limit));
        const auto d = slip();
        put(*d, d->header, "KDVFARK", c.kdvFark);
        put(*d, d->header, "KDVFARK2", c.kdvFark2);
        // Set by hand before the checks, to see that a refusal resets it. A flag left on would
        // keep the document's handlers silent afterwards.
        d->NoChange = true;
        EXPECT_EQ(check(*d), c.passes) << c.kdvFark << " + " << c.kdvFark2 << " against " << c.limit;
        if (!c.passes) {
            EXPECT_EQ(messages.takeTexts(), QStringList{messages::VatDifferenceTooLarge});
            EXPECT_FALSE(d->NoChange) << "the form's loading flag is cleared";
        }
        // Needed for the passing cases as well, so that the next case starts with no messages
        // recorded.
        messages.clear();
    }
}

// Kind 04 reads FATHNOTNULS, 03 reads FATHNOTNULA and 07 reads FATHNOTNULL; a list under another
// kind's key must have no effect.
TEST_P(SlipChecksTest, RequiredLineFieldsComeFromTheKindsListWithoutItsEmptyNames)
{
    const QString label = slip()->lines.fieldByName(QStringLiteral("ACIKLAMA")).label();
    const QString refusal = u'"' + label + u'"' + messages::RequiredLineField;
    struct Case
    {
        const char *code;
        const char *account;
        const char *key;
        const char *list;
        bool refused;
    };
    // Names are split at semicolons and trimmed, so " ; ;" requires nothing and "ACIKLAMA ;"
    // requires one field. STOKKOD passes because the line has it filled, and YOKALAN adds no
    // message of its own and does not stop the names after it.
    const Case cases[] = {
        {"04", "120", "FATHNOTNULS", "ACIKLAMA", true},   {"04", "120", "FATHNOTNULS", ";;ACIKLAMA;", true},
        {"04", "120", "FATHNOTNULS", " ; ;", false},      {"04", "120", "FATHNOTNULS", "STOKKOD;;", false},
        {"04", "120", "FATHNOTNULA", "ACIKLAMA", false},  {"04", "120", "FATHNOTNULL", "ACIKLAMA", false},
        {"03", "320", "FATHNOTNULA", "ACIKLAMA ;", true}, {"03", "320", "FATHNOTNULS", "ACIKLAMA", false},
        {"07", "120", "FATHNOTNULL", "ACIKLAMA", true},   {"07", "120", "FATHNOTNULA", "ACIKLAMA", false},
        {"04", "120", "FATHNOTNULS", "YOKALAN;ACIKLAMA", true},
    };
    for (const Case &c : cases) {
        // Without this, a list set by an earlier case under another key would still apply to its
        // kind.
        resetParameters();
        setParameter(QLatin1String(c.key), QLatin1String(c.list));
        const auto d = slip(c.code, "0050", c.account);
        EXPECT_EQ(check(*d), !c.refused) << c.code << " " << c.key << " '" << c.list << "'";
        // The whole list is compared, so an additional message fails the case too.
        EXPECT_EQ(messages.takeTexts(), c.refused ? QStringList{refusal} : QStringList())
            << c.code << " " << c.key << " '" << c.list << "'";
    }
    // Filled, it passes.
    setParameter(QStringLiteral("FATHNOTNULS"), QStringLiteral("ACIKLAMA"));
    const auto d = slip();
    put(*d, d->lines, "ACIKLAMA", QStringLiteral("Not"));
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
}

// The block is set on all accounts, so what decides here is the kind and state of the slip and not
// the customer.
TEST_P(SlipChecksTest, TheShipmentBlockIsCheckedOnANewSaleOnly)
{
    exec("UPDATE KART SET SEVKENGEL = 'E'");
    const auto sale = slip();
    EXPECT_TRUE(sale->startedAsNew);
    EXPECT_FALSE(check(*sale));
    messages.clear();

    // Stored and put into edit again: saved before, it passes.
    {
        // The handlers are silenced so that the post only moves the header out of its insert
        // state.
        const invoicing::NoChangeScope quiet(sale->NoChange);
        sale->header.post();
    }
    // Editing a posted header turns startedAsNew off, and with it the block.
    sale->header.edit();
    EXPECT_FALSE(sale->startedAsNew);
    EXPECT_TRUE(check(*sale)) << qPrintable(messages.lastText());

    // Other kinds are not shipments to the account.
    const auto given = slip("08", "0050");
    EXPECT_TRUE(check(*given)) << qPrintable(messages.lastText());
}

// A wrong direction is corrected, not refused: the sale is given 'G' and comes out of the checks
// as 'C'. The commission bounds 0 and 100 pass, next to the -1 and 100.5 refused above.
TEST_P(SlipChecksTest, TheDirectionIsSetAgainFromTheKindAndPrimoranBoundsPass)
{
    const auto d = slip();
    put(*d, d->header, "GC", QStringLiteral("G"));
    put(*d, d->lines, "PRIMORAN", 100);
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
    EXPECT_EQ(text(d->header, "GC"), QStringLiteral("C"));
    put(*d, d->lines, "PRIMORAN", 0);
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
}

// For a slip saved again, the balance already holds its earlier total, which has to be taken off
// before the new one is added.
TEST_P(SlipChecksTest, TheRiskOfASaleGivesBackWhatTheSlipWasStoredWith)
{
    exec("UPDATE KART SET RISKLIMITI = 30, RISKDIGISLEM = '2' WHERE KODU = '120'");
    const auto d = slip();
    const double total = d->header.fieldByName(QStringLiteral("GENTOP")).asFloat();
    // The bounds make the test tell the two ways of counting apart. With a total of 20, giving
    // back leaves 20 - 20 + 20 = 20, under the limit of 30, while not doing so would make 40. At
    // 15 or less both would pass, and above 30 neither.
    ASSERT_GT(total, 15);
    ASSERT_LT(total, 30);
    // The stored slip's own debt is in the balance, and given back.
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO, KODU, GENTOP) VALUES (:FISNO, 'Satış', 'A-1', "
                             "'120', :GENTOP)"),
              {{QStringLiteral("FISNO"), d->header.fieldByName(QStringLiteral("FISNO")).value()},
               {QStringLiteral("GENTOP"), total}});
    // This entry is the slip's debt in the customer's balance; the STKFIS row above supplies the
    // stored total to give back.
    db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, HTARIH, ICINSI, BA, TUTAR, TUTARTL, DOVKOD) "
                             "VALUES (1, '120', :T, 'F', 'B', :TUTAR, :TUTAR, 'TL')"),
              {{QStringLiteral("T"), slipDay(2025, 3, 1)}, {QStringLiteral("TUTAR"), total}});
    EXPECT_TRUE(check(*d)) << qPrintable(messages.lastText());
    // Only the slip in memory changes; the stored total is still given back, so 30.01 remains
    // against the limit of 30.
    put(*d, d->header, "GENTOP", 30.01);
    EXPECT_FALSE(check(*d));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bakiye risk limitini aştı. Kayıt yapamazsınız.")});
}

// TEST_P only declares the cases; they run through this instantiation, and without it none would.
VEXA_INSTANTIATE_BACKENDS(SlipChecksTest);

} // namespace
