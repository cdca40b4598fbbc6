/*
 * Drives the sizing window as a user does, from a stored quotation's menu through typed quantities
 * to the transfer, the catalogue editor, a stored sizing and the closing of the form. The fixture
 * stores a small catalogue whose prices and powers make each figure easy to work out by hand, and
 * the expected label texts follow from them. The sizing window works on the document of the
 * quotation form, so the form has to stay open while the sizing is used. Closing and rebuilding
 * partly happen through events, which is why the tests process events before they look at the
 * result.
 */
#include "quotations/document/quotationdocument.h"
#include "quotations/form/tfteklif.h"
#include "quotations/quotationsmodule.h"
#include "quotations/tools/sizing/diversitycatalogue.h"
#include "quotations/tools/sizing/diversitysizing.h"
#include "quotations/tools/sizing/sizingmessages.h"
#include "quotations/tools/sizing/tfdiversitehesabi.h"
#include "quotations/tools/sizing/tfdiversitemaster.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tacalcedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::Tfdiversitehesabi;
using quotations::Tfdiversitemaster;
using quotations::Tfteklif;

namespace {
namespace sizingform {

/// The stored sales quotation 5 of the customer 120 and a catalogue of an
/// indoor unit, an outdoor unit and a pipe without a kind.
class DiversitySizingForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // The base may have skipped the test, and then there is no session to prepare.
        if (IsSkipped())
            return;
        // The slot is changed in place. Two decimals are why the figures are expected as "4,00"
        // and "1.600,00".
        core::Formats &formats = session().slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        formats.CarDecTeklif = 2;
        setParameter(u"KDV"_s, u"20"_s);
        // The parameter holds the stock code of the piping line: the transfer test finds MONTAJ,
        // which is no row of the catalogue, behind the transferred items.
        setParameter(u"DIVERSITE"_s, u"MONTAJ"_s);
        grant(u"M_TEKLIF"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, SATFIYAT, SATPCNS, KDV, OK5, SGRUP1) VALUES "
                  "('IC1', 'İç ünite', 'ADET', 100, 'TL', 20, 'I', 'KLM'), "
                  "('DIS1', 'Dış ünite', 'ADET', 1000, 'TL', 20, 'D', 'KLM'), "
                  "('BORU', 'Bakır boru', 'MT', 10, 'TL', 20, NULL, 'KLM'), "
                  "('MONTAJ', 'Borulama ve montaj', 'GOTURU', 0, 'TL', 20, NULL, '')"_s);
        // The powers and prices carry the expected figures: indoor 2.8 at 100, outdoor 10 at 1000,
        // pipe 10 a metre. The pipe has NULL in OK5, which makes it the row that the filter hides.
        // The list shows the rows in the order of REFNO, so row 0 is IC1, row 1 DIS1 and row 2
        // BORU.
        db().exec(u"INSERT INTO TEKLIFDM (REFNO, STOKKOD, ACIK1, OK5, BIRIM, BIRIMFIYAT, SGRUP1, GUC, DJOIN, MK10) VALUES "
                  "(1, 'IC1', 'İç ünite', 'I', 'ADET', 100, 'KLM', 2.8, 0, 0), "
                  "(2, 'DIS1', 'Dış ünite', 'D', 'ADET', 1000, 'KLM', 10, 1, 1), "
                  "(3, 'BORU', 'Bakır boru', NULL, 'MT', 10, 'KLM', 0, 0, 0)"_s);
        db().exec(u"INSERT INTO TEKLIF (FISNO, FISTURU, EVRAKNO, KODU) VALUES (5, 'Verilen', 'V5', '120')"_s);
        quotations::QuotationsModule().registerInto(session().registry());
    }

    // Runs after a failed assertion too, so windows that a test left open go here, before the base
    // takes down the session they work on.
    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfdiversitehesabi, Tfdiversitemaster, Tfteklif>();
        SessionTest::TearDown();
    }

    /// The stored quotation 5 on its entry page, its sizing opened from the
    /// operations menu.
    Tfdiversitehesabi *openSizing()
    {
        // The condition picks quotation 5, and the extra value below names the same kind,
        // "Verilen", as its stored row.
        core::OpenerCall call{.session = session(), .csorgu = platform::SqlCondition::equals(u"FISNO"_s, 5),
                              .cActivePage = u"1"_s};
        call.extras.insert(u"cFisTuru"_s, u"Verilen"_s);
        session().registry().part<core::FormOpeners>().open(u"teklifAc"_s, call);
        // The opener's result is not used; the form is looked up among the shown windows.
        form = vexa::testing::shownWindow<Tfteklif>();
        if (!form)
            return nullptr;
        // The action is found by its text. If none matches, nothing is triggered, no sizing window
        // is found and the caller gets null, so each test asserts the pointer first.
        for (QAction *action : form->PpMenuMD->actions())
            if (action->text() == u"Diversite Hesabı"_s)
                action->trigger();
        return vexa::testing::shownWindow<Tfdiversitehesabi>();
    }

    /// Types `quantity` into the MIKTAR cell of the list's row `row`.
    static void type(Tfdiversitehesabi &sizing, int row, const QString &quantity)
    {
        framework::GridLevel &level = *sizing.cxGrid1->level();
        QTableView *view = sizing.cxGrid1->view(level);
        // A failed assertion leaves only this helper, and the calling test goes on with the
        // quantity not entered.
        ASSERT_TRUE(view);
        const QModelIndex cell = view->model()->index(row, level.findColumn(u"MIKTAR"_s));
        view->setCurrentIndex(cell);
        // Writes through the model with the edit role, the way a cell editor commits its text. A
        // refused value returns false and is reported here.
        EXPECT_TRUE(view->model()->setData(cell, quantity, Qt::EditRole));
    }

    static QString shown(const Tfdiversitehesabi &sizing, const char16_t *label)
    {
        // A missing label gives "(none)", so the comparison fails with a readable text and no null
        // pointer is followed.
        const QLabel *value = sizing.figureLabel(QString::fromUtf16(label));
        return value ? value->text() : u"(none)"_s;
    }

    // Becomes null by itself when the form is destroyed, so a test can ask whether the form still
    // lives.
    QPointer<Tfteklif> form;
};

// From a sales quotation's menu: the catalogue's rows with only the
// quantity editable and the module columns hidden, the figures following
// the quantities, the rates and the filter; "Aktar" puts the items and the
// piping line into the form's lines and the figures into its header, and
// the window closes.
TEST_P(DiversitySizingForm, TheSizingFromTheMenuTransfersIntoTheFormsLines)
{
    Tfdiversitehesabi *sizing = openSizing();
    ASSERT_TRUE(sizing);
    EXPECT_EQ(sizing->windowTitle(), u"Diversite Hesabı"_s);
    // A newly opened sizing shows a bare "0"; the decimals appear once a quantity has been
    // entered.
    EXPECT_EQ(shown(*sizing, u"lblDiversite"), u"0"_s);
    EXPECT_EQ(shown(*sizing, u"lblIcSayi"), u"0"_s);
    framework::GridLevel &level = *sizing->cxGrid1->level();
    QTableView *view = sizing->cxGrid1->view(level);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->model()->rowCount(), 3);
    // The list hides MK10 and shows M10; the catalogue editor does the opposite.
    EXPECT_TRUE(view->isColumnHidden(level.findColumn(u"MK10"_s)));
    EXPECT_FALSE(view->isColumnHidden(level.findColumn(u"M10"_s)));
    const QModelIndex price = view->model()->index(0, level.findColumn(u"BIRIMFIYAT"_s));
    EXPECT_FALSE(view->model()->flags(price) & Qt::ItemIsEditable);

    type(*sizing, 0, u"4"_s);
    type(*sizing, 1, u"1"_s);
    type(*sizing, 2, u"20"_s);
    EXPECT_EQ(shown(*sizing, u"lblIcSayi"), u"4,00"_s);
    // Indoor power over outdoor power: 4 x 2.8 = 11.2, divided by 1 x 10, gives 1.12.
    EXPECT_EQ(shown(*sizing, u"lblDiversite"), u"1,12"_s);
    // 4 x 100 + 1 x 1000 + 20 x 10 = 1600.
    EXPECT_EQ(shown(*sizing, u"lblToplam"), u"1.600,00"_s);
    sizing->edtIskonto->setText(u"10"_s);
    sizing->edtBorulama->setText(u"5"_s);
    // The piping is reckoned after the discount: 1600 less 10 % is 1440, and 5 % of that is 72.
    // Setting the text is enough to bring the figures up to date.
    EXPECT_EQ(shown(*sizing, u"lblBorulama"), u"72,00"_s);
    sizing->chkBosOlanlar->setChecked(false);
    // The view has to be fetched again, since the pointer taken above belongs to the grid before
    // the rebuild.
    view = sizing->cxGrid1->view(level);
    ASSERT_TRUE(view) << "a rebuilt grid has new views";
    EXPECT_EQ(view->model()->rowCount(), 2) << "the pipe without a kind is hidden";
    // A hidden row no longer counts, although 20 was typed into it: 1600 - 200 = 1400, less 10 %
    // is 1260, and 5 % of that is 63.
    EXPECT_EQ(shown(*sizing, u"lblToplam"), u"1.400,00"_s);
    EXPECT_EQ(shown(*sizing, u"lblBorulama"), u"63,00"_s);
    vexa::testing::saveScreenshot(*sizing, u"diversitehesabi"_s);

    messages.clear();
    // The answers are queued before the trigger, because the questions come up while it runs. They
    // are used in order: yes to the piping line, no to storing.
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Hayir);
    sizing->btnAktar->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{quotations::messages::PipingQuestion, quotations::messages::StoreQuestion}));
    QCoreApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<Tfdiversitehesabi>(), nullptr);
    ASSERT_TRUE(form);
    platform::Dataset &lines = form->document().tekhar;
    QStringList codes;
    for (int recNo = 1; recNo <= lines.recordCount(); ++recNo)
        codes << lines.valueAt(recNo, lines.fieldByName(u"STOKKOD"_s).index()).toString();
    // BORU is left out because the filter hides it, and MONTAJ comes last as the piping line that
    // was agreed to.
    EXPECT_EQ(codes, (QStringList{u"IC1"_s, u"DIS1"_s, u"MONTAJ"_s}));
    const platform::Dataset &header = form->document().teklif;
    // Storing was declined, so the header still holds the transferred figures as an open edit.
    EXPECT_TRUE(header.isEditing());
    EXPECT_DOUBLE_EQ(header.fieldByName(u"DIVERSITE"_s).asFloat(), 1.12);
    EXPECT_DOUBLE_EQ(header.fieldByName(u"DIVDISUNITE"_s).asFloat(), 1);
    // The header takes the piping rate as typed, 5, not the amount of 63.
    EXPECT_DOUBLE_EQ(header.fieldByName(u"DIVBORUBEDEL"_s).asFloat(), 5);
}

// "Tablo Düzenle" opens the catalogue editor with the work columns hidden
// and the card's columns read-only; a row moved there and the editor
// closed, the sizing reads the catalogue again, the quantities entered
// gone.
TEST_P(DiversitySizingForm, TheCatalogueEditorsCloseReadsTheCatalogueIntoTheSizing)
{
    Tfdiversitehesabi *sizing = openSizing();
    ASSERT_TRUE(sizing);
    type(*sizing, 0, u"3"_s);
    EXPECT_EQ(shown(*sizing, u"lblIcSayi"), u"3,00"_s);
    sizing->btnTabloDuzenle->trigger();
    Tfdiversitemaster *editor = vexa::testing::shownWindow<Tfdiversitemaster>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"Tablo Oluştur"_s);
    framework::GridLevel &level = *editor->DBGrid1->level();
    QTableView *view = editor->DBGrid1->view(level);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isColumnHidden(level.findColumn(u"MIKTAR"_s)));
    EXPECT_TRUE(view->isColumnHidden(level.findColumn(u"M10"_s)));
    EXPECT_FALSE(view->isColumnHidden(level.findColumn(u"MK10"_s)));
    // The price comes from the stock card and is locked here, while the power belongs to the
    // catalogue and can be changed.
    EXPECT_TRUE(level.column(level.findColumn(u"BIRIMFIYAT"_s)).readOnly);
    EXPECT_FALSE(level.column(level.findColumn(u"GUC"_s)).readOnly);
    EXPECT_TRUE(editor->hasEllipsisButton(u"STOKKOD"_s));
    vexa::testing::saveScreenshot(*editor, u"diversitemaster"_s);

    platform::QueryDataset &rows = editor->catalogue().teklifdm;
    // The button moves the current row, so the pipe, REFNO 3, has to be made current first. One
    // step up puts it between the two units.
    ASSERT_TRUE(rows.locate(u"REFNO"_s, 3));
    editor->btnYukari->click();
    editor->btnCikis->trigger();
    // Lets the editor's close take effect before the sizing's list is read.
    QCoreApplication::processEvents();
    platform::Dataset &list = sizing->sizing().list;
    QStringList order;
    for (int recNo = 1; recNo <= list.recordCount(); ++recNo)
        order << list.valueAt(recNo, list.fieldByName(u"STOKKOD"_s).index()).toString();
    EXPECT_EQ(order, (QStringList{u"IC1"_s, u"BORU"_s, u"DIS1"_s}));
    // Reading the catalogue again leaves the list on its first row.
    EXPECT_EQ(list.recNo(), 1);
    EXPECT_EQ(shown(*sizing, u"lblIcSayi"), u"0,00"_s) << "the quantities start again from the catalogue";
}

// A stored sizing opens again with its quantities, the header's rates and
// its figures.
TEST_P(DiversitySizingForm, AStoredSizingOpensWithItsRatesAndFigures)
{
    Tfdiversitehesabi *sizing = openSizing();
    ASSERT_TRUE(sizing);
    type(*sizing, 0, u"4"_s);
    type(*sizing, 1, u"1"_s);
    sizing->edtIskonto->setText(u"10"_s);
    sizing->edtBorulama->setText(u"5"_s);
    sizing->btnKaydet->trigger();
    sizing->close();
    QCoreApplication::processEvents();
    // Uses the menu of the form that is still open; openSizing would open the quotation a second
    // time.
    for (QAction *action : form->PpMenuMD->actions())
        if (action->text() == u"Diversite Hesabı"_s)
            action->trigger();
    Tfdiversitehesabi *reopened = vexa::testing::shownWindow<Tfdiversitehesabi>();
    ASSERT_TRUE(reopened);
    // The rates were typed as "10" and "5" and come back from the header with two decimals.
    EXPECT_EQ(reopened->edtIskonto->text(), u"10,00"_s);
    EXPECT_EQ(reopened->edtBorulama->text(), u"5,00"_s);
    EXPECT_EQ(shown(*reopened, u"lblIcSayi"), u"4,00"_s);
    // No filter is needed for the 1400 here, because the pipe was given no quantity.
    EXPECT_EQ(shown(*reopened, u"lblBorulama"), u"63,00"_s) << "1400 less 10 %, 5 % of it";
}

// The sizing works on the form's document: closing the form closes it.
TEST_P(DiversitySizingForm, TheSizingClosesWithItsQuotationForm)
{
    Tfdiversitehesabi *sizing = openSizing();
    ASSERT_TRUE(sizing);
    // The sizing may be destroyed together with the form, and a plain pointer would then dangle.
    QPointer<Tfdiversitehesabi> watched(sizing);
    ASSERT_TRUE(form);
    // Deleting the form directly also clears the fixture's pointer to it.
    delete form.data();
    QCoreApplication::processEvents();
    // Both outcomes count as closed: the window is gone, or it still exists but is hidden.
    EXPECT_TRUE(!watched || !watched->isVisible());
}

VEXA_INSTANTIATE_BACKENDS(DiversitySizingForm);

} // namespace sizingform
} // namespace
