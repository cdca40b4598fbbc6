/*
 * Exercises the account statement window: what it shows on opening, how its options depend on each
 * other, how it mails a statement and how the menu opens it. One test follows the same balance
 * through the statement pages, the window's panel and grid, and the reconciliation letter, which
 * have to agree on amount and side. Where a step opens a modal window, a zero-delay timer is
 * queued first; it fires inside that window's event loop, inspects the window and closes it, and
 * only then does the blocked call return.
 */
#include "accounts/accountsmodule.h"
#include "accounts/accountsmessages.h"
#include "accounts/statement/accountstatement.h"
#include "accounts/statement/reconciliation.h"
#include "accounts/statement/statementreport.h"
#include "accounts/statement/tfsorcekstre.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/tadateedit.h"
#include "messaging/mailcomposedialog.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/accounts/accountstatementtest.h"
#include "tests/support/screenshot.h"
#include "treasury/treasurymessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using accounts::Tfsorcekstre;

namespace {

class StatementForm : public vexa::testing::AccountStatementTest
{
protected:
    // The account code is set before the window is shown, so that its fields, balance and grid can
    // start from it. An empty code stands for opening from the menu. The caller owns the window,
    // which is shown without blocking.
    std::unique_ptr<Tfsorcekstre> shown(const QString &code)
    {
        auto form = std::make_unique<Tfsorcekstre>(session());
        form->FFirma_Kodu = code;
        form->FormShow();
        form->show();
        return form;
    }

    // Joins the first three columns of each row, as in "55,00 E A": amount, currency and side.
    // Each of those cells needs an item, because QTableWidget::item() returns null for a cell that
    // has none.
    static QStringList gridRows(const QTableWidget &grid)
    {
        QStringList rows;
        for (int r = 0; r < grid.rowCount(); ++r)
            rows << QStringLiteral("%1 %2 %3").arg(grid.item(r, 0)->text(), grid.item(r, 1)->text(), grid.item(r, 2)->text());
        return rows;
    }
};

TEST_P(StatementForm, OpensWithTheYearTheAccountAndItsBalance)
{
    auto form = shown(QStringLiteral("C1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cari Hesap Ekstre"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("C1"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("C1"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("TL"));
    EXPECT_EQ(form->aDateEdit1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2024, 12, 31));
    EXPECT_FALSE(form->pnlBakiye->isHidden());
    // Every movement counts here, the one of 2025 too: 115 - 999.
    EXPECT_EQ(form->lblBakiye->text(), QStringLiteral("884,00 TL (B)"));
    // One row per currency, each with its own side: E stands at A while D and TL stand at B.
    EXPECT_EQ(gridRows(*form->qryBak), QStringList({"70,00 D B", "55,00 E A", "394,00 TL B"}));
    vexa::testing::saveScreenshot(*form, QStringLiteral("sorcekstre"));

    // options() reads the window as it stands. The same code at both ends makes a single account,
    // and the TL in Edit3 does not count as a single currency until CheckBox1 is ticked.
    const accounts::StatementOptions o = form->options();
    EXPECT_EQ(o.singleAccount(), QStringLiteral("C1"));
    EXPECT_FALSE(o.singleCurrency);
    EXPECT_EQ(o.rateDate, accounts::RateDate::MovementDate);
}

TEST_P(StatementForm, FromTheMenuItCoversEveryAccountWithoutABalance)
{
    auto form = shown(QString());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    // isHidden() tells whether the panel itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(form->pnlBakiye->isHidden());
    EXPECT_TRUE(form->options().singleAccount().isEmpty());
}

TEST_P(StatementForm, TheSingleCurrencyOptionsFollowTheirCheckBox)
{
    auto form = shown(QStringLiteral("C1"));
    EXPECT_FALSE(form->Panel2->isEnabled());
    EXPECT_FALSE(form->Edit3->isEnabled());
    // click() toggles the box and emits clicked, as a user would; setChecked() would not emit
    // clicked.
    form->CheckBox1->click();
    EXPECT_TRUE(form->Panel2->isEnabled());
    EXPECT_TRUE(form->RadioGroup1->isEnabled());
    // click() does nothing on a disabled button, so the changed rate date also shows that the
    // choice could be reached.
    form->rbBugun->click();
    EXPECT_EQ(form->options().rateDate, accounts::RateDate::Today);
    form->ChkFatDetay->click();
    EXPECT_TRUE(form->Panel2->isEnabled()) << "the other boxes run the same rule";
    form->CheckBox1->click();
    EXPECT_FALSE(form->Edit3->isEnabled());
}

TEST_P(StatementForm, MailingARangeIsRefusedAndTheWindowStays)
{
    auto form = shown(QString());
    form->ToolButton7->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList({accounts::messages::StatementMailForOneAccount}));
    EXPECT_TRUE(form->isVisible());

    // With CheckBox1 ticked and no currency given, the run stops with a message instead of
    // producing a report.
    form->Edit3->clear();
    form->CheckBox1->click();
    form->ToolButton8->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList({treasury::messages::NoReportCurrency})) << "a stopped run shows nothing";
}

TEST_P(StatementForm, TheStatementOfOneAccountGoesToTheComposeWindowWithItsPdf)
{
    setParameter(QStringLiteral("MAILGIZLI"), QStringLiteral("H"));
    auto form = shown(QStringLiteral("C1"));
    QString to, subject;
    QStringList attachments;
    bool existed = false;
    // Queued before the trigger below, which does not return until the compose window closes. The
    // locals captured by reference therefore outlive the callback.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *mail = dynamic_cast<messaging::MailComposeDialog *>(w); mail && mail->isVisible()) {
                to = mail->toEdit->text();
                subject = mail->subjectEdit->text();
                for (int i = 0; i < mail->attachmentList->count(); ++i)
                    attachments << mail->attachmentList->item(i)->text();
                // Looked up before reject(), because the PDF is removed by the time the trigger
                // returns.
                existed = !QDir(mailFolder()).entryList({QStringLiteral("ce-C1-*.pdf")}, QDir::Files).isEmpty();
                // Closing the compose window ends its event loop and lets the trigger below
                // return.
                mail->reject();
            }
    });
    form->ToolButton7->trigger();
    EXPECT_TRUE(to.contains(QStringLiteral("c1@ornek.com.tr")) && to.contains(QStringLiteral("muhasebe@ornek.com.tr")))
        << to.toStdString();
    EXPECT_EQ(subject, QStringLiteral("Öz Şirket Cari Hesap Ekstresi"));
    // ASSERT rather than EXPECT, since at(0) below needs an entry.
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachments.at(0).contains(QStringLiteral("ce-C1-"))) << attachments.at(0).toStdString();
    EXPECT_TRUE(existed) << "the PDF was there while the window had it";
    EXPECT_TRUE(QDir(mailFolder()).entryList(QDir::Files).isEmpty()) << "and is gone afterwards";
    // The statement is accepted although the mail window was rejected.
    EXPECT_EQ(form->result(), QDialog::Accepted) << "the statement closes after its mail";
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

TEST_P(StatementForm, ABalanceThatRoundsToZeroReadsAlikeInTheStatementThePanelAndTheLetter)
{
    struct Movement
    {
        const char *ba, *dovkod;
        // tutar is in the movement's own currency and tutartl in TL. They are equal for TL
        // movements; in Z7, 0.1 D is worth 3.2 TL.
        double tutar, tutartl;
    };
    // Sums of doubles leave a residue either side of 0 (0.1 + 0.2 is
    // 0.30000000000000004); a true kuruş keeps its side.
    const struct
    {
        const char *code;
        QList<Movement> movements;
        const char *balance;
        // The side follows the rounded balance, and zero reads A. Z1 sums to about
        // 0.00000000000000006 on the B side, which rounds to 0,00 and so reads A; Z6, with 0.005
        // on B, rounds to 0,01 and keeps B.
        const char *side;
        const char *perCurrency;
    } cases[] = {
        {"Z1", {{"B", "TL", 0.1, 0.1}, {"B", "TL", 0.2, 0.2}, {"A", "TL", 0.3, 0.3}}, "0,00", "A", "0,00 TL A"},
        {"Z2", {{"A", "TL", 0.1, 0.1}, {"A", "TL", 0.2, 0.2}, {"B", "TL", 0.3, 0.3}}, "0,00", "A", "0,00 TL A"},
        {"Z3", {{"B", "TL", 0.1, 0.1}, {"B", "TL", 0.2, 0.2}, {"A", "TL", 0.29, 0.29}}, "0,01", "B", "0,01 TL B"},
        {"Z4", {{"A", "TL", 0.1, 0.1}, {"A", "TL", 0.2, 0.2}, {"B", "TL", 0.29, 0.29}}, "0,01", "A", "0,01 TL A"},
        {"Z5", {{"B", "TL", 0.004, 0.004}}, "0,00", "A", "0,00 TL A"},
        {"Z6", {{"B", "TL", 0.005, 0.005}}, "0,01", "B", "0,01 TL B"},
        {"Z7", {{"B", "D", 0.1, 3.2}, {"B", "D", 0.2, 6.4}, {"A", "D", 0.3, 9.6}}, "0,00", "A", "0,00 D A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QLatin1String(c.code);
        // Each case has a card of its own, so its movements do not add to another case's balance.
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, CKP) VALUES (:K, 'Kuruş', 'K')"), {{QStringLiteral("K"), code}});
        int day = 1;
        for (const Movement &m : c.movements)
            insertMovement(code, QLatin1String(m.ba), QLatin1String(m.dovkod), QStringLiteral("K1"), m.tutar, m.tutartl,
                           at(2024, 3, day++));
        // qstrcmp compares the characters; == on two const char pointers would compare addresses.
        const bool owes = qstrcmp(c.side, "B") == 0;
        // The total is in TL whatever the movements' currency: Z7 expects "0,00 TL" here but "0,00
        // D A" in the grid.
        const QString local = QLatin1String(c.balance) + QStringLiteral(" TL");

        accounts::StatementOptions o = year2024();
        // The same code at both ends limits the run to this card, which is also why exactly one
        // letter is expected below.
        o.codeFrom = o.codeTo = code;
        const QString pages = platform::report::pageModelText(accounts::statementPages(accounts::runStatement(session(), o)));
        EXPECT_TRUE(pages.contains(QStringLiteral("Bakiye : %1 (%2)").arg(local, QLatin1String(c.side)))) << qPrintable(pages);

        // Opened after the inserts, so that the panel and the grid include this case's movements.
        auto form = shown(code);
        EXPECT_EQ(form->lblBakiye->text(), QStringLiteral("%1 (%2)").arg(local, QLatin1String(c.side)));
        EXPECT_EQ(gridRows(*form->qryBak), QStringList{QLatin1String(c.perCurrency)});

        const QList<accounts::ReconciliationLetter> letters = accounts::reconciliationLetters(session(), o);
        ASSERT_EQ(letters.size(), 1);
        EXPECT_EQ(letters.first().XBAKIYE, local);
        // The letter gives the side in words: Z6 reads "borcunuz", while Z5, rounded to zero,
        // reads "alacağınız" like any balance on side A.
        EXPECT_EQ(letters.first().BORCALACAK, owes ? QStringLiteral("borcunuz") : QStringLiteral("alacağınız"));
    }
}

TEST_P(StatementForm, EscLeavesAndTheMenuOpensIt)
{
    // Registers the module's openers, so that "sorcekstreAc" can be found by name below.
    accounts::AccountsModule().registerInto(session().registry());
    bool ran = false;
    // Queued before open(), which blocks while the statement is shown; the Esc sent here is what
    // lets it return.
    QTimer::singleShot(0, [&ran] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = dynamic_cast<Tfsorcekstre *>(w); form && form->isVisible()) {
                // Becomes true only when a visible statement window was found and had received C3
                // from the call's cKodu entry.
                ran = form->FFirma_Kodu == QLatin1String("C3");
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(form, &esc);
            }
    });
    const core::OpenerCall call{.session = session(),
                                .lsorgu = false,
                                .lyeni = false,
                                .csorgu = {},
                                .cActivePage = {},
                                .sender = nullptr,
                                .extras = {{QStringLiteral("cKodu"), QStringLiteral("C3")}}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("sorcekstreAc"), call);
    EXPECT_TRUE(ran) << "the opener showed the statement of C3 modally";
}

// Runs each TEST_P above once per backend; without an instantiation the bodies would not run.
VEXA_INSTANTIATE_BACKENDS(StatementForm);

} // namespace
