/*
 * Drives the bank voucher form against a test database, from choosing a kind to saving, locking,
 * deleting and printing. The fixture stores a bank account and a cash desk, then opens forms on a
 * session. Each test arms the kind chooser first, fills the header and line datasets, posts
 * through the form's button, and checks either the stored rows or the printed text. The second
 * test takes the request handed to a replaced print list opener and feeds it to the printing
 * engine.
 */
#include "accounts/accountsmodule.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lists/printlist.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "printing/engine/formbasim.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/tfbankaharaketfisi.h"
#include "treasury/cheques/tfportfoliovoucher.h"
#include "treasury/treasurymodule.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using treasury::Tfbanka_haraketfisi;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;

/// The bank account B1 in TL, the cash desk KASA of user "7", the period of
/// 2024, the voucher's rights and the treasury's and accounts' openers.
class BankVoucherForm : public vexa::testing::SessionTest
{
protected:
    // The base class may skip the test, and skipping does not leave this function by itself, so
    // the check must come before anything touches the session or database.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        treasury::TreasuryModule().registerInto(session().registry());
        accounts::AccountsModule().registerInto(session().registry());
        grant(u"M_BANKA_HAR_FIS"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B1', 'Merkez Şube', 'B', 'TL')"_s);
        db().exec(u"INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')"_s);
    }

    // The forms work on the fixture's session, so they are deleted before the base class takes
    // that session down.
    void TearDown() override
    {
        vexa::testing::deleteWindows<Tfbanka_haraketfisi>();
        SessionTest::TearDown();
    }

    // Kept apart from SetUp because a second session needs the same currency, period and day
    // before it opens a form of its own.
    static void prepare(core::Session &s)
    {
        s.slot<core::Formats>().DovKod1 = u"TL"_s;
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        s.Bugun = QDate(2024, 3, 5);
    }

    static std::unique_ptr<Tfbanka_haraketfisi> open(core::Session &s)
    {
        return std::unique_ptr<Tfbanka_haraketfisi>(treasury::banka_haraketfisiAc(s, {}));
    }

    /// Clicks the button of `kind` in the chooser the next event loop shows
    /// (none: closes it), noting the captions it offered.
    static void choose(const QString &kind, QStringList *offered = nullptr)
    {
        // Must be armed before the click that opens the chooser: the click blocks in the dialog's
        // own event loop, and the zero timer fires there. `offered` is written at that moment, so
        // it has to outlive the call.
        QTimer::singleShot(0, qApp, [kind, offered] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            if (offered)
                for (QPushButton *button : dialog->findChildren<QPushButton *>())
                    *offered << button->text();
            // Kind "80" looks for a button named "btn80". A failed assertion above ends only this
            // callback, not the test.
            if (auto *button = dialog->findChild<QPushButton *>(u"btn"_s + kind))
                button->click();
            else
                dialog->close();
        });
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    /// The list of `form` on voucher `bfisno` and its entry page shown.
    static void enter(Tfbanka_haraketfisi &form, double bfisno)
    {
        // A form still on its entry page is first taken back to the list, because the voucher is
        // looked up there and entered anew.
        if (form.PageControl1->currentWidget() == form.TabSheet1)
            form.btnCikisClick();
        ASSERT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        // Reading the list again lets a voucher saved since the last read be located.
        form.qry().refresh();
        ASSERT_TRUE(form.qry().locate(u"BFISNO"_s, bfisno));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
        ASSERT_EQ(form.bankaharm().fieldByName(u"BFISNO"_s).asFloat(), bfisno);
    }
};

// The voucher from its kind to its delete: the chooser offers the six kinds,
// a closed chooser makes no voucher, a deposit saves with its cash row, the
// stored voucher is locked while edited and goes whole with its postings.
TEST_P(BankVoucherForm, AVoucherIsMadeFromItsKindSavedLockedWhileEditedAndDeletedWhole)
{
    auto form = open(session());
    choose(QString());
    // The closed chooser makes the click report failure, and the header dataset must not have been
    // left in Insert.
    EXPECT_FALSE(run([&] { form->btnyeniClick(); }));
    EXPECT_NE(form->bankaharm().state(), Dataset::State::Insert) << "no kind, no voucher";

    QStringList offered;
    choose(u"80"_s, &offered);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(offered, QStringList({u"&Banka İşlem Fişi"_s, u"Gelen Havale"_s, u"Gönderilen Havale"_s,
                                    u"Açılış Fişi"_s, u"Banka Masrafları"_s, u"Banka Gelirleri"_s}));
    ASSERT_EQ(form->bankaharm().state(), Dataset::State::Insert);
    EXPECT_EQ(form->objkod, u"0071"_s);
    EXPECT_EQ(form->cmodul, u"M_BANKA_HAR_FIS"_s);
    Dataset &lines = form->bankah();
    ASSERT_EQ(lines.state(), Dataset::State::Insert);
    // The desk was not typed in: it is the KASAKOD stored for user "7" in SetUp.
    EXPECT_EQ(lines.fieldByName(u"KASAKOD"_s).asString(), u"KASA"_s);
    lines.fieldByName(u"BKODU"_s).setText(u"B1"_s);
    // The debit column decides the direction of the posting: BORC 1250 is expected below as a
    // BANKAH row with BA 'B' and TUTAR 1250.
    lines.fieldByName(u"BORC"_s).setText(u"1250"_s);
    lines.fieldByName(u"ACIKLAMA"_s).setText(u"Günlük hasılat"_s);
    form->resize(1100, 600);
    form->show();
    // Lets the form lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"bankvoucher-deposit"_s);
    // The line is still in Insert here, so this one click has to store both the header and the
    // pending line.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Read after the save, to find the same voucher again from either session.
    const double bfisno = form->bankaharm().fieldByName(u"BFISNO"_s).asFloat();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAH WHERE ISLEMTUR = '31' AND BA = 'B' AND TUTAR = 1250"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAH WHERE KA = 'B' AND KASAKOD = 'KASA' AND BA = 'B'"_s), 1);

    // Entering the stored voucher takes its lock, which the second session then runs into.
    enter(*form, bfisno);
    ASSERT_TRUE(form->editor().holdsLock());
    // The second session is made for "7" as well, so the lock has to tell sessions apart, not just
    // users.
    auto other = newSession(u"7"_s);
    prepare(*other);
    auto second = open(*other);
    messages.clear();
    enter(*second, bfisno);
    EXPECT_FALSE(second->bankaharm().isEditing()) << "shown read-only";
    EXPECT_FALSE(second->editor().holdsLock());
    EXPECT_FALSE(second->linesEditable());
    EXPECT_EQ(second->bankah().recordCount(), 1);
    second.reset();

    // A changed voucher is not deleted; a stored one goes with its rows.
    form->bankaharm().fieldByName(u"ACIKLAMA"_s).setText(u"değişti"_s);
    // The answer is queued before the click. The refusal is recognised by the last message, since
    // others may precede it.
    messages.answer(Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.takeTexts().last(), treasury::messages::LeaveEditMode);
    // Answers the question that cancelling a changed voucher may ask; the voucher is then entered
    // afresh, without the edit.
    messages.answer(Evet);
    form->btncancelClick();
    enter(*form, bfisno);
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    // No condition is needed in these counts, because this voucher is the only one the test
    // stored.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAH"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KASAH"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAHARM"_s), 0);
    // One deleted bank line leaves one 'D' entry in the log.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKAH' AND TIP = 'D'"_s), 1);
}

// "Fiş Basımı" prints the stored voucher through its shipped design: the
// header above its lines with their debit and credit; "Fiş Dizaynı" hands
// the design list the same request.
TEST_P(BankVoucherForm, ThePrintGivesTheHeaderAboveItsLines)
{
    db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('B2', 'Sanayi Şube', 'B', 'TL')"_s);
    auto form = open(session());
    choose(u"80"_s);
    ASSERT_TRUE(run([&] { form->btnyeniClick(); })) << qPrintable(messages.lastText());
    form->bankaharm().fieldByName(u"EVRAKNO"_s).setText(u"EV-17"_s);
    Dataset &lines = form->bankah();
    lines.fieldByName(u"BKODU"_s).setText(u"B1"_s);
    // Set as a number, so the fraction does not depend on how text with a decimal mark is read.
    lines.fieldByName(u"BORC"_s).setValue(1250.5);
    lines.fieldByName(u"ACIKLAMA"_s).setText(u"Günlük hasılat"_s);
    // The first line is posted before the next is appended; the second stays pending for the
    // form's own save button.
    lines.post();
    lines.append();
    lines.fieldByName(u"BKODU"_s).setText(u"B2"_s);
    lines.fieldByName(u"ALACAK"_s).setText(u"300"_s);
    lines.fieldByName(u"ACIKLAMA"_s).setText(u"Kasaya çekilen"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double bfisno = form->bankaharm().fieldByName(u"BFISNO"_s).asFloat();
    enter(*form, bfisno);

    QList<framework::PrintListRequest> listed;
    // Replacing the opener keeps the design list from opening and captures the request it would
    // have received.
    session().registry().part<framework::PrintList>().opener
        = [&listed](core::Session &, const framework::PrintListRequest &r) { listed << r; };
    form->FisDizayni1Click();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().FRkodu, u"F_BANKAHARTOPLU"_s);
    // The print starts from the captured request, so the design list and the printout are checked
    // on the same data.
    printing::FormBasimRequest print = treasury::formPrint(listed.first());
    print.cDokum = u"S"_s;
    const QStringList page = printing::FormBasim(session(), print);
    const QString text = page.join(u'\n');
    EXPECT_TRUE(text.contains(u"BANKA HAREKET FİŞİ"_s)) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Evrak No : EV-17"_s)) << qPrintable(text);
    // The blank after the code keeps "B1" from matching a line that starts with "B10". A missing
    // line gives an empty string, which fails the checks below.
    const auto lineOf = [&page](const QString &bank) {
        for (const QString &l : page)
            if (l.trimmed().startsWith(bank + u' '))
                return l;
        return QString();
    };
    const QString first = lineOf(u"B1"_s);
    const QString second = lineOf(u"B2"_s);
    // The amount is accepted with or without a thousands mark and with either decimal mark, so the
    // regional format does not decide the result.
    EXPECT_TRUE(first.contains(u"Günlük hasılat"_s) && (first.contains(u"1,250.50"_s) || first.contains(u"1.250,50"_s)
                                                         || first.contains(u"1250.50"_s) || first.contains(u"1250,50"_s)))
        << qPrintable(text);
    EXPECT_TRUE(second.contains(u"Kasaya çekilen"_s) && (second.contains(u"300.00"_s) || second.contains(u"300,00"_s)))
        << qPrintable(text);
    EXPECT_LT(page.indexOf(first), page.indexOf(second)) << "the lines in their order";
}

// Value-parameterised tests run only once instantiated; this supplies the database backends as
// parameters.
VEXA_INSTANTIATE_BACKENDS(BankVoucherForm);

} // namespace
