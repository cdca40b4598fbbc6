/*
 * Runs the real main window with the real start-up sequence and login dialog over a firm's
 * database, and checks what survives a new login, a failed login and a refused exit. The login
 * dialog blocks its caller, so a test queues its work on the dialog before the call that opens it.
 * Timers, module windows, caption and session are compared afterwards. The tiles of the
 * information panel are clicked with the desktop's address handling replaced by a recorder. A last
 * test looks at the delay of a requested login alone.
 */
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/security/passwordhash.h"
#include "framework/skin/skin.h"
#include "schema/schemaversion.h"
#include "shell/login/textlines.h"
#include "shell/login/tloginform.h"
#include "shell/mainwindow/infopanel.h"
#include "shell/mainwindow/messagepoll.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/shellmessages.h"
#include "shell/startup/startupsequence.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace vexa;
using shell::TLoginForm;

namespace {

/// Runs `work` on the login dialog once it is shown.
void onLoginDialog(std::function<void(TLoginForm &)> work)
{
    // The call is queued and runs in the dialog's own event loop, so this function has to be
    // called before the code that opens the dialog. The work is copied, because the parameter is
    // gone by then.
    QTimer::singleShot(0, [work] {
        auto *dialog = dynamic_cast<TLoginForm *>(QApplication::activeModalWidget());
        // Leaves only this lambda when it fails; the test itself goes on.
        ASSERT_NE(dialog, nullptr) << "the login dialog is shown";
        work(*dialog);
    });
}

/// A module window; one with unsaved changes asks, and keeps them when the
/// user answers Vazgeç.
class ModuleWindow final : public QWidget
{
public:
    ModuleWindow(QString name, bool unsaved, std::function<void(const QString &)> closing)
        : m_name(std::move(name))
        , m_unsaved(unsaved)
        , m_closing(std::move(closing))
    {
        setWindowTitle(m_name);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Reported before the question, so a window that refuses to close appears in the list as
        // well.
        m_closing(m_name);
        // A window without changes closes without asking. Only Iptal keeps the other kind open;
        // any other answer lets it close.
        if (m_unsaved
            && core::MesajGoster(QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"), QStringLiteral("Uyarı"),
                                 core::MesajTipi::EvetHayirIptal)
                   == core::mesajSonucu::Iptal) {
            event->ignore();
            return;
        }
        event->accept();
    }

private:
    QString m_name;
    bool m_unsaved;
    std::function<void(const QString &)> m_closing;
};

// Builds a line of firma.txt: alias, database, host, backend. For SQLite the host stays empty,
// which gives a line of the form "A;database;;sqlite".
QString aliasLine(const QString &alias, const platform::ConnectionSettings &firm)
{
    const bool postgres = firm.backend == platform::Backend::Postgres;
    return QStringList{alias, firm.database, postgres ? firm.host : QString(), postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite")}
        .join(QLatin1Char(';'));
}

/// The main window over the fixture's firm "A", where user "7" (Ayşe)
/// works, with the program's start-up sequence; the message poll is on
/// every minute.
class MainWindowStartup : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, KULTIP, KULTIPD, AKTIF) "
                                 "VALUES ('7', 'Ayşe', :SIFRE, 'K', 'E', 'E')"),
                  {{QStringLiteral("SIFRE"), core::hashPassword(QStringLiteral("p"), core::HashCost::Minimum)}});
        setParameter(QStringLiteral("MESAJ"), QStringLiteral("E"));
        // In seconds; expectTimersRunning looks for it as 60000 milliseconds on Timer1.
        setParameter(QStringLiteral("MESAJ_SURE"), QStringLiteral("60"));
        session().AktifFirma = QStringLiteral("A");
        session().KullaniciAdi = QStringLiteral("Ayşe");
        writeAliases({aliasLine(QStringLiteral("A"), firm().settings())});

        window = std::make_unique<shell::Tfmenu>(session());
        // Set before the window is first shown, because FormShow runs it. An exit value from the
        // start is handed to endProgram, where programEnd makes it visible to the tests.
        window->setStartupSequence([this](shell::Tfmenu &w) {
            if (const std::optional<int> end = shell::runStartup(session(), w.startupServices(), {m_data.path(), QString()}, {}))
                w.endProgram(*end);
        });
    }
    void TearDown() override
    {
        // The window works on the fixture's session, so it is destroyed before the base class
        // clears up.
        window.reset();
        SessionTest::TearDown();
    }

    void writeAliases(const QStringList &lines)
    {
        QDir().mkpath(QDir(m_data.path()).filePath(QStringLiteral("S_GENEL")));
        shell::TextLines file;
        file.lines = lines;
        file.writeFile(QDir(m_data.path()).filePath(QStringLiteral("S_GENEL/firma.txt")));
    }

    /// The start-up with its login dialog closed: user "7" goes on.
    void startWorking()
    {
        // Queued first, because FormShow does not return until the dialog has been closed.
        onLoginDialog([](TLoginForm &form) { QTest::keyClick(form.edtPassWord, Qt::Key_Escape); });
        window->FormShow();
        ASSERT_EQ(window->programEnd(), std::nullopt) << qPrintable(messages.lastText());
        // Drops what the first start reported, so that a test sees the messages of its own steps.
        messages.clear();
    }

    // Finds a timer by its object name, so the names used here have to match those set in the main
    // window.
    QTimer *timer(const char *name) const { return window->findChild<QTimer *>(QLatin1String(name)); }
    void expectTimersRunning(const char *context) const
    {
        EXPECT_TRUE(timer("Timer1")->isActive()) << context;
        // The interval of Timer1 comes from MESAJ_SURE; the other two are five minutes and one
        // hour.
        EXPECT_EQ(timer("Timer1")->interval(), 60000) << context;
        EXPECT_TRUE(timer("timerUniConn")->isActive()) << context;
        EXPECT_EQ(timer("timerUniConn")->interval(), 300000) << context;
        EXPECT_TRUE(timer("TimerSaat")->isActive()) << context;
        EXPECT_EQ(timer("TimerSaat")->interval(), 3600000) << context;
    }

    // Opens a module window as a tab. When it is asked to close, it notes whether the window was
    // in its general closing state and calls the poll's tick, which must not start a poll at that
    // moment.
    QMdiSubWindow *open(const QString &name, bool unsaved)
    {
        QMdiSubWindow *tab = window->mdiArea()->addSubWindow(new ModuleWindow(name, unsaved, [this](const QString &n) {
            closing << n + (window->lGenelCikis() ? QStringLiteral(" (closing)") : QString());
            window->Timer1Timer();
        }));
        tab->show();
        return tab;
    }

    std::unique_ptr<shell::Tfmenu> window;
    QStringList closing;
    QTemporaryDir m_data;
};

TEST_P(MainWindowStartup, ANewLoginKeepsAWindowThatKeepsItsChangesAndTheUserWorkingAndPolling)
{
    startWorking();
    expectTimersRunning("after the start");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("(A) - Vexa Bilgi Yönetim Sistemleri"));
    int polls = 0;
    // The job sees Timer1 stopped while it runs. The end of the test checks that the timer is
    // running again afterwards.
    session().registry().part<shell::MessagePoll>().setJob([&](core::Session &, shell::Tfmenu &w) {
        ++polls;
        EXPECT_FALSE(timer("Timer1")->isActive()) << "a running poll is not entered again";
        EXPECT_EQ(&w, window.get());
    });

    open(QStringLiteral("arka"), false);
    // No answer is prepared for its question; the expectations count on that coming back as Iptal,
    // which keeps this window open.
    open(QStringLiteral("kaydedilmemiş"), true);
    open(QStringLiteral("ön"), false);
    bool shown = false;
    onLoginDialog([&](TLoginForm &form) {
        shown = true;
        EXPECT_FALSE(window->lGenelCikis()) << "set back although a window refused";
        QTest::keyClick(form.edtPassWord, Qt::Key_Escape);
    });
    // Menu code 3503 closes the module windows and then runs the start-up again, even though one
    // of them refused.
    window->u4fprg(QStringLiteral("3503"));

    EXPECT_TRUE(shown);
    // Closing starts with the window opened last. It stops at the refusal, so "arka" is not even
    // asked.
    EXPECT_EQ(closing, (QStringList{QStringLiteral("ön (closing)"), QStringLiteral("kaydedilmemiş (closing)")}));
    EXPECT_EQ(polls, 0) << "no poll while the windows close";
    // A closed tab is deleted later, through an event. Delivering those events now makes the count
    // below cover just the tabs still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 2) << "the refusing window and the one behind it stay";
    EXPECT_EQ(messages.takeTexts().first(), QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?"));
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));
    EXPECT_EQ(window->programEnd(), std::nullopt);
    expectTimersRunning("after the new login");

    // The tick is called directly instead of waiting a minute. Outside the closing of windows it
    // does run the job.
    window->Timer1Timer();
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(timer("Timer1")->isActive());
}

TEST_P(MainWindowStartup, AFailedLoginOnAnotherFirmLeavesTheFirmWorkedInReadableAndWritable)
{
    // A second firm in its own database on the same backend, so that data written into the wrong
    // firm can be told apart.
    vexa::testing::FirmDatabase firmB(GetParam(), vexa::testing::FirmDatabase::Content::Schema);
    // The administrator the firm was created with, with a password of its own.
    firmB.db().exec(QStringLiteral("UPDATE KULLAN SET ADI = 'B Yönetici', SIFRE = :SIFRE, SIFREYENILE = 'H' WHERE KNO = '99'"),
                    {{QStringLiteral("SIFRE"), core::hashPassword(QStringLiteral("b"), core::HashCost::Minimum)}});
    // Both firms have to be in the list before the start, so that the login can be pointed at "B".
    writeAliases({aliasLine(QStringLiteral("A"), firm().settings()), aliasLine(QStringLiteral("B"), firmB.settings())});
    startWorking();

    onLoginDialog([&](TLoginForm &form) {
        form.edtFirma->setEditText(QStringLiteral("B"));
        form.edtUserName->setEditText(QStringLiteral("99"));
        form.edtPassWord->setText(QStringLiteral("yanlış"));
        // The wrong password leaves the dialog open, and Escape then gives up the attempt. By that
        // time firm B has been tried, so the session has to be found on firm A again.
        form.BtnTamam->click();
        EXPECT_TRUE(form.isVisible()) << "the dialog stays for another attempt";
        QTest::keyClick(form.edtPassWord, Qt::Key_Escape);
    });
    window->u4fprg(QStringLiteral("3503"));

    EXPECT_EQ(messages.takeTexts().first(), QStringLiteral("Kullanıcı kodu veya şifre hatalı"));
    EXPECT_EQ(session().AktifFirma, QStringLiteral("A"));
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("(A) - Vexa Bilgi Yönetim Sistemleri"));
    EXPECT_EQ(session().DBConn.settings().database, firm().settings().database);
    // Settings that name firm A would not prove where the connection leads. A row written through
    // the session's connection has to turn up in firm A and be absent from firm B.
    session().DBConn.exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES ('HALA_A', 'E')"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'HALA_A'")).toString(), QStringLiteral("E"))
        << "written into firm A";
    EXPECT_EQ(firmB.db().scalar(QStringLiteral("SELECT COUNT(*) FROM PARL WHERE PARKOD = 'HALA_A'")).toInt(), 0);
}

TEST_P(MainWindowStartup, ExitAnsweredNoKeepsTheWindowsAndTheTimers)
{
    startWorking();
    window->show();
    open(QStringLiteral("kart"), false);
    // The answer has to be ready beforehand, because the exit question is asked inside the next
    // call.
    messages.answer(core::mesajSonucu::Hayir);
    window->u4fprg(QStringLiteral("3501"));

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, shell::messages::ExitQuestion);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.shown()[0].kind, int(core::MesajTipi::EvetHayir));
    EXPECT_TRUE(window->isVisible());
    // No window was even asked to close: the question comes before the tabs are touched.
    EXPECT_TRUE(closing.isEmpty());
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_FALSE(window->lGenelCikis());
    expectTimersRunning("after No");
}

/// Records the addresses the desktop is asked to open.
class AddressRecorder : public QObject
{
    Q_OBJECT

public:
    AddressRecorder()
    {
        // Besides the two schemes that may open, file and ftp are caught as well, so a wrongly
        // opened address is recorded and does not reach the desktop. The handler is called by its
        // name, which is why open has to be a slot.
        for (const char *scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~AddressRecorder() override
    {
        // Gives the schemes back to the desktop, as the handler object is about to disappear.
        for (const char *scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QStringList opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url.toString(); }
};

// Follows the panel from its texts to its tiles. Addresses, help files and the remote program are
// tried in turn, each first with a usable setting and, for the addresses and the program, then
// with unusable ones.
TEST_P(MainWindowStartup, TheInformationPanelShowsWhoWorksWhereAndItsTilesOpenOnlyWhatTheySafelyCan)
{
    const QString script = m_data.filePath(QStringLiteral("uzak-destek.sh"));
    const QString args = m_data.filePath(QStringLiteral("args.txt"));
    {
        // The inner block closes the file before the program is started, so its whole text is on
        // disk by then.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes each argument it receives on a line of its own; the quoted "$@" keeps
        // an argument with blanks in one piece.
        file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(args).toUtf8());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    {
        // Leaving the block destroys the settings object, which writes the values out before the
        // start-up reads them.
        QSettings settings(session().installation().filePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Support/PartnerUrl"), QStringLiteral("https://destek.example.com"));
        settings.setValue(QStringLiteral("Support/Link"), QStringLiteral("www.example.com.tr"));
        settings.setValue(QStringLiteral("Support/RemoteProgram"), script);
        // The second argument holds a blank, a semicolon and a substitution. If a shell handled
        // it, it would be split or replaced; it has to arrive as the single line "a b; $(x)".
        settings.setValue(QStringLiteral("Support/RemoteArguments"), QStringList{QStringLiteral("--kimlik"), QStringLiteral("a b; $(x)")});
    }
    startWorking();
    shell::InfoPanel &panel = *window->infoPanel();
    EXPECT_EQ(panel.lbl_prgadi->text(), QStringLiteral("Vexa Bilgi Yönetim Sistemleri"));
    EXPECT_EQ(panel.lbl_surum->text(), QLatin1String(schema::SchemaVersion));
    EXPECT_EQ(panel.lbl_kullanici->text(), QStringLiteral("7 (Ayşe)"));
    EXPECT_EQ(panel.lbl_firma->text(), QStringLiteral("A"));
    EXPECT_EQ(panel.dxTileControl1Item3->text(), QStringLiteral("Çözüm Ortağınız\nhttps://destek.example.com"));

    // The window in the shipped default look.
    session().ExeYolu = vexa::testing::testPath("sourceRoot", u"resources/");
    window->SelectSkin(0);
    // The bytes are reversed here too: this is #F5F6F7 as a sheet would write it.
    EXPECT_EQ(session().slot<framework::Skin>().IcerikRengi, framework::WindowsColor(0xF7F6F5));
    window->resize(1100, 700);
    window->show();
    open(QStringLiteral("Cari Kartlar"), false);
    vexa::testing::saveScreenshot(*window, QStringLiteral("mainwindow-information"));
    // Takes the look off the application again, as this fixture does not do so in its TearDown.
    qApp->setStyleSheet(QString());

    AddressRecorder desktop;
    panel.dxTileControl1Item3->click();
    panel.lblInternetLinkClick();
    EXPECT_EQ(desktop.opened, (QStringList{QStringLiteral("https://destek.example.com"), QStringLiteral("http://www.example.com.tr")}));
    // Other schemes, a bare path, an empty text and blanks must open nothing, so the recorder
    // still holds the two earlier addresses after the loop.
    for (const char *address : {"file:///etc/passwd", "ftp://example.com/x", "/etc/passwd", "", "   "}) {
        shell::InformationTexts texts;
        texts.cDestek = QLatin1String(address);
        texts.lblInternetLink = QLatin1String(address);
        panel.setTexts(texts);
        panel.dxTileControl1Item3->click();
        panel.lblInternetLinkClick();
    }
    EXPECT_EQ(desktop.opened.size(), 2) << qPrintable(desktop.opened.join(QLatin1Char(' ')));

    panel.dxTileControl1Item1->click();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    ASSERT_NE(window->mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("fYardimDosyalari"))
        << "the help files open as a tab";

    panel.dxTileControl1Item2->click();
    // The program runs on its own and writes its file a line at a time.
    const QString arguments = QStringLiteral("--kimlik\na b; $(x)\n");
    // Gives an empty text while the file is not there yet, so it can be called repeatedly during
    // the wait.
    const auto written = [&] {
        QFile file(args);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Waits for the complete text, up to five seconds. The mere existence of the file would
    // already be true after the first line.
    const bool whole = QTest::qWaitFor([&] { return written() == arguments; }, 5000);
    ASSERT_TRUE(QFile::exists(args)) << "the remote-support program ran";
    EXPECT_TRUE(whole) << "its arguments as given, no shell: " << qPrintable(written());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // A missing file, a folder and an empty setting all lead to the same message. The temporary
    // settings object writes its value at the end of the statement, before the tile is clicked.
    for (const QString &program : {m_data.filePath(QStringLiteral("yok.sh")), m_data.path(), QString()}) {
        QSettings(session().installation().filePath(), QSettings::IniFormat).setValue(QStringLiteral("Support/RemoteProgram"), program);
        panel.dxTileControl1Item2->click();
        EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::InstallRemoteSupport}) << qPrintable(program);
    }

}

VEXA_INSTANTIATE_BACKENDS(MainWindowStartup);

TEST(MainWindowNewLogin, ARequestedNewLoginComesOnceAfterItsDelay)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    core::ScriptedMessages messages;
    shell::Tfmenu window(session);
    int runs = 0;
    // Counts the runs in place of the real sequence, so no dialog opens and no firm is needed.
    window.setStartupSequence([&](shell::Tfmenu &) { ++runs; });
    window.requestNewLogin();
    auto *request = window.findChild<QTimer *>(QStringLiteral("Timer_kisayolmenu"));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isActive());
    EXPECT_EQ(request->interval(), shell::Tfmenu::NewLoginDelayMs);
    EXPECT_EQ(runs, 0) << "not before the requesting click has ended";
    // Waits up to ten delays, which leaves a slow machine some room, but stops as soon as the
    // first run has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 10 * shell::Tfmenu::NewLoginDelayMs));
    // One more full delay, in which a timer that repeats would run the sequence a second time.
    QTest::qWait(shell::Tfmenu::NewLoginDelayMs);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(request->isActive());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

} // namespace

#include "shell/shellmessages.h"
#include "tfmenu_startup_test.moc"
