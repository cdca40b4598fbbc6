/*
 * Drives the windows that list and edit statement templates against a database and checks the
 * outcome both on the forms and through SQL. The fixture stores a template with known rows; a test
 * then either builds a list form, whose defaults writer and editor opener are replaced by
 * functions that note their calls, or opens the editor itself. Dialog and message answers are
 * scripted before the click that asks for them, and the texts shown are compared afterwards.
 * Clicks, listings and cursor moves work on the same dataset, so their order within a test
 * matters.
 */
#include "ledger/statements/statementtemplate.h"
#include "ledger/statements/templatestore.h"
#include "ledger/statements/tfmhmalitablo.h"
#include "ledger/statements/tfmhmalitablolistesi.h"

#include "core/messages/messageservice.h"
#include "framework/dialogs/scripteddialogs.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vexa;
using namespace Qt::StringLiterals;
using namespace vexa::ledger::statements;

namespace {

class StatementTemplateWindows : public vexa::testing::SessionTest
{
protected:
    // The two numbers are deleted before they are inserted, so rows that already hold them cannot
    // clash with the insert. Number 8 is the one the last test passes to newSession.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up returns from that function alone, so this one has to stop by
        // itself before it uses the database.
        if (IsSkipped())
            return;
        db().exec(u"DELETE FROM KULLAN WHERE KNO IN ('7', '8')"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7'), ('8')"_s);
    }

    /// A stored template of `kind`: rows "A", "B", "C" on each side, a
    /// footnote; the cost-of-sales template's second row with a period
    /// amount type its list does not offer.
    double stored(const QString &kind, const QString &name = u"Ana"_s)
    {
        // Header, rows and footnote go in under one transaction, committed before the number is
        // returned, so a form opened later, even from another session, reads the whole template.
        platform::Transaction tx(db());
        const double fisno = MaliTabloOlustur(db(), kind, name, name);
        for (const QString &side : templateSides(kind)) {
            // Numbering starts again at 1 on each side: a balance sheet gets 1 to 3 under Aktif
            // and 1 to 3 under Pasif, six rows together.
            int sira = 0;
            for (const QString &code : {u"A"_s, u"B"_s, u"C"_s}) {
                TemplateRow r = newTemplateRow();
                r.SIRA = ++sira;
                r.GRUPKODU = side;
                r.RAPORKODU = code;
                r.SATIRTURU = u"Hesap"_s;
                r.HESKARAKTER = u"Alacak"_s;
                // Row B carries this value on each side, whatever the kind, which lets the save
                // and combo box tests check that an unlisted value survives.
                if (code == u"B"_s)
                    r.TUTARTURU = u"Dönem İçi Borç"_s;
                MaliTabloSatirEkle(db(), fisno, r);
            }
        }
        // The footnote is stored with CRLF line ends while the editor's text box works with LF;
        // the tests check the conversion in both directions.
        MaliTabloDipnotYaz(db(), fisno, u"1. Birinci\r\n2. İkinci"_s);
        tx.commit();
        return fisno;
    }

    // Returns the first column of the result as text, one entry for a row, so counts and numbers
    // are compared as strings such as "6". A query without rows gives an empty list.
    QStringList column(const QString &sql, const platform::SqlParams &params = {})
    {
        QStringList out;
        platform::Query q(db(), sql);
        q.exec(params);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Reads the rows from the grid and not from the database, so edits that are not saved yet are
    // included.
    static QStringList codes(const TemplateRowsGrid &grid)
    {
        QStringList out;
        for (const TemplateRow &r : grid.rows())
            out << r.RAPORKODU;
        return out;
    }

    // Builds one label for a tab. A tab Aktif whose widget is a group box titled Aktif Varlıklar
    // becomes "Aktif (Aktif Varlıklar)"; a tab without a titled group box keeps its bare text, as
    // Dipnot does.
    static QStringList pages(const QTabWidget &tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs.count(); ++i) {
            QString page = tabs.tabText(i);
            if (auto *box = qobject_cast<QGroupBox *>(tabs.widget(i)); box && !box->title().isEmpty())
                page += u" ("_s + box->title() + u")"_s;
            out << page;
        }
        return out;
    }

    // Saves a picture only when VEXA_SCREENSHOT_DIR is set; otherwise the window is not even
    // shown. Events are processed between show and grab so that pending layout and paint work is
    // done first.
    static void shoot(QWidget &window, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VEXA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        window.show();
        QCoreApplication::processEvents();
        window.grab().save(QDir(folder).filePath(name + u".png"_s));
    }

    /// A list of `kind` whose defaults writer and editor only note their calls.
    std::unique_ptr<TfmhMalitabloListesi> list(const QString &kind)
    {
        // This function and the opener below capture the fixture, so the form must not outlive the
        // test; the tests keep it in a local unique_ptr.
        auto form = std::make_unique<TfmhMalitabloListesi>(
            session(), [this](platform::Database &, const QString &k) {
                defaultsAsked << k;
                // A header without rows is enough for the list to find a template of this kind
                // when it reads again.
                MaliTabloOlustur(db(), k, u"Varsayılan"_s, u"Varsayılan"_s);
            });
        form->cFisTuru = kind;
        // Records a text such as "SM:12" instead of opening an editor. QString::number prints a
        // double with six significant digits, so comparing with a number read as text holds for
        // template numbers below one million.
        form->openEditor = [this](core::Session &, const QString &k, double fisno) {
            opened << k + u":"_s + QString::number(fisno);
        };
        // The kind has to be set before this call, which reads the templates of that kind and asks
        // for defaults when it finds none.
        form->sorguac();
        return form;
    }

    // Walks the form's own dataset and leaves its cursor at the end instead of restoring it. A
    // test that needs an earlier template selected moves it back afterwards, as the deletion test
    // does.
    QStringList listed(TfmhMalitabloListesi &form)
    {
        QStringList out;
        platform::QueryDataset &rows = form.templates();
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.fieldByName(u"RAPORADI"_s).asString();
        return out;
    }

    framework::ScriptedDialogs dialogs;
    // Kinds handed to the defaults writer, in call order; a repeated request would show as a
    // second entry.
    QStringList defaultsAsked;
    // Calls of the editor opener as kind, colon and template number, in call order.
    QStringList opened;
};

// A kind without templates asks for its defaults once and shows them; a
// kind with templates is read as it is, the other kinds' left out.
TEST_P(StatementTemplateWindows, TheListWritesAKindsDefaultsOnlyWhenItHasNone)
{
    // The table already holds a balance sheet, so the GL list finds none of its own kind although
    // the table is not empty.
    stored(u"BL"_s, u"Bilanço"_s);
    auto gl = list(u"GL"_s);
    EXPECT_EQ(defaultsAsked, QStringList{u"GL"_s});
    EXPECT_EQ(listed(*gl), QStringList{u"Varsayılan"_s});
    // The second read finds the template written a moment ago, so the record must still hold a
    // single GL.
    gl->sorguac();
    EXPECT_EQ(defaultsAsked, QStringList{u"GL"_s});

    auto bl = list(u"BL"_s);
    EXPECT_EQ(defaultsAsked, QStringList{u"GL"_s});
    EXPECT_EQ(listed(*bl), QStringList{u"Bilanço"_s});
    shoot(*bl, u"statement-template-list"_s);
}

// "Rapor Ekle": Cancel adds nothing; a blank name is not taken; OK adds an
// empty template of the kind named by the entry, opens it and lists it.
TEST_P(StatementTemplateWindows, AddingATemplateAsksItsNameAndOpensIt)
{
    stored(u"SM"_s, u"Ana"_s);
    auto form = list(u"SM"_s);
    // nullopt scripts a Cancel; the count of 1 below is the template stored at the start.
    dialogs.answerInput(std::nullopt);
    form->tbEkleClick();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MHMALIM"_s), QStringList{u"1"_s});
    EXPECT_TRUE(opened.isEmpty());
    // Stops the test when no dialog came up, because the next lines index the first input.
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs()[0].caption, u"Rapor Kod"_s);
    EXPECT_EQ(dialogs.inputs()[0].prompt, u"Yeni rapor kodu"_s);
    // The refusal of a blank name is checked through this flag of the dialog; no blank answer is
    // scripted.
    EXPECT_TRUE(dialogs.inputs()[0].required);

    dialogs.answerInput(u"Özet"_s);
    form->tbEkleClick();
    // The typed name is expected as report name and as description, so the query matches on both
    // columns.
    const QStringList added = column(u"SELECT FISNO FROM MHMALIM WHERE RAPORADI = 'Özet' AND ACIKLAMA = 'Özet' AND FISTURU = 'SM'"_s);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(opened, QStringList{u"SM:"_s + added[0]});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MHMALIH WHERE FISNO = :F"_s, {{u"F"_s, added[0].toDouble()}}), QStringList{u"0"_s});
    EXPECT_EQ(listed(*form), (QStringList{u"Ana"_s, u"Özet"_s}));
    EXPECT_EQ(form->selected(), added[0].toDouble()) << "the new template is the focused one";
}

// "Rapor Kopyala" offers the selected name, copies and tells it; "Rapor
// İptal  " deletes only on Evet; both read the list again.
TEST_P(StatementTemplateWindows, CopyingAndDeletingFromTheList)
{
    const double source = stored(u"BL"_s, u"Ana"_s);
    auto form = list(u"BL"_s);
    dialogs.answerInput(std::nullopt);
    form->tbKopyalaClick();
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs()[0].value, u"Ana"_s);
    EXPECT_EQ(listed(*form), QStringList{u"Ana"_s});

    dialogs.answerInput(u"Kopya"_s);
    form->tbKopyalaClick();
    EXPECT_EQ(messages.lastText(), u"Kopyalama işlemi tamamlandı"_s);
    EXPECT_EQ(listed(*form), (QStringList{u"Ana"_s, u"Kopya"_s}));
    const double copy = form->selected();
    EXPECT_NE(copy, source);
    // The copy must bring the rows along, not just the header: three on each of two sides, 6 in
    // all.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MHMALIH WHERE FISNO = :F"_s, {{u"F"_s, copy}}), QStringList{u"6"_s});

    messages.answer(core::mesajSonucu::Hayir);
    form->tbIptalClick();
    EXPECT_EQ(messages.lastText(), u"Rapor iptal edilsin mi?"_s);
    EXPECT_EQ(listed(*form), (QStringList{u"Ana"_s, u"Kopya"_s}));
    // The listing left the cursor at the end, so it is moved to the first row, Ana, before the
    // deletion is confirmed. The source goes and the copy stays.
    form->templates().first();
    messages.answer(core::mesajSonucu::Evet);
    form->tbIptalClick();
    EXPECT_EQ(listed(*form), QStringList{u"Kopya"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MHMALIH WHERE FISNO = :F"_s, {{u"F"_s, source}}), QStringList{u"0"_s});

    // Only the copy is left in the list, so the edit button must pass its number.
    form->tbDuzenleClick();
    EXPECT_EQ(opened, QStringList{u"BL:"_s + QString::number(copy)});
}

// Each kind's caption and pages; the editor opens on its first page with
// the stored rows, name and footnote.
TEST_P(StatementTemplateWindows, TheEditorShowsTheCaptionAndPagesOfItsKind)
{
    // What the editor must show for one kind; the page labels are in the form that pages() builds,
    // group box titles included.
    struct Case
    {
        QString kind;
        QString caption;
        QStringList pages;
    };
    const Case cases[] = {
        {u"BL"_s, u"Bilanço Tablosu Raporu"_s, {u"Aktif (Aktif Varlıklar)"_s, u"Pasif (Pasif Varlıklar)"_s, u"Dipnot"_s}},
        {u"GL"_s, u"Gelir Tablosu Raporu"_s, {u"Gelir"_s, u"Dipnot"_s}},
        {u"SM"_s, u"Satışların Maliyeti Tablosu Raporu"_s, {u"Satışların Maliyeti"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.kind));
        TfmhMaliTablo form(session());
        // Each pass stores its own template and opens it in a form that is destroyed before the
        // next pass begins.
        ASSERT_TRUE(form.open(c.kind, stored(c.kind)));
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(pages(*form.PageControl1), c.pages);
        EXPECT_EQ(form.PageControl1->currentIndex(), 0);
        EXPECT_EQ(form.edtRaporAdi->text(), u"Ana"_s);
        // aktifler holds the first side's rows for all three kinds, not just for the balance
        // sheet, while a Pasif grid is expected for BL alone.
        EXPECT_EQ(codes(*form.aktifler), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        EXPECT_EQ(form.grid(u"Pasif"_s) != nullptr, c.kind == u"BL"_s);
        // SM has no footnote page, so its memo is not read. For the other two the stored CRLF must
        // arrive as LF.
        if (c.kind != u"SM"_s) {
            EXPECT_EQ(form.memDipnot->toPlainText(), u"1. Birinci\n2. İkinci"_s);
        }
        if (c.kind == u"BL"_s)
            shoot(form, u"statement-template-editor"_s);
    }
}

// "Satır Ekle" puts a row of the defaults before the focused one, "Satır
// Sil" deletes the focused row on Evet only, and both do nothing on the
// footnote page; the save writes the new order from 1, the footnote as
// typed, and a value outside its list unchanged.
TEST_P(StatementTemplateWindows, EditingRowsAndSavingThem)
{
    const double fisno = stored(u"BL"_s);
    TfmhMaliTablo form(session());
    ASSERT_TRUE(form.open(u"BL"_s, fisno));
    // Page 1 is Pasif. The row buttons work on the page in front, so the assets' rows stay as they
    // were.
    form.PageControl1->setCurrentIndex(1);
    TemplateRowsGrid &pasif = *form.pasifler;
    // C is focused at index 2; the new row takes index 2 and C moves to 3.
    pasif.setCurrentCell(2, 0);
    form.btnSatirEkleClick();
    EXPECT_EQ(codes(pasif), (QStringList{u"A"_s, u"B"_s, u""_s, u"C"_s}));
    const TemplateRow fresh = pasif.rows()[2];
    EXPECT_EQ(QStringList({fresh.SATIRTURU, fresh.ISLEMTURU, fresh.TUTARTURU, fresh.GOSTERIM, fresh.HESKARAKTER}),
              QStringList({u"Açıklama"_s, u"Eklenecek"_s, u"Bakiye"_s, u"1.Sütun"_s, u""_s}));
    // The new row gets a code of its own so that it can be recognised in the order after the save.
    pasif.item(2, TemplateRowsGrid::column(u"RAPORKODU"_s))->setText(u"N"_s);

    pasif.setCurrentCell(0, 0);
    messages.answer(core::mesajSonucu::Hayir);
    form.btnSatirSilClick();
    EXPECT_EQ(messages.lastText(), u"Satır iptal edecek misiniz?"_s);
    EXPECT_EQ(pasif.rowCount(), 4);
    messages.answer(core::mesajSonucu::Evet);
    form.btnSatirSilClick();
    EXPECT_EQ(codes(pasif), (QStringList{u"B"_s, u"N"_s, u"C"_s}));

    form.PageControl1->setCurrentIndex(2);
    // Drops the earlier question, so an entry in shown() can only come from the two clicks below.
    messages.clear();
    form.btnSatirSilClick();
    form.btnSatirEkleClick();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(pasif.rowCount(), 3);
    EXPECT_EQ(form.aktifler->rowCount(), 3);

    form.memDipnot->setPlainText(u"Tek\nİki"_s);
    form.edtAciklama->setText(u"Yeni açıklama"_s);
    form.tbKaydetClick();
    // A was deleted and N inserted, so the rows must be stored as B, N, C with new numbers 1, 2,
    // 3; B and C had 2 and 3 before.
    EXPECT_EQ(column(u"SELECT RAPORKODU FROM MHMALIH WHERE FISNO = :F AND GRUPKODU = 'Pasif' ORDER BY SIRA"_s,
                     {{u"F"_s, fisno}}),
              (QStringList{u"B"_s, u"N"_s, u"C"_s}));
    EXPECT_EQ(column(u"SELECT SIRA FROM MHMALIH WHERE FISNO = :F AND GRUPKODU = 'Pasif' ORDER BY SIRA"_s, {{u"F"_s, fisno}}),
              (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // One B on each side gives two results, both with the unlisted value although the test did not
    // touch that cell.
    EXPECT_EQ(column(u"SELECT TUTARTURU FROM MHMALIH WHERE FISNO = :F AND RAPORKODU = 'B' ORDER BY GRUPKODU"_s,
                     {{u"F"_s, fisno}}),
              (QStringList{u"Dönem İçi Borç"_s, u"Dönem İçi Borç"_s}));
    EXPECT_EQ(column(u"SELECT DIPNOT FROM MHMALIM WHERE FISNO = :F"_s, {{u"F"_s, fisno}}), QStringList{u"Tek\r\nİki"_s});
    EXPECT_EQ(column(u"SELECT ACIKLAMA FROM MHMALIM WHERE FISNO = :F"_s, {{u"F"_s, fisno}}), QStringList{u"Yeni açıklama"_s});

    // A row and a name entered after the save are dropped by tbVazgecClick. The rows return to the
    // order just saved, and the name to Ana, which the save had left as it was.
    pasif.setCurrentCell(0, 0);
    form.btnSatirEkleClick();
    form.edtRaporAdi->setText(u"Değişti"_s);
    form.tbVazgecClick();
    EXPECT_EQ(codes(pasif), (QStringList{u"B"_s, u"N"_s, u"C"_s}));
    EXPECT_EQ(form.edtRaporAdi->text(), u"Ana"_s);
}

// A fixed-list cell offers its list, a stored value outside it first, and
// keeps the value until another is picked; the liabilities' row kind takes
// a typed text, the assets' does not. Enter goes on to the next column,
// from the last back to the first.
TEST_P(StatementTemplateWindows, FixedListsKeepOtherValuesAndEnterMovesOn)
{
    TfmhMaliTablo form(session());
    ASSERT_TRUE(form.open(u"BL"_s, stored(u"BL"_s)));
    form.show();
    TemplateRowsGrid &aktif = *form.aktifler;
    const int amount = TemplateRowsGrid::column(u"TUTARTURU"_s);
    aktif.setFocus();
    aktif.setCurrentCell(1, amount);
    aktif.edit(aktif.currentIndex());
    // indexWidget returns the editor that edit() has just opened in the cell, here a combo box.
    auto *box = qobject_cast<QComboBox *>(aktif.indexWidget(aktif.currentIndex()));
    ASSERT_NE(box, nullptr);
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    // Row B's own value comes first, then the five of the list, which makes six entries.
    EXPECT_EQ(offered, (QStringList{u"Dönem İçi Borç"_s, u"Bakiye"_s, u"Borç"_s, u"Alacak"_s, u"Borç Bakiyesi"_s,
                                    u"Alacak Bakiyesi"_s}));
    EXPECT_EQ(box->currentText(), u"Dönem İçi Borç"_s);
    EXPECT_FALSE(box->isEditable());
    // The key goes to the box, where a user's keystroke would arrive. Events are processed
    // afterwards so that work queued for closing the editor and moving on is done before the
    // checks.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(aktif.item(1, amount)->text(), u"Dönem İçi Borç"_s);
    EXPECT_EQ(aktif.currentColumn(), amount + 1);

    // From the last column Enter must wrap to column 0 of the same row, not go down to the next
    // one.
    aktif.setCurrentCell(1, aktif.columnCount() - 1);
    QWidget *cell = aktif.indexWidget(aktif.currentIndex());
    QKeyEvent lastEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The cell may have no open editor at this point; the key then goes to the grid itself.
    QCoreApplication::sendEvent(cell ? cell : static_cast<QWidget *>(&aktif), &lastEnter);
    QCoreApplication::processEvents();
    EXPECT_EQ(aktif.currentColumn(), 0);
    EXPECT_EQ(aktif.currentRow(), 1);

    form.PageControl1->setCurrentIndex(1);
    TemplateRowsGrid &pasif = *form.pasifler;
    pasif.setFocus();
    pasif.setCurrentCell(0, 0);
    pasif.edit(pasif.currentIndex());
    auto *kind = qobject_cast<QComboBox *>(pasif.indexWidget(pasif.currentIndex()));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isEditable());
    // The text is typed without leaving the cell, so the save has to take the value from an editor
    // that is still open. Column 0 is the row kind, as the query on SATIRTURU shows.
    kind->setEditText(u"Özel"_s);
    form.tbKaydetClick();
    EXPECT_EQ(column(u"SELECT SATIRTURU FROM MHMALIH WHERE GRUPKODU = 'Pasif' ORDER BY SIRA"_s),
              (QStringList{u"Özel"_s, u"Hesap"_s, u"Hesap"_s}));
    form.close();
}

// A template open in one editor is refused to a second workstation's, and
// to its deletion from the list, until the first editor closes.
TEST_P(StatementTemplateWindows, ASecondSessionCannotOpenAHeldTemplate)
{
    const double fisno = stored(u"GL"_s);
    // Held by pointer so that the form can be destroyed midway, which gives up its hold on the
    // template.
    auto mine = std::make_unique<TfmhMaliTablo>(session());
    ASSERT_TRUE(mine->open(u"GL"_s, fisno));

    auto other = newSession(u"8"_s);
    {
        TfmhMaliTablo theirs(*other);
        messages.clear();
        EXPECT_FALSE(theirs.open(u"GL"_s, fisno));
        // Only the beginning of the message is compared; what follows it is left open.
        EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());
        EXPECT_FALSE(deleteTemplate(*other, fisno));
    }
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MHMALIM"_s), QStringList{u"1"_s});
    mine.reset();
    // The same session now succeeds with the same number, which shows that the refusal came from
    // the first editor and not from the template.
    TfmhMaliTablo theirs(*other);
    EXPECT_TRUE(theirs.open(u"GL"_s, fisno));
}

// TEST_P cases do not run without an instantiation, so a new parameterised fixture needs a line
// like this one.
VEXA_INSTANTIATE_BACKENDS(StatementTemplateWindows);

} // namespace
