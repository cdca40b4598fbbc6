/*
 * Exercises the stock barcode window, the label window, the box label window and the page builders
 * behind them against a database seeded for each test. The fixture sets up two contrasting cards,
 * and the tests add barcodes to them, then either click through a window or call the row and page
 * functions directly. Results are checked on three sides: the messages the session collected, the
 * rows left in the tables, and the text of the laid-out pages. Messages pile up across steps, so a
 * test takes or clears them before the next click whose message it checks.
 */
#include "stock/barcodes/barcodelabels.h"
#include "stock/barcodes/barcodes.h"
#include "stock/barcodes/barcodesmessages.h"
#include "stock/barcodes/tfbarkodbas.h"
#include "stock/barcodes/tfstokbarkod.h"
#include "stock/barcodes/tfstokkolietiket.h"
#include "stock/cards/stockcardlists.h"
#include "stock/cards/tfstok.h"

#include "core/messages/messageservice.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodeltext.h"
#include "platform/usererror.h"
#include "printing/labels/labelmessages.h"
#include "printing/labels/labelsettings.h"
#include "printing/printingsettings.h"
#include "core/session/installationsettings.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

// Runs the work and gives back the text of the UserError it threw, or an empty string when it went
// through. A refusal that fails to happen therefore shows up as an empty text against the expected
// message. An exception of another type is not caught here and fails the test by itself.
QString refusalOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const platform::UserError &e) {
        return e.text();
    }
    return QString();
}

// VIDA is the full card, with price, currency and the units ADET and KOLI; SOMUN has a code and a
// name only, so it serves for the missing-value cases and for proving that another card's rows
// stay out.
class BarcodeWindows : public vexa::testing::SessionTest
{
protected:
    void TearDown() override
    {
        // Some tests hold their windows as plain pointers and merely close them, and a failed
        // ASSERT leaves a test before it gets that far. The leftovers go first, while the session
        // they were opened on is still up.
        vexa::testing::deleteWindows<TfBarKodBas, Tfstokkolietiket, Tfstokbarkod>();
        SessionTest::TearDown();
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // lines below would go on to use a session that was not prepared.
        if (IsSkipped())
            return;
        grant(u"M_STOK"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        ASSERT_TRUE(system.isValid());
        session().SistemYolu = system.path();
        session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
        // The currency has its own name, so a test can tell DOVADI looked up through SATPCNS from
        // the bare code ZZD.
        session().DBConn.exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('ZZD', 'Deneme Doları')"_s);
        session().DBConn.exec(u"INSERT INTO STOK (STOKKOD, CINSI, SATFIYAT, SATPCNS) VALUES ('VIDA', 'Çelik vida', 12.5, 'ZZD')"_s);
        session().DBConn.exec(u"INSERT INTO STOK (STOKKOD, CINSI) VALUES ('SOMUN', 'Somun')"_s);
        // These two rows are all the units VIDA has; PAKET is left out on purpose, as the unit the
        // barcode window must refuse.
        session().DBConn.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
        session().DBConn.exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'KOLI', 100)"_s);
    }

    // Writes straight to the table and so passes by the window's unit check: SOMUN can be given a
    // barcode in ADET although it has no unit rows.
    void barcode(const QString &card, const QString &code, const QString &unit, const QString &description = {})
    {
        platform::Query q(session().DBConn, u"INSERT INTO STOKBARKOD (STOKKOD, STBARKOD, BIRIM, ACIKLAMA)"
                                            u" VALUES (:STOKKOD, :STBARKOD, :BIRIM, :ACIKLAMA)"_s);
        q.bind(u"STOKKOD"_s, card).bind(u"STBARKOD"_s, code).bind(u"BIRIM"_s, unit).bind(u"ACIKLAMA"_s, description).exec();
    }

    // One directory per test, removed with the fixture, so a settings file written by one test
    // cannot be read by the next.
    QTemporaryDir system;
};

// The card's barcode window lists the card's barcodes alone; a barcode for
// a unit the card lacks is refused and nothing stored; one a movement was
// entered with cannot be deleted, a free one can.
TEST_P(BarcodeWindows, TheBarcodeWindowChecksTheCardsUnitsAndTheMovements)
{
    barcode(u"VIDA"_s, u"8690001"_s, u"ADET"_s);
    barcode(u"SOMUN"_s, u"8690009"_s, u"ADET"_s);
    // This movement is what makes 8690001 undeletable; 8690002, entered below, never gets one.
    session().DBConn.exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, STBARKOD, MIKTAR) VALUES (1, 'VIDA', '8690001', 1)"_s);
    const std::unique_ptr<Tfstokbarkod> form(stokbarkodAc(session(), {.cStokKod = u"VIDA"_s, .cModul = u"M_STOK"_s}));
    ASSERT_TRUE(form);
    // The table holds two barcodes at this point; SOMUN's must not be counted.
    EXPECT_EQ(form->qry().recordCount(), 1);

    form->btnyeniClick();
    ASSERT_EQ(form->dSet.state(), Dataset::State::Insert);
    EXPECT_EQ(form->dSet.fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
    form->dSet.fieldByName(u"STBARKOD"_s).setValue(u"8690002"_s);
    form->dSet.fieldByName(u"BIRIM"_s).setValue(u"PAKET"_s);
    // The refused record stays in the dataset with its typed values. That is why correcting BIRIM
    // alone is enough for the second click to store 8690002 with KOLI.
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::BarcodeUnitUndefined});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STBARKOD = '8690002'"_s), 0);
    form->dSet.fieldByName(u"BIRIM"_s).setValue(u"KOLI"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STOKKOD = 'VIDA' AND STBARKOD = '8690002' AND BIRIM = 'KOLI'"_s), 1);
    form->resize(640, 300);
    vexa::testing::saveScreenshot(*form, u"stokbarkod"_s);
    form->btnCikisClick();
    messages.clear();

    // The two codes differ in the movement only: 8690001 must survive with one row left, 8690002
    // must go with none left.
    for (const auto &[code, deleted] : {std::pair{u"8690001"_s, false}, std::pair{u"8690002"_s, true}}) {
        SCOPED_TRACE(code.toStdString());
        ASSERT_TRUE(form->qry().locate(u"STBARKOD"_s, code));
        ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
        // The answer has to be waiting before the click, since a question would be asked and
        // answered inside that call.
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_EQ(run([&] { form->btniptalClick(); }), deleted) << qPrintable(messages.lastText());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKBARKOD WHERE STBARKOD = '"_s + code + u"'"_s), deleted ? 0 : 1);
        // After a refusal the form is left through btnCikisClick before the next code is located.
        if (!deleted) {
            EXPECT_EQ(messages.lastText(), messages::BarcodeInUse);
            form->btnCikisClick();
        }
        messages.clear();
    }
}

// One row per copy, each the card's columns with its sales currency's name;
// without a typed barcode the card's first barcode in barcode order prints
// with its description, a typed one prints with none.
TEST_P(BarcodeWindows, LabelRowsRepeatTheCardOncePerCopyWithItsFirstOrTheTypedBarcode)
{
    // The higher code goes in first, so a result of 8690100 proves the choice follows barcode
    // order and not the order of entry.
    barcode(u"VIDA"_s, u"8690200"_s, u"KOLI"_s, u"Koli"_s);
    barcode(u"VIDA"_s, u"8690100"_s, u"ADET"_s, u"Tek vida"_s);
    struct Case
    {
        QString card, typed;
        int copies;
        QString barcode, description;
    };
    // The typed 555 is in no table and still prints, without a description. SOMUN has no barcode,
    // yet must give one row with an empty STBARKOD rather than no row.
    for (const Case &c : {Case{u"VIDA"_s, QString(), 3, u"8690100"_s, u"Tek vida"_s},
                          Case{u"VIDA"_s, u"555"_s, 2, u"555"_s, QString()},
                          Case{u"SOMUN"_s, QString(), 1, QString(), QString()}}) {
        SCOPED_TRACE(c.card.toStdString() + " " + c.typed.toStdString());
        platform::MemoryDataset rows;
        barcodeLabelRows(session().DBConn, c.card, c.typed, c.copies, rows);
        // An ASSERT, because with no rows the loop below would check nothing and pass.
        ASSERT_EQ(rows.recordCount(), c.copies);
        for (rows.first(); !rows.eof(); rows.next()) {
            EXPECT_EQ(rows.fieldByName(u"STOKKOD"_s).asString(), c.card);
            EXPECT_EQ(rows.fieldByName(u"STBARKOD"_s).asString(), c.barcode);
            EXPECT_EQ(rows.fieldByName(u"XSTACIKLAMA"_s).asString(), c.description);
        }
    }
    platform::MemoryDataset rows;
    barcodeLabelRows(session().DBConn, u"VIDA"_s, QString(), 1, rows);
    EXPECT_EQ(rows.fieldByName(u"DOVADI"_s).asString(), u"Deneme Doları"_s);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"SATFIYAT"_s).value().toDouble(), 12.5);
}

// The print: 3 copies give 3 labels, 0 gives one; what cannot print is
// said and nothing is laid out.
TEST_P(BarcodeWindows, LabelPagesHoldOneLabelPerCopyAndRefuseWhatCannotPrint)
{
    barcode(u"VIDA"_s, u"8690100"_s, u"ADET"_s);
    const printing::LabelSettings settings;
    // Copies arrive as the text of an edit field, so the blanks around 2 have to be ignored.
    for (const auto &[copies, labels] : {std::pair{u"3"_s, 3}, std::pair{u"0"_s, 1}, std::pair{u" 2 "_s, 2}}) {
        const QString text = platform::report::pageModelText(barcodeLabelPages(session(), settings, u"VIDA"_s, {}, copies));
        // The card's name is printed once on a label, so counting it counts the labels.
        EXPECT_EQ(text.count(u"Çelik vida"_s), labels) << copies.toStdString();
    }
    // The installation bounds the copies of its prints; the rows of more are
    // never made.
    session().installation().setValue(printing::settings::LabelCopyLimit, 4);
    // The limit is inclusive: with 4 set, four copies print and the fifth is refused, for barcode
    // labels and box labels alike.
    EXPECT_EQ(platform::report::pageModelText(barcodeLabelPages(session(), settings, u"VIDA"_s, {}, u"4"_s))
                  .count(u"Çelik vida"_s),
              4);
    ASSERT_EQ(refusalOf([&] { barcodeLabelPages(session(), settings, u"VIDA"_s, {}, u"5"_s); }),
              printing::labelmessages::TooManyCopies.arg(4));
    ASSERT_EQ(refusalOf([&] { boxLabelPages(session(), {u"C001"_s, u"Kadıköy"_s, u"IRS-42"_s}, u"5"_s); }),
              printing::labelmessages::TooManyCopies.arg(4));
    // An empty value takes the limit away again; the refusals below count on the 10000 that
    // applies when none is set.
    session().installation().setValue(printing::settings::LabelCopyLimit, QVariant());

    printing::LabelSettings missing;
    missing[printing::LabelSettings::LayoutFile] = u"yok.vfl"_s;
    printing::LabelSettings badType;
    badType[printing::LabelSettings::BarType] = u"bcQR"_s;
    struct Refusal
    {
        printing::LabelSettings settings;
        QString code, copies, message;
    };
    // Each row spoils one input and keeps the others valid, so the message can come from that
    // input alone. 2000000000 still fits a 32-bit int while 99999999999 does not; both must be
    // called too many, not "not a number".
    for (const Refusal &r : {Refusal{settings, u" "_s, u"1"_s, messages::ChooseStockCode},
                             Refusal{settings, u"YOK"_s, u"1"_s, u"YOK"_s + messages::StockCodeNotFound},
                             Refusal{settings, u"VIDA"_s, u"üç"_s, printing::labelmessages::CopiesNotANumber},
                             Refusal{settings, u"VIDA"_s, u"2000000000"_s,
                                     printing::labelmessages::TooManyCopies.arg(10000)},
                             Refusal{settings, u"VIDA"_s, u"99999999999"_s,
                                     printing::labelmessages::TooManyCopies.arg(10000)},
                             Refusal{missing, u"VIDA"_s, u"1"_s, u"Belirtilen dosya bulunamadı"_s},
                             Refusal{badType, u"VIDA"_s, u"1"_s, u"bcQR bar tipi tanımlı değil"_s}})
        EXPECT_EQ(refusalOf([&] { barcodeLabelPages(session(), r.settings, r.code, {}, r.copies); }), r.message);
}

// The label window reads the settings file into its fields, keeping the
// defaults of a short file, and "Ayarları Kaydet" writes what is typed.
TEST_P(BarcodeWindows, TheLabelWindowReadsAndSavesItsSettingsFile)
{
    {
        // The inner block closes the file, and so flushes it, before the window reads it. Two
        // lines fill the page width and height only, which leaves the label width at its default
        // of 90.
        QFile file(barcodeLabelSettingsPath(session()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("150\r\n250\r\n");
    }
    // Set before the window is opened, so that the window finds the colour while it is being
    // built.
    session().slot<framework::Skin>().IcerikRengi = 0x3060C0;
    auto *form = barkodbasAc(session(), {.cStokKod = u"VIDA"_s});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->palette().color(QPalette::Window), framework::toQColor(0x3060C0)) << "the content colour";
    EXPECT_EQ(form->edtStokKod->text(), u"VIDA"_s);
    printing::LabelSettings shown = form->settings();
    EXPECT_EQ(shown[printing::LabelSettings::PageWidth], u"150"_s);
    EXPECT_EQ(shown[printing::LabelSettings::PageHeight], u"250"_s);
    EXPECT_EQ(shown[printing::LabelSettings::LabelWidth], u"90"_s);
    // The bar types read as a user names them; the file keeps the names.
    EXPECT_EQ(form->cbBarTipi->currentText(), u"Code 39"_s);
    EXPECT_EQ(form->cbBarTipi->currentData().toString(), u"bcCode39"_s);
    form->cbBarTipi->setCurrentText(u"EAN-13"_s);
    form->resize(900, 520);
    // Each caption of the toolbar fits its own button: "Rapor Dizaynı" and
    // "Ayarları Kaydet" do not run into each other.
    const auto *bar = form->findChild<QToolBar *>(u"ToolBar1"_s);
    ASSERT_NE(bar, nullptr);
    QList<const QToolButton *> buttons;
    // Buttons without a caption have nothing to overlap and are left out, as are buttons nested
    // deeper in the bar.
    for (const QToolButton *button : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(form) && !button->text().isEmpty())
            buttons << button;
    ASSERT_GE(buttons.size(), 2);
    // findChildren does not return children by position, and the overlap check compares each
    // button with its left neighbour.
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QToolButton *button = buttons[i];
        // The ampersand marks the shortcut letter and is not drawn, so it must not be measured.
        const QString caption = QString(button->text()).remove(u'&');
        // What the style needs to draw the caption and its margins.
        EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(caption);
        EXPECT_LT(button->fontMetrics().horizontalAdvance(caption), button->width()) << qPrintable(caption);
        if (i > 0) {
            // QRect::right() is x + width - 1: a button at 0 with width 80 ends at 79, so a
            // neighbour at 80 passes and one at 70 fails.
            EXPECT_GE(button->x(), buttons[i - 1]->geometry().right()) << qPrintable(caption);
        }
    }
    vexa::testing::saveScreenshot(*form, u"barkodbas"_s);

    ASSERT_TRUE(run([&] { form->ToolButton7Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Kayıt Tamam"_s});
    // Read back from disk through the same reader, so the comparison covers every value and not
    // just the changed bar type, which must be stored as bcCodeEAN13 and not as the shown EAN-13.
    const printing::LabelSettings saved = printing::readLabelSettings(barcodeLabelSettingsPath(session()));
    EXPECT_EQ(saved.values, form->settings().values);
    EXPECT_EQ(saved[printing::LabelSettings::BarType], u"bcCodeEAN13"_s);

    form->edtStokKod->clear();
    EXPECT_FALSE(framework::runControlEvent([&] { form->ToolButton5Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::ChooseStockCode});
    form->edtStokKod->setText(u"YOK"_s);
    EXPECT_FALSE(framework::runControlEvent([&] { form->ToolButton5Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"YOK"_s + messages::StockCodeNotFound});
    form->close();
}

// Box labels: N copies give N labels numbered N/1 … N/N; 0 gives one 1/1.
TEST_P(BarcodeWindows, BoxLabelsAreNumberedOfTheirCount)
{
    // The total stands before the running number: three copies read 3/1, 3/2, 3/3.
    for (const auto &[copies, lines] :
         {std::pair{u"0"_s, QStringList{u"KOLİ SAYISI 1/1"_s}},
          std::pair{u"3"_s, QStringList{u"KOLİ SAYISI 3/1"_s, u"KOLİ SAYISI 3/2"_s, u"KOLİ SAYISI 3/3"_s}}}) {
        const QString text = platform::report::pageModelText(
            boxLabelPages(session(), {u"C001"_s, u"Kadıköy/İstanbul"_s, u"IRS-42"_s}, copies));
        // The count rules out extra labels, and the loop below rules out a number that is repeated
        // or missing.
        EXPECT_EQ(text.count(u"KOLİ SAYISI"_s), lines.size()) << copies.toStdString();
        for (const QString &line : lines)
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        EXPECT_EQ(text.count(u"IRS-42"_s), lines.size());
    }
    auto *form = stokkolietiketAc(session(), {.cBaslik1 = u"C001"_s, .cBaslik2 = u"Kadıköy/İstanbul"_s, .cBaslik3 = u"IRS-42"_s});
    ASSERT_TRUE(form);
    EXPECT_EQ(form->edtBaslik[2]->text(), u"IRS-42"_s);
    form->edtKopya->setText(u"iki"_s);
    EXPECT_FALSE(framework::runControlEvent([&] { form->btnListeClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::labelmessages::CopiesNotANumber});
    form->close();
}

// The card's "Barkod Bas" opens the label window on the card, and its page
// "Barkod"'s button the barcode window on the card's barcodes.
TEST_P(BarcodeWindows, TheCardOpensItsLabelAndBarcodeWindowsOnItself)
{
    // The card list is opened for type M, and the seeded card has no type, so VIDA gets one before
    // locate looks for it.
    session().DBConn.exec(u"UPDATE STOK SET STOKTIPI = 'M' WHERE STOKKOD = 'VIDA'"_s);
    barcode(u"VIDA"_s, u"8690100"_s, u"ADET"_s);
    barcode(u"SOMUN"_s, u"8690900"_s, u"ADET"_s);
    const std::unique_ptr<Tfstok> card(stokAc(session(), {.cStokTipi = u"M"_s}));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->qry().locate(u"STOKKOD"_s, u"VIDA"_s));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    card->BarkodBas1->trigger();
    // The action returns nothing, so the window it opened is looked up among the shown ones.
    TfBarKodBas *labels = vexa::testing::shownWindow<TfBarKodBas>();
    ASSERT_TRUE(labels) << qPrintable(messages.lastText());
    EXPECT_EQ(labels->edtStokKod->text(), u"VIDA"_s);
    labels->close();

    card->BarkodClick();
    Tfstokbarkod *barcodes = vexa::testing::shownWindow<Tfstokbarkod>();
    ASSERT_TRUE(barcodes) << qPrintable(messages.lastText());
    EXPECT_EQ(barcodes->qry().recordCount(), 1);
    EXPECT_EQ(barcodes->cStokKod, u"VIDA"_s);
    // Added behind the open window's back, so the card can only learn of it by reading its list
    // again.
    barcode(u"VIDA"_s, u"8690101"_s, u"ADET"_s);
    barcodes->close();
    // Deferred deletes wait for an event loop that does not run here; sending them by hand
    // finishes off the closed window before the card's list is checked. The barcodes pointer must
    // not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card->list(CardList::Barcodes).recordCount(), 2);
    card->close();
}

// A TEST_P body is only a pattern; without this instantiation none of the tests above would run.
VEXA_INSTANTIATE_BACKENDS(BarcodeWindows);

} // namespace
