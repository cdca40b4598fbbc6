/*
 * Drives the login dialog through key events and clicks against a temporary SQLite firm, then
 * checks the session, the alias and user files and the firm's database. The fixture puts its
 * settings file, alias list and user list into one temporary directory, and each test builds its
 * own form over that shared session. Dialogs that block are handled by queueing the work with
 * `onModal` before the call that opens them. Message texts are read back from `messages`, and the
 * wait after a failed login is replaced by a counter.
 */
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/security/passwordhash.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "shell/login/firmcreation.h"
#include "shell/login/loginfrmac.h"
#include "shell/login/textlines.h"
#include "shell/login/tfaliasgir.h"
#include "shell/login/tloginform.h"
#include "tests/support/firmdatabase.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using shell::TLoginForm;

namespace {

// Keeps the order of the box, so a comparison with a list checks the sequence of the entries as
// well as their presence.
QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

/// Runs `work` on the modal dialog of type `Dialog` once it is shown.
template<typename Dialog>
void onModal(std::function<void(Dialog &)> work)
{
    // The zero timer fires once an event loop spins, which is the loop of the modal dialog itself.
    // So `onModal` has to be called before the line that opens the dialog, and `work` is captured
    // by value because this function has returned by then.
    QTimer::singleShot(0, [work] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        // A failed assertion leaves this lambda alone, not the test. `work` is then skipped, and a
        // modal dialog of another type stays open with nothing to close it.
        ASSERT_NE(dialog, nullptr);
        work(*dialog);
    });
}

/// The login dialog over an SQLite firm "A" with the administrator "99", a
/// hidden alias, and the users "7" and "99" in users.txt.
class LoginDialog : public ::testing::Test
{
protected:
    // Leaves KULLAN with the single row "99" before any form exists, as the form is expected to
    // offer the aliases and users from the files as soon as it is shown.
    void SetUp() override
    {
        m_session = std::make_unique<core::Session>(m_dir.filePath(QStringLiteral("vexa.ini")));
        session().installation().setConnection(m_firm.settings());
        session().GenelYol = m_dir.path();
        m_firm.db().exec(QStringLiteral("DELETE FROM KULLAN"));
        m_firm.db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, KULTIP, KULTIPD, AKTIF) "
                                        "VALUES ('99', 'Yönetici', :SIFRE, 'K', 'E', 'E')"),
                         {{QStringLiteral("SIFRE"), core::hashPassword(QStringLiteral("ana şifre"), core::HashCost::Minimum)}});
        // A line reads alias, database, an empty part and the kind, split by semicolons. The
        // leading `*` keeps GIZLI out of the offered list, so A comes first although it is the
        // second line.
        write(shell::FirmLogin::AliasFile, {QStringLiteral("*GIZLI;%1;;sqlite").arg(firmFile()),
                                            QStringLiteral("A;%1;;sqlite").arg(firmFile()), QStringLiteral("B;b.vexa;;sqlite")});
        write(shell::FirmLogin::UserFile, {QStringLiteral("7"), QStringLiteral("99")});
    }

    // Callers pass the full list of lines. To add one, they read the file with `lines`, append to
    // the result and write it back.
    void write(const char *name, const QStringList &lines)
    {
        shell::TextLines file;
        file.lines = lines;
        file.writeFile(QDir(m_dir.path()).filePath(QLatin1String(name)));
    }
    QStringList lines(const char *name) const
    {
        return shell::TextLines::readFile(QDir(m_dir.path()).filePath(QLatin1String(name))).lines;
    }

    core::Session &session() { return *m_session; }
    QString firmFile() const { return m_firm.settings().database; }
    platform::Database &firmDb() { return m_firm.db(); }
    // The third argument stands in for the wait, so a refused login adds one to `pauses` and costs
    // no time. It captures the fixture, so the form must not outlive the test.
    std::unique_ptr<TLoginForm> newForm()
    {
        return std::make_unique<TLoginForm>(session(), nullptr, [this](std::chrono::milliseconds) { ++pauses; });
    }

    core::ScriptedMessages messages;
    int pauses = 0;

private:
    // Members are destroyed in reverse order: the session goes first, then the firm database, and
    // the directory that holds their files last.
    QTemporaryDir m_dir;
    vexa::testing::FirmDatabase m_firm{platform::Backend::Sqlite, vexa::testing::FirmDatabase::Content::Schema};
    std::unique_ptr<core::Session> m_session;
};

TEST_F(LoginDialog, OffersTheVisibleAliasesAndLogsInWithEnter_Sqlite)
{
    const auto form = newForm();
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kullanıcı Bilgileri"));
    EXPECT_EQ(itemsOf(*form->edtFirma), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(form->edtFirma->currentText(), QStringLiteral("A"));
    EXPECT_EQ(itemsOf(*form->edtUserName), (QStringList{QStringLiteral("7"), QStringLiteral("99")}));
    EXPECT_EQ(form->edtUserName->currentText(), QStringLiteral("7"));
    EXPECT_EQ(form->edtPassWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->edtPassWord->placeholderText(), QStringLiteral("Şifre giriniz"));
    EXPECT_EQ(form->BtnTamam->text(), QStringLiteral("Oturum Aç"));

    // The refused attempt still moves the typed user to the front, so the list 7, 99 becomes 99,
    // 7. The password is emptied while the user stays, which is why the second attempt types the
    // password alone.
    form->edtUserName->setEditText(QStringLiteral("99"));
    form->edtPassWord->setText(QStringLiteral("yanlış"));
    QTest::keyClick(form->edtPassWord, Qt::Key_Return);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kullanıcı kodu veya şifre hatalı"));
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(form->edtPassWord->text().isEmpty());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(itemsOf(*form->edtUserName), (QStringList{QStringLiteral("99"), QStringLiteral("7")}));

    form->edtPassWord->setText(QStringLiteral("ana şifre"));
    // This uses the keypad's Enter in the firm box, where the first attempt used Return in the
    // password edit. Both keys, and both fields, have to start the login.
    QTest::keyClick(form->edtFirma->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(form->result(), QDialog::Accepted) << qPrintable(messages.lastText());
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("99"));
    EXPECT_EQ(session().KullaniciAdi, QStringLiteral("Yönetici"));
    EXPECT_EQ(session().AktifFirma, QStringLiteral("A"));
    EXPECT_EQ(lines(shell::FirmLogin::UserFile), (QStringList{QStringLiteral("99"), QStringLiteral("7")}));
}

TEST_F(LoginDialog, CtrlF11AloneOpensTheRegisteredFirmCreation_Sqlite)
{
    const auto form = newForm();
    form->show();
    // Ctrl+Shift+F11 and plain F11 must both do nothing, so the form has to compare the modifiers
    // exactly and not just test for Ctrl.
    QTest::keyClick(form->edtPassWord, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form->edtPassWord, Qt::Key_F11);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // With no creator registered yet, the shortcut is recognised but answers with a message.
    QTest::keyClick(form->edtPassWord, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm henüz kullanılamıyor"));

    // The creation writes the new firm's alias line, as the firm creator does.
    QWidget *parent = nullptr;
    // The creator returns the new firm's name, which the form then selects in its reloaded list.
    // The lambda holds references to locals of this test, so it must not be called after the test
    // ends.
    session().registry().part<shell::FirmCreation>().registerCreator([&](core::Session &, QWidget *over) {
        parent = over;
        write(shell::FirmLogin::AliasFile, lines(shell::FirmLogin::AliasFile) << QStringLiteral("YENİ FİRMA;yeni.vexa;;sqlite"));
        return std::optional<QString>(QStringLiteral("YENİ FİRMA"));
    });
    // Sent to the user box this time, as the shortcut has to work from any field. The creator must
    // still receive the form as its parent and not the field that had the key.
    QTest::keyClick(form->edtUserName->lineEdit(), Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(parent, form.get());
    EXPECT_EQ(form->edtFirma->currentText(), QStringLiteral("YENİ FİRMA"));
    EXPECT_TRUE(itemsOf(*form->edtFirma).contains(QStringLiteral("YENİ FİRMA")));
    EXPECT_NE(form->result(), QDialog::Accepted);

    // A login afterwards writes the alias file back with the new line kept.
    form->edtFirma->setEditText(QStringLiteral("A"));
    form->edtUserName->setEditText(QStringLiteral("99"));
    form->edtPassWord->setText(QStringLiteral("ana şifre"));
    QTest::keyClick(form->edtPassWord, Qt::Key_Return);
    ASSERT_EQ(form->result(), QDialog::Accepted) << qPrintable(messages.lastText());
    // The form read its aliases before the creator added this line. Writing back that earlier list
    // at login would drop the new firm.
    EXPECT_TRUE(lines(shell::FirmLogin::AliasFile).contains(QStringLiteral("YENİ FİRMA;yeni.vexa;;sqlite")));
}

TEST_F(LoginDialog, AnUnknownAliasIsCompletedInTheAliasDialog_Sqlite)
{
    const auto form = newForm();
    form->show();
    form->edtFirma->setEditText(QStringLiteral("Yeni"));
    form->edtUserName->setEditText(QStringLiteral("99"));
    form->edtPassWord->setText(QStringLiteral("ana şifre"));

    // Escape in the alias dialog gives up the login quietly: no message appears and the form stays
    // open for another try.
    onModal<shell::Tfaliasgir>([](shell::Tfaliasgir &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    form->BtnTamam->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_NE(form->result(), QDialog::Accepted);

    // Copied into a local so that the lambda can hold its own value, without a reference to the
    // fixture.
    const QString file = firmFile();
    onModal<shell::Tfaliasgir>([file](shell::Tfaliasgir &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Firma bağlantı bilgileri"));
        EXPECT_EQ(dialog.lblAlias->text(), QStringLiteral("Yeni"));
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(dialog.cbSurucu->currentText(), QStringLiteral("SQLite")) << "the installation's kind";
        EXPECT_FALSE(dialog.Edit1->isEnabled()) << "an SQLite firm has no server";
        const auto *fields = dialog.findChild<QFormLayout *>();
        ASSERT_NE(fields, nullptr);
        // A field without a label gives an empty text, so a missing caption fails the comparison
        // below and does not dereference null.
        const auto caption = [fields](QWidget *field) {
            const auto *label = qobject_cast<QLabel *>(fields->labelForField(field));
            return label ? label->text() : QString();
        };
        EXPECT_EQ(caption(dialog.Edit1), QStringLiteral("Sunucu Adı"));
        EXPECT_EQ(caption(dialog.Edit2), QStringLiteral("Veritabanı Adı"));
        // The new alias points at the same file as firm A, so user "99" and the password typed
        // earlier are valid there too.
        dialog.Edit2->setText(file);
        QTest::keyClick(dialog.Edit2, Qt::Key_Return);
    });
    form->BtnTamam->click();
    EXPECT_EQ(form->result(), QDialog::Accepted) << qPrintable(messages.lastText());
    EXPECT_EQ(session().AktifFirma, QStringLiteral("Yeni"));
    // The completed alias is saved as the first line, ahead of the ones already there. Its third
    // part is empty because an SQLite firm has no server.
    EXPECT_EQ(lines(shell::FirmLogin::AliasFile).first(), QStringLiteral("Yeni;%1;;sqlite").arg(file));
}

/// A module window that may refuse to close, noting the order of the closes.
class ChildWindow : public QWidget
{
public:
    ChildWindow(QString name, bool refuses, QStringList &closed)
        : m_name(std::move(name)), m_refuses(refuses), m_closed(closed)
    {
    }

protected:
    // The name is noted before the refusal, so a window that stays open is listed too. A close
    // event is accepted unless `ignore` is called.
    void closeEvent(QCloseEvent *event) override
    {
        m_closed << m_name;
        if (m_refuses)
            event->ignore();
    }

private:
    QString m_name;
    bool m_refuses;
    QStringList &m_closed;
};

TEST_F(LoginDialog, APasswordToBeRenewedIsAskedTwiceInADialogOfItsOwn_Sqlite)
{
    // With this flag set, the right password is not enough: the login stops to ask for a new one
    // before it is accepted.
    firmDb().exec(QStringLiteral("UPDATE KULLAN SET SIFREYENILE = 'E' WHERE KNO = '99'"));
    const auto form = newForm();
    form->show();
    form->edtUserName->setEditText(QStringLiteral("99"));
    form->edtPassWord->setText(QStringLiteral("ana şifre"));
    QString title;
    // `QDialog` matches any modal dialog, so the title is kept and compared after the login. It
    // stays empty if no dialog came up.
    onModal<QDialog>([&title](QDialog &dialog) {
        title = dialog.windowTitle();
        for (const char *name : {"edtSifre1", "edtSifre2"}) {
            auto *entry = dialog.findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->echoMode(), QLineEdit::Password) << name;
            entry->setText(QStringLiteral("kendi şifrem"));
        }
        vexa::testing::saveScreenshot(dialog, QStringLiteral("sifre-yenileme"));
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::keyClick(form->edtPassWord, Qt::Key_Return);
    EXPECT_EQ(title, QStringLiteral("Şifre Yenileme"));
    EXPECT_EQ(form->result(), QDialog::Accepted) << qPrintable(messages.lastText());
    // The stored value is a hash, so it is verified against the new password and not compared as
    // text.
    const QString stored = firmDb().scalar(QStringLiteral("SELECT SIFRE FROM KULLAN WHERE KNO = '99'")).toString();
    EXPECT_TRUE(core::verifyPassword(stored, QStringLiteral("kendi şifrem")));
}

TEST_F(LoginDialog, LoginFrmAcClosesTheChildWindowsFromTheLastAndStopsAtARefusal_Sqlite)
{
    QMdiArea area;
    QStringList closed;
    // Closing runs from "son" to "orta", which refuses, so "ilk" is never asked. That gives the
    // list son, orta and leaves two windows.
    for (const auto &[name, refuses] : {std::pair{"ilk", false}, {"orta", true}, {"son", false}})
        area.addSubWindow(new ChildWindow(QString::fromLatin1(name), refuses, closed))->show();
    area.show();
    // These values stand for the login in force. A cancelled form must leave both of them as they
    // are.
    session().AktifFirma = QStringLiteral("ÖNCEKİ");
    session().KullaniciKodu = QStringLiteral("7");

    // Checking the list in here shows that the windows were asked before the login form appeared.
    // Escape then ends the form, and `LoginFrmAc` returns false.
    onModal<TLoginForm>([&](TLoginForm &form) {
        EXPECT_EQ(closed, (QStringList{QStringLiteral("son"), QStringLiteral("orta")}));
        QTest::keyClick(form.edtPassWord, Qt::Key_Escape);
    });
    EXPECT_FALSE(shell::LoginFrmAc(session(), &area));
    EXPECT_EQ(closed, (QStringList{QStringLiteral("son"), QStringLiteral("orta")}));
    EXPECT_EQ(area.subWindowList().size(), 2) << "the refusing window and the one before it stay";
    EXPECT_EQ(session().AktifFirma, QStringLiteral("ÖNCEKİ"));
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));
}

} // namespace
