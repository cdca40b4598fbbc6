/*
 * Takes waybills through their whole life against a test database: lines are added with
 * SatirEkleIrsaliye, totalled and saved by a SlipEditor, then converted whole by faturaGecis or
 * picked into an existing invoice by moveWaybillLines. The two meet in STOKHAR, where a line keeps
 * its waybill's key in IFISNO and holds 0 in FISNO until an invoice takes it; IRSM.FATFISNO stamps
 * the waybill itself. The fixture's helpers follow that order: stored writes a waybill, load reads
 * it back, invoice converts it. Most outcomes are then read by SQL, so what is checked is what
 * reached the tables.
 */
#include "invoicing/addlines/satirekleirsaliye.h"
#include "invoicing/documents/kindnumber.h"
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/slips/slipeditor.h"
#include "invoicing/waybillpick/waybillpick.h"
#include "invoicing/waybills/conversion/faturagecis.h"
#include "invoicing/waybills/save/waybillsave.h"
#include "invoicing/waybills/waybillkinds.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/settings/formats.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/datasetchange.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa;
using invoicing::SlipEditor;
using invoicing::StockDocument;
using invoicing::WaybillSave;
using namespace Qt::StringLiterals;

namespace {

// Midnight UTC is fixed here so that the value built does not depend on the time zone of the
// machine running the tests.
QDateTime onDate(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// One waybill without a window, saved as its form's base saves it.
struct TestWaybill
{
    // Declared before the editor because members are destroyed in reverse order: the editor and
    // the save it owns were built on a reference to this document and must go first. The document
    // lives on the heap, so moving a TestWaybill leaves that reference valid.
    std::unique_ptr<StockDocument> document;
    // Not owned: the editor holds the object after newWaybill hands it over, so this pointer is
    // good only while the editor lives. It is kept to reach lFatFisNoKont from invoice().
    WaybillSave *save = nullptr;
    std::unique_ptr<SlipEditor> editor;

    platform::Dataset &header() const { return document->header; }
    platform::Dataset &lines() const { return document->lines; }
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
};

/// A customer 120 and a supplier 320; screws (VIDA) in pieces and boxes of
/// 10; depots D1, D2, D3; project 5; the period of 2025.
class WaybillInvoicing : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        // The working date lies inside the period set below and is the date the tests expect on
        // new documents and on the stamp, so changing it means changing their expected dates too.
        session().Bugun = QDate(2025, 3, 10);
        session().DonemBaslangic = QDate(2025, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        exec("INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES ('120', 'Müşteri', 0, 0, 0, 30), "
             "('320', 'Tedarikçi', 0, 0, 0, 0)");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) "
             "VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S')");
        // The box factor of 10 is the stored truth that the first test sets against a line
        // claiming 12.
        exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KOLI', 10)");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez'), ('D2', 'Şube'), ('D3', 'Depo 3')");
        exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (5, 'PRJ-5')");
        // Emptied first, so that TL is the one currency whatever the table held before.
        db().exec(u"DELETE FROM DOVIZ"_s);
        exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
        // The user invoicing the waybills may make the invoices of their kinds.
        session().registry().part<core::DocumentRights>().registerTable(invoicing::slipDocuments());
        // The right granted is that of the invoice kind a waybill turns into, not of the waybill's
        // own kind. The result of slipKindOfCode is dereferenced unchecked, so each waybill kind's
        // invoiceCode has to name a known slip kind.
        for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
            grant(invoicing::slipKindOfCode(kind.invoiceCode)->right, {u"INS"_s});
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    // Gives -1 when no row comes back, which a COUNT cannot return, so a missing row is not
    // mistaken for a zero. Text that is not a number reads as 0.
    double number(const QString &sql, const platform::SqlParams &params = {})
    {
        const QStringList r = rows(sql, params);
        return r.isEmpty() ? -1 : r.first().toDouble();
    }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    /// A new waybill of `kind`, opened for `project`, as irsaliyeAc opens one.
    TestWaybill newWaybill(const QString &kind, double project = 0)
    {
        TestWaybill w;
        w.document = std::make_unique<StockDocument>(session(), invoicing::SlipOpening::waybill(kind, project));
        auto save = std::make_unique<WaybillSave>(session(), *w.document);
        // Taken before the move on the next line, after which the local unique_ptr is empty.
        w.save = save.get();
        w.editor = std::make_unique<SlipEditor>(session(), *w.document, std::move(save));
        w.header().open();
        // Appending gives the header its key, which the lines added later carry in IFISNO, so this
        // comes before any line is written.
        w.header().append();
        w.lines().open();
        w.document->serials.open();
        return w;
    }

    static bool save(TestWaybill &w)
    {
        return run([&] { w.editor->save(); });
    }

    // The least a header needs here; fields not set keep the defaults of the struct. It returns a
    // fresh value, so a test can alter its copy without touching the next one.
    invoicing::WaybillHeaderValues source(const char *kind, const char *account) const
    {
        invoicing::WaybillHeaderValues h;
        h.cFisTip = QString::fromUtf8(kind);
        h.dBelgeTarih = onDate(2025, 3, 10);
        h.ceBelgeNo = u"I-1"_s;
        h.cKodu = QLatin1String(account);
        h.cDepokod = u"D1"_s;
        h.nFkdv = 18;
        h.fisAciklama = u"not"_s;
        return h;
    }

    // Unit factor, depots and project stay at the struct's defaults, which leaves them to the
    // unit, the header and the form unless a test sets them.
    static invoicing::WaybillLineValues screws(double quantity, double price = 5)
    {
        invoicing::WaybillLineValues l;
        l.cStokkod = u"VIDA"_s;
        l.cBirim = u"ADET"_s;
        l.cDovKod = u"TL"_s;
        l.nMiktar = quantity;
        l.nFiyat = price;
        l.nKdv = 18;
        l.cKdvDah = u"H"_s;
        l.cGaranti = u"H"_s;
        return l;
    }

    bool add(TestWaybill &w, const invoicing::WaybillHeaderValues &h, const invoicing::WaybillLineValues &l)
    {
        return run([&] { invoicing::SatirEkleIrsaliye(session(), *w.document, h, l); });
    }

    /// A stored waybill of `kind` and `account` with `quantities` of
    /// screws at 5, from D1 (to D2 when `counterDepot`), by the callers'
    /// calling order: the lines, the totals, the save.
    double stored(const char *kind, const char *account, std::initializer_list<double> quantities,
                  const char *number = "I-1", bool counterDepot = false)
    {
        TestWaybill w = newWaybill(QString::fromUtf8(kind));
        invoicing::WaybillHeaderValues h = source(kind, account);
        h.ceBelgeNo = QString::fromUtf8(number);
        // The same header values go in with each quantity; the first call fills the header and
        // later ones find nothing to change.
        for (const double q : quantities) {
            invoicing::WaybillLineValues l = screws(q);
            // A counter depot on the line makes a second STOKHAR row, the counterpart, whose
            // REFNOK points at the line. Two quantities therefore store four rows.
            if (counterDepot)
                l.cDepokod2H = u"D2"_s;
            EXPECT_TRUE(add(w, h, l)) << qPrintable(messages.lastText());
        }
        // The header's totals are worked out from the lines, so this has to follow the last line
        // and precede the save that writes them.
        w.document->retotal();
        // An EXPECT, because ASSERT returns without a value and cannot stand in a function
        // returning double. After a failed save the key is still returned and the calling test
        // goes on.
        EXPECT_TRUE(save(w)) << qPrintable(messages.lastText());
        return w.key();
    }

    /// The stored waybill `key` loaded as its form shows it, not edited.
    TestWaybill load(const QString &kind, double key)
    {
        TestWaybill w = newWaybill(kind);
        // newWaybill leaves an appended header row pending; it is dropped here so that the stored
        // row takes its place instead of standing beside it.
        w.header().cancel();
        platform::QueryDataset row(db());
        row.setSql(u"SELECT * FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, key}});
        row.open();
        w.editor->editor().Data2Temp(row);
        // The lines are found by the key in the header, so they can be read only once the stored
        // row is in it.
        w.document->loadLines();
        return w;
    }

    /// "Fatura Geçiş" on `w`, answering its question with `answer`; the
    /// stamp's save preceded by `beforeSave`.
    double invoice(TestWaybill &w, int answer = core::mesajSonucu::Evet, const std::function<void()> &beforeSave = {})
    {
        // The answer is laid ready beforehand, since the question is asked in the middle of
        // faturaGecis.
        messages.answer(answer);
        // Refusals are expected to come back as 0 with the message already shown, not as an
        // exception leaving run. That is why the callers compare the result with 0 while run
        // itself must succeed.
        double n = 0;
        EXPECT_TRUE(run([&] {
            n = invoicing::faturaGecis(session(), *w.document, w.editor->editor(), [&] {
                if (beforeSave)
                    beforeSave();
                // The flag is off for the stamp's save alone, the one save that writes the
                // invoice's key into the waybill.
                w.save->lFatFisNoKont = false;
                w.editor->save();
                w.save->lFatFisNoKont = true;
            });
        }));
        // A save that throws skips the line that sets the flag back, so it is set again here;
        // otherwise later saves through the same object would run with it off.
        w.save->lFatFisNoKont = true;
        return n;
    }
};

// Two calls with one header write it once; the second only appends its
// line. The line's unit factor is the unit's when saved; a line depot
// keeps the header's; a line without a project keeps the form's.
TEST_P(WaybillInvoicing, SatirEkleIrsaliyeWritesTheHeaderOnceAndTheLinesAsTheUnitsSay)
{
    TestWaybill w = newWaybill(u"Satış"_s, 5);
    invoicing::WaybillHeaderValues h = source("Satış", "120");
    // Account 120 has 30 days, which from 10 March would give 9 April; 30 April can therefore only
    // have come from the source.
    h.dfVade = onDate(2025, 4, 30);
    h.cSevkSekli = u"Kargo"_s;
    h.cFaturano = u"F-9"_s;
    ASSERT_TRUE(add(w, h, screws(3))) << qPrintable(messages.lastText());
    EXPECT_EQ(w.header().fieldByName(u"FVADE"_s).asDateTime().date(), QDate(2025, 4, 30)) << "the source's, not the account's";
    EXPECT_EQ(w.header().fieldByName(u"GC"_s).asString(), u"C"_s);

    QStringList written;
    // Subscribed after the first call, so that only writes of the second are collected. The
    // subscription object has to stay in scope for as long as changes are to be heard.
    const platform::Dataset::Subscription watch = w.header().subscribe([&](const platform::DatasetChange &change) {
        if (change.kind == platform::DatasetChange::Kind::FieldChanged && change.field)
            written << change.field->name();
    });
    invoicing::WaybillLineValues box = screws(2);
    box.cBirim = u"KOLI"_s;
    box.nBcarpan = 12;
    box.cDepokodH = u"D3"_s;
    // Zero means no project given, not project 0: the line ends up with 5, for which the waybill
    // was opened.
    box.nxPrjNo = 0;
    ASSERT_TRUE(add(w, h, box)) << qPrintable(messages.lastText());
    EXPECT_EQ(written, QStringList{}) << "nothing of the header differs on the second call";
    ASSERT_EQ(w.lines().recordCount(), 2);

    w.document->retotal();
    ASSERT_TRUE(save(w)) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT KODU, DEPOKOD, EVRAKNO, FATURANO, SEVKSEKLI, FISACIK FROM IRSM"_s),
              QStringList{u"120|D1|I-1|F-9|Kargo|not"_s});
    EXPECT_EQ(rows(u"SELECT BIRIM, BCARPAN, DEPOKOD, PRJNO FROM STOKHAR WHERE IFISNO = :K ORDER BY SIRANO"_s,
                   {{u"K"_s, w.key()}}),
              (QStringList{u"ADET|1|D1|5"_s, u"KOLI|10|D3|5"_s}))
        << "12 given for a box of 10 is stored as 10; the line's depot D3 under the header's D1";
}

// A given project, a model and a product go on the line; a refused item
// drops its line and reaches the caller; a bad withholding writes nothing.
TEST_P(WaybillInvoicing, SatirEkleIrsaliyeRefusesAsTheSlipsDo)
{
    exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (7, 'PRJ-7')");
    // The model is looked up under BOYLER and the product under BRULOR, so both codes must exist
    // before the line is added.
    exec("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('BOYLER', 'B1', 'Boyler'), ('BRULOR', 'U1', 'Brülör')");
    TestWaybill w = newWaybill(u"Satış"_s, 5);
    invoicing::WaybillLineValues l = screws(1);
    l.nxPrjNo = 7;
    l.cModel = u"B1"_s;
    l.cUrun = u"U1"_s;
    l.nAkuAdet = 2;
    ASSERT_TRUE(add(w, source("Satış", "120"), l)) << qPrintable(messages.lastText());
    EXPECT_EQ(w.lines().fieldByName(u"PRJNO"_s).asFloat(), 7);
    EXPECT_EQ(w.lines().fieldByName(u"MODEL"_s).asString(), u"B1"_s);
    EXPECT_EQ(w.lines().fieldByName(u"URUN"_s).asString(), u"U1"_s);
    EXPECT_EQ(w.lines().fieldByName(u"AKUADET"_s).asFloat(), 2);

    invoicing::WaybillLineValues unknown = screws(1);
    // No such item is in STOK. The line has to be taken back after the refusal, or the count below
    // would be 2.
    unknown.cStokkod = u"YOK"_s;
    EXPECT_FALSE(add(w, source("Satış", "120"), unknown));
    EXPECT_EQ(w.lines().recordCount(), 1);

    // A new waybill, because the first one's header is already filled: only on an empty header
    // does a blank KODU show that the fraction is checked before anything is written. 11/10 is
    // refused because the numerator exceeds the denominator.
    TestWaybill fresh = newWaybill(u"Satış"_s);
    invoicing::WaybillHeaderValues bad = source("Satış", "120");
    bad.nTevKdvPay = 11;
    bad.nTevKdvPayda = 10;
    messages.clear();
    EXPECT_FALSE(add(fresh, bad, screws(1)));
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::BadFraction});
    EXPECT_EQ(fresh.header().fieldByName(u"KODU"_s).asString(), QString());
    EXPECT_EQ(fresh.lines().recordCount(), 0);
}

// The refusals come before any question; a declined question does nothing.
TEST_P(WaybillInvoicing, FaturaGecisRefusesTransfersInvoicedAndEditedWaybills)
{
    const double transfer = stored("Satış", "120", {1}, "T-1");
    // Saved as a plain sale first; the counter depot on the header is what makes faturaGecis treat
    // it as a transfer.
    exec("UPDATE IRSM SET DEPOKODK = 'D2' WHERE FISNO = :K", {{u"K"_s, transfer}});
    const double invoiced = stored("Satış", "120", {1}, "T-2");
    // No invoice 99 exists. The nonzero FATFISNO is enough for the waybill to count as invoiced.
    exec("UPDATE IRSM SET FATFISNO = 99 WHERE FISNO = :K", {{u"K"_s, invoiced}});
    const double plain = stored("Satış", "120", {1}, "T-3");

    // The first three rows have Yes ready, yet only the refusal is expected among the messages,
    // which shows that no question was put. The last row is told nothing but the question, and the
    // No ends it.
    const struct
    {
        double key;
        bool editing;
        int answer;
        QStringList told;
    } cases[] = {
        {transfer, false, core::mesajSonucu::Evet, {invoicing::messages::TransferNotInvoiced}},
        {invoiced, false, core::mesajSonucu::Evet, {invoicing::messages::WaybillAlreadyInvoiced}},
        {plain, true, core::mesajSonucu::Evet, {invoicing::messages::SaveFirst}},
        {plain, false, core::mesajSonucu::Hayir, {invoicing::messages::InvoiceWaybillQuestion}},
    };
    for (const auto &c : cases) {
        TestWaybill w = load(u"Satış"_s, c.key);
        if (c.editing)
            w.header().edit();
        messages.clear();
        EXPECT_EQ(invoice(w, c.answer), 0) << c.key;
        EXPECT_EQ(messages.takeTexts(), c.told) << c.key;
        if (c.editing)
            w.header().cancel();
    }
    // Counted once after all the cases, so a single invoice or moved line from one of them fails
    // the test.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO <> 0"_s), 0);
}

// A sample sent out becomes a sale: the invoice carries the waybill's
// number and account movement, the lines and their counterparts its key,
// the waybill the invoice's key, number and date; a second conversion is
// refused.
TEST_P(WaybillInvoicing, FaturaGecisTurnsASampleIntoASaleAndStampsTheWaybill)
{
    const double key = stored("Numune çıkış", "120", {2, 3}, "N-1", true);
    // Written before the load, so that the header in memory has it as well. F-77 becomes the
    // invoice's own number, while the waybill's N-1 goes to the invoice's IRSNO.
    exec("UPDATE IRSM SET FATURANO = 'F-77' WHERE FISNO = :K", {{u"K"_s, key}});
    TestWaybill w = load(u"Numune çıkış"_s, key);
    messages.clear();
    const double n = invoice(w);
    ASSERT_GT(n, 0) << qPrintable(messages.takeTexts().join(u'|'));
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::InvoiceWaybillQuestion});

    EXPECT_EQ(rows(u"SELECT FISTURU, KODU, EVRAKNO, IRSNO FROM STKFIS"_s), QStringList{u"Satış|120|F-77|N-1"_s});
    // Equal minimum and maximum prove that all four rows carry the invoice's key, with none left
    // at 0.
    EXPECT_EQ(rows(u"SELECT COUNT(*), MIN(FISNO), MAX(FISNO) FROM STOKHAR WHERE IFISNO = :K"_s, {{u"K"_s, key}}),
              QStringList{u"4|%1|%1"_s.arg(n)})
        << "two lines and their counterparts";
    EXPECT_EQ(rows(u"SELECT FATFISNO, FATURANO FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, key}}),
              QStringList{u"%1|F-77"_s.arg(n)});
    EXPECT_EQ(platform::Query::toDateTime(db().scalar(u"SELECT FTARIH FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, key}})).date(),
              QDate(2025, 3, 10));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CARIHAR WHERE FISNO = :N"_s, {{u"N"_s, n}}), 1);
    EXPECT_FALSE(w.editor->editor().holdsLock()) << "the lock given back";
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM YKILIT"_s), 0);

    messages.clear();
    // The waybill is not loaded again in between, so the conversion has to recognise the stamp it
    // has just made through the same document.
    EXPECT_EQ(invoice(w), 0);
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::WaybillAlreadyInvoiced});
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STKFIS"_s), 1);
}

// A waybill that names no invoice number gives its invoice the next number
// of the invoice's kind, which the waybill shows; the sale "SF-" runs on
// from the kind's latest number, a purchase without numbers begins at 1.
TEST_P(WaybillInvoicing, FaturaGecisNumbersTheInvoiceOfAWaybillNamingNone)
{
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'SF-4'), (2, 'İade verilen', 'SF-90')");
    // The order of the rows matters. SF-4 leads to SF-5, the second sale then finds SF-5 and gets
    // SF-6, and the third becomes an Alış, a kind with no numbers yet, so it starts at 1. SF-90
    // belongs to another kind and must not count.
    const struct
    {
        const char *waybill;
        const char *account;
        const char *number;
    } cases[] = {{"Numune çıkış", "120", "SF-5"}, {"Satış", "120", "SF-6"}, {"Konsinye giriş", "320", "1"}};
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.waybill);
        // The text behind qPrintable lasts until the end of this statement, which is enough
        // because stored turns it into a QString at once.
        const double key = stored(c.waybill, c.account, {1}, qPrintable(u"W-%1"_s.arg(++made)));
        TestWaybill w = load(QString::fromUtf8(c.waybill), key);
        const double n = invoice(w);
        ASSERT_GT(n, 0) << qPrintable(messages.takeTexts().join(u'|'));
        EXPECT_EQ(rows(u"SELECT EVRAKNO FROM STKFIS WHERE FISNO = :N"_s, {{u"N"_s, n}}), QStringList{QString::fromUtf8(c.number)});
        EXPECT_EQ(rows(u"SELECT FATURANO FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, key}}), QStringList{QString::fromUtf8(c.number)});
        EXPECT_EQ(w.header().fieldByName(u"FATURANO"_s).asString(), QString::fromUtf8(c.number));
    }
}

// Two workstations numbering sales invoices at once: the conversion waits
// for the other one's number to be stored and takes the next, never the
// same.
TEST_P(WaybillInvoicing, OnPostgresAnInvoiceNumberedMeanwhileIsNotTakenAgain)
{
    if (db().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (1, 'Satış', 'SF-4')");
    const double key = stored("Satış", "120", {1}, "W-1");
    TestWaybill w = load(u"Satış"_s, key);
    // The other session takes SF-5 and keeps its transaction open for 600 ms. A conversion that
    // merely read the latest number would still see SF-4 in that time and take SF-5 as well.
    vexa::testing::HoldingWorkstation other(
        firm().settings(),
        [](core::Session &s) {
            s.DBConn.exec(u"INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (2, 'Satış', :E)"_s,
                          {{u"E"_s, invoicing::nextNumberOfKind(s, u"STKFIS"_s, u"Satış"_s)}});
        },
        std::chrono::milliseconds(600));
    const double n = invoice(w);
    // Joined before the table is read, so that the other session's row is committed, and before
    // the ASSERT, which may leave the test early.
    other.join();
    ASSERT_GT(n, 0) << qPrintable(messages.takeTexts().join(u'|'));
    EXPECT_EQ(rows(u"SELECT EVRAKNO FROM STKFIS ORDER BY FISNO"_s), (QStringList{u"SF-4"_s, u"SF-5"_s, u"SF-6"_s}));
}

// Every kind the conversion makes posts its account movement; the kind is
// the waybill's own or its invoice's.
TEST_P(WaybillInvoicing, EveryConvertedKindPostsItsAccountMovement)
{
    // The side follows the invoice's kind: Alış and İade alınan post A, Satış and İade verilen
    // post B. The consignment and sample rows change kind first, so Konsinye çıkış becomes Satış
    // and posts B.
    const struct
    {
        const char *waybill;
        const char *account;
        const char *invoice;
        const char *side;
    } cases[] = {
        {"Alış", "320", "Alış", "A"},           {"Satış", "120", "Satış", "B"},
        {"İade alınan", "120", "İade alınan", "A"}, {"İade verilen", "320", "İade verilen", "B"},
        {"Konsinye giriş", "320", "Alış", "A"}, {"Konsinye çıkış", "120", "Satış", "B"},
        {"Numune giriş", "320", "Alış", "A"},
    };
    // This local hides the fixture's number() for the rest of the test, so values are read with
    // rows here.
    int number = 0;
    for (const auto &c : cases) {
        const double key = stored(c.waybill, c.account, {1}, qPrintable(u"K-%1"_s.arg(++number)));
        TestWaybill w = load(QString::fromUtf8(c.waybill), key);
        const double n = invoice(w);
        ASSERT_GT(n, 0) << c.waybill << qPrintable(messages.takeTexts().join(u'|'));
        // The join gives one row for each movement, so a single expected string rules out both a
        // missing movement and a doubled one.
        EXPECT_EQ(rows(u"SELECT F.FISTURU, C.KODU, C.BA FROM STKFIS F JOIN CARIHAR C ON C.FISNO = F.FISNO "
                       "WHERE F.FISNO = :N"_s,
                       {{u"N"_s, n}}),
                  QStringList{u"%1|%2|%3"_s.arg(QString::fromUtf8(c.invoice), QLatin1String(c.account),
                                                QLatin1String(c.side))})
            << c.waybill;
    }
}

// A stamp that fails rolls the conversion back with it: no invoice, no
// movement, the lines the waybill's, the waybill unstamped and as stored.
TEST_P(WaybillInvoicing, AFailedStampLeavesNeitherInvoiceNorMovedLine)
{
    const double key = stored("Satış", "120", {2}, "S-1");
    TestWaybill w = load(u"Satış"_s, key);
    messages.clear();
    // The waybill's row is gone when its write comes.
    EXPECT_EQ(invoice(w, core::mesajSonucu::Evet, [&] {
        // Runs on the session's own connection, inside the conversion's transaction, so the
        // rollback undoes this delete too. The checks below and the second conversion depend on
        // the row coming back.
        session().DBConn.exec(u"DELETE FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, key}});
    }), 0);
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STKFIS"_s), 0);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM CARIHAR"_s), 0);
    // A missing row would give an empty list, not "0", so this also shows that the deleted waybill
    // is back.
    EXPECT_EQ(rows(u"SELECT COALESCE(FATFISNO, 0) FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, key}}), QStringList{u"0"_s});
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE IFISNO = :K AND FISNO = 0"_s, {{u"K"_s, key}}), 1);
    // A database rollback does not touch what the datasets hold in memory. The header has to leave
    // editing and drop the new key by itself, or the form would show an invoice that does not
    // exist.
    EXPECT_FALSE(w.header().isEditing());
    EXPECT_EQ(w.header().fieldByName(u"FATFISNO"_s).asFloat(), 0);
    EXPECT_EQ(w.lines().fieldByName(u"FISNO"_s).asFloat(), 0) << "the lines read again";
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM YKILIT"_s), 0) << "the lock given back";

    const double n = invoice(w);
    EXPECT_GT(n, 0) << "converted once the fault is gone: " << qPrintable(messages.lastText());
}

// The pick offers the account's uninvoiced waybills of the kinds the
// invoice takes; a discounted one cannot be marked; a second mark unmarks.
TEST_P(WaybillInvoicing, ThePickOffersTheInvoicesKindsAndMarksByToggling)
{
    // Account 120's sales pick should give A, B and C. D and F are of kinds a Satış invoice does
    // not take, E is another account's, and G is stamped as invoiced below.
    const struct
    {
        const char *kind;
        const char *account;
        const char *number;
    } waybills[] = {{"Satış", "120", "A"},          {"Konsinye çıkış", "120", "B"}, {"Numune çıkış", "120", "C"},
                    {"İade verilen", "120", "D"},   {"Satış", "320", "E"},          {"Konsinye giriş", "120", "F"},
                    {"Satış", "120", "G"}};
    for (const auto &w : waybills)
        stored(w.kind, w.account, {1}, w.number);
    exec("UPDATE IRSM SET FATFISNO = 50 WHERE EVRAKNO = 'G'");
    // The discount does not keep C out of the list; it is refused only when someone tries to mark
    // it.
    exec("UPDATE IRSM SET SISKONTO = 2 WHERE EVRAKNO = 'C'");

    platform::MemoryDataset list;
    const auto numbers = [&](const QString &kind) {
        invoicing::readPickableWaybills(session(), list, {.account = u"120"_s, .invoiceKind = kind});
        QStringList out;
        for (list.first(); !list.eof(); list.next())
            out << list.fieldByName(u"EVRAKNO"_s).asString();
        return out;
    };
    EXPECT_EQ(numbers(u"Satış"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(numbers(u"Alış"_s), QStringList{u"F"_s});
    EXPECT_EQ(numbers(u"İade verilen"_s), QStringList{u"D"_s});

    // The last check left the list holding D, so the sales waybills are read again; the reading
    // also runs to the end, hence the first() that follows.
    numbers(u"Satış"_s);
    list.first();
    EXPECT_EQ(list.fieldByName(u"OKUNDU"_s).asString(), u" "_s);
    EXPECT_TRUE(invoicing::irssecim(list));
    list.next();
    EXPECT_TRUE(invoicing::irssecim(list));
    // The return value tells that the row could be toggled, not that it is now marked, so
    // unmarking gives true as well. Afterwards OKUNDU holds "H", not the blank it started with.
    EXPECT_TRUE(invoicing::irssecim(list));
    EXPECT_EQ(list.fieldByName(u"OKUNDU"_s).asString(), u"H"_s) << "marked twice: unmarked";
    list.next();
    messages.clear();
    EXPECT_FALSE(invoicing::irssecim(list));
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::DiscountedWaybill});
    const QList<double> marked = invoicing::markedWaybills(list);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(rows(u"SELECT EVRAKNO FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, marked.first()}}), QStringList{u"A"_s});

    // The dates bound each alone.
    exec("UPDATE IRSM SET TARIH = :T WHERE EVRAKNO = 'B'", {{u"T"_s, onDate(2025, 2, 1)}});
    // Both bounds include their own day: up to 1 February finds B alone, and from 10 March finds A
    // and C.
    invoicing::readPickableWaybills(session(), list, {.account = u"120"_s, .invoiceKind = u"Satış"_s, .to = QDate(2025, 2, 1)});
    EXPECT_EQ(list.recordCount(), 1);
    invoicing::readPickableWaybills(session(), list,
                                    {.account = u"120"_s, .invoiceKind = u"Satış"_s, .from = QDate(2025, 3, 10)});
    EXPECT_EQ(list.recordCount(), 2);
}

// Moving lines re-reads each waybill: one invoiced meanwhile is refused by
// its number before any line moves.
TEST_P(WaybillInvoicing, MovingLinesRefusesAWaybillInvoicedMeanwhileByName)
{
    const double first = stored("Satış", "120", {1}, "M-1", true);
    const double second = stored("Satış", "120", {2}, "M-2");
    // Only the lines get a foreign invoice key; the waybill's FATFISNO stays as saved. The refusal
    // therefore has to come from reading the lines.
    exec("UPDATE STOKHAR SET FISNO = 77 WHERE IFISNO = :K", {{u"K"_s, second}});
    try {
        // Declared inside the try, so the exception destroys it uncommitted and rolls back before
        // the handler runs.
        platform::Transaction t(session().DBConn);
        invoicing::moveWaybillLines(session(), 40, {first, second});
        ADD_FAILURE() << "not refused";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), u"M-2"_s + invoicing::messages::PickedWaybillInvoiced);
    }
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 40"_s), 0);

    {
        platform::Transaction t(session().DBConn);
        invoicing::moveWaybillLines(session(), 40, {first});
        // Without the commit the end of the block would roll the move back, and the count below
        // would find nothing.
        t.commit();
    }
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 40 AND IFISNO = :K"_s, {{u"K"_s, first}}), 2)
        << "the line and its counterpart";
}

// Two invoices take one waybill at once: the second one's move waits for
// the first one's commit, finds the lines on that invoice and is refused by
// the waybill's number, and its transaction leaves nothing of it.
TEST_P(WaybillInvoicing, TwoInvoicesTakingOneWaybillAtOnceMoveItOnce)
{
    const double waybill = stored("Satış", "120", {1, 2}, "M-1");
    exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO) VALUES (40, 'Satış', '120', 'F-40'), (41, 'Satış', '120', 'F-41')");
    vexa::testing::HoldingWorkstation other(
        firm().settings(),
        [waybill](core::Session &s) {
            // Lines and stamp are written in one transaction, so the waiting session sees either
            // neither or both.
            invoicing::moveWaybillLines(s, 41, {waybill});
            s.DBConn.exec(u"UPDATE IRSM SET FATFISNO = 41 WHERE FISNO = :K"_s, {{u"K"_s, waybill}});
        },
        std::chrono::milliseconds(600));
    try {
        platform::Transaction t(session().DBConn);
        // A write to invoice 40 ahead of the refused move. ACIKLAMA is blank again at the end only
        // if the whole transaction was undone, not just the move.
        session().DBConn.exec(u"UPDATE STKFIS SET ACIKLAMA = 'yazıldı' WHERE FISNO = 40"_s);
        invoicing::moveWaybillLines(session(), 40, {waybill});
        t.commit();
        ADD_FAILURE() << "both invoices took the waybill";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), u"M-1"_s + invoicing::messages::PickedWaybillInvoiced);
    }
    other.join();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 41 AND IFISNO = :K"_s, {{u"K"_s, waybill}}), 2);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 40"_s), 0);
    EXPECT_EQ(rows(u"SELECT COALESCE(ACIKLAMA, '') FROM STKFIS WHERE FISNO = 40"_s), QStringList{QString()});
}

// "Fatura Geçiş" while an invoice's form takes the same waybill: whichever
// waits for the other finds the lines taken and makes no invoice, and the
// lines stay with the invoice that took them first.
TEST_P(WaybillInvoicing, FaturaGecisDuringAPickOfTheWaybillTakesNoLine)
{
    const double waybill = stored("Satış", "120", {1, 2}, "M-1");
    exec("INSERT INTO STKFIS (FISNO, FISTURU, KODU, EVRAKNO) VALUES (41, 'Satış', '120', 'F-41')");
    // Loaded before the other session starts, so this header still shows the waybill as not
    // invoiced. The conversion cannot rely on what it has in memory and must look at the stored
    // lines.
    TestWaybill w = load(u"Satış"_s, waybill);
    {
        vexa::testing::HoldingWorkstation other(
            firm().settings(),
            [waybill](core::Session &s) {
                invoicing::moveWaybillLines(s, 41, {waybill});
                s.DBConn.exec(u"UPDATE IRSM SET FATFISNO = 41 WHERE FISNO = :K"_s, {{u"K"_s, waybill}});
            },
            std::chrono::milliseconds(600));
        messages.clear();
        EXPECT_EQ(invoice(w), 0);
    }
    EXPECT_FALSE(messages.takeTexts().isEmpty()) << "the user is told why";
    // The one slip is invoice 41 inserted above; a second would be left over from the refused
    // conversion.
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STKFIS"_s), 1);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM STOKHAR WHERE FISNO = 41 AND IFISNO = :K"_s, {{u"K"_s, waybill}}), 2)
        << "the lines stay with the first invoice";
    EXPECT_EQ(number(u"SELECT FATFISNO FROM IRSM WHERE FISNO = :K"_s, {{u"K"_s, waybill}}), 41);
}

// The moved lines follow the invoice's own, each waybill's together in the
// order the waybills are given, each in its own order; every waybill still
// reads its lines in that order.
TEST_P(WaybillInvoicing, MovedLinesFollowTheInvoicesWaybillByWaybill)
{
    const platform::SqlParams day{{u"T"_s, onDate(2025, 3, 10)}};
    exec("INSERT INTO IRSM (FISNO, FISTURU, KODU, EVRAKNO, GC, TARIH, FATFISNO) VALUES "
         "(51, 'Satış', '120', 'X', 'C', :T, 0), (52, 'Satış', '120', 'Y', 'C', :T, 0)",
         day);
    // Line numbers that interleave: the invoice's 2, X's 1 and 3 (and a
    // counterpart), Y's 2.
    exec("INSERT INTO STOKHAR (REFNO, SIRANO, FISNO, IFISNO, FISTURU, GC, STOKKOD, BIRIM, MIKTAR, REFNOK, TARIH) VALUES "
         "(1, 2, 40, 0, 'Satış', 'C', 'VIDA', 'ADET', 100, 0, :T), "
         "(2, 1, 0, 51, 'Satış', 'C', 'VIDA', 'ADET', 11, 0, :T), "
         "(3, 3, 0, 51, 'Satış', 'C', 'VIDA', 'ADET', 12, 0, :T), "
         "(4, 4, 0, 51, 'Satış', 'G', 'VIDA', 'ADET', 12, 3, :T), "
         "(5, 2, 0, 52, 'Satış', 'C', 'VIDA', 'ADET', 21, 0, :T)",
         day);
    // With their old numbers the lines would sort as 11, then 100 and 21 tied at 2, then 12. Both
    // expected orders thus need new SIRANO values: the invoice's 100 first, then one waybill after
    // the other.
    const struct
    {
        QList<double> waybills;
        QStringList invoiceLines;
    } cases[] = {
        {{51, 52}, {u"0|100"_s, u"51|11"_s, u"51|12"_s, u"52|21"_s}},
        {{52, 51}, {u"0|100"_s, u"52|21"_s, u"51|11"_s, u"51|12"_s}},
    };
    // Read inside the move's transaction, on its connection.
    const auto moved = [this](const QString &sql) {
        platform::Query q(session().DBConn, sql);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString();
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.waybills.first());
        // Never committed, so the rows return to their starting state when the loop body ends and
        // the second order begins from the same data.
        platform::Transaction t(session().DBConn);
        invoicing::moveWaybillLines(session(), 40, c.waybills);
        // REFNOK = 0 leaves out the counterpart, which moves too but is not a line of its own on
        // the invoice.
        EXPECT_EQ(moved(u"SELECT IFISNO, MIKTAR FROM STOKHAR WHERE FISNO = 40 AND REFNOK = 0 ORDER BY SIRANO"_s),
                  c.invoiceLines);
        // Row 4 is the counterpart of row 3 and must still come after it, whichever waybill was
        // moved first.
        EXPECT_EQ(moved(u"SELECT REFNO, REFNOK FROM STOKHAR WHERE IFISNO = 51 ORDER BY SIRANO"_s),
                  (QStringList{u"2|0"_s, u"3|0"_s, u"4|3"_s}))
            << "the waybill's own order, its counterpart with it";
    }
}

} // namespace

// A TEST_P body runs only for the parameters its suite is instantiated with; this line supplies
// the backends, which is why one test above can ask which one it is on and skip.
VEXA_INSTANTIATE_BACKENDS(WaybillInvoicing);
