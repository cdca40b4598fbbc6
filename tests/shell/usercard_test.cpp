/*
 * Tests the user and group card by working it as a user would and then reading the tables with
 * plain SQL. `UserCard` runs as the ordinary user "7" and `AdministratorCard` as "99", and both
 * open the card through `open` or `openOn`, type into its table fields or the password edit, and
 * save with `save`. Answers to questions are queued in `messages` before the step that asks them,
 * and the refusal text is read from there afterwards. Windows opened on the way are kept in
 * `m_windows`, so that they are gone before the session is torn down.
 */
#include "shell/admin/tfkullan.h"
#include "shell/admin/tfkullanh.h"
#include "shell/login/usercheck.h"
#include "shell/shellmessages.h"

#include "core/security/passwordhash.h"
#include "framework/filter/tfmfilterfrm.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace vexa;
using shell::Tfkullan;
using shell::UserCardPage;

namespace {

// Rights are granted on this module in the tests that run as an ordinary user. The administrator's
// tests grant nothing.
const QString Module = QStringLiteral("M_TNM_KULLANICI");

class UserCard : public vexa::testing::SessionTest
{
protected:
    // The windows work on the session's database, so they go before the base class takes the
    // session down. A window the test has already deleted reads as null here, and deleting null
    // does nothing.
    void TearDown() override
    {
        for (const QPointer<QWidget> &window : m_windows)
            delete window.data();
        SessionTest::TearDown();
    }

    // Inserts the row directly, past the checks of the card, so a user may exist without a
    // password: the default `QVariant` stores NULL. The name is derived from the code, "Ad 12" for
    // "12".
    void addUser(const QString &code, const QString &kind = QStringLiteral("K"), const QVariant &password = {})
    {
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, KULTIP, KULTIPD, AKTIF, GRUPKOD) "
                                 "VALUES (:KNO, :ADI, :SIFRE, :KULTIP, 'E', 'E', '')"),
                  {{QStringLiteral("KNO"), code},
                   {QStringLiteral("ADI"), QString(QStringLiteral("Ad ") + code)},
                   {QStringLiteral("SIFRE"), password},
                   {QStringLiteral("KULTIP"), kind}});
    }

    /// The card as the menu opens it, the filter dialog confirmed as it stands.
    Tfkullan *open(const QString &kind)
    {
        // Opening the card blocks in the filter dialog, so its confirmation has to be queued first
        // and runs inside the dialog's own loop. If another widget or none is modal by then, the
        // timer does nothing.
        QTimer::singleShot(0, qApp, [] {
            auto *filter = dynamic_cast<framework::TfmFilterFrm *>(QApplication::activeModalWidget());
            if (filter)
                filter->ToolButton3->click();
        });
        Tfkullan *card = shell::kullanAc(session(), {.cKultip = kind});
        if (card) {
            // Hashing at the usual cost would slow down each save that sets a password, so the
            // card gets the minimum before a test can save.
            card->passwordCost = core::HashCost::Minimum;
            m_windows << card;
        }
        return card;
    }

    /// The card on the entry page of the row `code`.
    Tfkullan *openOn(const QString &kind, const QString &code)
    {
        Tfkullan *card = open(kind);
        // The row is found in the list query before the entry page is shown for it. If either step
        // fails the caller gets null, but the card is already in `m_windows` and is still freed.
        if (!card || !card->qry().locate(QStringLiteral("KNO"), code) || !card->SayfaGec(card->TabSheet1, false))
            return nullptr;
        return card;
    }

    // Reaches the edit buffer of the card's table, not the list in `qry()`. What is set here gets
    // to the database through a save.
    static platform::Field &field(Tfkullan &card, const char *name)
    {
        return card.kullan().fieldByName(QLatin1String(name));
    }

    // False means the card refused the save, and the reason is then in `messages.lastText()`.
    bool save(Tfkullan &card) { return run([&] { card.btnpostClick(); }); }

    // Reads the database and not the card, so it shows what was really written. NULL and an empty
    // text both compare equal to `QString()`. The code is put into the SQL as it stands and must
    // not contain a quote.
    QString stored(const char *column, const QString &code)
    {
        return text(QStringLiteral("SELECT %1 FROM KULLAN WHERE KNO = '%2'").arg(QLatin1String(column), code));
    }

    /// A new user row on `card` with the code and the password typed.
    static void typeNewUser(Tfkullan &card, const QString &code, const QString &password)
    {
        // The new row has to exist before its fields can be filled. The password goes into the
        // edit and not into SIFRE, as the card hashes it when it saves.
        card.btnyeniClick();
        field(card, "KNO").setText(code);
        field(card, "ADI").setText(QStringLiteral("Yeni Kullanıcı"));
        card.edtPassword->setText(password);
    }

    // Guarded pointers, because several tests delete a card themselves and the entry must then
    // turn null.
    QList<QPointer<QWidget>> m_windows;
};

// Signs in as "99", whose row the firm already has. A table that is otherwise untouched therefore
// counts one user.
class AdministratorCard : public UserCard
{
protected:
    void SetUp() override
    {
        UserCard::SetUp();
        // A skip in the base class returns from its own `SetUp` only, so without this check the
        // code below would use a session that was never prepared.
        if (IsSkipped())
            return;
        // The firm holds the administrator's row.
        session().KullaniciKodu = QStringLiteral("99");
    }
};

TEST_P(AdministratorCard, UnderTheStrictRuleAPasswordNeedsSixCharactersAndBothAsciiCases)
{
    setParameter(QStringLiteral("LOGINKNT"), QStringLiteral("E"));
    Tfkullan *card = open(QStringLiteral("K"));
    ASSERT_NE(card, nullptr);
    const QString tooShort = QStringLiteral("Şifre en az 6 karakter olmalıdır");
    const QString oneCase = QStringLiteral("Şifrede en az 1 küçük ve en az 1 büyük harf olmalı.");
    // Each password breaks one rule. "Abcde" has both cases but five characters, "abcdef" and
    // "ABCDEF" are long enough but have one case, and "Şabcde" has six characters with a capital
    // outside A–Z.
    const struct
    {
        const char *password;
        QString message;
    } refused[] = {
        {"Abcde", tooShort},
        {"abcdef", oneCase},
        {"ABCDEF", oneCase},
        // Only A–Z count as capitals.
        {"Şabcde", oneCase},
    };
    // The row is typed once and survives each refusal in the buffer, so the loop replaces nothing
    // but the password.
    typeNewUser(*card, QStringLiteral("12"), QString());
    for (const auto &c : refused) {
        card->edtPassword->setText(QString::fromUtf8(c.password));
        // Without clearing, a save that failed silently could pass on the message of the round
        // before.
        messages.clear();
        EXPECT_FALSE(save(*card)) << c.password;
        EXPECT_EQ(messages.lastText(), c.message) << c.password;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '12'")), 0) << c.password;
    }
    // Exactly six characters with one capital, the shortest password the strict rule accepts.
    card->edtPassword->setText(QStringLiteral("Abcdef"));
    ASSERT_TRUE(save(*card)) << messages.lastText().toStdString();
    const QString hash = stored("SIFRE", QStringLiteral("12"));
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
    // The typed password does not stay in the edit after the save. The login check then has to
    // accept it and refuse the same letters in another case.
    EXPECT_EQ(card->edtPassword->text(), QString());
    EXPECT_EQ(shell::kullan_kontrol(db(), QStringLiteral("12"), QStringLiteral("Abcdef")).refusal, shell::UserRefusal::None);
    EXPECT_EQ(shell::kullan_kontrol(db(), QStringLiteral("12"), QStringLiteral("abcdef")).refusal,
              shell::UserRefusal::Credentials);
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT SIFREDEGTAR FROM KULLAN WHERE KNO = '12'")).toDate(),
              QDate(2024, 3, 5));
    delete card;

    // Reopened, the edit is empty and a save without typing keeps the hash.
    Tfkullan *again = openOn(QStringLiteral("K"), QStringLiteral("12"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->edtPassword->isVisible());
    EXPECT_EQ(again->edtPassword->text(), QString());
    // Lets the window lay out and paint before its picture is taken.
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*again, QStringLiteral("usercard"));
    again->PageControl1->setCurrentWidget(again->TabSheet2);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*again, QStringLiteral("usercard-list"));
    ASSERT_TRUE(again->SayfaGec(again->TabSheet1, false));
    field(*again, "ADI").setText(QStringLiteral("Adı Değişti"));
    ASSERT_TRUE(save(*again)) << messages.lastText().toStdString();
    // Argon2 hashes carry a random salt, so hashing even the same password again would give
    // another text. Equal texts show that the column was left alone.
    EXPECT_EQ(stored("SIFRE", QStringLiteral("12")), hash);
    EXPECT_EQ(stored("ADI", QStringLiteral("12")), QStringLiteral("Adı Değişti"));

    // A group has no password.
    Tfkullan *groups = open(QStringLiteral("G"));
    ASSERT_NE(groups, nullptr);
    groups->btnyeniClick();
    EXPECT_FALSE(groups->edtPassword->isVisible());
    // On a group card the members' page is the one tab that stays visible, and each other tab has
    // to be hidden.
    for (int i = 0; i < groups->PageControl2->count(); ++i)
        EXPECT_EQ(groups->PageControl2->isTabVisible(i), groups->PageControl2->widget(i) == groups->page(UserCardPage::Grup));
    field(*groups, "KNO").setText(QStringLiteral("G1"));
    ASSERT_TRUE(save(*groups)) << messages.lastText().toStdString();
    EXPECT_EQ(stored("KULTIP", QStringLiteral("G1")), QStringLiteral("G"));
    EXPECT_EQ(stored("KULTIPD", QStringLiteral("G1")), QStringLiteral("H"));
    EXPECT_EQ(stored("SIFRE", QStringLiteral("G1")), QString());
}

TEST_P(AdministratorCard, TheCodeIsCheckedFirstAndANewUserNeedsAPasswordWhateverTheRule)
{
    // The rows fix the order of the checks. Under "E" the password "x" is too short as well, yet
    // the complaint is about the space in the code. Three blanks count as a missing code and not
    // as a code with spaces, and an empty password is refused under both rules.
    const struct
    {
        const char *rule;
        const char *code;
        const char *password;
        QString message;
    } refused[] = {
        {"H", "   ", "Abcdef", shell::messages::MissingInformation},
        {"H", "a b", "Abcdef", QStringLiteral("Boşluk kullanmayınız")},
        {"E", "a b", "x", QStringLiteral("Boşluk kullanmayınız")},
        {"H", "12", "", shell::messages::PasswordMissing},
        {"E", "12", "", shell::messages::PasswordMissing},
    };
    for (const auto &c : refused) {
        // The rule is set before the card opens, and each case gets a new card, so nothing typed
        // in one round reaches the next.
        setParameter(QStringLiteral("LOGINKNT"), QLatin1String(c.rule));
        Tfkullan *card = open(QStringLiteral("K"));
        ASSERT_NE(card, nullptr);
        typeNewUser(*card, QLatin1String(c.code), QLatin1String(c.password));
        messages.clear();
        EXPECT_FALSE(save(*card)) << c.rule << " '" << c.code << "'";
        EXPECT_EQ(messages.lastText(), c.message) << c.rule << " '" << c.code << "'";
        // The one row is the administrator's, so no refused save has left a user behind.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLAN")), 1);
        delete card;
    }
    // Not strict: any password will do.
    setParameter(QStringLiteral("LOGINKNT"), QStringLiteral("H"));
    Tfkullan *card = open(QStringLiteral("K"));
    ASSERT_NE(card, nullptr);
    typeNewUser(*card, QStringLiteral("12"), QStringLiteral("x"));
    ASSERT_TRUE(save(*card)) << messages.lastText().toStdString();
    EXPECT_TRUE(core::verifyPassword(stored("SIFRE", QStringLiteral("12")), QStringLiteral("x")));
}

TEST_P(UserCard, AnOrdinaryUserSeesOnlyTheirRowAndChangesOnlyTheirOwnColumns)
{
    // All three rights are granted on purpose: the limits below have to come from who the user is
    // and not from a missing right.
    grant(Module, {QStringLiteral("UPD"), QStringLiteral("INS"), QStringLiteral("DEL")});
    const QString hash = core::hashPassword(QStringLiteral("eski"), core::HashCost::Minimum);
    addUser(QStringLiteral("7"), QStringLiteral("K"), hash);
    addUser(QStringLiteral("8"));
    addUser(QStringLiteral("G1"), QStringLiteral("G"));
    // The group card shows the own row too.
    for (const QString &kind : {QStringLiteral("K"), QStringLiteral("G")}) {
        Tfkullan *card = open(kind);
        ASSERT_NE(card, nullptr);
        // KULLAN also holds "8", "G1" and the administrator, so a count of one shows that the list
        // is limited to the user's own row. This holds for the group card too, although "7" is not
        // a group.
        EXPECT_EQ(card->qry().recordCount(), 1) << kind.toStdString();
        EXPECT_EQ(card->qry().fieldByName(QStringLiteral("KNO")).asString(), QStringLiteral("7"));
        EXPECT_EQ(card->kullan().recordCount(), 1) << "the table holds no other row";
        // New and delete stay hidden despite the INS and DEL rights. Below, users may add mail
        // accounts for themselves but not permission codes.
        EXPECT_FALSE(card->btnyeni->isVisible());
        EXPECT_FALSE(card->btniptal->isVisible());
        EXPECT_FALSE(card->addButton(UserCardPage::YetkiKod)->isEnabled());
        EXPECT_TRUE(card->addButton(UserCardPage::EMail)->isEnabled());
        delete card;
    }

    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("7"));
    ASSERT_NE(card, nullptr);
    // The name and the password are columns the user may change, so this save goes through with
    // both.
    field(*card, "ADI").setText(QStringLiteral("Ayşe"));
    card->edtPassword->setText(QStringLiteral("yeni"));
    ASSERT_TRUE(save(*card)) << messages.lastText().toStdString();
    EXPECT_EQ(stored("ADI", QStringLiteral("7")), QStringLiteral("Ayşe"));
    EXPECT_TRUE(core::verifyPassword(stored("SIFRE", QStringLiteral("7")), QStringLiteral("yeni")));

    // Whatever the buffer holds beyond them is refused, the password with it.
    const QString before = stored("SIFRE", QStringLiteral("7"));
    for (const char *column : {"GRUPKOD", "AKTIF", "KULTIPD", "SIFRE"}) {
        // The save above and the cancel at the end of each round leave the row out of edit mode,
        // so it is opened again before the buffer is changed.
        if (!card->kullan().isEditing())
            card->btneditClick();
        // A permitted change goes along with the forbidden one. The old name in the table then
        // shows that the whole save was refused and not just the one column.
        field(*card, "ADI").setText(QStringLiteral("Başka"));
        // Writes straight into the buffer, as no control of the card has to offer the column. The
        // check must therefore look at the changed fields at save time. SIFRE is refused here even
        // though a password typed in the edit is allowed.
        field(*card, column).setValue(QStringLiteral("G1"));
        card->edtPassword->setText(QStringLiteral("ikinci"));
        messages.clear();
        EXPECT_FALSE(save(*card)) << column;
        EXPECT_EQ(messages.lastText(), QStringLiteral("Bu bölüm için yetkiniz yok")) << column;
        EXPECT_EQ(stored("ADI", QStringLiteral("7")), QStringLiteral("Ayşe")) << column;
        EXPECT_EQ(stored("SIFRE", QStringLiteral("7")), before) << column;
        // Drops the changed fields, so that the next round is refused for its own column and not
        // for this one.
        card->kullan().cancel();
    }
    EXPECT_EQ(stored("GRUPKOD", QStringLiteral("7")), QString());
}

TEST_P(AdministratorCard, ADeletedUserTakesItsRowsButNeverItsMailAccountsAndNoOnesElse)
{
    addUser(QStringLiteral("12"));
    addUser(QStringLiteral("13"));
    // Both users get the same nine rows. "12" is deleted later, and "13" shows whether a delete
    // reaches too far.
    for (const QString &code : {QStringLiteral("12"), QStringLiteral("13")}) {
        const platform::SqlParams p{{QStringLiteral("K"), code}};
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:K, 'M_CARI', 'E')"), p);
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, 'M_CARI', 'INS', 'E')"), p);
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES (:K, 'A')"), p);
        db().exec(QStringLiteral("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES (:K, 'MERKEZ')"), p);
        db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA) VALUES (:K, '3309')"), p);
        db().exec(QStringLiteral("INSERT INTO KULLANHD (KNO, DEPOKOD) VALUES (:K, 'D1')"), p);
        db().exec(QStringLiteral("INSERT INTO KULLANHR (KNO, RAFKODU) VALUES (:K, 'R1')"), p);
        db().exec(QStringLiteral("INSERT INTO KULGRUP (GRUPKOD, KNO) VALUES ('G1', :K)"), p);
        db().exec(QStringLiteral("INSERT INTO KULLANGIRIS (KNO, HATASAY) VALUES (:K, 2)"), p);
    }
    db().exec(QStringLiteral("INSERT INTO MAILACCOUNT (REFNO, KNO) VALUES (1, '12')"));
    db().exec(QStringLiteral("INSERT INTO MHFISH (REFNO, KNO) VALUES (1, '12')"));
    // Eight tables name the user in KNO, and MENUBTN does so in KULNO, so it is counted on its
    // own: 8 + 1 = 9. MAILACCOUNT and MHFISH are left out of the sum because they are not among
    // the rows expected to go.
    const auto rowsOf = [this](const QString &code) {
        int rows = 0;
        for (const char *table : {"YETKI", "YETKIH", "KULLANH", "KULLANHK", "KULLANHD", "KULLANHR", "KULGRUP", "KULLANGIRIS"})
            rows += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KNO = '%2'").arg(QLatin1String(table), code));
        return rows + count(QStringLiteral("SELECT COUNT(*) FROM MENUBTN WHERE KULNO = '%1'").arg(code));
    };
    // Makes sure that the zero after the delete comes from the delete and not from inserts that
    // never took place.
    ASSERT_EQ(rowsOf(QStringLiteral("12")), 9);

    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("12"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->detail(UserCardPage::Depo).recordCount(), 1);
    EXPECT_EQ(card->detail(UserCardPage::Grup).recordCount(), 1);
    EXPECT_EQ(card->detail(UserCardPage::EMail).recordCount(), 1);
    // The mail-account editor asks for its list by name.
    db().exec(QStringLiteral("INSERT INTO MAILACCOUNT (REFNO, KNO) VALUES (2, '12')"));
    // The slot is looked up by its text at run time. Renaming it would still compile, but this
    // call would then return false and the list would keep showing one account.
    ASSERT_TRUE(QMetaObject::invokeMethod(card, "MailAccountRefresh"));
    EXPECT_EQ(card->detail(UserCardPage::EMail).recordCount(), 2);
    card->PageControl2->setCurrentWidget(card->page(UserCardPage::Depo));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*card, QStringLiteral("usercard-warehouses"));

    // "Kayıt silinecek?" yes, the ledger lines' question no: all stays.
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { card->btniptalClick(); }));
    EXPECT_EQ(messages.lastText(), shell::messages::VoucherDetailHoldsUser);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '12'")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("12")), 9);

    // The refused attempt used up both answers, so the second try needs two of its own.
    messages.answer(core::mesajSonucu::Evet);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { card->btniptalClick(); })) << messages.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '12'")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("12")), 0);
    // Both accounts stay, including the one added while the card was open.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MAILACCOUNT WHERE KNO = '12'")), 2);
    EXPECT_EQ(rowsOf(QStringLiteral("13")), 9);
}

TEST_P(AdministratorCard, TheAdministratorIsNeverDeletedAndAGroupTakesItsMembersRows)
{
    addUser(QStringLiteral("G1"), QStringLiteral("G"));
    addUser(QStringLiteral("12"));
    // "12" belongs to two groups and "99" to one, so deleting G1 has to remove two of the three
    // rows.
    db().exec(QStringLiteral("INSERT INTO KULGRUP (GRUPKOD, KNO) VALUES ('G1', '12'), ('G2', '12'), ('G1', '99')"));

    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("99"));
    ASSERT_NE(card, nullptr);
    // The question is answered with yes, so the delete fails because of the administrator's code
    // and not because it was declined. The membership must remain too, as a partial delete would
    // show there.
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(run([&] { card->btniptalClick(); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '99'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULGRUP WHERE KNO = '99'")), 1);

    // Opened after the failed delete, so the two members include "99", whose row in G1 is still
    // there.
    Tfkullan *groups = openOn(QStringLiteral("G"), QStringLiteral("G1"));
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->detail(UserCardPage::Grup).recordCount(), 2) << "a group lists its members";
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { groups->btniptalClick(); })) << messages.lastText().toStdString();
    // The rows go by group code: "12" loses its place in G1 but keeps the one in G2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULGRUP WHERE GRUPKOD = 'G1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULGRUP WHERE GRUPKOD = 'G2'")), 1);
}

TEST_P(AdministratorCard, AllShelvesReplaceTheUsersShelvesAndTheListsFollowTheirEditors)
{
    addUser(QStringLiteral("12"));
    db().exec(QStringLiteral("INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Bir'), ('R2', 'İki')"));
    // ESKI is not a shelf in STOKRAF, so it can be told apart from the shelves that replace it.
    // The row of "13" has to survive that replacement.
    db().exec(QStringLiteral("INSERT INTO KULLANHR (KNO, RAFKODU) VALUES ('12', 'ESKI'), ('13', 'ESKI')"));
    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("12"));
    ASSERT_NE(card, nullptr);
    // Declining the question leaves the old shelf in place.
    messages.answer(core::mesajSonucu::Hayir);
    card->sbRafEkleClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANHR WHERE KNO = '12' AND RAFKODU = 'ESKI'")), 1);
    messages.answer(core::mesajSonucu::Evet);
    card->sbRafEkleClick();
    EXPECT_EQ(messages.lastText(), shell::messages::Done);
    // The lowest and highest code joined give "R1R2". Together with the count of two this proves
    // that exactly those shelves are present and ESKI is gone.
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(RAFKODU) || MAX(RAFKODU) FROM KULLANHR WHERE KNO = '12'")), QStringLiteral("R1R2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANHR WHERE KNO = '12'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANHR WHERE KNO = '13'")), 1);
    platform::QueryDataset &shelves = card->detail(UserCardPage::Raf);
    ASSERT_EQ(shelves.recordCount(), 2);
    // KULLANHR was filled with codes alone, so the name in the first row has to come from STOKRAF.
    EXPECT_EQ(shelves.fieldByName(QStringLiteral("RAFADI")).asString(), QStringLiteral("Bir"));

    // A warehouse row of a user that does not exist is refused; closing the
    // editor refreshes the card, and a closed card is left alone.
    card->addClick(UserCardPage::Depo);
    QPointer<shell::Tfkullanh> warehouses;
    // `addClick` hands back no pointer, so the editor is looked up among the top-level windows.
    // The visibility test leaves out editors that are closed but not yet deleted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = dynamic_cast<shell::Tfkullanh *>(w); e && e->isVisible())
            warehouses = e;
    ASSERT_FALSE(warehouses.isNull());
    m_windows << warehouses.data();
    EXPECT_EQ(warehouses->windowTitle(), QStringLiteral("Kullanıcı Depo Kodları"));
    EXPECT_EQ(warehouses->dSet.fieldByName(QStringLiteral("KNO")).asString(), QStringLiteral("12"));
    // The editor starts with the card's user filled in, which is replaced by a code that KULLAN
    // does not have. The no queued below declines to create it, so the save is refused.
    warehouses->dSet.fieldByName(QStringLiteral("KNO")).setText(QStringLiteral("YOK"));
    warehouses->dSet.fieldByName(QStringLiteral("DEPOKOD")).setText(QStringLiteral("D1"));
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(run([&] { warehouses->btnpostClick(); }));
    // Just the end of the text is compared, as the message puts something before it.
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral(" Kod bulunamadı. Yeni Kayıt?"))) << messages.lastText().toStdString();
    warehouses->dSet.fieldByName(QStringLiteral("KNO")).setText(QStringLiteral("12"));
    ASSERT_TRUE(run([&] { warehouses->btnpostClick(); })) << messages.lastText().toStdString();
    // The row is saved by now, but the card still shows none: its list is read again when the
    // editor closes and not when it saves.
    EXPECT_EQ(card->detail(UserCardPage::Depo).recordCount(), 0);
    warehouses->close();
    // Gives the refresh that follows the closing a chance to run before the list is counted.
    QApplication::processEvents();
    EXPECT_EQ(card->detail(UserCardPage::Depo).recordCount(), 1);

    // Opened again, then the card goes first.
    card->editClick(UserCardPage::Depo);
    // A new pointer, so that the search cannot succeed by finding the first editor again through
    // the old one.
    QPointer<shell::Tfkullanh> again;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = dynamic_cast<shell::Tfkullanh *>(w); e && e->isVisible())
            again = e;
    ASSERT_FALSE(again.isNull());
    m_windows << again.data();
    EXPECT_EQ(again->dSet.fieldByName(QStringLiteral("DEPOKOD")).asString(), QStringLiteral("D1"));
    // The editor is still open when its card is destroyed, so closing it must not call into the
    // card. There is nothing to compare afterwards: the test passes if the events run without a
    // crash.
    delete card;
    again->close();
    QApplication::processEvents();
}

TEST_P(AdministratorCard, TheAdministratorLiftsALockThatASaveOfTheCardLeavesAlone)
{
    addUser(QStringLiteral("12"), QStringLiteral("K"), core::hashPassword(QStringLiteral("doğru"), core::HashCost::Minimum));
    const auto check = [this](const char *password) {
        return shell::kullan_kontrol(db(), QStringLiteral("12"), QString::fromUtf8(password)).refusal;
    };
    // Six wrong attempts bring the lock, after which even the right password is answered with
    // `Locked`. The results of the loop are ignored, as only the state they leave matters.
    for (int i = 0; i < 6; ++i)
        check("yanlış");
    ASSERT_EQ(check("doğru"), shell::UserRefusal::Locked);

    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("12"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->mKilitKaldir->isVisible());
    // A save of the card writes none of the login's counts.
    field(*card, "ADI").setText(QStringLiteral("Adı Değişti"));
    ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    // Had the save written the row's login counts back, the lock would have been lifted or changed
    // along with the name.
    EXPECT_EQ(check("doğru"), shell::UserRefusal::Locked);

    messages.clear();
    card->mKilitKaldir->trigger();
    // The whole list is compared, so exactly one message may appear. Taking the texts also empties
    // the list for the second trigger.
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::UserUnlocked});
    EXPECT_EQ(check("doğru"), shell::UserRefusal::None);
    // The lock is gone by now, so the same action reports that there was nothing to lift.
    card->mKilitKaldir->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::UserNotLocked});
}

TEST_P(UserCard, OnlyTheAdministratorLiftsALock)
{
    grant(Module, {QStringLiteral("UPD")});
    addUser(QStringLiteral("7"));
    // The lock is written directly, with six failures and the database server's own time, so no
    // login attempts are needed here.
    db().exec(QStringLiteral("INSERT INTO KULLANGIRIS (KNO, HATASAY, KILITTAR) VALUES ('7', 6, :T)"),
              {{QStringLiteral("T"), db().serverNow()}});
    Tfkullan *card = openOn(QStringLiteral("K"), QStringLiteral("7"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->mKilitKaldir->isVisible());
    // Calls the handler past the hidden action. It has to check the user by itself and return
    // without a message, leaving the lock in the table.
    card->mKilitKaldirClick();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANGIRIS WHERE KILITTAR IS NOT NULL")), 1);
}

// Parameterised tests run for the class they are instantiated for, and a derived fixture is not
// covered by its base. Each of the two classes therefore needs its own line.
VEXA_INSTANTIATE_BACKENDS(UserCard);
VEXA_INSTANTIATE_BACKENDS(AdministratorCard);

} // namespace
