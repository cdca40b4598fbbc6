/*
 * Drives the quotation form's tool windows (optional items, section discount, amount change, split
 * and merge) as a user would, through menu actions, buttons and keys. The fixture seeds two
 * quotations, registers the quotations module and replaces the TEKLIF lookup with queued answers
 * before a test opens anything. Four tests start from the stored sales quotation's form, while the
 * merge test opens its window by class name. Results are read from the forms' datasets where
 * nothing has been stored yet, and from the database once a window or a save has written.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationactivities.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "quotations/tools/amount/tftekliftutar.h"
#include "quotations/tools/discounts/tfteklif_iskonto.h"
#include "quotations/tools/optional/tfteklif_opsiyonel.h"
#include "quotations/tools/split/quotationmerge.h"
#include "quotations/tools/split/tfteklifayir.h"
#include "quotations/tools/split/tfteklifbirlestir.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookuptables.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quotations::Tfteklif;

namespace {
namespace toolwindows {

// Captions, messages and seed values hold Turkish letters, so literals are decoded as UTF-8; a
// Latin-1 conversion would spoil them and the text comparisons would fail.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

/// Sales quotation 5 ("V5", frozen at 35 to the euro) of the customer 120
/// with screws in the living room and a kit without a location, and the
/// approved purchase quotation 6 ("Villa") of the supplier 320 with nuts;
/// a pump at 10 euro on its card.
class QuotationToolWindows : public vexa::testing::SessionTest
{
protected:
    // Order matters here: settings, grants and rows come first, then the module registration, then
    // the lookup that stands in for a user's choice.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base class ends only the base SetUp, so this one has to return by
        // itself before it touches the session and the database.
        if (IsSkipped())
            return;
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod1 = s("TL");
        formats.CarDec = 2;
        formats.CarDecTeklif = 2;
        // Both seeded quotations, dated 2024-02-01 and 2024-03-01, lie inside this period.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // TEKONAY is the approval text the merge test expects on the quotation it creates, in
        // place of the source's "Onaylandı".
        setParameter(s("KDV"), s("20"));
        setParameter(s("TEKONAY"), s("Onay Bekliyor"));
        // Rights are given for both kinds because the merge test also opens the purchase quotation
        // 6.
        for (const char *module : {"M_TEKLIF", "M_TEKLIF_ALINAN"})
            grant(QLatin1String(module), {s("INS"), s("UPD"), s("DEL"), s("TEKLIF_FIYATDEG")});
        // Rows 13 and 14 are the components of the kit in row 12, tied to it by REFNOK. Their
        // prices share out the kit's 100 by ORAN: 100 × 0.75 / 4 = 18.75 for VIDA and 100 × 0.25 /
        // 2 = 12.5 for SOMUN, so their amounts, 75 and 25, add up to the kit's 100 again. Row 11
        // starts with a discount of 7, which the section discount has to replace.
        for (const char *sql : {
                 "INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'M'), ('320', 'Tedarikçi', 'S')",
                 "INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, BIRIM, SATFIYAT, SATPCNS, STOKTIPI) VALUES "
                 "('POMPA', 'Pompa', 'Pompa', 'ADET', 10, 'E', 'S'), ('VIDA', 'Vida', 'Vida', 'ADET', 5, 'TL', 'S'), "
                 "('SOMUN', 'Somun', 'Somun', 'ADET', 2, 'TL', 'S'), ('KIT', 'Kit', 'Kit', 'ADET', 100, 'TL', 'P')",
                 "INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR, ORAN) VALUES ('KIT', 'VIDA', 4, 0.75), "
                 "('KIT', 'SOMUN', 2, 0.25)",
                 "INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P7', 'Hazırlayan', '7')",
                 "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, EURODOVKUR, TEKLIFKONU) "
                 "VALUES (5, 'Verilen', 'V5', '120', '2024-03-01', 35, 'Otel')",
                 "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD, "
                 "KDV, TEKGRUP, MAHAL, ISKONTO) VALUES (11, 5, 1, 0, 'VIDA', 'ADET', 10, 5, 50, 50, 'TL', 20, 'Salon', 'Salon', 7), "
                 "(12, 5, 2, 0, 'KIT', 'ADET', 1, 100, 100, 100, 'TL', 20, 'Mutfak', NULL, 0), "
                 "(13, 5, 3, 12, 'VIDA', 'ADET', 4, 18.75, 75, 75, 'TL', 20, 'Mutfak', NULL, 0), "
                 "(14, 5, 4, 12, 'SOMUN', 'ADET', 2, 12.5, 25, 25, 'TL', 20, 'Mutfak', NULL, 0)",
                 "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH, TEKLIFKONU, ONAYKODU, KAPALI, TEKKABUL, TAKIPTE) "
                 "VALUES (6, 'Alınan', 'A6', '320', '2024-02-01', 'Villa', 'Onaylandı', 'E', 'E', 'H')",
                 "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD, KDV) "
                 "VALUES (21, 6, 1, 0, 'SOMUN', 'ADET', 3, 2, 6, 6, 'TL', 20)"})
            db().exec(QString::fromUtf8(sql));
        // Ties the session's user to the PERS row seeded above, whose code is P7.
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) -> std::optional<core::UserPersonnelRecord> { return core::UserPersonnelRecord{.code = s("P7")}; });
        quotations::QuotationsModule().registerInto(session().registry());
        session().registry().part<framework::LookupTables>().registerLookup(
            s("TEKLIF"), [this](core::Session &, const framework::LookupRequest &, platform::Database &) {
                // Each lookup uses up one queued answer from the front; with the queue empty the
                // result is a default one, holding no choice.
                return answers.isEmpty() ? framework::LookupResult() : framework::LookupResult(QStringList{answers.takeFirst()});
            });
    }

    void TearDown() override
    {
        // The windows were opened on this test's session, so they are deleted before the base
        // class takes its turn.
        vexa::testing::deleteWindows<Tfteklif, quotations::Tfteklif_opsiyonel, quotations::TfTeklifAyir,
                                     quotations::TfTeklifBirlestir>();
        SessionTest::TearDown();
    }

    /// The stored quotation 5 on its entry page.
    Tfteklif *openStored()
    {
        // The opener gets the record through the FISNO condition and the kind through the extra
        // cFisTuru, which must match the stored FISTURU of quotation 5.
        core::OpenerCall call{.session = session(), .csorgu = platform::SqlCondition::equals(s("FISNO"), 5), .cActivePage = s("1")};
        call.extras.insert(s("cFisTuru"), s("Verilen"));
        session().registry().part<core::FormOpeners>().open(s("teklifAc"), call);
        auto *form = vexa::testing::shownWindow<Tfteklif>();
        // ASSERT_TRUE cannot be used in a function that returns a value, so callers assert the
        // pointer themselves. The header is expected to be in edit state already, which lets a
        // test set its fields without calling edit() first.
        EXPECT_TRUE(form && form->document().teklif.isEditing());
        return form;
    }

    // Finds a menu entry by its exact caption, hidden entries included; submenus are not searched,
    // and a caption that matches nothing gives null.
    static QAction *operation(Tfteklif &form, const char *caption)
    {
        for (QAction *action : form.PpMenuMD->actions())
            if (action->text() == s(caption))
                return action;
        return nullptr;
    }

    /// The shown quotation forms other than `besides`.
    static QList<Tfteklif *> otherQuotations(const Tfteklif *besides)
    {
        // Passing null leaves no form out, which the merge test uses to get all the visible
        // quotation forms.
        QList<Tfteklif *> found;
        for (Tfteklif *form : vexa::testing::windowsOf<Tfteklif>())
            if (form != besides && form->isVisible())
                found << form;
        return found;
    }

    /// The rows of `sql`, each its columns joined by "|".
    QStringList rows(const QString &sql)
    {
        // Asks the database itself, so a check through here proves what was stored and not merely
        // what a form shows.
        platform::Query q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.fieldCount(); ++i)
                columns << q.value(i).toString();
            out << columns.join(u'|');
        }
        return out;
    }

    // Gives "STOKKOD MAHAL" for each line in dataset order; a line without a location keeps the
    // trailing space, as in "KIT ". The walk moves the form's own cursor and leaves it at the end.
    static QStringList linesOf(const Tfteklif &form)
    {
        QStringList out;
        Dataset &l = form.document().tekhar;
        for (l.first(); !l.eof(); l.next())
            out << l.fieldByName(s("STOKKOD")).asString() + u' ' + l.fieldByName(s("MAHAL")).asString();
        return out;
    }

    // Codes the TEKLIF lookup will return, in the order the test triggers its lookups.
    QStringList answers;
};

// "Yeni Opsiyon" opens the optional items on a new item of the quotation,
// which the stock code prices at the quotation's frozen rate; the item's
// form lists its quotation's items only, and its close shows the new item
// on the quotation's page.
TEST_P(QuotationToolWindows, TheOptionalItemsFormPricesAnItemOfTheQuotation)
{
    // An item of the other quotation, there so that the record count of 1 further down proves the
    // form's filter.
    db().exec(s("INSERT INTO TEKHAROP (REFNO, FISNO, STOKKOD, MIKTAR) VALUES (900, 6, 'SOMUN', 1)"));
    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    form->activities().sbOpsiyonEkle->click();
    auto *items = vexa::testing::shownWindow<quotations::Tfteklif_opsiyonel>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->cmodul, s("M_TEKLIF"));
    EXPECT_EQ(items->objkod, s("0149"));
    Dataset &item = items->dSet;
    ASSERT_EQ(item.state(), Dataset::State::Insert);
    EXPECT_EQ(item.fieldByName(s("FISNO")).asFloat(), 5);
    // The stock code brings the price and currency from the card; the test itself enters just the
    // code and the quantity.
    item.fieldByName(s("STOKKOD")).setValue(s("POMPA"));
    item.fieldByName(s("MIKTAR")).setValue(2);
    vexa::testing::saveScreenshot(*items, s("quotation-optional-item"));
    ASSERT_TRUE(run([&] { items->btnpostClick(); })) << qPrintable(messages.lastText());
    // 2 pumps at 10 E make TUTAR 20, and the frozen rate of 35 makes TUTARTL 700.
    EXPECT_EQ(rows(s("SELECT FISNO, STOKKOD, MIKTAR, FIYAT, DOVKOD, TUTAR, TUTARTL FROM TEKHAROP WHERE FISNO = 5")),
              QStringList{s("5|POMPA|2|10|E|20|700")});
    items->close();
    // Lets work that the close left to the event loop finish before the page's items are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->panels().optionalItems().recordCount(), 1) << "the quotation's page read again";

    form->activities().DBGridOpsiyonDblClick();
    items = vexa::testing::shownWindow<quotations::Tfteklif_opsiyonel>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->qry().recordCount(), 1) << "the quotation's own items";
    EXPECT_EQ(items->dSet.fieldByName(s("STOKKOD")).asString(), s("POMPA"));
}

// Alt+D lists the sections and writes their rates at once, after its
// question; a quotation holding changes not saved is asked to be saved
// first.
TEST_P(QuotationToolWindows, TheSectionDiscountWritesTheRatesOfItsSections)
{
    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    // The caption has two spaces before its last word; the lookup compares whole texts, so both
    // are needed.
    QAction *entry = operation(*form, "Teklif Detay Kısım  Iskontoları");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
    EXPECT_TRUE(entry->isVisible());

    QStringList listed;
    // The handler has to be in place before the action is triggered, because it works the dialog
    // while that call runs and its results are read right after.
    auto guard = vexa::testing::whenOpen<quotations::TfTeklif_iskonto>([&](quotations::TfTeklif_iskonto &dialog) {
        platform::MemoryDataset &rates = dialog.tekhari();
        for (rates.first(); !rates.eof(); rates.next())
            listed << rates.fieldByName(s("TEKGRUP")).asString();
        vexa::testing::saveScreenshot(dialog, s("quotation-section-discount"));
        // The first row is the section "Salon"; "Mutfak" keeps its rate, which shows that sections
        // are discounted separately.
        rates.first();
        rates.edit();
        rates.fieldByName(s("ISKYUZDE")).setValue(10);
        rates.post();
        // The answer is queued before the click, since the question comes up while the click is
        // still being handled.
        messages.answer(core::mesajSonucu::Evet);
        dialog.btnUygula->click();
    });
    messages.clear();
    entry->trigger();
    EXPECT_EQ(listed, (QStringList{s("Salon"), s("Mutfak")}));
    EXPECT_EQ(messages.takeTexts(), (QStringList{s("Iskonto uygulamasına devam edecek misiniz?"), s("İşlem tamamlanmıştır")}));
    // Salon's 10 screws at 5 make 50, less 10 percent 45, and the old rate of 7 is gone. The kit
    // stays at 100. The condition on REFNOK leaves out the kit's components.
    EXPECT_EQ(rows(s("SELECT STOKKOD, ISKONTO, NETTUTAR FROM TEKHAR WHERE FISNO = 5 AND COALESCE(REFNOK, 0) = 0 ORDER BY SIRANO")),
              (QStringList{s("VIDA|10|45"), s("KIT|0|100")}));
    // The header's subtotal follows the lines: 45 + 100 = 145.
    EXPECT_EQ(rows(s("SELECT ARATUTAR FROM TEKLIF WHERE FISNO = 5")), QStringList{s("145")});
    EXPECT_FALSE(form->unsaved());

    // An unsaved header change is enough to stop the tool: the sole message is the request to
    // save, with no question about the discount.
    form->document().teklif.edit();
    form->document().teklif.fieldByName(s("TEKLIFKONU")).setValue(s("Otel 2"));
    messages.clear();
    entry->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Önce kaydetmelisiniz")});
}

// The amount change stays hidden in the menu; its dialog refuses half a
// percent and lowers every price by the rate it takes.
TEST_P(QuotationToolWindows, TheHiddenAmountChangeLowersEveryPrice)
{
    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    QAction *entry = operation(*form, "Tutar Değişim-İPTAL");
    ASSERT_TRUE(entry);
    // Hidden from the user, yet trigger() still runs it, which is how the test reaches the dialog.
    EXPECT_FALSE(entry->isVisible());
    QString shownTotal;
    auto guard = vexa::testing::whenOpen<quotations::TfTeklifTutar>([&](quotations::TfTeklifTutar &dialog) {
        shownTotal = dialog.lblTutar->text();
        // A rate of 0.5 is refused with a message and the dialog stays open, so the same window
        // can go on to take 10.
        dialog.edtOran->setValue(0.5);
        dialog.btnUygula->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.edtOran->setValue(10);
        dialog.rbDusur->setChecked(true);
        dialog.btnUygula->click();
    });
    // Set on the header before the dialog opens, because its label shows this total, with two
    // decimals and a comma.
    form->document().teklif.fieldByName(s("GENTOP")).setValue(180);
    messages.clear();
    entry->trigger();
    EXPECT_EQ(shownTotal, s("Teklif Tutarı :  180,00"));
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Birden büyük değer giriniz")});
    QStringList prices;
    // The new prices are read from the open document: 5 becomes 4.5 and 100 becomes 90. The kit's
    // components do not appear among these lines.
    Dataset &l = form->document().tekhar;
    for (l.first(); !l.eof(); l.next())
        prices << QString::number(l.fieldByName(s("FIYAT")).asFloat());
    EXPECT_EQ(prices, (QStringList{s("4.5"), s("90")}));
}

// "Konuma Göre Ayır" lists the quotation's locations, the lines without one
// as the empty entry; nothing ticked is refused; the empty entry ticked
// opens a new quotation of the lines without a location, and the window
// stays for the next split.
TEST_P(QuotationToolWindows, TheSplitOpensAQuotationOfTheTickedLocations)
{
    Tfteklif *form = openStored();
    ASSERT_TRUE(form);
    QAction *entry = operation(*form, "Konuma Göre Ayır");
    ASSERT_TRUE(entry);
    entry->trigger();
    auto *split = vexa::testing::shownWindow<quotations::TfTeklifAyir>();
    ASSERT_TRUE(split);
    // Qt matches shortcuts against the active window, so the window is activated before a key is
    // sent to it.
    split->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(split));
    EXPECT_EQ(split->windowTitle(), s("Konuma Göre Ayır [ 5 , V5 ]"));
    QStringList listed;
    for (int i = 0; i < split->CheckListBox1->count(); ++i)
        listed << split->CheckListBox1->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QString(), s("Salon")}));
    EXPECT_EQ(split->CheckListBox1->currentRow(), 0);
    // Nothing ticked gives an empty list, whereas the ticked empty entry gives a list with one
    // empty string; the split has to tell the two apart.
    EXPECT_EQ(split->checkedLocations(), QStringList());
    vexa::testing::saveScreenshot(*split, s("quotation-split"));

    messages.clear();
    split->btnAyir->click();
    EXPECT_EQ(messages.takeTexts(), QStringList{s("En az 1 konum seçmelisiniz")});
    split->btnTumunuSec->click();
    EXPECT_EQ(split->checkedLocations(), (QStringList{QString(), s("Salon")}));
    split->btnSecimiKaldir->click();
    // Row 0 is the entry for lines without a location. Return in the list then does the work of
    // the split button.
    split->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    QTest::keyClick(split->CheckListBox1, Qt::Key_Return);
    const QList<Tfteklif *> made = otherQuotations(form);
    ASSERT_EQ(made.size(), 1);
    // The new quotation is still in insert state, so the split has opened it without saving it.
    EXPECT_EQ(made.first()->document().teklif.state(), Dataset::State::Insert);
    EXPECT_EQ(linesOf(*made.first()), QStringList{s("KIT ")});
    EXPECT_TRUE(split->isVisible());
}

// Menu code 1806's merge window: a quotation added twice is refused; the
// first one added gives the header; Enter opens a listed quotation in its
// own kind; "Birleştir" opens a new sales quotation awaiting approval whose
// save writes the kit's components once.
TEST_P(QuotationToolWindows, TheMergeWindowMergesIntoANewSalesQuotation)
{
    framework::FormSinifAc(session(), s("TfTeklifBirlestir"), framework::FormModality::Modeless);
    auto *merge = vexa::testing::shownWindow<quotations::TfTeklifBirlestir>();
    ASSERT_TRUE(merge);
    merge->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(merge));
    EXPECT_EQ(merge->quotations().recordCount(), 0);
    // One answer for each of the three additions below: F6 takes 6, the first trigger takes 5, and
    // the second offers 6 again and is refused.
    answers = {s("6"), s("5"), s("6")};
    QTest::keyClick(merge, Qt::Key_F6);
    merge->tbEkle->trigger();
    messages.clear();
    merge->tbEkle->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Belirttiğiniz teklif zaten eklenmiş")});
    EXPECT_EQ(merge->merge().lstSecilen(), (QList<double>{6, 5}));
    EXPECT_EQ(merge->merge().nDefMasterFisNo(), 6);
    ASSERT_EQ(merge->quotations().recordCount(), 2);
    EXPECT_EQ(merge->quotations().fieldByName(s("FISNO")).asFloat(), 5) << "the cursor on the quotation added";
    // The callback is checked first because the next lines call it, with 1 for quotation 6, the
    // header source, and 2 for quotation 5.
    ASSERT_TRUE(merge->level().rowColours);
    EXPECT_TRUE(merge->level().rowColours(1)) << "the header source highlighted";
    EXPECT_FALSE(merge->level().rowColours(2));
    vexa::testing::saveScreenshot(*merge, s("quotation-merge"));

    // The cursor still stands on quotation 5, added last; moving to the first row makes Return
    // open the purchase quotation 6.
    merge->quotations().first();
    QTableView *view = merge->cxGrid1->view(merge->level());
    ASSERT_TRUE(view);
    QTest::keyClick(view, Qt::Key_Return);
    QList<Tfteklif *> opened = otherQuotations(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->document().fisTuru(), s("Alınan"));
    // Closed so that the next search for visible quotations finds the merged one alone.
    opened.first()->close();
    QCoreApplication::processEvents();

    merge->tbBirlestir->trigger();
    opened = otherQuotations(nullptr);
    ASSERT_EQ(opened.size(), 1);
    Tfteklif &made = *opened.first();
    const Dataset &h = made.document().teklif;
    // The customer code 320 comes from quotation 6, the header source, but its kind, approval and
    // closed and accepted flags do not: the result is a sales quotation with both flags back at
    // "H".
    EXPECT_EQ(h.fieldByName(s("FISTURU")).asString(), s("Verilen"));
    EXPECT_EQ(h.fieldByName(s("KODU")).asString(), s("320"));
    EXPECT_EQ(h.fieldByName(s("ONAYKODU")).asString(), s("Onay Bekliyor"));
    EXPECT_EQ(h.fieldByName(s("KAPALI")).asString(), s("H"));
    EXPECT_EQ(h.fieldByName(s("TEKKABUL")).asString(), s("H"));
    // Lines follow the order in which the quotations were added, and MAHAL takes the subject of
    // the source quotation, so the screws' own "Salon" becomes "Otel".
    EXPECT_EQ(linesOf(made), (QStringList{s("SOMUN Villa"), s("VIDA Otel"), s("KIT Otel")}));
    ASSERT_TRUE(run([&] { made.btnpostClick(); })) << qPrintable(messages.lastText());
    // Written with format 'f' and no decimals, since the default format turns to an exponent for
    // large numbers and would not suit the SQL text.
    const QString fisno = QString::number(h.fieldByName(s("FISNO")).asFloat(), 'f', 0);
    EXPECT_EQ(rows(s("SELECT FISTURU, ONAYKODU, EVRAKNO FROM TEKLIF WHERE FISNO = ") + fisno),
              QStringList{s("Verilen|Onay Bekliyor|1")});
    // One kit needs 2 SOMUN and 4 VIDA; components copied from the source and also expanded at the
    // save would show up here as extra rows.
    EXPECT_EQ(rows(s("SELECT STOKKOD, MIKTAR FROM TEKHAR WHERE FISNO = %1 AND REFNOK <> 0 ORDER BY STOKKOD").arg(fisno)),
              (QStringList{s("SOMUN|2"), s("VIDA|4")}));

    // Removes quotation 6, the header source, so the role has to pass to the remaining quotation
    // 5.
    merge->quotations().first();
    view = merge->cxGrid1->view(merge->level());
    ASSERT_TRUE(view);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(messages.takeTexts(), QStringList{s("Seçili teklifi listeden çıkarmak istediğinize emin misiniz?")});
    EXPECT_EQ(merge->merge().nDefMasterFisNo(), 5) << "the first listed";
}

// The TEST_P bodies above run only for the parameters instantiated here.
VEXA_INSTANTIATE_BACKENDS(QuotationToolWindows);

} // namespace toolwindows
} // namespace
