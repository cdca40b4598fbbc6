/*
 * Drives the two upgrade windows the way a user would. The first tests open the upgrade window on
 * an empty firm, once through the version check and then directly, click its buttons and look at
 * the messages, the log and the database. The last test gives the table chooser a list and checks
 * what comes back, or that the run is cancelled through an exception. The windows block while they
 * are open, so the steps to take are registered with whenOpen beforehand, and answers to questions
 * are queued before the click that raises them.
 */
#include "core/connection/connection.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"
#include "schema/schemaversion.h"
#include "shell/schema/tfsurumdegis.h"
#include "shell/schema/tfverstable.h"
#include "shell/shellmessages.h"
#include "shell/startup/versioncheck.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"
#include "tests/support/screenshot.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vexa;
using shell::Tfsurumdegis;
using shell::Tfverstable;

namespace {

/// The upgrade window on a new, empty firm that the session is connected to.
class UpgradeWindow : public vexa::testing::SessionTest
{
protected:
    // An empty firm has no SERVIS, so the version check asks for an upgrade and upgraded() begins
    // as false.
    vexa::testing::FirmDatabase::Content content() const override { return vexa::testing::FirmDatabase::Content::Empty; }

    /// Points the window at the build's system-definition file and a log
    /// file of the test's own; on PostgreSQL the cluster's superuser is the
    /// server's administrator.
    void prepare(Tfsurumdegis &form)
    {
        form.systemDefinitionFile = vexa::testing::FirmDatabase::systemDefinitionFile();
        form.logFile = logFile();
        form.edtYonetici->setText(vexa::testing::FirmDatabase::postgresAdminSettings().user);
    }

    // Lies in a temporary folder of this test, so the file exists only if a run of this test wrote
    // it.
    QString logFile() const { return m_dir.filePath(QStringLiteral("SurumLog.txt")); }
    // Takes the SERVIS table as the sign of a run, since the empty firm starts without it.
    bool upgraded() { return db().dialect().tableExists(db(), QStringLiteral("SERVIS")); }

private:
    QTemporaryDir m_dir;
};

TEST_P(UpgradeWindow, TheVersionCheckOpensItAndItClosesWithOkOnceTheRunFinished)
{
    // The expectations in the callback count for nothing if the window never opens; this flag
    // makes that a failure.
    bool shown = false;
    // Registered before surum_kontrol, which does not return until the window closes. The guard
    // has to live as long as that call.
    const auto guard = vexa::testing::whenOpen<Tfsurumdegis>([&](Tfsurumdegis &form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Sürüm Güncelleme"));
        EXPECT_EQ(form.lblTableName->text(), QStringLiteral("Lütfen işlemi başlatınız..."));
        EXPECT_EQ(form.tbBaslat->text(), QStringLiteral("     &Başlat     "));
        EXPECT_EQ(form.FcUser, QStringLiteral("7"));
        prepare(form);
        // The backup question comes up inside the click, and the whole run ends before click()
        // returns, so the reply must be waiting already and the results can be read straight after
        // it.
        messages.answer(core::mesajSonucu::Evet);
        form.tbBaslat->click();

        EXPECT_EQ(messages.takeTexts(), (QStringList{shell::messages::BackUpFirst, shell::messages::UpgradeDone}));
        EXPECT_EQ(form.lblTableName->text(), shell::messages::UpgradeDone);
        EXPECT_EQ(form.tbBaslat->text(), QStringLiteral("     &Devam     "));
        EXPECT_TRUE(form.tbBaslat->isEnabled());
        // After a finished run the way out with "Çıkış" is shut, leaving "&Devam" to close with
        // OK.
        EXPECT_FALSE(form.tbCikis->isEnabled());
        const QStringList lines = form.memoLog->toPlainText().split(QLatin1Char('\n'));
        // Log lines carry a prefix that ends in " : ", so just the end of the line is compared.
        EXPECT_TRUE(lines.last().endsWith(QLatin1String(" : ") + shell::messages::UpgradeDone)) << qPrintable(lines.last());
        QFile saved(logFile());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The saved file has surrounding white space that the memo's text lacks, hence the
        // trimming before they are compared.
        EXPECT_EQ(QString::fromUtf8(saved.readAll()).trimmed(), form.memoLog->toPlainText());
        vexa::testing::saveScreenshot(form, QStringLiteral("tfsurumdegis-%1").arg(isPostgres() ? "pg" : "sqlite"));
        // Closing a finished run's window, as Esc does, is "&Devam".
        form.reject();
    });
    // No callback is passed, so the check opens the real window. Its true answer comes from the
    // reject() above, which a finished run turns into OK.
    EXPECT_TRUE(shell::surum_kontrol(session())) << qPrintable(messages.lastText());
    EXPECT_TRUE(shown);
    EXPECT_EQ(core::ServisAlanOku(session(), QStringLiteral("VERSNO")), QLatin1String(schema::SchemaVersion));
}

// Builds the window directly, without the version check, once for each way to stop before the run.
// All three must leave the firm without SERVIS and write no log file.
TEST_P(UpgradeWindow, BeforeTheRunNothingChangesAndOnlyAFinishedRunAnswersOk)
{
    const struct
    {
        const char *what;
        std::function<void(Tfsurumdegis &)> act;
        // A missing definition file keeps the window open for another try, while "no" to the
        // backup warning and "Çıkış" close it.
        bool stillOpen;
        QStringList shown;
    } cases[] = {
        {"no to the backup warning",
         [&](Tfsurumdegis &form) {
             messages.answer(core::mesajSonucu::Hayir);
             form.tbBaslat->click();
         },
         false, {shell::messages::BackUpFirst}},
        {"no system-definition file",
         [&](Tfsurumdegis &form) {
             // Replaces the path that prepare() has set with one that does not exist.
             form.systemDefinitionFile = QStringLiteral("/yok/VXSys.db");
             messages.answer(core::mesajSonucu::Evet);
             form.tbBaslat->click();
         },
         true, {shell::messages::BackUpFirst, QStringLiteral("\"VXSYS.DB\" dosyası bulunamadı!!!")}},
        {"Çıkış", [&](Tfsurumdegis &form) { form.tbCikis->click(); }, false, {}},
    };
    for (const auto &c : cases) {
        Tfsurumdegis form(session());
        prepare(form);
        form.show();
        // A dialog's result starts as Rejected, so the check below would pass even if nothing had
        // set it. With -1 in place, Rejected must come from the window itself, and it is set after
        // show() so that opening cannot overwrite it.
        form.setResult(-1);
        c.act(form);
        EXPECT_EQ(form.isVisible(), c.stillOpen) << c.what;
        if (!c.stillOpen)
            EXPECT_EQ(form.result(), QDialog::Rejected) << c.what;
        else
            EXPECT_TRUE(form.tbBaslat->isEnabled()) << c.what << ": the start can be repeated";
        EXPECT_EQ(messages.takeTexts(), c.shown) << c.what;
        EXPECT_FALSE(upgraded()) << c.what;
        EXPECT_FALSE(QFile::exists(logFile())) << c.what;
    }
}

VEXA_INSTANTIATE_BACKENDS(UpgradeWindow);

/// The "/VERS" chooser over three proposed tables.
class TableChooser : public ::testing::Test
{
protected:
    // Offers the same three tables on each call and lets the chooser edit the list in place. A
    // cancelled run comes back as a UserError, whose text is kept, and gives false; an accepted
    // list gives true.
    bool choose(const std::function<void(Tfverstable &)> &whileOpen)
    {
        tables = QStringList{QStringLiteral("KART"), QStringLiteral("STOK"), QStringLiteral("SERVIS")};
        const auto guard = vexa::testing::whenOpen<Tfverstable>(whileOpen);
        try {
            Tfverstable::chooser(m_session)(tables);
            return true;
        } catch (const platform::UserError &e) {
            cancellation = e.text();
            return false;
        }
    }

    // Declared ahead of m_session, which takes its settings path from it while the members are
    // being built.
    QTemporaryDir m_dir;
    core::Session m_session{m_dir.filePath(QStringLiteral("vexa.ini"))};
    core::ScriptedMessages messages;
    QStringList tables;
    QString cancellation;
};

// In the first round both questions are answered no before the list is accepted; in the second the
// run is cancelled.
TEST_F(TableChooser, EditsTheProposedListAndCancelsTheRunOnlyWhenAskedTwice)
{
    const QString proceed = shell::messages::Proceed;
    const QString cancel = QStringLiteral("Versiyon değişikliği işlemini kesmek istediğinize emin misiniz?");

    EXPECT_TRUE(choose([&](Tfverstable &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Güncelleme yapılacak tablolar"));
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("KART\nSTOK\nSERVIS"));
        EXPECT_FALSE(form.Memo2->isVisible());
        form.Memo1->setPlainText(QStringLiteral("X"));
        // Throws the edit away and brings the proposed list back.
        form.ToolButton3->click();
        EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("KART\nSTOK\nSERVIS")) << "Default";
        // Leaves STOK out, changes the order and has a blank line in the middle, to show how the
        // text is turned back into a list.
        form.Memo1->setPlainText(QStringLiteral("SERVIS\n\nKART"));
        messages.answer(core::mesajSonucu::Hayir);
        form.ToolButton4->click();
        EXPECT_TRUE(form.isVisible()) << "no to Devam";
        messages.answer(core::mesajSonucu::Hayir);
        // Esc asks the same question as the cancel button, so a "no" keeps the window open.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible()) << "no to Esc";
        messages.answer(core::mesajSonucu::Evet);
        form.ToolButton4->click();
    }));
    // The list is taken line by line as typed, in the new order, and the blank line stays as an
    // empty entry.
    EXPECT_EQ(tables, (QStringList{QStringLiteral("SERVIS"), QString(), QStringLiteral("KART")}));
    EXPECT_EQ(messages.takeTexts(), (QStringList{proceed, cancel, proceed}));

    // A "yes" to the cancel question leaves through the exception, which choose() reports as
    // false.
    EXPECT_FALSE(choose([&](Tfverstable &form) {
        messages.answer(core::mesajSonucu::Evet);
        form.ToolButton5->click();
    }));
    EXPECT_EQ(messages.takeTexts(), QStringList{cancel});
    EXPECT_FALSE(cancellation.isEmpty());
}

} // namespace
