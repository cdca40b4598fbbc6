/*
 * Drives the tool items of the waybill form Tfirsaliye (prints, designs, rate update, return
 * order, copies, serial tracking) against a small seeded database and checks what each one asks,
 * opens and stores. The fixture seeds two waybills and replaces the openers of other forms with
 * recorders, so a test triggers an action and then compares the message texts, the recorded calls
 * and the database rows. Dialogs block the trigger that opens them, so whatever is to answer them
 * is set up before the trigger. Tests may change seeded rows, but mostly do so before the form
 * opens, because the form works on the waybill it has loaded.
 */
#include "invoicing/documents/stockdocument.h"
#include "invoicing/invoicingmessages.h"
#include "invoicing/invoicingmodule.h"
#include "invoicing/slipform/tools/tfuretimhar_kur.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybillform/tfirsaliye.h"
#include "invoicing/waybills/waybillkinds.h"
#include "invoicing/waybilltools/returnorder.h"
#include "invoicing/waybilltools/waybilltoolsmessages.h"

#include "stock/serials/tfserinotakip.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/documents/tfbelgesec.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/tfu4list.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "printing/dialogs/tfekryaz.h"
#include "printing/dialogs/tfprintsor.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace vexa;
using invoicing::Tfirsaliye;
using platform::Dataset;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives an empty string. The page compared with it always ends in a
// newline, so a missing golden file fails the test instead of matching an empty page.
QString golden(const QString &name)
{
    QFile file(vexa::testing::testPath("invoicingGoldenDir", name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Midnight in UTC, so the calendar date is the same whatever time zone the machine runs in.
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

/// A sales waybill (10, "A-7") and a purchase waybill (20) of customer 120,
/// each with two lines; the openers of the PDF form, the e-waybill form and
/// the order form record what they are asked for.
class WaybillTools : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // The base comes first because everything below works through its session() and db(). A
        // skip raised there only leaves the base's own SetUp, so it has to be checked again here
        // before anything is seeded.
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        // These three codes match the DOVIZ rows and the currencies of the seeded lines. Their
        // order counts: USD is the second one, and the rate update test fills the rate at index 1
        // to reach the USD line.
        f.DovKod1 = u"TL"_s;
        f.DovKod2 = u"USD"_s;
        f.DovKod3 = u"EUR"_s;
        f.CarDec = 2;
        f.CarDovDec = 4;
        f.StkMikDec = 2;
        f.BFiyatDec = 4;
        // Today lies two days after the waybills' date of 10 March and one after their shipping
        // date, so a test can tell a date taken from today from one copied off the waybill.
        session().Bugun = QDate(2025, 3, 12);
        session().DonemBaslangic = QDate(2025, 1, 1);
        session().DonemBitis = QDate(2025, 12, 31);
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        // Rows already present are removed first, so that the firm inserted next is the only one
        // in the table.
        db().exec(u"DELETE FROM SERVIS"_s);
        db().exec(u"INSERT INTO SERVIS (URUNKODU, FIRMAADI) VALUES ('VEXA', 'Deneme Ticaret Ltd.')"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"_s);
        db().exec(u"INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Raf 1')"_s);
        // Account 120 owns both waybills. It starts with EIRSKES '0', so no e-waybill question
        // comes up unless a test changes it, and its VNUMARA is the tax number expected in the
        // e-waybill call.
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP, ADRES, SEMT, SEHIR, VDAIRE, VNUMARA, EMAIL, EIRSKES) VALUES "
                  "('120', 'Müşteri A.Ş.', 'K', 'Cami Sok. 4', 'Kadıköy', 'İstanbul', 'Göztepe', '1234567890', "
                  "'musteri@example.com', '0'), "
                  "('320', 'Bayi Ltd.', 'K', NULL, NULL, NULL, NULL, NULL, 'bayi@example.com', '0')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS) VALUES "
                  "('VIDA', 'Vida M6', 'ADET', 18, 4, 'TL'), ('KABLO', 'Kablo 2x1,5', 'MT', 18, 2, 'TL')"_s);
        // A line's unit has to be listed here for its stock code: the copy test deletes the KABLO
        // row to get the second line refused, then puts it back.
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('KABLO', 'MT', 1)"_s);
        // Cleared first so that exactly the three currencies set in the formats above remain.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira'), ('USD', 'Dolar'), ('EUR', 'Avro')"_s);
        // The rights are granted for all kinds, not just the two seeded ones, since a test also
        // opens a waybill of the consignment kind and copies it into another kind.
        for (const invoicing::WaybillKind &kind : invoicing::waybillKinds())
            grant(kind.right, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"IRSALIYE_SIP1_GECIS"_s});
        // The two headers differ only in key, kind, direction and document number, so a different
        // outcome between them comes from the kind and not from the other data.
        for (const auto &[fisno, kind, gc] : {std::tuple{10, "Satış", "C"}, std::tuple{20, "Alış", "G"}})
            db().exec(u"INSERT INTO IRSM (FISNO, FISTURU, GC, KODU, EVRAKNO, TARIH, SEVKTAR, FVADE, SEVKSEKLI, PLAKA, "
                      "SIPVEREN, DEPOKOD, FATFISNO, DOVKOD, FKDV, GENTOPC, PRJNO) VALUES (:F, :K, :GC, '120', :E, :T, "
                      ":S, :V, 'Kargo', '34 ABC 12', '320', 'D1', 0, 'TL', 18, 33.04, 0)"_s,
                      {{u"F"_s, fisno},
                       {u"K"_s, QString::fromUtf8(kind)},
                       {u"GC"_s, QLatin1String(gc)},
                       {u"E"_s, fisno == 10 ? u"A-7"_s : u"B-1"_s},
                       {u"T"_s, day(2025, 3, 10)},
                       {u"S"_s, day(2025, 3, 11)},
                       {u"V"_s, day(2025, 4, 10)}});
        int refno = 100;
        for (const int fisno : {10, 20})
            for (const auto &[code, unit, quantity, currency] :
                 {std::tuple{"VIDA", "ADET", 5.0, "TL"}, std::tuple{"KABLO", "MT", 12.5, "USD"},
                  std::tuple{"VIDA", "ADET", 0.0, "EUR"}}) {
                ++refno;
                // The price is 2 on each line and the rate is 0 for TL and 30 for the others.
                // Lines of both waybills carry 'Satış' and 'C', which lets the consignment test
                // see that a copied line gets its kind and direction anew.
                db().exec(u"INSERT INTO STOKHAR (REFNO, SIRANO, IFISNO, FISNO, FISTURU, GC, TARIH, KODU, STOKKOD, "
                          "BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, DOVKUR, DEPOKOD, REFNOK, RAFKODU) VALUES (:R, :R, "
                          ":F, 0, 'Satış', 'C', :T, '120', :S, :B, 1, :M, 2, 18, :D, :K, 'D1', 0, 'R1')"_s,
                          {{u"R"_s, refno},
                           {u"F"_s, fisno},
                           {u"T"_s, day(2025, 3, 10)},
                           {u"S"_s, QLatin1String(code)},
                           {u"B"_s, QLatin1String(unit)},
                           {u"M"_s, quantity},
                           {u"D"_s, QLatin1String(currency)},
                           {u"K"_s, QLatin1String(currency) == QLatin1String("TL") ? 0 : 30}});
            }
        invoicing::InvoicingModule().registerInto(session().registry());
        core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
        // Registered after the module, so these recorders are the ones in force. A test may
        // register a name again, as the return order test does with siparisAc, and relies on the
        // latest registration being used.
        for (const char *name : {"form2pdfAc", "eirsaliyeAc", "siparisAc"})
            openers.registerOpener(QLatin1String(name), [this](const core::OpenerCall &call) { opened << described(call); });
    }

    void TearDown() override
    {
        // The copy tests leave the waybills they made on the screen. They are deleted here, while
        // the session they were opened with still exists, and only then does the base tear down.
        vexa::testing::deleteWindows<Tfirsaliye>();
        SessionTest::TearDown();
    }

    /// The waybill `fisno` on the entry page of a form of its kind.
    std::unique_ptr<Tfirsaliye> openWaybill(double fisno)
    {
        invoicing::WaybillFormOpening opening;
        // The kind has to agree with the FISTURU of the seeded row, and only these two keys are
        // known here. A test that changes a waybill's kind opens its form itself.
        opening.cFisTuru = fisno == 10 ? u"Satış"_s : u"Alış"_s;
        auto form = std::unique_ptr<Tfirsaliye>(invoicing::irsaliyeAc(session(), opening));
        // The steps stop at the first that fails, so a null form is never used. The failure is
        // only recorded, since a fatal assertion cannot be used in a function that returns a
        // value; the form is returned even then and may be null, which is why callers assert it.
        if (!form || !form->qry().locate(u"FISNO"_s, fisno) || !form->SayfaGec(form->TabSheet1, false))
            ADD_FAILURE() << "waybill " << fisno << " is not entered";
        return form;
    }

    /// A call as "name extra=value …" in the extras' order of name, then
    /// the column and value of its condition.
    static QString described(const core::OpenerCall &call)
    {
        QStringList names = call.extras.keys();
        names.sort();
        QString text = call.opener;
        for (const QString &name : std::as_const(names))
            text += u' ' + name + u'=' + call.extras.value(name).toString();
        // Only the first word of the condition and its first parameter are kept. A condition on
        // SIPNO with the value 7 adds " SIPNO=7".
        if (!call.csorgu.isEmpty())
            text += u' ' + call.csorgu.sql().section(u' ', 0, 0) + u'=' + call.csorgu.params().value(0).value.toString();
        return text;
    }

    // Hands over the recorded calls and empties the record, so each check sees only what was
    // opened since the one before.
    QStringList takeOpened() { return std::exchange(opened, {}); }

    QStringList opened;
};

// The prints of a sale ask about an e-waybill account and print nothing
// but on Evet; a purchase never asks. With EFVKONT the e-waybill form opens
// once per print, after the question, with the account's tax number. Both
// print items share the check; an unsaved change is refused first.
TEST_P(WaybillTools, PrintsAskAboutAnEWaybillAccountOnSalesOnly)
{
    struct Case
    {
        double fisno;
        const char *eirskes;
        bool efvkont;
        int answer; // 0: nothing asked
        bool printed;
    };
    // An empty EIRSKES counts like '0'. The row with '0' and EFVKONT shows that the e-waybill form
    // opens without a question as well, and the last row shows that a purchase neither asks nor
    // opens it even with both switched on.
    const Case cases[] = {
        {10, "0", false, 0, true},
        {10, "", false, 0, true},
        {10, "1", false, core::mesajSonucu::Evet, true},
        {10, "1", false, core::mesajSonucu::Hayir, false},
        {10, "1", true, core::mesajSonucu::Evet, true},
        {10, "1", true, core::mesajSonucu::Hayir, false},
        {10, "0", true, 0, true},
        {20, "1", true, 0, true},
    };
    // Both forms stay open through all the cases while the account and the parameter change
    // underneath, so this also holds the items to reading the two at the time of the print.
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    const std::unique_ptr<Tfirsaliye> purchase = openWaybill(20);
    ASSERT_TRUE(sale && purchase);
    for (const Case &c : cases) {
        for (const char *item : {"PdfDkm1", "FaturaBas1"}) {
            SCOPED_TRACE(::testing::Message() << c.fisno << " EIRSKES '" << c.eirskes << "' EFVKONT " << c.efvkont
                                              << " " << item);
            db().exec(u"UPDATE KART SET EIRSKES = :E WHERE KODU = '120'"_s, {{u"E"_s, QLatin1String(c.eirskes)}});
            setParameter(u"EFVKONT"_s, c.efvkont ? u"E"_s : u"H"_s);
            messages.clear();
            // An answer is queued only where a question is expected. A question in any other case
            // still shows up in the texts compared below.
            if (c.answer)
                messages.answer(c.answer);
            bool chosen = false;
            // Declared outside the if so that the timer is still held when the trigger further
            // down opens the dialog.
            std::shared_ptr<QTimer> guard;
            const bool text = QLatin1String(item) == QLatin1String("FaturaBas1");
            if (text && c.printed)
                guard = vexa::testing::whenOpen<printing::Tfprintsor>([&](printing::Tfprintsor &dialog) {
                    chosen = true;
                    // Reaching the choice of printer is enough to show that the check let the
                    // print through, so the dialog is closed without printing.
                    dialog.reject();
                });
            Tfirsaliye *form = c.fisno == 10 ? sale.get() : purchase.get();
            form->findChild<QAction *>(QLatin1String(item))->trigger();
            EXPECT_EQ(messages.takeTexts(), c.answer ? QStringList{invoicing::messages::EWaybillCustomer} : QStringList());
            QStringList expected;
            if (c.efvkont && c.fisno == 10 && c.printed)
                expected << u"eirsaliyeAc cVergiNo=1234567890"_s;
            if (!text && c.printed)
                expected << u"form2pdfAc cFisTip=I nFisno=%1"_s.arg(c.fisno);
            EXPECT_EQ(takeOpened(), expected);
            EXPECT_EQ(chosen, text && c.printed);
        }
    }

    // This part comes last because it leaves the sale's header in edit, and each later print from
    // that form would be refused.
    Dataset &header = sale->document().header;
    header.edit();
    header.fieldByName(u"ACIKLAMA"_s).setValue(u"değişti"_s);
    sale->PdfDkm1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
    EXPECT_TRUE(takeOpened().isEmpty());
}

// "İrsaliye Yazdır" on the screen: the shipped F_IRS1 page of the stored
// waybill, line for line.
TEST_P(WaybillTools, TheTextPrintShowsTheShippedPageOfTheWaybill)
{
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    QStringList page;
    // Set from inside the first callback but needed after it has returned, so the timer is held
    // out here.
    std::shared_ptr<QTimer> preview;
    const auto choice = vexa::testing::whenOpen<printing::Tfprintsor>([&](printing::Tfprintsor &dialog) {
        // The preview is opened by the click below, so its watcher has to be in place before that
        // click.
        preview = vexa::testing::whenOpen<printing::Tfekryaz>([&](printing::Tfekryaz &shown) {
            // The lines are copied out before the dialog is closed, as they are compared only
            // after the trigger has returned.
            page = shown.lines();
            shown.reject();
        });
        dialog.btnEkran->click();
    });
    sale->FaturaBas1->trigger();
    EXPECT_TRUE(messages.shown().isEmpty());
    // The full page length is checked before the trimming below, which would hide a page of the
    // wrong height.
    ASSERT_EQ(page.size(), 66);
    // The golden file holds the page without blank lines at the end and without spaces at the ends
    // of lines, so both are taken off here. A line "VIDA   " is compared as "VIDA"; spaces in
    // front or between columns still count.
    while (!page.isEmpty() && page.last().trimmed().isEmpty())
        page.removeLast();
    for (QString &line : page)
        while (line.endsWith(u' '))
            line.chop(1);
    if (page.join(u'\n') + u'\n' != golden(u"irs1-page.txt"_s)) {
        // Written to the working directory so that the two pages can be compared by hand. The test
        // fails whether or not this file can be written.
        QFile actual(u"irs1-page-actual.txt"_s);
        if (actual.open(QIODevice::WriteOnly))
            actual.write((page.join(u'\n') + u'\n').toUtf8());
        ADD_FAILURE() << "the page differs from golden/irs1-page.txt; left as irs1-page-actual.txt";
    }
}

// "Excel Dökümü" offers the workbook under the name IRSDOCFMT gives, the
// "/" of the number gone, and an unsaved change is refused first.
TEST_P(WaybillTools, TheWorkbookIsOfferedUnderTheNameIRSDOCFMTGives)
{
    // Changed in the table before the form opens, so the form loads the number with the slash.
    db().exec(u"UPDATE IRSM SET EVRAKNO = 'A/7' WHERE FISNO = 10"_s);
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    // The fields named in the format are joined with nothing between them, and the slash turns
    // into a space: code "120" and number "A/7" give "120A 7".
    for (const auto &[format, offered] : {std::pair{u"KODU+EVRAKNO"_s, u"120A 7"_s}, std::pair{u"EVRAKNO"_s, u"A 7"_s},
                                          std::pair{u"KODU"_s, u"120"_s}}) {
        SCOPED_TRACE(format.toStdString());
        setParameter(u"IRSDOCFMT"_s, format);
        // A fresh name for each format: if the dialog did not open, the name would stay empty and
        // the comparison fail, instead of passing on the previous round's value.
        QString name;
        const auto chooser = vexa::testing::whenOpen<framework::Tfbelgesec>([&](framework::Tfbelgesec &dialog) {
            name = dialog.Edit1->text();
            dialog.reject();
        });
        sale->ExcelDkm1->trigger();
        EXPECT_EQ(name, offered);
        EXPECT_TRUE(messages.takeTexts().isEmpty());
    }
    Dataset &header = sale->document().header;
    header.edit();
    header.fieldByName(u"ACIKLAMA"_s).setValue(u"değişti"_s);
    sale->ExcelDkm1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
}

// The two design items open the design list of their code for the stored
// waybill, the shipped designs given to the firm first; the Excel one
// names the workbook as "Excel Dökümü" does.
TEST_P(WaybillTools, TheDesignItemsOpenTheirCodesDesignList)
{
    setParameter(u"IRSDOCFMT"_s, u"KODU+EVRAKNO"_s);
    // Hides the fixture's member of the same name; the calls collected here come from the design
    // list and not from the form openers.
    QStringList opened;
    // Takes the place of the design list itself, so nothing is shown and the request can be
    // checked as it was made.
    session().registry().part<framework::PrintList>().opener = [&](core::Session &, const framework::PrintListRequest &r) {
        QStringList names;
        for (const framework::NamedDataset &d : r.datasets)
            names << d.name;
        // The request becomes one text with a bar between its eight parts. A part that is empty
        // still keeps its place, as in "120||0||IRSM", where the workbook name and the sender kind
        // are empty.
        opened << QStringList{r.FRkodu, r.FcSecDiz, r.FDokumTipi == framework::TDokumTipleri::dtExcel ? u"Excel"_s : u"Form"_s,
                              r.FLocateDataSetKeyValue.toString(), r.FcDefBelgeAdi, QString::number(r.FnMasterFisNo),
                              r.FSenderKind, names.join(u',')}
                      .join(u'|');
    };
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    sale->FatDizayn1->trigger();
    sale->ExcelFormDizayn1->trigger();
    // Both requests point at account 120, but only the Excel one carries a workbook name, the
    // waybill's key and the sender kind. The name is "120" followed by "A-7", as set by IRSDOCFMT
    // above. The dataset names differ in case between the two, and the comparison is exact.
    EXPECT_EQ(opened, (QStringList{u"F_IRS1|F|Form|120||0||IRSM,STOKHAR,KART"_s,
                                   u"F_IRSXLS|F|Excel|120|120A-7|10|Tfirsaliye|irsm,stokhar,kart"_s}));
    for (const char *code : {"F_IRS1", "F_IRSXLS"})
        EXPECT_GT(db().scalar(u"SELECT COUNT(*) FROM YRAPHAR WHERE RKODU = :C AND SECDIZ = 'F'"_s,
                              {{u"C"_s, QLatin1String(code)}})
                      .toInt(),
                  1)
            << code << " is shipped and given to the firm";
    EXPECT_TRUE(messages.shown().isEmpty());
}

// "Kur Güncelle" with only the second rate filled changes the rate of the
// lines in the second currency only, and re-totals the waybill.
TEST_P(WaybillTools, ARateUpdateOfTheSecondCurrencyChangesOnlyItsLines)
{
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    Dataset &lines = sale->document().lines;
    // Reads by record number instead of moving through the lines, so the current line stays where
    // the form left it. The check of the first line's total after the update depends on that.
    const auto rates = [&lines] {
        QStringList out;
        for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
            out << lines.valueAt(recNo, lines.fieldByName(u"DOVKOD"_s).index()).toString() + u'='
                       + QString::number(lines.valueAt(recNo, lines.fieldByName(u"DOVKUR"_s).index()).toDouble());
        return out;
    };
    ASSERT_EQ(rates(), (QStringList{u"TL=0"_s, u"USD=30"_s, u"EUR=30"_s}));
    messages.answer(core::mesajSonucu::Evet);
    const auto dialog = vexa::testing::whenOpen<invoicing::Tfuretimhar_kur>([](invoicing::Tfuretimhar_kur &rate) {
        // All rates are set to 0 first, so that only the one filled in next counts. A rate of 0
        // leaves its lines alone: the EUR line keeps its 30.
        for (framework::TaCalcEdit *edit : rate.edtKur)
            edit->setValue(0);
        rate.edtKur[1]->setValue(32.5);
        rate.btnUygula->click();
    });
    sale->KurGncelle1->trigger();
    EXPECT_EQ(rates(), (QStringList{u"TL=0"_s, u"USD=32.5"_s, u"EUR=30"_s}));
    // The TL line has no rate of its own, so its total is just 5 times 2.
    EXPECT_DOUBLE_EQ(lines.fieldByName(u"TUTARTL"_s).asFloat(), 10) << "the first line current";
    lines.setRecNo(2);
    // Quantity 12.5 at price 2 is 25 USD, which at the new rate of 32.5 makes 812.5.
    EXPECT_DOUBLE_EQ(lines.fieldByName(u"TUTARTL"_s).asFloat(), 12.5 * 2 * 32.5);
    // The update leaves the header in edit, so the new rates are still an unsaved change of the
    // waybill.
    EXPECT_TRUE(sale->document().header.isEditing());
}

// "Açıklama Listesi" on the waybill's "Açıklama" page puts the chosen
// standard text into the stored waybill's FISACIK, the header into edit.
TEST_P(WaybillTools, TheDescriptionListGivesTheWaybillTheChosenText)
{
    // The text chosen below is the second of the two, so simply taking the first row of the list
    // would not pass.
    db().exec(u"INSERT INTO TEKLIFNOT (YAZIKODU, YAZI) VALUES ('A1', 'Birinci'), ('B2', 'Teslim: iki hafta')"_s);
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    auto *button = sale->TabAciklama->findChild<QToolButton *>(u"btnAciklamaListesi"_s);
    ASSERT_TRUE(button);
    // Queued before the click, because the click does not return until the list is closed. The
    // call runs once the list's own event loop is turning.
    QTimer::singleShot(0, qApp, [] {
        auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
        // A failed assertion here leaves only this lambda and not the test.
        ASSERT_NE(list, nullptr) << "no list open";
        list->setSearchText(u"B2"_s);
        QTest::keyClick(list->aramatext, Qt::Key_Return);
    });
    button->click();
    Dataset &header = sale->document().header;
    EXPECT_TRUE(header.isEditing());
    EXPECT_EQ(header.fieldByName(u"FISACIK"_s).asString(), u"Teslim: iki hafta"_s);
}

/// The order form as the received-return order sees it: the draft it is
/// handed (its header and lines); its save stores the order with the
/// waybill's key, or a line fails.
struct RecordingOrder
{
    // Plays the order form for one handoff: it records the draft, then reports back exactly once,
    // either failed() at the second line or saved() after the order is stored.
    void take(platform::Database &db, documents::OrderDraftHandoff &handoff)
    {
        const documents::OrderDraft draft = handoff.take();
        header = draft.header;
        saves = draft.ending == documents::OrderDraft::Ending::Save;
        lines.clear();
        for (const QVariantMap &l : draft.lines) {
            // One line as stock code, quantity, unit, currency, KULLANICI and shelf, for example
            // "VIDA 5 ADET TL 120 R1".
            lines << l.value(u"STOKKOD"_s).toString() + u' ' + QString::number(l.value(u"MIKTAR"_s).toDouble()) + u' '
                         + l.value(u"BIRIM"_s).toString() + u' ' + l.value(u"DOVKOD"_s).toString() + u' '
                         + l.value(u"KULLANICI"_s).toString() + u' ' + l.value(u"RAFKODU"_s).toString();
            // Fails at the second line and not the first, so the refusal comes with part of the
            // order already taken. It returns ahead of the insert, which leaves SIPM empty.
            if (fails && lines.size() == 2) {
                handoff.failed();
                return;
            }
        }
        db.exec(u"INSERT INTO SIPM (SIPNO, FISTURU, KODU, EVRAKNO, IFISNO) VALUES (7, :K, :C, :E, :I)"_s,
                {{u"K"_s, header.value(u"FISTURU"_s)},
                 {u"C"_s, header.value(u"KODU"_s)},
                 {u"E"_s, header.value(u"ACIKLAMA"_s)},
                 {u"I"_s, header.value(u"IFISNO"_s)}});
        // The number reported has to be the SIPNO just stored, as the next use of the item is
        // expected to open the order by it.
        handoff.saved(7);
    }

    // Starts out refusing; the test sets it to false for the second attempt.
    bool fails = true;
    bool saves = false;
    QVariantMap header;
    QStringList lines;
};

// The received-return order is built once from the waybill's lines with a
// quantity and handed to the order form as a draft to save, and every
// later use opens that order again; a waybill without lines says so; a
// line the order refuses leaves it unsaved with the message; an order form
// that takes no draft adds nothing to what it said.
TEST_P(WaybillTools, AReturnOrderIsMadeOnceAndOpenedAgainAfter)
{
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    // This opener ignores the draft it is offered and reports neither success nor failure, which
    // must not lead to a message.
    openers.registerOpener(u"siparisAc"_s, [](const core::OpenerCall &) {});
    sale->iadeAlmSipari1->trigger();
    EXPECT_TRUE(messages.takeTexts().isEmpty());

    RecordingOrder order;
    QObject *sender = nullptr;
    openers.registerOpener(u"siparisAc"_s, [&](const core::OpenerCall &call) {
        const std::shared_ptr<documents::OrderDraftHandoff> handoff = documents::OrderDraftHandoff::of(call);
        // A call without a handoff asks for an order that already exists, so it is recorded like
        // any other opening.
        if (!handoff) {
            opened << described(call);
            return;
        }
        EXPECT_TRUE(call.lyeni);
        EXPECT_EQ(call.extras.value(u"cFisTuru"_s).toString(), u"İade alınan"_s);
        sender = call.sender;
        order.take(db(), *handoff);
    });
    sale->iadeAlmSipari1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::TransferFailed});
    // Nothing was stored, so the next trigger has to build the order again instead of opening one.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM SIPM"_s).toInt(), 0);

    order.fails = false;
    sale->iadeAlmSipari1->trigger();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(sender, sale.get());
    EXPECT_TRUE(order.saves);
    EXPECT_EQ(order.lines, (QStringList{u"VIDA 5 ADET TL 120 R1"_s, u"KABLO 12.5 MT USD 120 R1"_s}))
        << "the line without a quantity is left out";
    const QVariantMap &h = order.header;
    // The order is dated and shipped today, 12 March, and not on the waybill's 10 and 11 March,
    // while the due date of 10 April is taken over.
    EXPECT_EQ(h.value(u"TARIH"_s).toDateTime().date(), QDate(2025, 3, 12));
    EXPECT_EQ(h.value(u"SEVKTAR"_s).toDateTime().date(), QDate(2025, 3, 12));
    EXPECT_EQ(h.value(u"FVADE"_s).toDateTime().date(), QDate(2025, 4, 10));
    EXPECT_EQ(h.value(u"ACIKLAMA"_s).toString(), u"A-7"_s);
    // Only the start is checked: the account code and an underscore.
    EXPECT_TRUE(h.value(u"TAKIPREFNO"_s).toString().startsWith(u"120_"_s)) << qPrintable(h.value(u"TAKIPREFNO"_s).toString());
    EXPECT_DOUBLE_EQ(h.value(u"GENTOPC"_s).toDouble(), 33.04);
    // Building the order reads through the lines, and the form has to be back on the first one
    // afterwards.
    EXPECT_EQ(sale->document().lines.recNo(), 1);
    EXPECT_TRUE(takeOpened().isEmpty());

    // Emptied by hand because take() clears the lines only when it is called. If they are still
    // empty after the trigger, no draft was handed over.
    order.lines.clear();
    sale->iadeAlmSipari1->trigger();
    EXPECT_TRUE(order.lines.isEmpty()) << "no second order";
    EXPECT_EQ(takeOpened(), QStringList{u"siparisAc cFisTuru=İade alınan SIPNO=7"_s});
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM SIPM"_s).toInt(), 1);

    // The purchase waybill has no order of its own yet; without lines it
    // is refused.
    db().exec(u"DELETE FROM STOKHAR WHERE IFISNO = 20"_s);
    // Opened only after its lines were deleted, so the form has none loaded.
    const std::unique_ptr<Tfirsaliye> purchase = openWaybill(20);
    ASSERT_TRUE(purchase);
    purchase->iadeAlmSipari1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::EnterItems});
}

// "Kopyasını Oluştur" saves a new waybill of the kind, numbered after the
// source with "-2", with the source's header and its lines in order, its
// own key and follow-up reference and no invoice; the source goes back to
// its first line. A waybill with changes is refused; a line the copy
// refuses or a refused save stores nothing and leaves the copy on the
// screen.
TEST_P(WaybillTools, ACopyIsANewWaybillNumberedAfterItsSource)
{
    // Gives the header values the copy has to deal with: the reference '120_A' must be replaced,
    // while FISACIK, SIPNO and FATURANO are carried over.
    db().exec(u"UPDATE IRSM SET TAKIPREFNO = '120_A', FISACIK = 'Not', SIPNO = 'SP-9', FATURANO = 'F-1' "
              "WHERE FISNO = 10"_s);
    // Gives the third line a quantity, so that the copy is expected to have three lines, and a
    // TALEPNO that must come out as 0.
    db().exec(u"UPDATE STOKHAR SET MIKTAR = 2, TALEPNO = 4 WHERE REFNO = 103"_s);
    const std::unique_ptr<Tfirsaliye> sale = openWaybill(10);
    ASSERT_TRUE(sale);
    // Guarded pointers, because the test deletes a copy along the way. Its entry then becomes
    // null, so a later form that happens to get the same address still counts as new.
    QList<QPointer<Tfirsaliye>> known{sale.get()};
    // Returns a waybill form not seen before and remembers it, so each new form is returned once
    // and null means that no further one was opened.
    const auto opened = [&]() -> Tfirsaliye * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfirsaliye *>(w); form && !known.contains(form)) {
                known << form;
                return form;
            }
        return nullptr;
    };
    const auto waybills = [&] { return db().scalar(u"SELECT COUNT(*) FROM IRSM"_s).toInt(); };
    Dataset &header = sale->document().header;
    const auto copy = [&] {
        messages.clear();
        EXPECT_TRUE(run([&] { sale->irsaliyeKopyala1->trigger(); }));
    };

    header.edit();
    header.fieldByName(u"ACIKLAMA"_s).setValue(u"değişti"_s);
    copy();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::SaveFirst});
    EXPECT_EQ(opened(), nullptr);
    // Drops the change again; otherwise the copies below would be refused for the same reason.
    header.cancel();

    // The cable's unit is no longer the cable's: the second line is refused.
    db().exec(u"DELETE FROM STOKBIRIM WHERE STOKKOD = 'KABLO'"_s);
    copy();
    // The notice that the copy is not saved yet comes first, and the refusal of the line follows
    // it.
    const QStringList told = messages.takeTexts();
    EXPECT_EQ(told.value(0), invoicing::messages::WaybillCopyNotSavedYet);
    EXPECT_GT(told.size(), 1) << "the refusal is told";
    Tfirsaliye *unsaved = opened();
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->document().header.state(), Dataset::State::Insert) << "on the screen, not saved";
    // Only the screw line went in before the cable was refused. The third line was not added after
    // it.
    EXPECT_EQ(unsaved->document().lines.recordCount(), 1);
    EXPECT_EQ(waybills(), 2);
    EXPECT_EQ(sale->document().lines.recNo(), 1);
    // Removed before the next attempt, which opens a form of its own.
    delete unsaved;

    db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('KABLO', 'MT', 1)"_s);
    // Moves the source off its first line, so the check at the end shows that the copy puts it
    // back there.
    sale->document().lines.last();
    copy();
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::WaybillCopyNotSavedYet});
    ASSERT_TRUE(opened());
    ASSERT_EQ(waybills(), 3);
    // Picks out the one waybill that was not seeded. This works because the refused copy stored
    // nothing.
    const QString made = u" FROM IRSM WHERE FISNO NOT IN (10, 20)"_s;
    // In standard SQL a null in any part makes the whole text null, so one field left out of the
    // copy fails the comparison. The number is the source's "A-7" with "-2" added.
    EXPECT_EQ(db().scalar(u"SELECT FISTURU || '|' || GC || '|' || KODU || '|' || EVRAKNO || '|' || SEVKSEKLI || '|' || "
                          "PLAKA || '|' || SIPVEREN || '|' || SIPNO || '|' || FISACIK || '|' || FATURANO"_s
                          + made)
                  .toString(),
              u"Satış|C|120|A-7-2|Kargo|34 ABC 12|320|SP-9|Not|F-1"_s);
    EXPECT_EQ(db().scalar(u"SELECT COALESCE(FATFISNO, 0)"_s + made).toInt(), 0) << "not invoiced";
    const QString reference = db().scalar(u"SELECT TAKIPREFNO"_s + made).toString();
    EXPECT_TRUE(!reference.isEmpty() && reference != u"120_A"_s) << qPrintable(reference);
    EXPECT_EQ(db().scalar(u"SELECT FVADE"_s + made).toDateTime().date(), QDate(2025, 4, 10));
    QStringList lines;
    // The lines are found through the new waybill's key and read in SIRANO order, so the
    // comparison covers their order as well as their content.
    platform::Query q(db(), u"SELECT STOKKOD, MIKTAR, DOVKOD, DOVKUR, RAFKODU, DEPOKOD, COALESCE(TALEPNO, 0) FROM "
                            "STOKHAR WHERE REFNOK = 0 AND IFISNO IN (SELECT FISNO"_s
                                + made + u") ORDER BY SIRANO"_s);
    q.exec();
    while (q.next())
        lines << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                                 q.value(6).toString());
    EXPECT_EQ(lines, (QStringList{u"VIDA 5 TL 0 R1 D1 0"_s, u"KABLO 12.5 USD 30 R1 D1 0"_s, u"VIDA 2 EUR 30 R1 D1 0"_s}))
        << "no material request";
    EXPECT_EQ(sale->document().lines.recNo(), 1);

    // A second copy of the same number is refused by its save.
    copy();
    // The number "A-7-2" is already stored, so the usual notice is followed by a refusal and the
    // count stays at three.
    EXPECT_GT(messages.takeTexts().size(), 1);
    EXPECT_EQ(waybills(), 3);
}

// "Konsinye Giriş İrsaliye Geçiş" of a consignment sent out is saved as a
// consignment entry, goods coming in.
TEST_P(WaybillTools, AConsignmentOutIsCopiedIntoAConsignmentEntry)
{
    // Turned into a consignment going out before the form opens. The direction is set along with
    // the kind, as the copy is expected to reverse it.
    db().exec(u"UPDATE IRSM SET FISTURU = 'Konsinye çıkış', GC = 'C' WHERE FISNO = 20"_s);
    // Takes away the line without a quantity, so two lines are left to be copied.
    db().exec(u"DELETE FROM STOKHAR WHERE REFNO = 106"_s);
    invoicing::WaybillFormOpening opening;
    opening.cFisTuru = u"Konsinye çıkış"_s;
    const auto form = std::unique_ptr<Tfirsaliye>(invoicing::irsaliyeAc(session(), opening));
    ASSERT_TRUE(form && form->qry().locate(u"FISNO"_s, 20.0) && form->SayfaGec(form->TabSheet1, false));
    ASSERT_TRUE(form->KonsinyeGirisGec1->isVisible());
    messages.clear();
    ASSERT_TRUE(run([&] { form->KonsinyeGirisGec1->trigger(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), QStringList{invoicing::messages::WaybillCopyNotSavedYet});
    const QString made = u" FROM IRSM WHERE FISNO NOT IN (10, 20)"_s;
    EXPECT_EQ(db().scalar(u"SELECT FISTURU || '|' || GC || '|' || EVRAKNO"_s + made).toString(),
              u"Konsinye giriş|G|B-1-2"_s);
    // The source lines say 'Satış' and 'C', so both values found here were set by the copy.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM STOKHAR WHERE GC = 'G' AND FISTURU = 'Konsinye giriş' AND "
                          "IFISNO IN (SELECT FISNO"_s
                          + made + u")"_s)
                  .toInt(),
              2);
}

// "Seri No Takip" opens the serial tracking on the waybill's account and
// number.
TEST_P(WaybillTools, SeriNoTakipTracksTheWaybillsSerials)
{
    const auto form = openWaybill(10);
    ASSERT_TRUE(form);
    ASSERT_TRUE(run([&] { form->SerinoTakip1->trigger(); })) << qPrintable(messages.lastText());
    // The tracking window is taken over here so that it is deleted with the test; the fixture's
    // TearDown deletes waybill forms only.
    const std::unique_ptr<stock::Tfserinotakip> tracking(vexa::testing::shownWindow<stock::Tfserinotakip>());
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->conditionPage().text(u"edCariKod"_s), u"120"_s);
    // The tracking is given the document number "A-7" and not the waybill's key 10.
    EXPECT_EQ(tracking->conditionPage().text(u"edIrsEvrNo"_s), u"A-7"_s);
}

// A TEST_P does not run until it is instantiated; this does so for the backends, and the whole
// suite is repeated for each.
VEXA_INSTANTIATE_BACKENDS(WaybillTools);

} // namespace
