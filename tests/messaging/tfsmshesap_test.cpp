/*
 * Checks that the SMS account card never shows a stored password and writes it back only in
 * enciphered form. Accounts are inserted straight into the SMS table, the card is opened by name
 * as the menu does it, and edits go through its dataset and button handlers. The result is then
 * read from the table rather than from the card. Enciphered values are recognised by their "v1:"
 * prefix and compared by deciphering them with the session's installation.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/sms/tfsmshesap.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace vexa;
using messaging::Tfsmshesap;

namespace {

// Holds the rights and the SMS registration the card needs, along with helpers that read the card
// from outside: its visible texts, its list columns and its password item.
class SmsAccountCard : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Granted before the card is opened, as the tests add a new account and edit existing
        // ones.
        grant(QStringLiteral("M_TNM_SMS"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        messaging::registerSms(session().registry());
    }

    // Writes SMSPASS exactly as given, past the card, so a test can start from an enciphered value
    // or from an older one in clear text. The user is set to 'kasa'.
    void addAccount(const QString &name, const QString &stored)
    {
        db().exec(QStringLiteral("INSERT INTO SMS (SMSACCOUNT, SMSUSER, SMSPASS) VALUES (:A, 'kasa', :P)"),
                  {{QStringLiteral("A"), name}, {QStringLiteral("P"), stored}});
    }

    /// The card as the menu opens it.
    std::unique_ptr<Tfsmshesap> open()
    {
        session().registry().part<core::FormOpeners>().open(QStringLiteral("smshesapAc"),
                                                            core::OpenerCall{.session = session(),
                                                                             .lsorgu = false,
                                                                             .lyeni = false,
                                                                             .csorgu = {},
                                                                             .cActivePage = {},
                                                                             .sender = nullptr,
                                                                             .extras = {}});
        // The opener hands nothing back, so the card is picked from the top-level widgets. The
        // caller owns it from here on, and it is deleted at the end of the test.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *card = dynamic_cast<Tfsmshesap *>(window))
                return std::unique_ptr<Tfsmshesap>(card);
        return nullptr;
    }

    // Finds the item by its echo mode, so a password field that showed its text would not be found
    // and the test would stop at its null check. Null when there is none.
    static QLineEdit *passwordItem(Tfsmshesap &form)
    {
        for (QLineEdit *edit : form.findChildren<QLineEdit *>())
            if (edit->echoMode() == QLineEdit::Password)
                return edit;
        return nullptr;
    }

    /// What the card shows: its edits, labels and list cells.
    static QStringList shownTexts(Tfsmshesap &form)
    {
        QStringList texts;
        for (QLineEdit *edit : form.findChildren<QLineEdit *>())
            texts << edit->text();
        for (QLabel *label : form.findChildren<QLabel *>())
            texts << label->text();
        for (QTableView *view : form.findChildren<QTableView *>()) {
            const QAbstractItemModel *model = view->model();
            // A view without a model is passed over. Cells are read from the model, so a value in
            // a hidden column or a row scrolled out of sight counts as shown too.
            for (int r = 0; model && r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts << model->index(r, c).data().toString();
        }
        return texts;
    }

    /// The list's column titles.
    static QStringList listColumns(Tfsmshesap &form)
    {
        QStringList titles;
        // Collects field names, not captions. Without a level the list is empty, which would
        // satisfy a check that a column is absent; the test therefore first asks for SMSACCOUNT,
        // which must be there.
        const framework::GridLevel *level = form.DBGrid1->level();
        for (int c = 0; level && c < level->columnCount(); ++c)
            titles << level->column(c).fieldName;
        return titles;
    }

    // Reads the VEXA account only; the ESKI account has its own query in the second test.
    QString stored() { return text(QStringLiteral("SELECT SMSPASS FROM SMS WHERE SMSACCOUNT = 'VEXA'")); }
};

// Takes one enciphered account through the list, the card page, a save without touching the
// password and a save with a new one.
TEST_P(SmsAccountCard, ThePasswordIsNeverShownAndIsStoredSealed)
{
    const QString sealed = session().installation().encipherSecret(QStringLiteral("eski Şifre"));
    addAccount(QStringLiteral("VEXA"), sealed);
    const auto form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SMS Hesapları"));
    EXPECT_EQ(form->qry().recordCount(), 1);
    // Looks for the enciphered form while the list is showing; the same search is repeated on the
    // card page, where the clear text is looked for as well.
    for (const QString &shown : shownTexts(*form))
        EXPECT_FALSE(shown.contains(QLatin1String("v1:"))) << shown.toStdString();
    EXPECT_TRUE(listColumns(*form).contains(QStringLiteral("SMSACCOUNT")));
    EXPECT_FALSE(listColumns(*form).contains(QStringLiteral("SMSPASS"), Qt::CaseInsensitive));

    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    QLineEdit *password = passwordItem(*form);
    ASSERT_NE(password, nullptr);
    // The item stays empty although a password is stored, so an empty item at saving means
    // unchanged and not erased.
    EXPECT_EQ(password->text(), QString());
    for (const QString &shown : shownTexts(*form))
        EXPECT_FALSE(shown.contains(QLatin1String("v1:")) || shown.contains(QStringLiteral("eski"))) << shown.toStdString();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("smshesap"));

    // Saved untouched: the stored text stays.
    form->btneditClick();
    // Changes another field, so the save has something to write while the password item stays
    // empty. SMSPASS must come back identical, not merely decipher to the same password.
    form->dSet.fieldByName(QStringLiteral("SMSUSER")).setText(QStringLiteral("kasa2"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << messages.lastText().toStdString();
    EXPECT_EQ(stored(), sealed);

    // Typed: stored sealed, the item empty again.
    form->btneditClick();
    // Sends key events as a user would, instead of setting the text from code. The & in the
    // password has to survive the save and the deciphering.
    QTest::keyClicks(password, "yeni&gizli");
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << messages.lastText().toStdString();
    EXPECT_TRUE(stored().startsWith(QLatin1String("v1:")));
    EXPECT_EQ(session().installation().decipherSecret(stored()), QStringLiteral("yeni&gizli"));
    EXPECT_EQ(password->text(), QString());
}

// Covers the two ways a clear password gets enciphered: typed for a new account, or already in the
// table and converted when its account is next saved.
TEST_P(SmsAccountCard, ANewAccountsPasswordIsSealedAndAnOlderClearOneAtItsNextSave)
{
    // Stored without the "v1:" prefix, as an older clear-text password.
    addAccount(QStringLiteral("ESKI"), QStringLiteral("düz şifre"));
    const auto form = open();
    ASSERT_NE(form, nullptr);
    form->btnyeniClick();
    form->dSet.fieldByName(QStringLiteral("SMSACCOUNT")).setText(QStringLiteral("VEXA"));
    form->dSet.fieldByName(QStringLiteral("SMSUSER")).setText(QStringLiteral("kasa"));
    QTest::keyClicks(passwordItem(*form), "ilk");
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << messages.lastText().toStdString();
    EXPECT_EQ(session().installation().decipherSecret(stored()), QStringLiteral("ilk"));
    EXPECT_TRUE(stored().startsWith(QLatin1String("v1:")));

    // Leaves the new account. The list's query is then placed on ESKI before the card page is
    // opened, so that the edit that follows works on that account.
    form->btnCikisClick();
    form->qry().locate(QStringLiteral("SMSACCOUNT"), QStringLiteral("ESKI"));
    ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
    form->btneditClick();
    // Only the user is changed and no password is typed, yet SMSPASS must end up enciphered. An
    // untouched password is thus kept as it is only when it already has the enciphered form; "düz
    // şifre" is converted and still deciphers to itself.
    form->dSet.fieldByName(QStringLiteral("SMSUSER")).setText(QStringLiteral("kasa3"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << messages.lastText().toStdString();
    const QString older = text(QStringLiteral("SELECT SMSPASS FROM SMS WHERE SMSACCOUNT = 'ESKI'"));
    EXPECT_TRUE(older.startsWith(QLatin1String("v1:")));
    EXPECT_EQ(session().installation().decipherSecret(older), QStringLiteral("düz şifre"));
}

VEXA_INSTANTIATE_BACKENDS(SmsAccountCard);

} // namespace
