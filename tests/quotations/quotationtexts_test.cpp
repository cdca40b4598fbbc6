/*
 * Checks the texts that surround a quotation: stock texts copied into a line's descriptions, the
 * editor for a long description, header texts from code lists, notes, the library of named texts
 * and the alternative layouts. Windows are opened through the registry or by the form's own
 * buttons, as in use. Questions, file choices and notes are answered from queues filled
 * beforehand, while lookup lists and the query dialog are handled by zero timers that fire inside
 * their modal event loops. Line texts are read from the form's dataset before any save, and saved
 * records from the database.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "quotations/texts/quotationtexts.h"
#include "quotations/texts/tfalttektanim.h"
#include "quotations/texts/tfteklif_richedit.h"
#include "quotations/texts/tfteklifnot.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/lookups/tfu4list.h"
#include "framework/widgets/dbrichedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <functional>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using quotations::Tfteklif;

namespace {

/// Sales quotation 1 of the customer 120 with a line of screws (VIDA, whose
/// card holds all seven texts); the header texts' code lists; the rights of
/// the quotations and of the text windows.
class QuotationTexts : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        // The text library is opened under both M_TEKLIFNOT and M_SIPNOT, so each of the two needs
        // its own rights.
        for (const char *module : {"M_TEKLIF", "M_TEKLIFNOT", "M_SIPNOT", "M_TNM_ALTTEKTANIM"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The seven stock texts all differ, so a copied value shows which column it came from.
        // STOKACIK2 starts as 'eski' to show overwriting, TEKACIK3 has two codes so that one must
        // be picked, and BOS has an empty text. The line adds up: 10 x 5 = 50.
        for (const char *sql :
             {"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Müşteri')",
              "INSERT INTO STOK (STOKKOD, CINSI, ACIKLAMA, STOKDETAY, CINSI2, ACIKLAMA2, STOKDETAY2, STOKDETAY3) VALUES "
              "('VIDA', 'Vida', 'M8 vida', 'Uzun 1', 'Vida 2', 'M8 vida 2', 'Uzun 2', 'Uzun 3')",
              "INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU, TARIH) VALUES (1, 'Verilen', 'V1', '120', '2024-03-01')",
              "INSERT INTO TEKHAR (REFNO, FISNO, SIRANO, REFNOK, STOKKOD, BIRIM, MIKTAR, FIYAT, TUTAR, TUTARTL, DOVKOD, STOKACIK2) "
              "VALUES (11, 1, 11, 0, 'VIDA', 'ADET', 10, 5, 50, 50, 'TL', 'eski')",
              "INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('TEKACIK3', 'T30', '30 gün teslim'), "
              "('TEKACIK3', 'T60', '60 gün teslim'), ('TEKACIK4', 'BOS', '')"})
            db().exec(QString::fromUtf8(sql));
        quotations::QuotationsModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // Each window type a test may leave open is listed here, and they go before the base class
        // takes down the session they were opened on.
        vexa::testing::deleteWindows<Tfteklif, quotations::Tfteklif_RichEdit, quotations::TfTeklifNot, quotations::Tfalttektanim>();
        SessionTest::TearDown();
    }

    /// The sales quotations' form on quotation 1's entry page.
    Tfteklif *openQuotation()
    {
        core::OpenerCall call{.session = session()};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        auto *form = vexa::testing::shownWindow<Tfteklif>();
        EXPECT_TRUE(form);
        // The expectation above does not stop the function, so a missing form has to return before
        // it is used.
        if (!form)
            return nullptr;
        EXPECT_TRUE(form->qry().locate(u"FISNO"_s, 1));
        EXPECT_TRUE(form->SayfaGec(form->TabSheet1, false));
        // Reaching the entry page leaves the header in edit; the tests rely on this and write
        // header fields without calling edit().
        EXPECT_TRUE(form->document().teklif.isEditing());
        return form;
    }

    /// `Window` opened through the opener `name` as the menu calls it.
    template<typename Window>
    Window *openWindow(const QString &name, core::OpenerCall call)
    {
        session().registry().part<core::FormOpeners>().open(name, call);
        // Gives null when no such window is shown. The last test counts on this for a cancelled
        // dialog, and it is also why an earlier window of the same type has to be deleted first.
        return vexa::testing::shownWindow<Window>();
    }

    /// Runs `click` while the lookup list it opens is answered by `choose`.
    static void pick(const std::function<void()> &click, std::function<void(framework::Tfu4list &)> choose)
    {
        // Set before the click, because the click blocks inside the modal list until the list
        // closes. `choose` is moved into the lambda, which then owns it however late the timer
        // fires.
        QTimer::singleShot(0, qApp, [choose = std::move(choose)] {
            auto *list = dynamic_cast<framework::Tfu4list *>(QApplication::activeModalWidget());
            // An ASSERT inside a lambda leaves the lambda alone: the failure is recorded and the
            // test goes on.
            ASSERT_NE(list, nullptr) << "no list open";
            choose(*list);
        });
        click();
    }

    static QString line(const Tfteklif &form, const char *field)
    {
        // Reads the current line of the form's dataset, so a text shows here before it is posted.
        return form.document().tekhar.fieldByName(QLatin1String(field)).asString();
    }

    // Lives as long as the fixture; the answers for the file and note dialogs are queued on it,
    // and it keeps what those dialogs were asked.
    framework::ScriptedDialogs dialogs;
};

// The line panel's three buttons pop up their menus of the seven stock
// texts, each item writing its text into its own description of the line;
// they and the editor's button follow whether the lines may change.
TEST_P(QuotationTexts, TheDescriptionMenusWriteTheStockTextsIntoTheirLine)
{
    Tfteklif *form = openQuotation();
    ASSERT_TRUE(form);
    quotations::QuotationTexts &texts = form->texts();
    const QStringList captions{u"Stok adı ekle"_s,        u"Kısa açıklama ekle"_s,   u"Uzun açıklama ekle"_s,
                               u"Stok adı 2 ekle"_s,      u"Kısa açıklama 2 ekle"_s, u"Uzun açıklama 2 ekle"_s,
                               u"Uzun açıklama 3 ekle"_s};
    // Listed by target number less one. The first menu has no digit in its name, just as its field
    // STOKACIK has none.
    const QStringList menus{u"PpMenuMH"_s, u"PpMenuMH2"_s, u"PpMenuMH3"_s};
    // The digits in these item names run against the targets: the first menu ends with ...ekle3
    // and the third with ...ekle1. The name of an item therefore does not tell which description
    // it writes.
    const QStringList lastItems{u"Uzunaklama3ekle3"_s, u"Uzunaklama3ekle2"_s, u"Uzunaklama3ekle1"_s};
    for (int target = 1; target <= 3; ++target) {
        QMenu *menu = texts.menu(target);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), menus[target - 1]);
        QStringList shown;
        for (QAction *item : menu->actions())
            shown << item->text();
        // The whole list is compared, so the order of the items counts as well as their captions.
        EXPECT_EQ(shown, captions);
        EXPECT_EQ(menu->actions().last()->objectName(), lastItems[target - 1]);
        EXPECT_TRUE(texts.lineButton(target)->isEnabled());
    }
    EXPECT_EQ(texts.menu(2)->actions().first()->objectName(), u"MenuItem1"_s);
    EXPECT_EQ(texts.menu(3)->actions().first()->objectName(), u"MenuItem7"_s);
    // The panel's buttons carry their captions, each shown whole.
    const QStringList panelCaptions{u"Açıklama editör"_s, u"Açıklama ekle"_s, u"Açıklama 2 ekle"_s, u"Açıklama 3 ekle"_s};
    // Lets the pending layout run, since the widths measured below are not final before it.
    QApplication::processEvents();
    // Starts at 0, the editor's button; 1 to 3 are the buttons of the three menus.
    for (int button = 0; button <= 3; ++button) {
        const QToolButton *b = texts.lineButton(button);
        EXPECT_EQ(b->text(), panelCaptions[button]);
        EXPECT_EQ(b->toolTip(), panelCaptions[button]);
        // A button narrower than its caption's advance would cut the text off.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << qPrintable(b->text());
    }
    vexa::testing::saveScreenshot(*form, u"quotation-line-panel"_s);

    texts.menu(2)->actions().last()->trigger();
    EXPECT_EQ(line(*form, "STOKACIK2"), u"Uzun 3"_s) << "the second menu's last item overwrites STOKACIK2";
    // Item 1 is the short description, so the card's ACIKLAMA 'M8 vida' goes into STOKACIK.
    // Together with the item before it, this shows that the menu picks the field and the item
    // picks the text.
    texts.menu(1)->actions().at(1)->trigger();
    EXPECT_EQ(line(*form, "STOKACIK"), u"M8 vida"_s);
    EXPECT_TRUE(form->document().tekhar.isEditing());
    // The arguments are the stock column, the stock code and the target as text: CINSI2 of VIDA is
    // 'Vida 2', and "3" leads to STOKACIK3.
    form->AciklamaEkle(u"CINSI2"_s, u"VIDA"_s, u"3"_s);
    EXPECT_EQ(line(*form, "STOKACIK3"), u"Vida 2"_s);

    // With a stock code this item would write 'Vida', which differs from the 'Vida 2' already
    // there, so a write that should not happen would show.
    form->document().tekhar.fieldByName(u"STOKKOD"_s).setValue(QString());
    texts.menu(3)->actions().first()->trigger();
    EXPECT_EQ(line(*form, "STOKACIK3"), u"Vida 2"_s) << "a line without a stock code changes nothing";

    // Queued ahead for the question that cancelling the unsaved texts may raise.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    EXPECT_FALSE(form->document().teklif.isEditing());
    for (int button = 0; button <= 3; ++button)
        EXPECT_FALSE(texts.lineButton(button)->isEnabled()) << button;
}

// "Açıklama editör" opens the line's STOKACIK in its own window: a file's
// content takes the text's place, "Sil" clears it, "Vazgeç" leaves the line
// in edit with what was typed, "Kaydet" posts it; in memo mode the text is
// stored plain.
TEST_P(QuotationTexts, TheEditorEditsTheLinesLongDescription)
{
    Tfteklif *form = openQuotation();
    ASSERT_TRUE(form);
    Dataset &lines = form->document().tekhar;
    form->texts().lineButton(0)->click();
    // Held in a QPointer because closing destroys the window; the pointer turning null is what the
    // test checks.
    QPointer<quotations::Tfteklif_RichEdit> editor = form->texts().richEdit();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->FcField(), u"STOKACIK"_s);
    EXPECT_FALSE(editor->FlMemoMode());
    EXPECT_EQ(editor->tbBelgeAc->text(), u"Belge aç"_s);
    EXPECT_EQ(editor->tbVazgec->text(), u"Vazgeç"_s);

    editor->RichEdit->setPlainText(u"Montaj dahil"_s);
    editor->tbVazgec->click();
    // The destruction is deferred to an event loop the test does not run, so it is delivered here,
    // and the editor counts as closed only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor) << "closed";
    EXPECT_TRUE(lines.isEditing()) << "the caller's save or cancel decides";
    // The text was set plain but is kept as RTF. Only the opening mark and the typed words are
    // compared, because the markup between them is the editor's own affair.
    EXPECT_TRUE(line(*form, "STOKACIK").startsWith(u"{\\rtf"_s)) << qPrintable(line(*form, "STOKACIK"));
    EXPECT_TRUE(line(*form, "STOKACIK").contains(u"Montaj dahil"_s));

    // Removes itself with its content when the test ends, so the file leaves nothing behind.
    QTemporaryDir folder;
    const QString file = folder.filePath(u"metin.txt"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(u"Dosyadaki metin"_s.toUtf8());
    // Closing writes out what is still buffered, so the editor finds the whole text in the file.
    out.close();
    form->texts().lineButton(0)->click();
    // The first window is gone, so the pointer has to be fetched again after the second click.
    editor = form->texts().richEdit();
    ASSERT_TRUE(editor);
    // The path is queued first, because the file is asked for while the button's click runs.
    dialogs.answerPath(file);
    editor->tbBelgeAc->click();
    EXPECT_EQ(dialogs.files().last().filter, u"Tüm Dosyalar (*)"_s);
    // The content of a plain file lands in the field as it is, without the RTF wrapping that typed
    // text received above.
    EXPECT_EQ(line(*form, "STOKACIK"), u"Dosyadaki metin"_s);
    EXPECT_EQ(editor->RichEdit->toPlainText(), u"Dosyadaki metin"_s);
    editor->tbSil->click();
    EXPECT_EQ(line(*form, "STOKACIK"), QString());
    editor->RichEdit->setPlainText(u"Son hali"_s);
    editor->tbKaydet->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    EXPECT_FALSE(lines.isEditing()) << "posted";
    EXPECT_TRUE(line(*form, "STOKACIK").contains(u"Son hali"_s));

    // Opened directly on another field, with the last argument asking for memo mode. The line was
    // posted just before, so the edit state checked next comes from the editor and not from
    // earlier steps.
    auto *memo = quotations::teklif_RichEditAc(session(), lines, u"STOKACIK3"_s, true);
    ASSERT_TRUE(memo);
    EXPECT_TRUE(lines.isEditing()) << "the editor puts the record into edit";
    memo->RichEdit->setPlainText(u"Düz metin"_s);
    memo->tbKaydet->click();
    // An exact comparison is possible in memo mode, since no markup surrounds the text.
    EXPECT_EQ(line(*form, "STOKACIK3"), u"Düz metin"_s);
}

// Each header text has its "..." beside it on "Diğer", offering the code
// list of its number: a choice fills the text, an empty one or a cancel
// leaves it; the notes of the stored quotation open under "TEKLIF~1", a
// new quotation has none.
TEST_P(QuotationTexts, TheHeaderTextsComeFromTheirCodeListsAndTheNotesFromTheirEditor)
{
    Tfteklif *form = openQuotation();
    ASSERT_TRUE(form);
    quotations::QuotationTexts &texts = form->texts();
    // The buttons are numbered from 1, and the number is both the end of the object name and the
    // end of the field: button 3 fills TEKACIK3.
    for (int number = 1; number <= 15; ++number) {
        QToolButton *button = texts.headerButton(number);
        ASSERT_TRUE(button) << number;
        EXPECT_EQ(button->objectName(), u"BitBtn%1"_s.arg(number));
        EXPECT_EQ(button->text(), u"..."_s);
    }
    Dataset &header = form->document().teklif;
    // Given a value beforehand, so that the empty text of code BOS would be seen if it were
    // written over it.
    header.fieldByName(u"TEKACIK4"_s).setValue(u"eski"_s);
    // The list is searched by code but the field takes the description: T60 gives '60 gün teslim',
    // not 'T60'.
    pick([&] { texts.headerButton(3)->click(); }, [](framework::Tfu4list &list) {
        list.setSearchText(u"T60"_s);
        QTest::keyClick(list.aramatext, Qt::Key_Return);
    });
    EXPECT_EQ(header.fieldByName(u"TEKACIK3"_s).asString(), u"60 gün teslim"_s);
    // Escape closes the list without a choice, and the text picked before has to survive it.
    pick([&] { texts.headerButton(3)->click(); }, [](framework::Tfu4list &list) { QTest::keyClick(list.aramatext, Qt::Key_Escape); });
    EXPECT_EQ(header.fieldByName(u"TEKACIK3"_s).asString(), u"60 gün teslim"_s);
    pick([&] { texts.headerButton(4)->click(); }, [](framework::Tfu4list &list) {
        list.setSearchText(u"BOS"_s);
        QTest::keyClick(list.aramatext, Qt::Key_Return);
    });
    EXPECT_EQ(header.fieldByName(u"TEKACIK4"_s).asString(), u"eski"_s) << "an empty text changes nothing";

    // isVisibleTo() asks whether the marker would show along with the form, whatever the state of
    // the window itself.
    EXPECT_FALSE(form->panels().noteMarker()->isVisibleTo(form));
    QAction *notes = nullptr;
    for (QAction *action : form->PpMenuMD->actions())
        if (action->text() == u"Notlar"_s)
            notes = action;
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F1));
    dialogs.answerNote(QStringList{u"Fiyat 30 gün geçerli"_s});
    notes->trigger();
    ASSERT_EQ(dialogs.notes().size(), 1);
    EXPECT_EQ(dialogs.notes().first().caption, u"Teklif"_s);
    EXPECT_EQ(dialogs.notes().first().prompt, u"120"_s);
    // The key joins the kind of record to the quotation's number, here 1, so notes of other
    // records in the same table stay apart.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NOTYAZ WHERE YAZIKODU = 'TEKLIF~1'"_s), 1);
    EXPECT_TRUE(form->panels().noteMarker()->isVisibleTo(form)) << "the marker follows at once";

    // Leaves the stored quotation's edit before a new one is started.
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    form->btnyeniClick();
    notes->trigger();
    // The count stays at one: on a new quotation the action ends before any note dialog is opened.
    EXPECT_EQ(dialogs.notes().size(), 1) << "a new quotation has no notes yet";
}

// The two menu codes open the same texts under their own rights; a text
// is typed with its formatting below its code, in an editor filling the
// page, and stored as rich text.
TEST_P(QuotationTexts, TheTextLibraryKeepsNamedRichTexts)
{
    db().exec(u"INSERT INTO TEKLIFNOT (YAZIKODU, YAZI) VALUES ('GARANTI', 'İki yıl garanti')"_s);
    core::OpenerCall call{.session = session()};
    call.extras.insert(u"cModul"_s, u"M_SIPNOT"_s);
    auto *orders = openWindow<quotations::TfTeklifNot>(u"teklifnotAc"_s, call);
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->cmodul, u"M_SIPNOT"_s);
    EXPECT_EQ(orders->qry().recordCount(), 1);
    // Deleted so that the search for a shown window of this type finds the second one and not
    // this.
    delete orders;

    // Inserting under the same key replaces the module, so the other arguments of the call are
    // used again unchanged.
    call.extras.insert(u"cModul"_s, u"M_TEKLIFNOT"_s);
    auto *form = openWindow<quotations::TfTeklifNot>(u"teklifnotAc"_s, call);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->cmodul, u"M_TEKLIFNOT"_s);
    EXPECT_EQ(form->windowTitle(), u"Teklif Açıklama"_s);
    EXPECT_EQ(form->objkod, u"0155"_s);
    form->resize(900, 600);
    form->btnyeniClick();
    // The new size and page have to be laid out before the editor is measured.
    QCoreApplication::processEvents();
    // Measured against the page and not in fixed numbers, so the check holds whatever room the
    // tabs and bars take out of 900 x 600.
    EXPECT_EQ(form->pnlYazi->width(), form->TabGiris1->width() - 2);
    EXPECT_EQ(form->pnlYazi->height(), form->TabGiris1->height() - 40);
    form->dSet.fieldByName(u"YAZIKODU"_s).setValue(u"TESLIM"_s);
    form->YAZI->setPlainText(u"Teslim: iki hafta"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Read from the table and not from the form, so it proves what the save has written.
    const QString stored = text(u"SELECT YAZI FROM TEKLIFNOT WHERE YAZIKODU = 'TESLIM'"_s);
    EXPECT_TRUE(stored.startsWith(u"{\\rtf"_s)) << qPrintable(stored);
    EXPECT_TRUE(stored.contains(u"Teslim: iki hafta"_s));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"quotation-text-library"_s);
}

// A new layout takes its key from the counter and a position no other
// holds; a stored one keeps whatever position it is given. With the filter
// the dialog comes first, and its cancel opens nothing.
TEST_P(QuotationTexts, ANewLayoutsPositionMustBeFreeAnEditedOnesNeedNotBe)
{
    auto *form = openWindow<quotations::Tfalttektanim>(u"alttektanimAc"_s, {.session = session()});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->cmodul, u"M_TNM_ALTTEKTANIM"_s);
    EXPECT_EQ(form->objkod, u"1395"_s);
    // Enters a layout and returns whether its save went through. The messages are cleared just
    // before the save, so lastText() afterwards belongs to this attempt.
    const auto add = [&](double sirano, const QString &title) {
        form->btnyeniClick();
        form->dSet.fieldByName(u"SIRANO"_s).setValue(sirano);
        form->dSet.fieldByName(u"BASLIK"_s).setValue(title);
        form->dSet.fieldByName(u"DOSYAADI"_s).setValue(QString(title + u".fr3"_s));
        messages.clear();
        return run([&] { form->btnpostClick(); });
    };
    ASSERT_TRUE(add(1, u"Resimli"_s)) << qPrintable(messages.lastText());
    ASSERT_TRUE(add(2, u"Kısa"_s)) << qPrintable(messages.lastText());
    // Position 1 already belongs to "Resimli". The refused record stays open in the form, which is
    // why it is cancelled before the next step.
    EXPECT_FALSE(add(1, u"Uzun"_s));
    EXPECT_EQ(messages.lastText(), u"Bu sırada bulunan başlık var. Başka bir sıra veriniz."_s);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btncancelClick(); }));
    // Two different keys for two stored layouts; a refused layout stored under a key of its own
    // would make it three.
    EXPECT_EQ(text(u"SELECT COUNT(DISTINCT REFNO) FROM ALTTEKTANIM"_s), u"2"_s);

    // The stored layout is located in the list first and then carried to the entry page, so the
    // save below is an edit and not a new record.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    ASSERT_TRUE(form->qry().locate(u"BASLIK"_s, u"Kısa"_s));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    form->dSet.fieldByName(u"SIRANO"_s).setValue(1);
    messages.clear();
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // "Resimli" and "Kısa" now share position 1: what was refused for a new record is accepted for
    // a stored one.
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM ALTTEKTANIM WHERE SIRANO = 1"_s), u"2"_s);
    // A window left open here would be found by the last openWindow() and hide that the cancelled
    // dialog opened none.
    delete form;

    QString title;
    // Fires inside the query dialog's event loop while openWindow() is still running, so `title`
    // is alive when it is written through the reference.
    QTimer::singleShot(0, qApp, [&title] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        dialog->reject();
    });
    // The title is checked separately afterwards, because null alone would also result if no
    // dialog had come up at all.
    EXPECT_EQ(openWindow<quotations::Tfalttektanim>(u"alttektanimAc"_s, {.session = session(), .lsorgu = true}), nullptr);
    EXPECT_EQ(title, u"Alternatif Teklim Tanımları Sorgu Ekranı"_s);
}

} // namespace

// Placed after the unnamed namespace, whose members can still be named here without a qualifier.
VEXA_INSTANTIATE_BACKENDS(QuotationTexts);
