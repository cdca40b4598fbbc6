// The e-invoice form offscreen, on both backends, with a fake integrator:
// its opening and the tax-number check, the list of the period's e-invoices,
// the choice, numbering and the send with their two grids, and the design
// menu.
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/sendform/tfefatura.h"
#include "edocuments/status/statusmessages.h"
#include "edocuments/status/tfgiden.h"
#include "framework/grid/datagrid.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/datasetcolumn.h"
#include "tests/edocuments/support/sendformfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QMenu>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::column;
using edocuments::Tfefatura;
namespace messages = edocuments::messages;

namespace {

// Opens the e-invoice form on the fixture's session with a fake sender and a stored account, so a
// test decides through `sender` what the integrator would answer. A test stores its invoices
// first, then lists March 2024, ticks rows and runs a form action; it reads the outcome from the
// form's datasets, the database and the texts collected in `messages`.
class SendForm : public vexa::testing::SendFormFixture
{
protected:
    void SetUp() override
    {
        SendFormFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before the session is used.
        if (IsSkipped())
            return;
        useFakeSender(edocuments::SendKind::invoices());
        // Without the account the opening stops with NoAccount, so every test that needs a form
        // depends on these two values.
        session().installation().setServiceCredential(edocuments::settings::UserKey, u"kullanici"_s);
        session().installation().setServiceCredential(edocuments::settings::PasswordKey, u"sifre"_s);
    }

    void TearDown() override
    {
        // The forms were opened on the fixture's session, so they go before the base class takes
        // down its own part.
        vexa::testing::deleteWindows<Tfefatura>();
        SendFormFixture::TearDown();
    }

    // Returns null when the opening is stopped; the reason is then the last text in `messages`.
    // The default "X" opens the form without a tax number being checked at the sender.
    Tfefatura *open(const QString &taxNumber = u"X"_s)
    {
        return edocuments::efaturaAc(session(), {.cVergiNo = taxNumber});
    }

    /// The form on March 2024, listed.
    Tfefatura *listed() { return listedInMarch(open()); }

    // Moves the list to the invoice and flips its mark, so a row that is already ticked would lose
    // its tick. Callers start from a fresh list, where every SEC is "H". The list stays on the
    // chosen row.
    static void choose(Tfefatura &form, double fisno)
    {
        platform::QueryDataset &list = form.qStkFis();
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(u"FISNO"_s).asFloat() == fisno) {
                form.toggleFocused();
                return;
            }
        // This failure does not end the test; the caller goes on with the row unticked.
        ADD_FAILURE() << "invoice " << fisno << " not listed";
    }

};

TEST_P(SendForm, TheOpeningStopsWithItsWarning)
{
    // Each case spoils one thing in an otherwise valid setup and names the text expected last. The
    // empty text of the refused login means that the form stays closed and adds no message of its
    // own.
    const struct
    {
        const char *setting;
        std::function<void()> change;
        QString taxNumber;
        QString warning;
    } cases[] = {
        {"no password", [this] { session().installation().setServiceCredential(edocuments::settings::PasswordKey, {}); },
         u"X"_s, messages::NoAccount},
        {"a prefix of 2", [this] { setParameter(u"EFONTAKI"_s, u"AB"_s); }, u"X"_s, messages::NoPrefix},
        {"a prefix of 4", [this] { setParameter(u"EFONTAKI"_s, u"ABCD"_s); }, u"X"_s, messages::NoPrefix},
        {"no folder", [this] { setParameter(u"EFPATHX"_s, QString()); }, u"X"_s, messages::NoFolder},
        {"a short tax number", [] {}, u" 123456789 "_s, messages::WrongTaxNumber},
        {"a registered number", [] {}, u"98765 43210"_s, u"9876543210"_s + messages::Registered},
        {"an unknown number", [this] { sender.registered = false; }, u"9876543210"_s,
         messages::NotRegisteredMark + u"9876543210"_s + messages::NotRegistered},
        {"a refused login", [this] { sender.registered = std::nullopt; }, u"9876543210"_s, QString()},
    };
    for (const auto &c : cases) {
        // The cases share one session, so everything a case may change is put back first.
        // Otherwise the password removed by the first case would still be missing in the second.
        session().installation().setServiceCredential(edocuments::settings::PasswordKey, u"sifre"_s);
        setParameter(u"EFONTAKI"_s, u"ABC"_s);
        setParameter(u"EFPATHX"_s, folder());
        sender.registered = true;
        c.change();
        // Clearing matters most for the refused login: the warning of the case before it would
        // otherwise be taken for its own.
        messages.clear();
        EXPECT_EQ(open(c.taxNumber), nullptr) << c.setting;
        EXPECT_EQ(messages.lastText(), c.warning) << c.setting;
    }
    // Only the last three cases reach the sender. " 123456789 " has nine digits and is refused
    // unasked, and "98765 43210" is asked without its space.
    EXPECT_EQ(sender.asked, (QStringList{u"9876543210"_s, u"9876543210"_s, u"9876543210"_s}));
}

TEST_P(SendForm, TheTestEnvironmentIsShown)
{
    Tfefatura *form = open();
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    EXPECT_TRUE(form->testLabel()->isHidden());
    form->close();
    // The first form is closed and a second one opened, because the label is checked on a form
    // opened after the setting changed.
    session().installation().setValue(edocuments::settings::TestEnvironment, u"E"_s);
    form = open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->testLabel()->isHidden());
    EXPECT_EQ(form->testLabel()->text(), messages::TestEnvironment);
    EXPECT_EQ(form->BaslangicTarihi()->date().day(), 1);
    // The day after the end date is the first of a month, so the end is a month's last day
    // whatever its length: 31 March plus one day is 1 April.
    EXPECT_EQ(form->BitisTarihi()->date().addDays(1).day(), 1);
}

// The period's sales and given returns marked for e-invoicing, the latest
// first; sent ones only when asked; one account when given.
TEST_P(SendForm, TheListHoldsThePeriodsUnsentEInvoices)
{
    // Invoices 1 and 2 stand on the first and last day of the period, which both belong to it; 3
    // is one day too late.
    addInvoice(1, QDate(2024, 3, 1));
    addInvoice(2, QDate(2024, 3, 31), u"IHR"_s);
    addInvoice(3, QDate(2024, 4, 1));
    addInvoice(4, QDate(2024, 3, 10));
    addInvoice(5, QDate(2024, 3, 11));
    addInvoice(6, QDate(2024, 3, 12));
    // Invoice 4 loses its e-invoice mark, 5 becomes a purchase and 6 a given return. Of these
    // three only 6 may be listed.
    db().exec(u"UPDATE STKFIS SET EFATKES = '0' WHERE FISNO = 4"_s);
    db().exec(u"UPDATE STKFIS SET FISTURU = 'Alış' WHERE FISNO = 5"_s);
    db().exec(u"UPDATE STKFIS SET FISTURU = 'İade verilen' WHERE FISNO = 6"_s);
    // The logged code 1000 makes invoice 1 count as sent, which leaves 2 and 6 for the first list.
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1000, messages::LoggedSent, 1);

    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"6"_s}));
    // Invoice 2 belongs to the account "IHR" and gets the export scenario; invoice 6 gets the
    // commercial one.
    EXPECT_EQ(column(form->qStkFis(), "XEFATSEN"), (QStringList{u"IHRACAT"_s, u"TICARIFATURA"_s}));
    EXPECT_EQ(column(form->qStkFis(), "SEC"), (QStringList{u"H"_s, u"H"_s}));
    form->setListSent(true);
    form->CariKodu()->setText(u"120"_s);
    messages.clear();
    // The two new conditions take effect with this reading. Invoice 1 comes back as a sent one
    // with XAKTAR "E", while 2 drops out because its account is not "120". Passing true also makes
    // the listing announce itself.
    form->fatura_listele(true);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"6"_s, u"1"_s}));
    EXPECT_EQ(column(form->qStkFis(), "XAKTAR"), (QStringList{u"H"_s, u"E"_s}));
    EXPECT_EQ(messages.lastText(), messages::Listed);
}

TEST_P(SendForm, TheChoiceIsTheListsAlone)
{
    addInvoice(1, QDate(2024, 3, 1));
    addInvoice(2, QDate(2024, 3, 2));
    addInvoice(3, QDate(2024, 3, 3));
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    platform::QueryDataset &list = form->qStkFis();
    // The middle row of three is chosen so that a pass over the list that failed to restore its
    // position would show, as it would end on neither the first nor the last row.
    list.setRecNo(2);
    form->TopluSec(u"E"_s);
    EXPECT_EQ(column(list, "SEC"), (QStringList{u"E"_s, u"E"_s, u"E"_s}));
    EXPECT_EQ(list.recNo(), 2) << "the focused row stays";
    // A double click on a row ticks it or no longer.
    QTableView *view = form->invoiceGrid()->view(*form->invoiceGrid()->level());
    ASSERT_TRUE(view);
    // Model rows count from 0 and records from 1, so row 1 here is record 2, the middle invoice.
    const QRect cell = view->visualRect(view->model()->index(1, 3));
    // The click and the double click together must flip the mark just once, from "E" to "H".
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(column(list, "SEC"), (QStringList{u"E"_s, u"H"_s, u"E"_s}));
    form->TopluSec(u"H"_s);
    EXPECT_EQ(column(list, "SEC"), (QStringList{u"H"_s, u"H"_s, u"H"_s}));
    // Marking edits the rows of the dataset, and no edit may be left open behind it.
    EXPECT_FALSE(list.isEditing());
}

// Numbering gives the ticked invoices without a number theirs, in the
// list's order; a number taken is refused, to the warnings with the key,
// and is offered again until it is free.
TEST_P(SendForm, NumberingTakesTheTickedInvoicesWithoutANumber)
{
    addInvoice(1, QDate(2024, 3, 1));
    addInvoice(2, QDate(2024, 3, 2));
    addInvoice(3, QDate(2024, 3, 3), u"120"_s, u"ADET"_s, u"ABC2024000000099"_s);
    addInvoice(4, QDate(2024, 3, 4));
    addInvoice(5, QDate(2024, 3, 5), u"IHR"_s);
    // Occupies the number that the "ABC" series offers next, so that the first run meets a number
    // already taken.
    db().exec(u"INSERT INTO STKFIS (FISNO, EVRAKNO) VALUES (99, 'ABC2024000000042')"_s);
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    // One full round: tick 1, 3, 4 and 5, confirm, number, and return what is stored. Invoice 2 is
    // never ticked and must stay without a number. The round can be repeated because numbering
    // lists again with all marks at "H", so `choose` ticks rather than unticks.
    const auto number = [&] {
        for (double fisno : {1.0, 3.0, 4.0, 5.0})
            choose(*form, fisno);
        // The question is asked inside the call below, so its answer has to be waiting beforehand.
        messages.answer(core::mesajSonucu::Evet);
        form->fatura_belgenover();
        EXPECT_EQ(messages.takeTexts(), (QStringList{messages::NumberQuestion, messages::Numbered}));
        return rows(u"SELECT FISNO, EVRAKNO FROM STKFIS WHERE FISNO < 99 ORDER BY FISNO"_s);
    };
    // The list runs from the latest, so the order is 5, 4, 3, 1. Invoice 5 takes the first number
    // of its own "IHR" series, 4 is refused 42, 3 keeps the number it has, and 1 is refused 42 as
    // well, since a refusal does not move the counter on.
    EXPECT_EQ(number(), (QStringList{u"1|"_s, u"2|"_s, u"3|ABC2024000000099"_s, u"4|"_s, u"5|IHR2024000000001"_s}));
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"), (QStringList{u"4 ABC2024000000042"_s + messages::NumberTaken,
                                                               u"1 ABC2024000000042"_s + messages::NumberTaken}));
    EXPECT_EQ(column(form->tmpUyari(), "REFNO"), (QStringList{u"4"_s, u"1"_s}));
    EXPECT_EQ(column(form->qStkFis(), "SEC"), QStringList(5, u"H"_s)) << "listed again";

    db().exec(u"DELETE FROM STKFIS WHERE FISNO = 99"_s);
    // With 42 free again, invoice 4 comes first and takes it, and 1 gets 43. Invoice 5 keeps its
    // number from the first run.
    EXPECT_EQ(number(), (QStringList{u"1|ABC2024000000043"_s, u"2|"_s, u"3|ABC2024000000099"_s, u"4|ABC2024000000042"_s,
                                     u"5|IHR2024000000001"_s}));
    EXPECT_EQ(form->tmpUyari().recordCount(), 0) << "each run starts its notes afresh";
}

// The send takes every ticked invoice in turn; each one's outcome goes to
// its grid, and the sent ones leave the list.
TEST_P(SendForm, TheSendFillsTheTwoGrids)
{
    // Invoices 1 and 4 can be sent; 2 has a unit without a code and 3 has no number. The failures
    // lie between the good ones in the list, so the send must go on after each of them.
    addInvoice(1, QDate(2024, 3, 1), u"120"_s, u"ADET"_s, u"ABC2024000000001"_s);
    addInvoice(2, QDate(2024, 3, 2), u"120"_s, u"KOLİ"_s, u"ABC2024000000002"_s);
    addInvoice(3, QDate(2024, 3, 3));
    addInvoice(4, QDate(2024, 3, 4), u"120"_s, u"kilo"_s, u"ABC2024000000004"_s);
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    form->TopluSec(u"E"_s);
    messages.answer(core::mesajSonucu::Evet);
    form->faturaGonder();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::SendQuestion, messages::SendDone}));
    EXPECT_EQ(column(form->tmpMesaj(), "UYARI"),
              (QStringList{u"4"_s + messages::InvoiceSent, u"1"_s + messages::InvoiceSent}));
    // A failed invoice leaves two warnings, first the reason and then that it was not sent. Both
    // carry its key in REFNO.
    EXPECT_EQ(column(form->tmpUyari(), "UYARI"),
              (QStringList{u"3"_s + messages::MakeNumber, u"3"_s + messages::InvoiceNotSent,
                           u"2 KOLİ"_s + messages::NoUnitCode, u"2"_s + messages::InvoiceNotSent}));
    EXPECT_EQ(column(form->tmpUyari(), "REFNO"), (QStringList{u"3"_s, u"3"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"3"_s, u"2"_s}));
    // Only the two sent invoices are logged; a failed one leaves no row.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), 2);
    QApplication::processEvents(); // the grid built anew shows its view
    vexa::testing::saveScreenshot(*form, u"efatura-2201"_s);
}

TEST_P(SendForm, TheDesignMenuSetsTheFocusedInvoicesDesign)
{
    // Only designs 2 and 4 have a file, so the menu has two entries. The design's number is not
    // its place in the menu: the second entry carries "4" in its tool tip, and that number is what
    // goes to EFDNO.
    setParameter(u"EFXSLT2"_s, u"ikinci.xslt"_s);
    setParameter(u"EFXSLT4"_s, u"dorduncu.xslt"_s);
    addInvoice(1, QDate(2024, 3, 1));
    Tfefatura *form = listed();
    ASSERT_TRUE(form);
    const QList<QAction *> items = form->designMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), u"ikinci.xslt"_s);
    EXPECT_EQ(items[1]->toolTip(), u"4"_s);
    items[1]->trigger();
    // The list holds a single invoice, which is therefore the focused one.
    EXPECT_EQ(text(u"SELECT EFDNO FROM STKFIS WHERE FISNO = 1"_s), u"4"_s);
    EXPECT_EQ(messages.lastText(), messages::DesignGiven);
}

// The list design asks its right first; "Giden Fatura" opens the sent
// invoices; "Çıkış" closes the form.
TEST_P(SendForm, TheToolbarsListDesignAndSentInvoicesButtons)
{
    Tfefatura *form = open();
    ASSERT_TRUE(form) << qPrintable(messages.lastText());
    form->tbListeDizayn->trigger();
    // Taking the texts also empties them, and a refused right is the only message expected from
    // the button.
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Bu bölüm için yetkiniz yok"_s});
    form->tbGiden->trigger();
    const auto *outgoing = vexa::testing::shownWindow<edocuments::TfGiden>();
    ASSERT_TRUE(outgoing);
    EXPECT_EQ(outgoing->windowTitle(), edocuments::messages::InvoiceListCaption);
    vexa::testing::deleteWindows<edocuments::TfGiden>();
    form->tbCikis->trigger();
    // Lets the events of the closing run before the window is looked for.
    QApplication::processEvents();
    EXPECT_EQ(vexa::testing::shownWindow<Tfefatura>(), nullptr);
}

VEXA_INSTANTIATE_BACKENDS(SendForm);

/// The form with the sender the module registers, at the fake integrator.
class ProgramsSender : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        // Registers the program's own sender; no fake sender is put in its place here, so the
        // tax-number question travels as a real request to the fake integrator.
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serve(session().installation());
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfefatura>();
        SendFixture::TearDown();
    }

    vexa::testing::FakeIntegrator integrator;
};

// The print check's tax number is asked at the integrator in a session of
// its own, with the installation's account.
TEST_P(ProgramsSender, ATaxNumberIsAskedAtTheIntegrator)
{
    // The answer names the number that was asked for, which makes it a registered taxpayer; the
    // opening then stops with that message and returns null.
    integrator.answer("CheckIsThereCustomer", "<CheckIsThereCustomerResult><CustomerData><IdentifierNumber>9876543210"
                                              "</IdentifierNumber></CustomerData></CheckIsThereCustomerResult>");
    EXPECT_EQ(edocuments::efaturaAc(session(), {.cVergiNo = u"98765 43210"_s}), nullptr);
    EXPECT_EQ(messages.takeTexts(), QStringList{u"9876543210"_s + messages::Registered});
    const QByteArrayList asked = integrator.bodies("CheckIsThereCustomer");
    // Ends the test unless there was exactly one request, as the next check reads the first body.
    ASSERT_EQ(asked.size(), 1);
    // The number is sent without its space, together with the session id the fake integrator gave
    // out at login.
    EXPECT_TRUE(asked[0].contains("<customerRegisterNumber>9876543210</customerRegisterNumber><sessionId>OTURUM-1"))
        << asked[0].constData();
}

VEXA_INSTANTIATE_BACKENDS(ProgramsSender);

} // namespace
