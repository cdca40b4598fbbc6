/*
 * Drives the account movement form of a test session the way a user would, with field texts,
 * button clicks, key presses and menu actions, and then checks both the form and the stored rows.
 * A fixture seeds accounts, rates, cash boxes and rights, and its helpers open the form, start a
 * new movement or enter a stored one. The tests share the session, its database and the queue of
 * messages and prepared answers, so a test clears the messages before a step whose texts it reads.
 * Modal dialogs are answered by steps queued before the call that opens them.
 */
#include "accounts/accountsmodule.h"
#include "accounts/accountsmessages.h"
#include "accounts/movements/accountmovements.h"
#include "accounts/movements/cariharac.h"
#include "accounts/movements/tfcariharekr.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "printing/designs/tfrapharm_maslis.h"
#include "printing/printingmodule.h"
#include "tests/core/holdingworkstation.h"
#include "tests/core/sessiontest.h"
#include "tests/support/modalsteps.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using accounts::Tfcariharekr;
using platform::Dataset;

namespace {

// Compared with the first message a deletion shows, ahead of any refusal, so the tests can tell a
// refusal before the question from one after it.
const QString DeleteQuestion = QStringLiteral("Kayıt silinecek?");

/// The accounts 120.01 (a customer), 120.02 and 320.01 (a supplier), the
/// local currency TL and USD at 30 on the working day 5 March 2024, the
/// period of 2024, the cash boxes KASA and KASA2 of which user "7" holds
/// KASA, his authorisation code Y1, the movement form's rights and the
/// account module's openers, with recording account-card and ledger-voucher
/// openers in place of theirs.
class MovementForm : public vexa::testing::SessionTest {
protected:
    // Builds the data in layers: the base session first, then its currency and period, the
    // module's openers, the rights and the rows. Forms are opened only after all of this, by the
    // tests themselves.
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it must be checked here
        // or the lines below would run on a session that was never made ready.
        if (IsSkipped())
            return;
        prepare(session());
        // The module registers its openers before the loop below registers the recorders under two
        // of the same names; in the other order the module's own registration would come last.
        accounts::AccountsModule().registerInto(session().registry());
        auto &openers = session().registry().part<core::FormOpeners>();
        for (const QString &name : {QStringLiteral("carikart2Ac"), QStringLiteral("mhFisGirisiAc")})
            openers.registerOpener(name, [this, name](const core::OpenerCall &c) {
                // One entry holds the opener's name, the first query parameter, the page and the
                // cCKP extra, as in "carikart2Ac 120.01 1 K". An opener called without cCKP would
                // leave a blank at the end, which trimmed() removes, giving "mhFisGirisiAc 12 1".
                opened << QStringLiteral("%1 %2 %3 %4")
                              .arg(name, c.csorgu.params().value(0).value.toString(), c.cActivePage,
                                   c.extras.value(QStringLiteral("cCKP")).toString())
                              .trimmed();
            });
        grant(QStringLiteral("M_CARI_HAREKET"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        // The CKP letters K and T of the accounts come back in the popup test as the last part of
        // the recorded call. The authorisation code and the cash box given to user 7 decide which
        // movements his list shows.
        for (const char *sql : {"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.01', 'Akın Ticaret', 'K'), "
                                "('120.02', 'Bora Yapı', 'K'), ('320.01', 'Çınar Tedarik', 'T')",
                                "INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'Dolar')",
                                "INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('KASA2', 'Şube')",
                                "INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')",
                                "INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"})
            db().exec(QString::fromUtf8(sql));
        // The only rate until a test adds another: 100 USD on 5 March come to 3000 TL, while a day
        // without a row has no rate.
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :TARIH, 30)"),
                  {{QStringLiteral("TARIH"), day(5)}});
    }

    // Deletes movement forms still open as top-level windows while the session they work on
    // exists, hence before the base TearDown. Forms held by a test's unique_ptr are already gone
    // when its body ends. The loop runs over a list returned by value, so deleting a window does
    // not disturb it.
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (dynamic_cast<Tfcariharekr *>(window))
                delete window;
        SessionTest::TearDown();
    }

    /// What a session of the firm knows: its currency and its period.
    static void prepare(core::Session &s)
    {
        // The local currency must be in place before a form opens: it is the default of DOVKOD and
        // appears in the caption "Tutar (TL)".
        s.slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    // Midnight-based test dates all lie in March 2024, so a test names only the day; day(5) is the
    // working day and the day of the USD rate.
    static QDateTime day(int march) { return platform::civilDateTime(QDate(2024, 3, march)); }

    /// A movement stored as another writer left it.
    void insertMovement(double crefno, const QString &ka, double cfisno, const QString &yetkikodu = {},
                        const QString &kasakod = {})
    {
        // Written by SQL, past the form's own checks, so a test can store rows the form would
        // refuse to save. Account, side B, amount 50 and date are fixed; the source (KA and
        // CFISNO) and the access codes vary. The text 'Kayıtlı' lets a test prove that a refused
        // save left the row alone.
        db().exec(
            QStringLiteral("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, "
                           "CFISNO, YETKIKODU, KASAKOD, CACIKLAMA) VALUES (:CREFNO, :HTARIH, '120.01', 'B', 50, 50, "
                           "'TL', 'F', :KA, :CFISNO, :YETKIKODU, :KASAKOD, 'Kayıtlı')"),
            {{QStringLiteral("CREFNO"), crefno},
             {QStringLiteral("HTARIH"), day(1)},
             {QStringLiteral("KA"), ka},
             {QStringLiteral("CFISNO"), cfisno},
             {QStringLiteral("YETKIKODU"), yetkikodu},
             {QStringLiteral("KASAKOD"), kasakod}});
    }

    /// The form as the menu opens it, without the filter dialog.
    static Tfcariharekr *open(core::Session &s, const QString &objkod = QStringLiteral("0061"),
                              const QString &islemCinsi = {}, const QString &ba = {}, const QString &ok1 = {})
    {
        // The caller takes ownership of the returned form; the tests put it straight into a
        // unique_ptr. No key condition is passed, so the list holds whatever the user may see.
        return accounts::cariharAc(s, {.cObjKod = objkod,
                                       .cIslemCinsi = islemCinsi,
                                       .cBA = ba,
                                       .cOk1 = ok1,
                                       .cModul = QStringLiteral("M_CARI_HAREKET")});
    }

    /// The form on a new movement of `kodu` for `tutar`, of kind `icinsi`.
    std::unique_ptr<Tfcariharekr> newMovement(const QString &icinsi, const QString &kodu, const QString &tutar,
                                              const QString &khkodu = {})
    {
        std::unique_ptr<Tfcariharekr> form(open(session()));
        form->btnyeniClick();
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns the form. If the insert did not start, the test still goes on to
        // fill the fields.
        EXPECT_EQ(form->carihar().state(), Dataset::State::Insert);
        set(*form, "ICINSI", icinsi);
        set(*form, "KODU", kodu);
        set(*form, "KHKODU", khkodu);
        set(*form, "TUTAR", tutar);
        return form;
    }

    // Enters the value as text, as an edit on the form would, so dates are written like
    // "06.03.2024" and whatever the form derives from the field is expected to follow at once,
    // without a save.
    static void set(Tfcariharekr &form, const char *field, const QString &text)
    {
        form.carihar().fieldByName(QLatin1String(field)).setText(text);
    }
    // The reference belongs to the form's dataset and is valid only as long as the form lives.
    static platform::Field &field(Tfcariharekr &form, const char *name)
    {
        return form.carihar().fieldByName(QLatin1String(name));
    }

    /// The form on the entry page of the movement `crefno` of its list.
    static void enter(Tfcariharekr &form, double crefno)
    {
        // Positions the list first, then switches to the entry page, which loads the movement, and
        // finally checks that the loaded key is the one asked for. A failed ASSERT leaves only
        // this helper, so the calling test continues. For a user with the update right, entering
        // also starts the edit and takes the lock.
        ASSERT_TRUE(form.qry().locate(QStringLiteral("CREFNO"), crefno));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
        ASSERT_EQ(form.carihar().fieldByName(QStringLiteral("CREFNO")).asFloat(), crefno);
    }

    static void press(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent delivers the event before it returns, so the event can live on the stack, and
        // a dialog the key opens runs inside this call.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&window, &event);
    }

    double number(const QString &sql) { return session().DBConn.scalar(sql).toDouble(); }

    // Filled by the recording openers in the order of the calls; tests clear it before the step
    // they want to look at.
    QStringList opened;
};

TEST_P(MovementForm, TheOpenerShowsTheMovementsTheUserMaySeeAfterItsFilterDialog)
{
    // Four cases for user 7, who holds Y1 and KASA: no codes at all, both his own, a foreign
    // authorisation code, and a foreign cash box. Only movements 1 and 2 may appear in his list.
    insertMovement(1, QStringLiteral("C"), 0);
    insertMovement(2, QStringLiteral("C"), 0, QStringLiteral("Y1"), QStringLiteral("KASA"));
    insertMovement(3, QStringLiteral("C"), 0, QStringLiteral("Y2"));
    insertMovement(4, QStringLiteral("C"), 0, {}, QStringLiteral("KASA2"));

    // The menu's call, through the opener's name.
    QString title;
    // Queued before the opener is called, because the modal dialog keeps that call from returning;
    // the timer fires inside the dialog's own event loop, notes the title and closes it. Without a
    // modal dialog the title stays empty and the comparison below fails.
    QTimer::singleShot(0, qApp, [&title] {
        QWidget *dialog = QApplication::activeModalWidget();
        title = dialog ? dialog->windowTitle() : QString();
        if (dialog)
            dialog->close();
    });
    const core::OpenerCall menu {.session = session(),
                                 .lsorgu = true,
                                 .lyeni = false,
                                 .csorgu = {},
                                 .cActivePage = {},
                                 .sender = nullptr,
                                 .extras = {{QStringLiteral("cObjKod"), QStringLiteral("0061")},
                                            {QStringLiteral("cModul"), QStringLiteral("M_CARI_HAREKET")}}};
    // Returns once the dialog has been closed, so the title is set by then and any form it opened
    // would already be among the top-level windows.
    session().registry().part<core::FormOpeners>().open(QStringLiteral("cariharAc"), menu);
    EXPECT_EQ(title, QStringLiteral("Cari Hareket Sorgu Ekranı"));
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<Tfcariharekr *>(window), nullptr) << "a cancelled dialog opens no form";

    // Without a code the user holds, a movement of another authorisation
    // code or cash box stays out of his list.
    std::unique_ptr<Tfcariharekr> form(open(session()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari hareket bilgileri"));
    EXPECT_EQ(form->objkod, QStringLiteral("0061"));
    EXPECT_EQ(form->cmodul, QStringLiteral("M_CARI_HAREKET"));
    QList<double> listed;
    for (form->qry().first(); !form->qry().eof(); form->qry().next())
        listed << form->qry().fieldByName(QStringLiteral("CREFNO")).asFloat();
    // Sorted because the test is about which movements are listed, not about their order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, QList<double>({1, 2}));
    // A caller's key condition narrows it further.
    std::unique_ptr<Tfcariharekr> one(
        accounts::cariharAc(session(), {.csorgu = platform::SqlCondition::equals(QStringLiteral("CREFNO"), 2),
                                        .cModul = QStringLiteral("M_CARI_HAREKET")}));
    // The user may see movements 1 and 2; the condition CREFNO = 2 leaves one of them.
    EXPECT_EQ(one->qry().recordCount(), 1);
}

TEST_P(MovementForm, ANewMovementTakesItsDefaultsAndTheLabelTheLocalCurrency)
{
    setParameter(QStringLiteral("YETKIKODUOTM"), QStringLiteral("E"));
    // Y0 is stored after the Y1 of SetUp but is expected as the default below, so the user's first
    // code is the lowest one, not the earliest stored.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y0')"));
    const struct {
        const char *objkod, *islemCinsi, *ba, *ok1;
        // The upper fields are what the caller passes, the lower ones what the new movement must
        // hold. The third row differs from the first only in its object code, so the A in OZELKOD2
        // comes from that code; the second row shows the caller's kind, side and OK1 replacing the
        // defaults N, B and empty.
        const char *icinsi, *baValue, *ozelkod, *ozelkod2;
    } cases[] = {
        {"0061", "", "", "", "N", "B", "", ""},
        {"0062", "D", "A", "OK1", "D", "A", "OK1", "M"},
        {"0063", "", "", "", "N", "B", "", "A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.objkod);
        std::unique_ptr<Tfcariharekr> form(open(session(), QLatin1String(c.objkod), QLatin1String(c.islemCinsi),
                                                QLatin1String(c.ba), QLatin1String(c.ok1)));
        form->btnyeniClick();
        ASSERT_EQ(form->carihar().state(), Dataset::State::Insert);
        EXPECT_GT(field(*form, "CREFNO").asFloat(), 0);
        EXPECT_EQ(field(*form, "DOVKOD").asString(), QStringLiteral("TL"));
        // Both the movement date and the due date start as the session's working day, 5 March
        // 2024, not the date of the machine that runs the test.
        EXPECT_EQ(field(*form, "HTARIH").asDateTime(), day(5));
        EXPECT_EQ(field(*form, "CVADE").asDateTime(), day(5));
        EXPECT_EQ(field(*form, "KA").asString(), QStringLiteral("C"));
        EXPECT_EQ(field(*form, "TUTAR").asFloat(), 0);
        EXPECT_EQ(field(*form, "ICINSI").asString(), QLatin1String(c.icinsi));
        EXPECT_EQ(field(*form, "BA").asString(), QLatin1String(c.baValue));
        EXPECT_EQ(field(*form, "OZELKOD").asString(), QLatin1String(c.ozelkod));
        EXPECT_EQ(field(*form, "OZELKOD2").asString(), QLatin1String(c.ozelkod2));
        // The user's first codes: his authorisation code and his cash box.
        EXPECT_EQ(field(*form, "YETKIKODU").asString(), QStringLiteral("Y0"));
        EXPECT_EQ(field(*form, "KASAKOD").asString(), QStringLiteral("KASA"));
    }

    std::unique_ptr<Tfcariharekr> form(open(session()));
    QStringList captions;
    for (auto *l : form->TabGiris1->findChildren<QLabel *>())
        captions << l->text();
    // All captions are joined into the failure text, so a wrong label can be read from the test's
    // output.
    EXPECT_TRUE(captions.contains(QStringLiteral("Tutar (TL)"))) << qPrintable(captions.join(QLatin1Char('|')));
    EXPECT_FALSE(captions.contains(QStringLiteral("TutarTL")));
    // The code edits offer the user's own authorisation codes and cash boxes.
    const auto lookedUpIn = [](Tfcariharekr &f, const char *name) {
        // Finds the edit by its field name and asks it for its lookup table. A missing edit, or
        // one without lookup settings, gives a marker text instead of a null pointer, so the
        // comparison fails with a readable reason.
        auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
            framework::EkranItemBul(*f.TabGiris1, QLatin1String(name)));
        return edit ? edit->lookupSettings().table : QStringLiteral("(no lookup edit)");
    };
    EXPECT_EQ(lookedUpIn(*form, "YETKIKODU"), QStringLiteral("KULLANH"));
    EXPECT_EQ(lookedUpIn(*form, "KASAKOD"), QStringLiteral("KULLANHK"));

    // The administrator's cash box is the firm's first, whatever he holds.
    auto admin = newSession(QStringLiteral("99"));
    // Currency and period belong to one session, so the administrator's new session needs its own
    // preparation before it opens a form.
    prepare(*admin);
    // ANA is stored after KASA2 yet must become the default, so the firm's first cash box is also
    // taken by code order.
    db().exec(QStringLiteral("INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('ANA', 'Ana Kasa')"));
    std::unique_ptr<Tfcariharekr> adminForm(open(*admin));
    adminForm->btnyeniClick();
    EXPECT_EQ(field(*adminForm, "KASAKOD").asString(), QStringLiteral("ANA"));
    EXPECT_EQ(field(*adminForm, "YETKIKODU").asString(), QString()) << "99 holds no code of his own";
    // The administrator chooses among all cash boxes of the firm, whereas user 7 above is offered
    // only the table of boxes assigned to users.
    EXPECT_EQ(lookedUpIn(*adminForm, "KASAKOD"), QStringLiteral("KASAM"));
}

TEST_P(MovementForm, TheLocalAmountFollowsAmountCurrencyAndDateWhileNewAndEdited)
{
    db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', :TARIH, 32)"),
              {{QStringLiteral("TARIH"), day(6)}});
    auto form = newMovement(QStringLiteral("F"), QStringLiteral("120.01"), QStringLiteral("100"));
    // The steps build on each other: 100 TL is 100, in USD at 30 it is 3000, 10 USD is 300, and on
    // 6 March at 32 it is 320. 7 March has no rate, so the local amount becomes 0 instead of
    // keeping the old figure, and back in TL it equals the amount, 10, whatever the date.
    const struct {
        const char *field;
        QString text;
        double tutartl;
    } steps[] = {
        {"TUTAR", QStringLiteral("100"), 100},       {"DOVKOD", QStringLiteral("USD"), 3000},
        {"TUTAR", QStringLiteral("10"), 300},        {"HTARIH", QStringLiteral("06.03.2024"), 320},
        {"HTARIH", QStringLiteral("07.03.2024"), 0}, {"DOVKOD", QStringLiteral("TL"), 10},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.text.toStdString());
        set(*form, s.field, s.text);
        EXPECT_DOUBLE_EQ(field(*form, "TUTARTL").asFloat(), s.tutartl);
    }
    set(*form, "DOVKOD", QStringLiteral("USD"));
    set(*form, "HTARIH", QStringLiteral("05.03.2024"));
    // The amount is still 10 from the steps above, so at the rate of 5 March the stored row must
    // hold 300.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double crefno = field(*form, "CREFNO").asFloat();
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT TUTARTL FROM CARIHAR WHERE CREFNO = %1").arg(crefno)), 300);

    // An edited foreign movement is recomputed too.
    form->btneditClick();
    ASSERT_EQ(form->carihar().state(), Dataset::State::Edit);
    set(*form, "TUTAR", QStringLiteral("20"));
    // 20 USD at the rate of 30, worked out as soon as the amount changes and before any save.
    EXPECT_DOUBLE_EQ(field(*form, "TUTARTL").asFloat(), 600);
}

TEST_P(MovementForm, ACashMovementSavesWithItsCashLineAndShowsItsAccount)
{
    auto form = newMovement(QStringLiteral("N"), QStringLiteral("120.01"), QStringLiteral("250"));
    set(*form, "CACIKLAMA", QStringLiteral("Tahsilat"));
    // The label already shows the name of the account typed in, since nothing has been saved at
    // this point.
    auto *name = form->findChild<QLabel *>(QStringLiteral("lblFirma"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Akın Ticaret"));
    form->show();
    // Lets the window be laid out and painted before the picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("movementform-entry"));

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double crefno = field(*form, "CREFNO").asFloat();
    EXPECT_EQ(
        text(QStringLiteral("SELECT KODU FROM CARIHAR WHERE CREFNO = %1 AND KA = 'C' AND ICINSI = 'N'").arg(crefno)),
        QStringLiteral("120.01"));
    // The cash line carries the movement's key, amount and description. The test never sets a cash
    // box: KASA is the default the new movement took from the user's own boxes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KASAH WHERE CREFNO = %1 AND KA = 'C' AND KASAKOD = 'KASA' "
                                   "AND TUTAR = 250 AND CACIKLAMA = 'Tahsilat'")
                        .arg(crefno)),
              1);
    EXPECT_EQ(form->qry().recordCount(), 1) << "the list shows the saved movement";
    // A successful save gives the record lock back, so the edit below has to take it again.
    EXPECT_FALSE(form->editor().holdsLock());

    // Turned into a plain movement, it loses the line.
    form->btneditClick();
    set(*form, "ICINSI", QStringLiteral("F"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KASAH WHERE CREFNO = %1").arg(crefno)), 0);
    // Leaving kind N also empties the cash box code of the movement itself, so no stored row names
    // a box without having a cash line.
    EXPECT_EQ(text(QStringLiteral("SELECT KASAKOD FROM CARIHAR WHERE CREFNO = %1").arg(crefno)), QString());
}

TEST_P(MovementForm, AnAccountMadeAfterTheFormOpenedShowsItsNameAndKeepsItWhenReread)
{
    // Opened before the account exists: a list of names read only at opening could not know
    // 320.09.
    std::unique_ptr<Tfcariharekr> form(open(session()));
    form->btnyeniClick();
    // As the code's "Yeni Kayıt?" makes it, once the form is on the screen.
    db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('320.09', 'Yeni Tedarik', 'T')"));
    set(*form, "KODU", QStringLiteral("320.09"));
    set(*form, "KHKODU", QStringLiteral("120.01"));
    set(*form, "ICINSI", QStringLiteral("D"));
    set(*form, "TUTAR", QStringLiteral("10"));
    auto *name = form->findChild<QLabel *>(QStringLiteral("lblFirma"));
    auto *otherName = form->findChild<QLabel *>(QStringLiteral("lblKhFirma"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(otherName, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Yeni Tedarik"));
    EXPECT_EQ(otherName->text(), QStringLiteral("Akın Ticaret"));

    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    form->btneditClick();
    // The save and the new edit read the movement again, and the same two labels must still show
    // the names of both accounts.
    EXPECT_EQ(name->text(), QStringLiteral("Yeni Tedarik"));
    EXPECT_EQ(otherName->text(), QStringLiteral("Akın Ticaret"));
}

TEST_P(MovementForm, TwoWorkstationsSavingOneDocumentNumberAtOnceStoreItOnce)
{
    auto form = newMovement(QStringLiteral("F"), QStringLiteral("120.01"), QStringLiteral("40"));
    set(*form, "CEVRAK", QStringLiteral("X-5"));

    // The other workstation saves the number first and is still in its transaction.
    vexa::testing::HoldingWorkstation other(firm().settings(), [](core::Session &s) {
        accounts::AccountMovement theirs;
        theirs.CREFNO = 900;
        theirs.KA = QStringLiteral("C");
        theirs.CEVRAK = QStringLiteral("X-5");
        // Makes the same number check a save makes and then writes the row, all inside the other
        // session's transaction, so the form's save meets a number that is taken but not yet
        // committed.
        accounts::AccountMovements(s).checkEntryNumber(theirs);
        s.DBConn.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, KA, CEVRAK) VALUES (900, '120.02', 'C', 'X-5')"));
    });
    messages.clear();
    // The save must see the other workstation's row although it was not committed when the save
    // began; a check that looked only at committed rows without waiting would store X-5 twice.
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    // Waits for the other workstation to finish, so the count below is taken on a settled
    // database.
    other.join();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Aynı evrak no mevcut"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE CEVRAK = 'X-5'")), 1);
    EXPECT_EQ(form->carihar().state(), Dataset::State::Insert) << "the movement stays to be corrected";
}

TEST_P(MovementForm, ATransferKeepsOneCounterRowWhichRefusesSaveAndDelete)
{
    auto form
        = newMovement(QStringLiteral("D"), QStringLiteral("120.01"), QStringLiteral("75"), QStringLiteral("120.02"));
    auto *counterName = form->findChild<QLabel *>(QStringLiteral("lblKhFirma"));
    ASSERT_NE(counterName, nullptr);
    EXPECT_EQ(counterName->text(), QStringLiteral("Bora Yapı"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double crefno = field(*form, "CREFNO").asFloat();
    // The counter row points back to the movement through KHREFNO, stands on the other account and
    // has the opposite side: A, as the movement has the default B.
    const QString counters
        = QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE KHREFNO = %1 AND KODU = '120.02' AND BA = 'A'")
              .arg(crefno);
    EXPECT_EQ(count(counters), 1);
    const double first = number(QStringLiteral("SELECT CREFNO FROM CARIHAR WHERE KHREFNO = %1").arg(crefno));
    // The counter row draws its key after the movement has drawn its own, so it is the larger one.
    // The later comparison with the second key uses the same order to prove that a new row was
    // written.
    EXPECT_GT(first, crefno);
    EXPECT_EQ(field(*form, "KHREFNO").asFloat(), first) << "the form shows the pair's key it wrote";

    // Saved again from the form, the pair is written anew: still one.
    form->btneditClick();
    set(*form, "TUTAR", QStringLiteral("80"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(counters), 1);
    const double second = number(QStringLiteral("SELECT CREFNO FROM CARIHAR WHERE KHREFNO = %1").arg(crefno));
    EXPECT_GT(second, first);
    // The two rows name each other, so the movement's KHREFNO must move on to the new counter row;
    // left at the old key, it would point to a row that no longer exists.
    EXPECT_EQ(number(QStringLiteral("SELECT KHREFNO FROM CARIHAR WHERE CREFNO = %1").arg(crefno)), second);
    EXPECT_EQ(number(QStringLiteral("SELECT TUTAR FROM CARIHAR WHERE CREFNO = %1").arg(second)), 80);

    // The counter row changes only through its movement.
    std::unique_ptr<Tfcariharekr> other(open(session()));
    // Here the counter row itself is opened as if it were an ordinary movement; entering and
    // changing it is possible, and the refusal comes on saving.
    enter(*other, second);
    set(*other, "CACIKLAMA", QStringLiteral("elle"));
    messages.clear();
    EXPECT_FALSE(run([&] { other->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), accounts::AccountMovements::counterRowMessage());
    messages.clear();
    // The changed record is dropped first, with Evet ready for the question about it, so that the
    // deletion below starts from an unchanged movement.
    messages.answer(core::mesajSonucu::Evet);
    other->btncancelClick();
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(run([&] { other->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), accounts::AccountMovements::counterRowMessage());
    EXPECT_EQ(count(counters), 1);
    // The second form is closed before the deletion, so only the first one still works on the
    // pair.
    other.reset();

    // Deleting the movement deletes its pair, and says so in the event log.
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.shown().value(0).text, DeleteQuestion);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR")), 0);
    // Two rows are deleted, but the log gets a single entry: the pair counts as one deletion.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'CARIHAR' AND TIP = 'D'")), 1);
    EXPECT_EQ(form->qry().recordCount(), 0) << "the list is read again";
}

TEST_P(MovementForm, RowsOfAnotherSourceAreNeitherSavedNorDeleted)
{
    // The first movement has a foreign KA, the second the form's own C but a voucher number in
    // CFISNO. Each is refused with its own text; only the first has different texts for saving and
    // deleting.
    const struct {
        const char *ka;
        double cfisno;
        QString saveText;
        QString deleteText;
    } cases[] = {
        {"F", 0, accounts::messages::OtherSource, accounts::messages::OtherSourceOnErase},
        {"C", 4, accounts::messages::OtherSourceVoucher, accounts::messages::OtherSourceVoucher},
    };
    // Raised before each insert, so the two cases use the keys 11 and 12.
    double crefno = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ka);
        insertMovement(++crefno, QLatin1String(c.ka), c.cfisno);
        std::unique_ptr<Tfcariharekr> form(open(session()));
        enter(*form, crefno);
        set(*form, "CACIKLAMA", QStringLiteral("elle"));
        messages.clear();
        EXPECT_FALSE(run([&] { form->btnpostClick(); }));
        // The whole list is compared, so the save must show exactly one message.
        EXPECT_EQ(messages.takeTexts(), QStringList {c.saveText});
        messages.answer(core::mesajSonucu::Evet);
        form->btncancelClick();
        messages.clear();
        messages.answer(core::mesajSonucu::Evet);
        EXPECT_FALSE(run([&] { form->btniptalClick(); }));
        EXPECT_EQ(messages.takeTexts(), (QStringList {DeleteQuestion, c.deleteText}))
            << "refused once the deletion is confirmed";
        // Neither attempt may have touched the stored row: the text 'elle' was typed but 'Kayıtlı'
        // must remain.
        EXPECT_EQ(text(QStringLiteral("SELECT CACIKLAMA FROM CARIHAR WHERE CREFNO = %1").arg(crefno)),
                  QStringLiteral("Kayıtlı"));
    }
}

TEST_P(MovementForm, ASecondWorkstationEditingTheMovementIsRefusedByItsLock)
{
    insertMovement(5, QStringLiteral("C"), 0);
    std::unique_ptr<Tfcariharekr> first(open(session()));
    enter(*first, 5);
    ASSERT_EQ(first->carihar().state(), Dataset::State::Edit);

    // The same user number in a second session: the lock is held by the session that edits, so
    // even the same user is refused at another workstation.
    auto workstation = newSession(QStringLiteral("7"));
    prepare(*workstation);
    std::unique_ptr<Tfcariharekr> second(open(*workstation));
    messages.clear();
    enter(*second, 5);
    EXPECT_EQ(second->carihar().state(), Dataset::State::Browse) << "shown read-only";
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır.")))
        << qPrintable(messages.lastText());
    // Asking for the edit explicitly is refused as well, as long as the first form stays on its
    // entry page.
    EXPECT_FALSE(run([&] { second->btneditClick(); }));
    EXPECT_EQ(second->carihar().state(), Dataset::State::Browse);

    // Once the first lets go, the second may edit it.
    first->PageControl1->setCurrentWidget(first->TabSheet2);
    ASSERT_FALSE(first->editor().holdsLock());
    second->btneditClick();
    EXPECT_EQ(second->carihar().state(), Dataset::State::Edit);
}

TEST_P(MovementForm, ThePopupOpensTheAccountAndTheLinkedVoucherByItsKeys)
{
    insertMovement(6, QStringLiteral("C"), 0);
    db().exec(
        QStringLiteral("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, KA, MHFISNO) "
                       "VALUES (7, :HTARIH, '320.01', 'A', 10, 10, 'TL', 'F', 'C', 12)"),
        {{QStringLiteral("HTARIH"), day(1)}});
    std::unique_ptr<Tfcariharekr> hidden(open(session()));
    EXPECT_FALSE(hidden->BagliMuhFisi1->isVisible()) << "without the ledger vouchers' menu right";
    EXPECT_FALSE(hidden->CokluFisBasimi1->isVisible());
    hidden.reset();

    // The right is granted before a new form is opened, and the form checked above is discarded,
    // since the menu items were set up without it.
    db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_MUH_FIS', 'E')"));
    std::unique_ptr<Tfcariharekr> form(open(session()));
    ASSERT_TRUE(form->BagliMuhFisi1->isVisible());
    // Movement 6 has no MHFISNO, so asking for its voucher gives a message; movement 7 carries 12,
    // which must reach the voucher opener as its key. The last letter of each card entry is the
    // CKP of that account.
    const struct {
        double crefno;
        const char *card;
        QString voucher;
    } cases[] = {
        {6, "carikart2Ac 120.01 1 K", accounts::messages::NoLinkedVoucher},
        {7, "carikart2Ac 320.01 1 T", "mhFisGirisiAc 12 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.crefno);
        enter(*form, c.crefno);
        opened.clear();
        messages.clear();
        press(*form, Qt::Key_F5);
        EXPECT_EQ(opened, QStringList {QString::fromUtf8(c.card)});
        form->BagliMuhFisi1->trigger();
        // The card call from F5 is the first entry, so a second one means the voucher was opened;
        // otherwise the messages are taken, and one comparison serves both cases.
        const QStringList said = opened.size() > 1 ? QStringList {opened.at(1)} : messages.takeTexts();
        EXPECT_EQ(said, QStringList {c.voucher});
        // Changed and not saved, the voucher waits for the save.
        set(*form, "CACIKLAMA", QStringLiteral("değişti"));
        messages.clear();
        form->BagliMuhFisi1->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList {accounts::messages::SaveFirst});
        // Cancelled on the dataset itself instead of through the button, then back to the list, so
        // the next movement is entered from a clean start.
        form->carihar().cancel();
        form->PageControl1->setCurrentWidget(form->TabSheet2);
    }
    // A stored movement prints its receipt: the output is asked first. The
    // list of print designs waits for its subsystem.
    enter(*form, 6);
    messages.clear();
    QString asked;
    // Queued before the key press, which does not return until the dialog is closed; rejecting it
    // ends the print without output.
    QTimer::singleShot(0, [&asked] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked = dialog->windowTitle();
            dialog->reject();
        }
    });
    press(*form, Qt::Key_F4);
    EXPECT_EQ(asked, QStringLiteral("Döküm"));
    // The printing module is not registered in this test, so the list of designs answers with a
    // message; the next test registers it.
    press(*form, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(messages.takeTexts(), QStringList({QStringLiteral("Rapor listesi kullanılamıyor")}));
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    opened.clear();
    press(*form, Qt::Key_F5);
    EXPECT_TRUE(opened.isEmpty()) << "F5 belongs to the entry page";
}

TEST_P(MovementForm, PrintTakesTheReceiptOfTheMovementsSideAndTheDesignItemTheSameDocument)
{
    // A fresh firm: no designs of its own until the first print copies them.
    printing::PrintingModule().registerInto(session().registry());
    db().exec(QStringLiteral("DELETE FROM YRAPHAR"));
    insertMovement(6, QStringLiteral("C"), 0);
    insertMovement(7, QStringLiteral("C"), 0);
    // insertMovement writes side B only, so movement 7 is turned to side A here to get the other
    // receipt.
    db().exec(QStringLiteral("UPDATE CARIHAR SET BA = 'A' WHERE CREFNO = 7"));
    std::unique_ptr<Tfcariharekr> form(open(session()));
    // Queues two steps: choose the screen in the output dialog, then copy the preview's text and
    // close it. The last function tells the preview apart by its text box, so the second step does
    // not act on another window. The lines are written through a reference and must outlive the
    // steps.
    const auto preview = [](vexa::testing::ModalSteps &steps, QStringList &lines) {
        steps.then([](QWidget &choice) { choice.findChild<QPushButton *>(QStringLiteral("btnEkran"))->click(); })
            .then(
                [&lines](QWidget &shown) {
                    lines = shown.findChild<QPlainTextEdit *>()->toPlainText().split(QLatin1Char('\n'));
                    static_cast<QDialog &>(shown).reject();
                },
                [](QWidget &window) { return window.findChild<QPlainTextEdit *>() != nullptr; });
    };
    const struct
    {
        // The side alone picks the receipt: B prints TEDİYE MAKBUZU and A prints TAHSİLAT MAKBUZU.
        double crefno;
        const char *title;
    } cases[] = {{6, "TEDİYE MAKBUZU"}, {7, "TAHSİLAT MAKBUZU"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.crefno);
        enter(*form, c.crefno);
        QStringList lines;
        {
            vexa::testing::ModalSteps steps;
            preview(steps, lines);
            // The steps must be queued before this call, which runs through both dialogs.
            form->Yazdir1->trigger();
        }
        // value() gives an empty text when the print has fewer lines, so a short receipt fails the
        // comparison instead of ending the test run.
        EXPECT_EQ(lines.value(4).trimmed(), QString::fromUtf8(c.title)) << qPrintable(lines.join('\n'));
        // Holds after the first print, which fills the emptied table, and after the second, which
        // must not add the designs again.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR")), 30) << "copied once";
        form->PageControl1->setCurrentWidget(form->TabSheet2);
    }

    // "Fiş Dizaynı" on a payment: the list of the receipts, "02" printed
    // from it with the movement's account.
    enter(*form, 6);
    QStringList lines;
    {
        vexa::testing::ModalSteps steps;
        steps.then([](QWidget &list) {
            auto &designs = dynamic_cast<printing::Tfrapharm_maslis &>(list);
            // A failed ASSERT leaves only this step, so the double click is not made on a wrong
            // design.
            ASSERT_TRUE(designs.raphar_mlist().locate(QStringLiteral("RAPNO"), QStringLiteral("02")));
            designs.cxGrid1DBTableView1DblClick();
        });
        preview(steps, lines);
        // The list is still open after the preview closes and needs a step of its own, or the key
        // press below would not return.
        steps.then([](QWidget &list) { static_cast<QDialog &>(list).reject(); });
        press(*form, Qt::Key_F4, Qt::ShiftModifier);
    }
    // The account's name shows that a design chosen from the list receives the data of the current
    // movement, as the direct print does.
    EXPECT_EQ(lines.value(9).trimmed(), QStringLiteral("Sayın     : Akın Ticaret")) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines.value(4).trimmed(), QStringLiteral("TEDİYE MAKBUZU"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YRAPHAR")), 30);
}

// TEST_P only defines the tests; this line gives the fixture the back ends to run them on.
VEXA_INSTANTIATE_BACKENDS(MovementForm);

} // namespace
