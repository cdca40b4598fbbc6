/*
 * Tests the entry form for account vouchers against a real database: choosing a kind, typing
 * lines, saving, locking, deleting, opening by name and printing. A voucher is one header row
 * (cariharm) with its lines (carihar), and for cash kinds each stored line also has a cash row in
 * KASAH. Most tests take the same path: newVoucher() picks a kind in the modal chooser, line()
 * types the lines, btnpostClick() saves, and movements() or keys() read back what reached the
 * tables. Modal dialogs block the call that opens them, so their answers are queued beforehand.
 */
#include "accounts/accountsmodule.h"
#include "accounts/accountsmessages.h"
#include "accounts/voucher/accountvoucher.h"
#include "accounts/voucher/caritopluhareketac.h"
#include "accounts/voucher/tfcariharfisturusecimi.h"
#include "accounts/voucher/tfcaritopluhareket.h"
#include "accounts/voucher/voucherkinds.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lists/printlist.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "printing/printingmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace vexa;
using accounts::Tfcaritopluhareket;
using platform::Dataset;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
const QString Unbalanced = accounts::messages::Unbalanced;

/// The accounts C1 and C2, the local currency TL and the firm's dollar "D" at 30
/// on the working day 5 March 2024 and 32 on the 6th, the period of 2024,
/// the cash box KASA of user "7", the voucher's rights and the account
/// module's openers.
class VoucherForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        accounts::AccountsModule().registerInto(session().registry());
        grant(QStringLiteral("M_CARI_HARFIS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        // Lines of the cash kinds 71 and 72 are expected to start with the cash box given to the
        // user here.
        for (const char *sql : {"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Akın Ticaret', 'K'), "
                                "('C2', 'Bora Yapı', 'K')",
                                "INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA')"})
            db().exec(QString::fromUtf8(sql));
        // The rates differ so that a change of date shows in the converted amount: 10 D is 300 on
        // the 5th and 320 on the 6th.
        for (const auto &[march, rate] : {std::pair{5, 30}, std::pair{6, 32}})
            db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('D', :TARIH, :SATIS)"),
                      {{QStringLiteral("TARIH"), day(march)}, {QStringLiteral("SATIS"), rate}});
    }

    // Forms opened through the registry belong to no test variable, so they are deleted here,
    // before the base class takes the session down.
    void TearDown() override
    {
        // Deleting a form deletes the windows it owns: each is looked at only while it lives.
        vexa::testing::deleteWindows<Tfcaritopluhareket>();
        SessionTest::TearDown();
    }

    // Takes the session as an argument because a second workstation has a session of its own,
    // which needs the same currency and period.
    static void prepare(core::Session &s)
    {
        s.slot<core::Formats>().DovKod1 = QStringLiteral("TL");
        s.slot<core::Formats>().CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    // The rates are stored and the lines' dates compared through this one conversion, so equality
    // in SQL holds.
    static QDateTime day(int march) { return platform::civilDateTime(QDate(2024, 3, march)); }

    /// The form as the menu opens it, without the filter dialog.
    static std::unique_ptr<Tfcaritopluhareket> open(core::Session &s)
    {
        // The opener returns a plain pointer; wrapping it deletes the form when the test ends.
        return std::unique_ptr<Tfcaritopluhareket>(accounts::caritopluhareketAc(s, {}));
    }

    /// Clicks the button of `kind` in the chooser the next event loop shows.
    static void choose(const QString &kind)
    {
        // Must be called before the click that opens the chooser, because that click returns only
        // once the dialog is closed. The timer of 0 ms fires as soon as the dialog's own event
        // loop runs.
        QTimer::singleShot(0, qApp, [kind] {
            // A kind without a button, such as an empty text, closes the dialog instead; otherwise
            // the waiting call would never return.
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto *button = dialog->findChild<QPushButton *>(QStringLiteral("btn") + kind);
            if (button)
                button->click();
            else
                dialog->close();
        });
    }

    /// The form on a new voucher of `kind`, its first line new.
    std::unique_ptr<Tfcaritopluhareket> newVoucher(const QString &kind)
    {
        auto form = open(session());
        choose(kind);
        // Blocks on the chooser until the queued click answers it, then leaves both the header and
        // a first line in insert state.
        form->btnyeniClick();
        EXPECT_EQ(form->cariharm().state(), Dataset::State::Insert);
        EXPECT_EQ(form->carihar().state(), Dataset::State::Insert);
        return form;
    }

    /// Fills the current line, or a new one: its account, currency, and the
    /// amount typed in BORC or ALACAK ("" leaves a column alone).
    static void line(Tfcaritopluhareket &form, const QString &kodu, const QString &dovkod, const QString &borc,
                     const QString &alacak = {})
    {
        // After newVoucher() a line is already being inserted and is filled in place. After a
        // post() the dataset is no longer editing, so the next call appends.
        Dataset &lines = form.carihar();
        if (!lines.isEditing())
            lines.append();
        // Values go in as typed text and are read the Turkish way: "3.000" is three thousand and
        // "0,004" has a decimal comma.
        lines.fieldByName(QStringLiteral("KODU")).setText(kodu);
        lines.fieldByName(QStringLiteral("DOVKOD")).setText(dovkod);
        if (!borc.isEmpty())
            lines.fieldByName(QStringLiteral("BORC")).setText(borc);
        if (!alacak.isEmpty())
            lines.fieldByName(QStringLiteral("ALACAK")).setText(alacak);
    }

    static double value(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); }
    static QString string(const Dataset &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }

    /// A voucher's movements as "KODU BA TUTAR DOVKOD TUTARTL ICINSI YETKIKODU" in key order.
    QStringList movements(double cfisno)
    {
        // Reads the tables and not the form, so it shows what was really stored. A line without an
        // authorisation code ends in a blank, as in "C1 B 250 TL 250 F ".
        QStringList rows;
        platform::Query q(db(), QStringLiteral("SELECT KODU, BA, TUTAR, DOVKOD, TUTARTL, ICINSI, YETKIKODU FROM CARIHAR "
                                               "WHERE CFISNO = :C AND KA = 'C' ORDER BY CREFNO"));
        q.bind(QStringLiteral("C"), cfisno).exec();
        while (q.next())
            rows << QStringList{q.text(QStringLiteral("KODU")), q.text(QStringLiteral("BA")),
                                QString::number(q.number(QStringLiteral("TUTAR"))), q.text(QStringLiteral("DOVKOD")),
                                QString::number(q.number(QStringLiteral("TUTARTL"))), q.text(QStringLiteral("ICINSI")),
                                q.text(QStringLiteral("YETKIKODU"))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    /// The keys of the movements and of their cash lines, as "CREFNO/KREFNO".
    QStringList keys()
    {
        // The left join keeps a movement that has no cash line; its middle part then reads 0. The
        // third part is the code of the cash line, so a full row looks like "1/1/Y1".
        QStringList rows;
        platform::Query q(db(), QStringLiteral("SELECT C.CREFNO, K.KREFNO, K.YETKIKODU FROM CARIHAR C LEFT JOIN KASAH K "
                                               "ON K.CREFNO = C.CREFNO ORDER BY C.CREFNO"));
        q.exec();
        while (q.next())
            rows << QString::number(q.number(QStringLiteral("CREFNO"))) + QLatin1Char('/')
                        + QString::number(q.number(QStringLiteral("KREFNO"))) + QLatin1Char('/')
                        + q.text(QStringLiteral("YETKIKODU"));
        return rows;
    }

    /// A saved cash collection of C1 100 and C2 50, on the entry page again.
    std::unique_ptr<Tfcaritopluhareket> savedCollection(double &cfisno)
    {
        // Y1 is set up for the user and then typed in the header; later checks look for it on both
        // the movements and the cash lines.
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
        auto form = newVoucher(QStringLiteral("71"));
        form->cariharm().fieldByName(QStringLiteral("YETKIKODU")).setText(QStringLiteral("Y1"));
        line(*form, QStringLiteral("C1"), QStringLiteral("TL"), {}, QStringLiteral("100"));
        // Without this post the next line() would overwrite C1's line instead of adding C2's.
        form->carihar().post();
        line(*form, QStringLiteral("C2"), QStringLiteral("TL"), {}, QStringLiteral("50"));
        EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        // Read after the save, so that callers can find the stored voucher by it.
        cfisno = value(form->cariharm(), "CFISNO");
        return form;
    }

    /// The list of `form` on voucher `cfisno` and its entry page shown.
    static void enter(Tfcaritopluhareket &form, double cfisno)
    {
        // "Geri" from the entry page first, as the user goes back to the list.
        if (form.PageControl1->currentWidget() == form.TabSheet1)
            form.btnCikisClick();
        // A failed ASSERT ends only this helper and the calling test goes on, so checks after
        // enter() may fail as a consequence.
        ASSERT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
        // The list is read again so that locate() also finds vouchers saved since it was last
        // filled.
        form.qry().refresh();
        ASSERT_TRUE(form.qry().locate(QStringLiteral("CFISNO"), cfisno));
        // Going to the entry page loads the voucher and, unless someone else holds it, locks it
        // for editing.
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
        ASSERT_EQ(value(form.cariharm(), "CFISNO"), cfisno);
    }
};

// Types 100 in BORC and then 40 in ALACAK for each kind. Kind 71 refuses the 100 and keeps 40;
// kind 72 keeps 100 and refuses the 40. Kinds 75 and 76 take either column, so the later 40 clears
// the 100: a line never ends with both sides filled.
TEST_P(VoucherForm, EachKindTakesItsAmountColumnsAndFixesTheLinesKindAndSide)
{
    const struct {
        const char *kind;
        // After BORC 100 was typed, then ALACAK 40.
        double borc, alacak, tutar;
        // The side follows the column that was kept: "B" for BORC, "A" for ALACAK.
        const char *ba, *icinsi, *kasakod;
    } cases[] = {
        {"71", 0, 40, 40, "A", "N", "KASA"},  {"72", 100, 0, 100, "B", "N", "KASA"},
        {"73", 100, 0, 100, "B", "F", ""},    {"74", 0, 40, 40, "A", "F", ""},
        {"75", 0, 40, 40, "A", "F", ""},      {"76", 0, 40, 40, "A", "F", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto form = newVoucher(QLatin1String(c.kind));
        Dataset &l = form->carihar();
        // Read before anything is typed: these values come from the chosen kind alone.
        EXPECT_EQ(string(form->cariharm(), "FISTURU"), QLatin1String(c.kind));
        EXPECT_EQ(string(l, "KASAKOD"), QLatin1String(c.kasakod));
        EXPECT_EQ(string(l, "ICINSI"), QLatin1String(c.icinsi));
        line(*form, QStringLiteral("C1"), QStringLiteral("TL"), QStringLiteral("100"));
        l.fieldByName(QStringLiteral("ALACAK")).setText(QStringLiteral("40"));
        EXPECT_EQ(value(l, "BORC"), c.borc);
        EXPECT_EQ(value(l, "ALACAK"), c.alacak);
        EXPECT_EQ(value(l, "TUTAR"), c.tutar);
        // TL is the local currency, so the converted amount equals the typed one.
        EXPECT_EQ(value(l, "TUTARTL"), c.tutar);
        EXPECT_EQ(string(l, "BA"), QLatin1String(c.ba));
        // A single line fills just one of the two totals, so their sum is its amount whichever
        // side it is on.
        EXPECT_EQ(value(form->cariharm(), "TBORCTL") + value(form->cariharm(), "TALACAKTL"), c.tutar);
        EXPECT_EQ(messages.takeTexts(), QStringList()) << "a refused column says nothing";
    }
}

TEST_P(VoucherForm, ATransferBalancesItsLocalTotalsAndAnOpeningNeedsNot)
{
    auto form = newVoucher(QStringLiteral("75"));
    // The balance is judged in local currency. Here 100 D makes 3000 on the debit side, so 100 TL
    // on the other side does not balance it, although both amounts read 100.
    line(*form, QStringLiteral("C1"), QStringLiteral("D"), QStringLiteral("100"));
    EXPECT_EQ(value(form->carihar(), "TUTARTL"), 3000) << "100 dollars at 30";
    form->carihar().post();
    line(*form, QStringLiteral("C2"), QStringLiteral("TL"), {}, QStringLiteral("100"));
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{Unbalanced});
    // A refused save must leave neither lines nor a header behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHARM")), 0);

    // The refused voucher is still on the form, so correcting its second line is enough; edit() is
    // needed before a field can be set.
    form->carihar().last();
    form->carihar().edit();
    form->carihar().fieldByName(QStringLiteral("ALACAK")).setText(QStringLiteral("3.000"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double cfisno = value(form->cariharm(), "CFISNO");
    // The foreign line keeps both amounts, 100 in its own currency and 3000 in local.
    EXPECT_EQ(movements(cfisno), QStringList({"C1 B 100 D 3000 F ", "C2 A 3000 TL 3000 F "}));
    EXPECT_EQ(text(QStringLiteral("SELECT TBORCTL FROM CARIHARM")).toDouble(), 3000);
    EXPECT_EQ(text(QStringLiteral("SELECT TALACAKTL FROM CARIHARM")).toDouble(), 3000);
    EXPECT_EQ(form->carihar().recordCount(), 2) << "read again with their keys";
    EXPECT_GT(value(form->carihar(), "CREFNO"), 0);

    // Kind 76 is saved with one side only, 250 against nothing, where a transfer would be refused.
    auto opening = newVoucher(QStringLiteral("76"));
    line(*opening, QStringLiteral("C1"), QStringLiteral("TL"), QStringLiteral("250"));
    ASSERT_TRUE(run([&] { opening->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(movements(value(opening->cariharm(), "CFISNO")), QStringList({"C1 B 250 TL 250 F "}));
}

TEST_P(VoucherForm, ForeignLinesConvertAtTheVouchersDateAgainWhenItChanges)
{
    auto form = newVoucher(QStringLiteral("73"));
    line(*form, QStringLiteral("C1"), QStringLiteral("D"), QStringLiteral("10"));
    form->carihar().post();
    line(*form, QStringLiteral("C2"), QStringLiteral("TL"), QStringLiteral("5"));
    // 10 D at 30 is 300, plus 5 TL.
    EXPECT_EQ(value(form->cariharm(), "TBORCTL"), 305);
    // The new date has a rate of 32: the first line becomes 320 and the total 325. That line is
    // already posted and not the current one, so the form has to go through its lines and not just
    // convert the one being typed.
    form->cariharm().fieldByName(QStringLiteral("TARIH")).setText(QStringLiteral("06.03.2024"));
    form->carihar().first();
    EXPECT_EQ(value(form->carihar(), "TUTARTL"), 320);
    EXPECT_EQ(value(form->cariharm(), "TBORCTL"), 325);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double cfisno = value(form->cariharm(), "CFISNO");
    EXPECT_EQ(movements(cfisno), QStringList({"C1 B 10 D 320 F ", "C2 B 5 TL 5 F "}));
    // The date was changed in the header alone, and both stored lines must carry it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE HTARIH = :D"), {{QStringLiteral("D"), day(6)}})
                  .toInt(),
              2)
        << "the lines take the voucher's date";
}

TEST_P(VoucherForm, TheSaveRefusesWhatTheVoucherCannotHold)
{
    // Serves the last case as the voucher whose number is taken, and makes one header row the
    // expected count after each refusal. The returned form is destroyed at once; only the stored
    // rows matter.
    double stored = 0;
    savedCollection(stored);
    // Written straight to the table, as savedCollection() gives its voucher no number.
    db().exec(QStringLiteral("UPDATE CARIHARM SET EVRAKNO = 'E-1'"));
    messages.clear();
    const struct {
        const char *name;
        std::function<void(Tfcaritopluhareket &)> fill;
        QString message;
    } cases[] = {
        {"no line", [](Tfcaritopluhareket &) {}, accounts::messages::NoLines},
        {"no account",
         [](Tfcaritopluhareket &f) { line(f, {}, QStringLiteral("TL"), QStringLiteral("10")); },
         accounts::messages::AccountCodeMissing},
        {"no amount",
         [](Tfcaritopluhareket &f) { line(f, QStringLiteral("C1"), QStringLiteral("TL"), {}); },
         accounts::messages::AmountMissing},
        {"an amount that shows as 0,00",
         [](Tfcaritopluhareket &f) { line(f, QStringLiteral("C1"), QStringLiteral("TL"), QStringLiteral("0,004")); },
         accounts::messages::AmountMissing},
        {"another voucher's number",
         [](Tfcaritopluhareket &f) {
             f.cariharm().fieldByName(QStringLiteral("EVRAKNO")).setText(QStringLiteral("E-1"));
             line(f, QStringLiteral("C1"), QStringLiteral("TL"), QStringLiteral("10"));
         },
         QStringLiteral("Aynı evrak no mevcut")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh form, so nothing typed in one case reaches the next.
        auto form = newVoucher(QStringLiteral("73"));
        c.fill(*form);
        EXPECT_FALSE(run([&] { form->btnpostClick(); }));
        // Exactly one message is expected: the save stops at the first thing it refuses.
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHARM")), 1);
    }

    // A number typed as a prefix keeps its trimmed text; a lone "-" goes.
    auto form = newVoucher(QStringLiteral("73"));
    // The cleaning happens as the text is set, so it can be read back without saving.
    platform::Field &evrakno = form->cariharm().fieldByName(QStringLiteral("EVRAKNO"));
    for (const auto &[typed, kept] : {std::pair{" A-12- ", "A-12-"}, std::pair{" - ", ""}, std::pair{"B-7", "B-7"}}) {
        evrakno.setText(QLatin1String(typed));
        EXPECT_EQ(evrakno.asString(), QLatin1String(kept)) << typed;
    }
}

TEST_P(VoucherForm, AVoucherWhoseConnectionDropsRightAfterItsCommitIsToldSavedAndStoredOnce)
{
    // What happens to the form's connection as soon as the voucher is
    // committed, from a second workstation, and what the user is told.
    const auto other = newSession(QStringLiteral("8"));
    const QString firmDatabase = firm().settings().database;
    // The form's own connection has to be asked for its process number, since another connection
    // would name itself. pg_terminate_backend only sends a signal, so the loop waits until the
    // process has left pg_stat_activity; otherwise the form's next statement might still reach the
    // old connection.
    const auto kill = [&] {
        const platform::SqlParams pid{{QStringLiteral("P"), session().DBConn.scalar(QStringLiteral("SELECT pg_backend_pid()"))}};
        other->DBConn.exec(QStringLiteral("SELECT pg_terminate_backend(:P)"), pid);
        while (other->DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :P"), pid).toInt() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    // PostgreSQL refuses only new connections with this setting; the other session stays connected
    // and can allow them again. A database name cannot be a bound parameter, so it is put in the
    // text as a quoted identifier.
    const auto allowConnections = [&](bool allowed) {
        other->DBConn.exec(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2")
                               .arg(firmDatabase, allowed ? QStringLiteral("true") : QStringLiteral("false")));
    };
    // Each case breaks something right after the commit and repairs it after the click. When a new
    // connection can be made at once, the user should notice nothing. When the list cannot be read
    // again, the user must learn that the voucher is saved all the same, or might enter it twice.
    const struct
    {
        const char *what;
        // Killing a connection uses functions of PostgreSQL; renaming the table works on the other
        // backends too.
        bool postgresOnly;
        std::function<void()> drop;
        std::function<void()> restore;
        bool told;
    } cases[] = {
        {"the connection killed, a new one made at once", true, kill, [] {}, false},
        {"the connection killed, the server refusing a new one", true,
         [&] {
             // New connections are refused first: in the other order the form could reconnect
             // before the refusal took hold.
             allowConnections(false);
             kill();
         },
         [&] { allowConnections(true); }, true},
        {"the list's read failing", false,
         [&] { other->DBConn.exec(QStringLiteral("ALTER TABLE CARIHARM RENAME TO CARIHARM_GITTI")); },
         [&] { other->DBConn.exec(QStringLiteral("ALTER TABLE CARIHARM_GITTI RENAME TO CARIHARM")); }, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        if (c.postgresOnly && !isPostgres())
            continue;
        SCOPED_TRACE(c.what);
        // A number of its own for each case, K-1, K-2 and so on, lets the counts below see that
        // case's voucher alone.
        const QString number = QStringLiteral("K-%1").arg(++n);
        auto form = newVoucher(QStringLiteral("73"));
        form->cariharm().fieldByName(QStringLiteral("EVRAKNO")).setText(number);
        line(*form, QStringLiteral("C1"), QStringLiteral("TL"), QStringLiteral("10"));

        // The list's refresh after the commit: the voucher is there for others to see.
        bool dropped = false;
        // Strikes at the first reset of the list at which the other connection can see the
        // voucher. Another session sees committed rows only, so the break cannot come before the
        // commit, and resets that find no such row are passed over.
        const auto watch = form->qry().subscribe([&](const platform::DatasetChange &change) {
            if (dropped || change.kind != platform::DatasetChange::Kind::Reset
                || other->DBConn
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHARM WHERE EVRAKNO = :E"),
                                   {{QStringLiteral("E"), number}})
                           .toInt()
                       == 0)
                return;
            // Set before the break, so that further resets, such as those of a repeated read, do
            // not break the connection again.
            dropped = true;
            c.drop();
        });
        messages.clear();
        const bool ran = framework::runControlEvent([&] { form->btnpostClick(); });
        // Comes before the first ASSERT: a failing one would leave the test with the database
        // closed or the table renamed.
        c.restore();
        // If the break never happened, the checks below would pass without testing anything.
        ASSERT_TRUE(dropped);

        if (c.told) {
            EXPECT_FALSE(ran);
            ASSERT_EQ(messages.shown().size(), 1);
            // Only the beginning is compared, since the text after the blank line depends on the
            // error.
            EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt yapıldı, ancak liste yenilenemedi\r\n\r\n")))
                << qPrintable(messages.lastText());
        } else {
            EXPECT_TRUE(ran);
            EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        }
        // One row shows that the form did not repeat the whole save when it lost its connection.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHARM WHERE EVRAKNO = '%1'").arg(number)), 1);
        EXPECT_EQ(movements(value(form->cariharm(), "CFISNO")), QStringList({"C1 B 10 TL 10 F "}));
        // The saved voucher stays on screen, its line with it.
        EXPECT_EQ(string(form->cariharm(), "EVRAKNO"), number);
        EXPECT_EQ(form->carihar().recordCount(), 1);
        EXPECT_EQ(string(form->carihar(), "KODU"), QStringLiteral("C1"));
    }
}

TEST_P(VoucherForm, AResavedVoucherKeepsItsMovementsAndCashLines)
{
    double cfisno = 0;
    auto form = savedCollection(cfisno);
    EXPECT_EQ(movements(cfisno), QStringList({"C1 A 100 TL 100 N Y1", "C2 A 50 TL 50 N Y1"}));
    // The keys are the measure here: a save that deleted the lines and inserted them again would
    // store the same amounts under new keys.
    const QStringList before = keys();
    ASSERT_EQ(before.size(), 2);
    for (const QString &k : before)
        EXPECT_FALSE(k.contains(QStringLiteral("/0/"))) << "each cash movement has its cash line: " << qPrintable(k);
    EXPECT_TRUE(before.first().endsWith(QStringLiteral("/Y1"))) << "with the voucher's authorisation code";

    enter(*form, cfisno);
    EXPECT_EQ(form->carihar().recordCount(), 2);
    // Saved without any change.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(keys(), before);

    // A line of a stored voucher stays; a new one is added beside the kept ones.
    enter(*form, cfisno);
    form->carihar().first();
    // The button acts on the current line, here the stored first one, and must refuse.
    EXPECT_FALSE(run([&] { form->SpeedButton1Click(); }));
    EXPECT_EQ(form->carihar().recordCount(), 2) << "a stored voucher's line is not deleted";
    form->carihar().last();
    // The lines are not being edited at this point, so this adds a third line and leaves the last
    // stored one alone.
    line(*form, QStringLiteral("C1"), QStringLiteral("TL"), {}, QStringLiteral("7"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const QStringList after = keys();
    ASSERT_EQ(after.size(), 3);
    // keys() sorts by CREFNO and the new line has the highest, so the first two rows are the old
    // ones.
    EXPECT_EQ(after.mid(0, 2), before);
}

TEST_P(VoucherForm, ASecondWorkstationFindsTheVoucherLocked)
{
    double cfisno = 0;
    auto form = savedCollection(cfisno);
    enter(*form, cfisno);
    ASSERT_TRUE(form->editor().holdsLock());

    // The same user number on a second session: the lock belongs to the session and not to the
    // user.
    auto other = newSession(QStringLiteral("7"));
    prepare(*other);
    auto second = open(*other);
    // Leaves only what the second form says, so exactly one message can be counted below.
    messages.clear();
    enter(*second, cfisno);
    EXPECT_FALSE(second->cariharm().isEditing()) << "shown read-only";
    EXPECT_FALSE(second->editor().holdsLock());
    EXPECT_EQ(messages.takeTexts().size(), 1) << "told who holds it";
    EXPECT_FALSE(second->linesEditable());
    // The lock stops changes, not reading: the lines are still loaded.
    EXPECT_EQ(second->carihar().recordCount(), 2);

    // Once the first lets it go, the second may change it.
    form->btnCikisClick();
    EXPECT_FALSE(form->editor().holdsLock());
    // enter() goes back to the list and opens the voucher anew, which is when the lock is asked
    // for again.
    enter(*second, cfisno);
    EXPECT_TRUE(second->cariharm().isEditing());
}

TEST_P(VoucherForm, DeletingAVoucherTakesItsLinesAndCashLinesAndLogsEachLine)
{
    double cfisno = 0;
    auto form = savedCollection(cfisno);
    enter(*form, cfisno);

    // A voucher with unsaved changes is not deleted.
    form->cariharm().fieldByName(QStringLiteral("ACIKLAMA")).setText(QStringLiteral("değişti"));
    // The answer is queued before the click because the question is asked inside the handler.
    messages.answer(Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    EXPECT_EQ(messages.takeTexts().last(), accounts::messages::LeaveEditMode);
    messages.answer(Evet);
    // Drops the typed text; the voucher is then entered again so that the deletion starts without
    // unsaved changes.
    form->btncancelClick();
    enter(*form, cfisno);

    // Collected before the deletion, since the rows cannot be asked afterwards. The part before
    // the first slash is the CREFNO.
    const QStringList crefnos = [&] {
        QStringList k;
        for (const QString &row : keys())
            k << row.section(QLatin1Char('/'), 0, 0);
        return k;
    }();
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KASAH")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHARM")), 0);
    // One log row for each deleted line, so two for this voucher.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'CARIHAR' AND TIP = 'D'")), 2);
    // The log entry is found by the old key of the second line, which is why it tells of C2 and
    // 50,00.
    EXPECT_EQ(text(QStringLiteral("SELECT BILGI FROM LOGBILGI WHERE XWHERE = 'OLDCREFNO=%1'").arg(crefnos.value(1))),
              QStringLiteral("Kodu: C2,Tarih: 05.03.2024,Tutar: 50,00"));
}

TEST_P(VoucherForm, TheOpenerAsksItsFilterOrOpensOneVoucherOnItsEntryPage)
{
    double cfisno = 0;
    // Destroys the form that saved the voucher; otherwise the searches through the open windows
    // below would find it instead of one made by the opener.
    savedCollection(cfisno).reset();
    auto &openers = session().registry().part<core::FormOpeners>();
    QString title;
    // Queued first, as open() does not return while the filter dialog is shown. With no dialog the
    // title stays empty and the check below fails.
    QTimer::singleShot(0, qApp, [&title] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            title = dialog->windowTitle();
            dialog->close();
        }
    });
    openers.open(QStringLiteral("caritopluhareketAc"), {.session = session(), .lsorgu = true});
    EXPECT_EQ(title, QStringLiteral("Cari Hareket Fişi Sorgu Ekranı"));
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<Tfcaritopluhareket *>(window), nullptr) << "a cancelled dialog opens no form";

    // A list's call: the one voucher, on its entry page with its lines.
    openers.open(QStringLiteral("caritopluhareketAc"),
                 {.session = session(),
                  .csorgu = platform::SqlCondition::equals(QStringLiteral("CFISNO"), cfisno),
                  .cActivePage = QStringLiteral("1")});
    // No test variable owns this form; TearDown() deletes it.
    Tfcaritopluhareket *form = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<Tfcaritopluhareket *>(window))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(value(form->cariharm(), "CFISNO"), cfisno);
    // Opening on the entry page also puts the voucher in edit mode, as going there from the list
    // does.
    EXPECT_TRUE(form->cariharm().isEditing());
    EXPECT_EQ(form->carihar().recordCount(), 2);
    EXPECT_EQ(string(form->carihar(), "FIRMA"), QStringLiteral("Akın Ticaret"));
}

TEST_P(VoucherForm, TheChooserStacksTheCallersKindsAndCentresOnIt)
{
    QWidget sender;
    sender.setGeometry(100, 60, 800, 600);
    // Built directly and laid out by calling FormShow() by hand, so no modal loop runs and its
    // geometry can be read at leisure.
    accounts::TfcariharFisTuruSecimi chooser(session(), &sender, accounts::accountVoucherKinds());
    chooser.FormShow();
    // 20 + 6 * 40 + 5 * 4 + 80 = 360.
    EXPECT_EQ(chooser.height(), 360) << "six buttons from 20 px, 40 high with 4 between, and 80 below";
    QStringList buttons;
    for (const accounts::VoucherKind &k : accounts::accountVoucherKinds()) {
        auto *b = chooser.findChild<QPushButton *>(QStringLiteral("btn") + k.code);
        ASSERT_NE(b, nullptr) << qPrintable(k.code);
        // One text for each button: its code as tooltip, then position and size. Tops are 44 apart
        // (40 high and 4 between), and a left edge of 81 is (313 - 150) / 2 rounded down.
        buttons << QStringLiteral("%1 %2,%3 %4x%5").arg(b->toolTip()).arg(b->x()).arg(b->y()).arg(b->width()).arg(b->height());
    }
    EXPECT_EQ(buttons, QStringList({"71 81,20 150x40", "72 81,64 150x40", "73 81,108 150x40", "74 81,152 150x40",
                                    "75 81,196 150x40", "76 81,240 150x40"}));
    // The middle of the sender is at 500,360. Half the chooser's width is 156 after integer
    // division and half its height is 180, which puts its corner at 344,180.
    EXPECT_EQ(chooser.pos(), QPoint(100 + 400 - 313 / 2, 60 + 300 - 180));
    EXPECT_EQ(chooser.btnLast->toolTip(), QStringLiteral("76"));
    vexa::testing::saveScreenshot(chooser, QStringLiteral("voucherform-chooser"));

    // By name, with the bank voucher's kinds; Esc chooses none.
    QString answer = QStringLiteral("(none)");
    // Opens the chooser as another form would, by name. The kinds and the function that receives
    // the answer travel in the extras, so the choice comes back through that function and not as a
    // result of open().
    const auto ask = [&](const QStringList &kinds) {
        const core::OpenerCall call{.session = session(),
                                    .sender = &sender,
                                    .extras = {{QStringLiteral("cKinds"), kinds},
                                               {QStringLiteral("cResMarka"),
                                                QVariant::fromValue(accounts::KindAnswer(
                                                    [&](const QString &chosen) { answer = chosen; }))}}};
        session().registry().part<core::FormOpeners>().open(QStringLiteral("cariharFisTuruSecimiAc"), call);
    };
    QStringList captions;
    // Has to be queued before ask(), which blocks until the button is clicked.
    QTimer::singleShot(0, qApp, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        for (auto *b : dialog->findChildren<QPushButton *>())
            captions << b->text();
        dialog->findChild<QPushButton *>(QStringLiteral("btn82"))->click();
    });
    ask({QStringLiteral("80"), QStringLiteral("81"), QStringLiteral("82")});
    // The chooser shows just the kinds it was given, in their order.
    EXPECT_EQ(captions, QStringList({"&Banka İşlem Fişi", "Gelen Havale", "Gönderilen Havale"}));
    EXPECT_EQ(answer, QStringLiteral("82"));
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    ask({QStringLiteral("71")});
    // The answer still held "82" from before, so an empty text proves that the function was called
    // for a closed dialog as well.
    EXPECT_EQ(answer, QString());

    // Without a kind there is no new voucher.
    auto form = open(session());
    // No button matches an empty kind, so the dialog is closed without a choice.
    choose(QString());
    EXPECT_FALSE(run([&] { form->btnyeniClick(); }));
    EXPECT_FALSE(form->cariharm().isEditing());
}

TEST_P(VoucherForm, TheFormShowsItsLinesWithTheirNamesAndTotals)
{
    // Some databases may already hold a name for this kind; a row is added only where there is
    // none.
    if (count(QStringLiteral("SELECT COUNT(*) FROM STKFISTIP WHERE FISNO = '75'")) == 0)
        db().exec(QStringLiteral("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('75', 'Virman Fişi')"));
    auto form = newVoucher(QStringLiteral("75"));
    line(*form, QStringLiteral("C1"), QStringLiteral("D"), QStringLiteral("100"));
    form->carihar().post();
    line(*form, QStringLiteral("C2"), QStringLiteral("TL"), {}, QStringLiteral("3.000"));
    form->carihar().post();
    // The line posted last is still the current one, so this is the name of C2.
    EXPECT_EQ(string(form->carihar(), "FIRMA"), QStringLiteral("Bora Yapı"));
    EXPECT_EQ(string(form->cariharm(), "FISADI"), QStringLiteral("Virman Fişi"));
    form->resize(1000, 600);
    form->show();
    // Lets the layout and painting happen before the picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("voucherform-entry"));

    // "Fiş Basımı" prints a stored voucher only.
    form->FisBasimi1Click();
    // The voucher is still being inserted, so there is nothing stored to print.
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::SaveFirst});
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    enter(*form, value(form->cariharm(), "CFISNO"));
    QString asked;
    QTimer::singleShot(0, qApp, [&asked] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            asked = dialog->windowTitle();
            dialog->close();
        }
    });
    // The result is not looked at, since the queued answer closes the dialog; what counts is that
    // it appeared.
    run([&] { form->FisBasimi1Click(); });
    EXPECT_EQ(asked, QStringLiteral("Döküm")) << "the output is asked for: " << qPrintable(messages.lastText());
    // enter() had taken the lock, and printing gives it up again.
    EXPECT_FALSE(form->editor().holdsLock()) << "the voucher printed as stored";

    // "Fiş Dizaynı" hands the design list the document "Fiş Basımı" prints.
    QList<framework::PrintListRequest> listed;
    // Puts a recorder in place of the real design list, so no window opens and the request can be
    // examined.
    session().registry().part<framework::PrintList>().opener
        = [&listed](core::Session &, const framework::PrintListRequest &r) { listed << r; };
    // Makes C2 the current line, which decides the account the request points at further down.
    form->carihar().last();
    form->FisDizayni1Click();
    ASSERT_EQ(listed.size(), 1);
    const framework::PrintListRequest &r = listed.first();
    EXPECT_EQ(r.FRkodu + r.FcSecDiz, QStringLiteral("F_CARIHARTOPLUF"));
    EXPECT_EQ(r.FDSetMaster, &form->cariharm());
    EXPECT_EQ(r.FDSetDetail, &form->carihar());
    QStringList names;
    for (const framework::NamedDataset &named : r.datasets)
        names << named.name;
    EXPECT_EQ(names, QStringList({"CARIHARM", "CARIHAR", "KART"}));
    // Compared by address: the request must carry the form's own datasets and not copies.
    EXPECT_EQ(r.datasets.value(0).dataset, &form->cariharm());
    EXPECT_EQ(r.datasets.value(1).dataset, &form->carihar());
    EXPECT_EQ(r.datasets.value(2).dataset, r.FLocateDataSetName);
    // The account card is to be found by the code of the current line, C2.
    EXPECT_EQ(r.FLocateDataSetKeyField + QLatin1Char(' ') + r.FLocateDataSetKeyValue.toString(), QStringLiteral("KODU C2"));
    EXPECT_EQ(r.FSenderForm, form.get());
}

// Runs each test above once for each database backend; the cases that need PostgreSQL ask
// isPostgres() themselves.
VEXA_INSTANTIATE_BACKENDS(VoucherForm);

} // namespace
