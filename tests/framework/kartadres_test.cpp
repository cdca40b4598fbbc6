#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/definitions/addresslistowner.h"
#include "framework/definitions/definitioncards.h"
#include "framework/definitions/editmask.h"
#include "framework/definitions/tfkartadres.h"
#include "framework/widgets/dbedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/support/toplevelwindows.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vexa;
using framework::Tfkartadres;
using platform::Dataset;

namespace {

using core::mesajSonucu::Evet;
using core::mesajSonucu::Hayir;
// The card puts the neighbourhood's name in front, so the whole message reads "ALSANCAK", two line
// breaks and then this question.
const QString Question = QStringLiteral("\n\n Kod bulunamadı. Yeni Kayıt?");

/// An account card as the address card sees it: its address list, which
/// may fail.
class AccountCard : public QWidget, public framework::AddressListOwner
{
public:
    AccountCard() { setObjectName(QStringLiteral("fcarikart2")); }
    void Adresler_Refresh() override
    {
        // Counted before the throw, so a refresh that fails is still seen as attempted.
        ++refreshed;
        if (failing)
            throw std::runtime_error("list gone");
    }
    void locateAddress(const QString &adresKod) override { located = adresKod; }

    int refreshed = 0;
    // Stays empty when the refresh throws, because the card asks for the address only after the
    // list is refreshed.
    QString located;
    bool failing = false;
};

/// Addresses of the accounts 120.01 (1 and 2), 120.02 (1) and O'NEIL (1),
/// the neighbourhoods KIZILAY of ANKARA and ALSANCAK of İZMİR, the firm's
/// city ANKARA and telephone format, the framework's cards registered with
/// a recording neighbourhood opener, and user "7" holding the address
/// card's rights and the right to add neighbourhoods.
class KartAdres : public vexa::testing::SessionTest
{
protected:
    void TearDown() override
    {
        // Cards left open by a failed test work on the session, so they are deleted before the
        // base class takes it down.
        vexa::testing::deleteWindows<Tfkartadres>();
        SessionTest::TearDown();
    }

    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base class only leaves its own `SetUp`; without this return the lines
        // below would run without a usable session.
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());
        // Records the call in place of showing a card. A request for a new ALSANCAK in ANKARA is
        // kept as "new ALSANCAK;ANKARA", where the prefix comes from `lyeni` and the rest is the
        // default value handed over.
        session().registry().part<core::FormOpeners>().registerOpener(
            QStringLiteral("semtAc"), [this](const core::OpenerCall &c) {
                neighbourhoodCards << (c.lyeni ? QStringLiteral("new ") : QString())
                                          + c.extras.value(QStringLiteral("DefDeger")).toString();
            });
        for (const char *action : {"INS", "UPD", "DEL"})
            grant("M_TNM_KARTADRES", action);
        grant("M_TNM_SEMT", "INS");
        // The source of the city that a new address gets without being told one.
        setParameter(QStringLiteral("CAR_SEHIR"), QStringLiteral("ANKARA"));
        session().slot<core::Formats>().TelFormat = QStringLiteral("(999) 999 99 99");
        // AKTAR2 is set to 'E' in each address so that a later save can be seen to clear it.
        // O'NEIL, with its quote doubled for SQL, is there to break any statement that pastes the
        // account into its text.
        for (const char *sql : {"INSERT INTO SEMT (SEMT, SEHIR) VALUES ('KIZILAY', 'ANKARA'), ('ALSANCAK', 'İZMİR')",
                                "INSERT INTO KARTADRES (KODU, ADRESKOD, ADRES, SEMT, SEHIR, AKTAR2) VALUES "
                                "('120.01', '1', 'Atatürk Bulvarı 1', 'KIZILAY', 'ANKARA', 'E'), "
                                "('120.01', '2', 'Ziya Gökalp Caddesi 5', 'KIZILAY', 'ANKARA', 'E'), "
                                "('120.02', '1', 'Kıbrıs Şehitleri Caddesi 3', 'ALSANCAK', 'İZMİR', 'E'), "
                                "('O''NEIL', '1', 'Tunalı Hilmi Caddesi 9', 'KIZILAY', 'ANKARA', 'E')"})
            db().exec(QString::fromUtf8(sql));
    }

    // Adds one right for user "7", the user whose number the event log test expects as well.
    void grant(const char *module, const char *action)
    {
        db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', :MODUL, :YETKIKODU, 'E')"),
                  {{QStringLiteral("MODUL"), QLatin1String(module)}, {QStringLiteral("YETKIKODU"), QLatin1String(action)}});
    }

    /// The card of an account's addresses on its list.
    QPointer<Tfkartadres> openList(const QString &kodu, QObject *sender = nullptr)
    {
        // An empty `kodu` opens the addresses of all accounts. `sender` is the object to be told
        // when the card closes; without it nobody is.
        return framework::kartadresAc(session(), {.cKodu = kodu, .SenderForm = sender});
    }

    /// The card on the entry page of the address `adresKod` of its list.
    static void enter(Tfkartadres &card, const QString &adresKod)
    {
        // The list must stand on the address first, since the change of page loads the row the
        // list is on. A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(card.qry().locate(QStringLiteral("ADRESKOD"), adresKod));
        ASSERT_TRUE(card.SayfaGec(card.TabSheet1, false));
        ASSERT_EQ(card.table().state(), Dataset::State::Edit);
    }

    static platform::Field &field(const Tfkartadres &card, const char *name)
    {
        return card.table().fieldByName(QLatin1String(name));
    }

    // Reads the database and not the card's own rows, so it proves that a save has arrived. Only
    // the column name is put into the text, as a name can't be bound. A missing row and an empty
    // value both give an empty string.
    QString stored(const char *column, const char *kodu, const char *adresKod)
    {
        return session()
            .DBConn.scalar(QStringLiteral("SELECT %1 FROM KARTADRES WHERE KODU = :K AND ADRESKOD = :A").arg(QLatin1String(column)),
                           {{QStringLiteral("K"), QLatin1String(kodu)}, {QStringLiteral("A"), QLatin1String(adresKod)}})
            .toString();
    }

    static void closeAndDelete(QPointer<Tfkartadres> &card)
    {
        card->close();
        // A deferred deletion normally waits for the event loop. Sending it here destroys the card
        // at once, so the pointer turns null and the checks after it see the finished close.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One entry for each request to open a neighbourhood card; tests that compare it clear it
    // before each case.
    QStringList neighbourhoodCards;
    QTemporaryDir m_system;
};

TEST_P(KartAdres, ADefaultOpensTheAccountsAddressesOnANewRowWithBothFilled)
{
    AccountCard account;
    // The defaults come in the order address number, account. The last argument is the form that
    // the card reports to when it closes.
    core::TanimFormuAc(session(), QStringLiteral("KARTADRES"), platform::SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("120.01")),
                       {QStringLiteral("3"), QStringLiteral("120.01")}, QString(), &account);
    QPointer<Tfkartadres> card;
    // The card is picked out of the application's windows, as the opener is called here without
    // using a result.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<Tfkartadres *>(window))
            card = found;
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Adresler"));
    EXPECT_FALSE(card->PageControl1->isTabVisible(0)) << "a new address alone";
    EXPECT_EQ(card->table().state(), Dataset::State::Insert);
    EXPECT_EQ(field(*card, "KODU").asString(), QStringLiteral("120.01"));
    EXPECT_EQ(field(*card, "ADRESKOD").asString(), QStringLiteral("3"));
    // Not among the defaults passed in: it comes from the firm's CAR_SEHIR parameter.
    EXPECT_EQ(field(*card, "SEHIR").asString(), QStringLiteral("ANKARA"));
    // The telephone fields take the firm's format; typed, the number keeps it.
    int masked = 0;
    QHash<QString, framework::DbEdit *> edits;
    // Searched as `QLineEdit` and then narrowed, so plain line edits without a data field are
    // passed over.
    for (auto *line : card->findChildren<QLineEdit *>()) {
        auto *edit = dynamic_cast<framework::DbEdit *>(line);
        if (!edit)
            continue;
        const QString name = edit->link().fieldName();
        const bool isTelephone =
            QStringList{QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"), QStringLiteral("FAX"), QStringLiteral("CEPTEL")}
                .contains(name);
        // The other fields must have no mask at all, hence the empty string for them.
        EXPECT_EQ(edit->inputMask(), isTelephone ? QStringLiteral("(000) 000 00 00;_") : QString()) << qPrintable(name);
        masked += isTelephone;
        edits.insert(name, edit);
    }
    // Without this count the loop would also pass if the telephone fields were not found.
    EXPECT_EQ(masked, 4);
    framework::DbEdit *telephone = edits.value(QStringLiteral("TELEFON"));
    ASSERT_NE(telephone, nullptr);
    // Only the digits are typed; the mask adds the brackets and spaces.
    QTest::keyClicks(telephone, QStringLiteral("3125551234"));
    // Emitted by hand because the focus never leaves the edit in the test; the signal makes the
    // edit write its text to the field.
    Q_EMIT telephone->editingFinished();
    EXPECT_EQ(field(*card, "TELEFON").asString(), QStringLiteral("(312) 555 12 34"));
    // Typed and erased, a number is none: the mask's literals are not kept.
    framework::DbEdit *second = edits.value(QStringLiteral("TELEFON2"));
    ASSERT_NE(second, nullptr);
    QTest::keyClicks(second, QStringLiteral("31"));
    second->selectAll();
    QTest::keyClick(second, Qt::Key_Backspace);
    Q_EMIT second->editingFinished();
    EXPECT_FALSE(field(*card, "TELEFON2").asString().isEmpty()) << "the edit gives the literals";
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(stored("SEHIR", "120.01", "3"), QStringLiteral("ANKARA"));
    EXPECT_EQ(stored("TELEFON", "120.01", "3"), QStringLiteral("(312) 555 12 34"));
    // The field still held the mask's brackets and spaces just before, so it is the save that
    // turns them into an empty value.
    EXPECT_EQ(stored("TELEFON2", "120.01", "3"), QString());
    closeAndDelete(card);
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(account.refreshed, 1);
    EXPECT_EQ(account.located, QStringLiteral("3"));
}

TEST_P(KartAdres, TheListHoldsTheAccountsAddressesOnly)
{
    // The empty account stands for no restriction and lists all 4 seeded addresses.
    const struct
    {
        const char *kodu;
        int rows;
    } cases[] = {{"120.01", 2}, {"120.02", 1}, {"O'NEIL", 1}, {"", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kodu);
        QPointer<Tfkartadres> card = openList(QString::fromUtf8(c.kodu));
        ASSERT_FALSE(card.isNull());
        EXPECT_EQ(card->qry().recordCount(), c.rows);
        EXPECT_EQ(card->table().recordCount(), c.rows);
        // The account must reach the query as a bound value and not as part of its text. Any
        // string contains the empty one, so the second condition exempts the case without an
        // account.
        EXPECT_FALSE(card->csorgu.sql().contains(QLatin1String(c.kodu)) && *c.kodu) << "the account is bound";
        closeAndDelete(card);
    }

    // An account without addresses yet takes a new one.
    QPointer<Tfkartadres> card = openList(QStringLiteral("120.09"));
    // An empty list gives the card no row to copy the account from; the new row must take it from
    // the value the card was opened with.
    EXPECT_EQ(card->qry().recordCount(), 0);
    messages.clear();
    ASSERT_TRUE(run([&] { card->btnyeniClick(); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_EQ(card->table().state(), Dataset::State::Insert);
    EXPECT_EQ(field(*card, "KODU").asString(), QStringLiteral("120.09"));
    field(*card, "ADRESKOD").setValue(QStringLiteral("1"));
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    // The list started with 0 rows, so the 1 shows that a save also reloads it.
    EXPECT_EQ(card->qry().recordCount(), 1);
    closeAndDelete(card);
}

TEST_P(KartAdres, ASaveNeedsTheAccountAndANeighbourhoodOfTheRowsCity)
{
    QPointer<Tfkartadres> card = openList(QStringLiteral("120.01"));
    enter(*card, QStringLiteral("2"));
    // The cases run on one card, one after the other, and their order matters. The four refused
    // saves come first, while AKTAR2 still has its seeded mark; after the first successful save
    // the mark stays empty, and a refused case placed later would fail that check.
    const struct
    {
        const char *what;
        const char *semt;
        const char *sehir;
        int answer; // 0: no question
        bool saved;
        const char *cardOpened;
        const char *warning;
    } cases[] = {
        {"a neighbourhood of another city, no", "ALSANCAK", "ANKARA", Hayir, false, nullptr, nullptr},
        {"a neighbourhood of another city, yes", "ALSANCAK", "ANKARA", Evet, false, "new ALSANCAK;ANKARA", nullptr},
        {"a neighbourhood without a city, yes", "KIZILAY", "", Evet, false, nullptr, "Şehir girilmemiş"},
        {"an unknown neighbourhood, yes", "BAHÇELİEVLER", "ANKARA", Evet, false, "new BAHÇELİEVLER;ANKARA", nullptr},
        {"no neighbourhood", "", "", 0, true, nullptr, nullptr},
        {"a neighbourhood of its city", "KIZILAY", "ANKARA", 0, true, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        neighbourhoodCards.clear();
        if (c.answer)
            messages.answer(c.answer);
        // A refused save leaves the row in editing, while a successful one ends it, so only the
        // latter needs a new edit.
        if (!card->table().isEditing())
            card->table().edit();
        // The case's name is written as the address, so the stored text tells whether this very
        // save went through.
        field(*card, "ADRES").setValue(QString::fromUtf8(c.what));
        field(*card, "SEMT").setValue(QString::fromUtf8(c.semt));
        field(*card, "SEHIR").setValue(QString::fromUtf8(c.sehir));
        EXPECT_EQ(run([&] { card->btnpostClick(); }), c.saved) << qPrintable(messages.lastText());
        EXPECT_EQ(stored("ADRES", "120.01", "2") == QString::fromUtf8(c.what), c.saved);
        EXPECT_EQ(stored("AKTAR2", "120.01", "2").isEmpty(), c.saved) << "a save clears the transfer mark";
        // A card is asked for only after a yes with a city given. KIZILAY without a city also gets
        // a yes, but ends in a warning instead.
        EXPECT_EQ(neighbourhoodCards, c.cardOpened ? QStringList{QString::fromUtf8(c.cardOpened)} : QStringList());
        // The question comes before the warning. The whole list is compared, so an extra message
        // fails the case too.
        QStringList expected;
        if (c.answer)
            expected << QString::fromUtf8(c.semt) + Question;
        if (c.warning)
            expected << QString::fromUtf8(c.warning);
        QStringList shown;
        for (const auto &m : messages.shown())
            shown << m.text;
        EXPECT_EQ(shown, expected);
    }
    closeAndDelete(card);

    // An address without its account.
    QPointer<Tfkartadres> loose = openList(QString());
    // Opened without an account, the new row has no KODU to take over, and the save must stop even
    // though the address number is filled.
    ASSERT_TRUE(run([&] { loose->btnyeniClick(); }));
    field(*loose, "ADRESKOD").setValue(QStringLiteral("9"));
    messages.clear();
    EXPECT_FALSE(run([&] { loose->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi"));
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM KARTADRES WHERE ADRESKOD = '9'")).toInt(), 0);
    closeAndDelete(loose);
}

TEST_P(KartAdres, DeletingAnAddressWritesOneEventLogRow)
{
    QPointer<Tfkartadres> card = openList(QStringLiteral("120.01"));
    enter(*card, QStringLiteral("2"));
    // Prepared before the click, because the deletion asks for confirmation while the button's
    // handler runs.
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(stored("ADRESKOD", "120.01", "2"), QString());
    platform::Query q(session().DBConn, QStringLiteral("SELECT DOSYA, TIP, XWHERE, BILGI, KULNO FROM LOGBILGI"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("DOSYA")), QStringLiteral("KARTADRES"));
    EXPECT_EQ(q.text(QStringLiteral("TIP")), QStringLiteral("D"));
    EXPECT_EQ(q.text(QStringLiteral("XWHERE")), QStringLiteral("KODU='120.01' AND ADRESKOD='2'"));
    EXPECT_EQ(q.text(QStringLiteral("BILGI")), QStringLiteral(",Müş.K: 120.01,Ad.No: 2"));
    EXPECT_EQ(q.text(QStringLiteral("KULNO")), QStringLiteral("7"));
    // Together with the first `next`, this shows that exactly one row was logged.
    EXPECT_FALSE(q.next());
    closeAndDelete(card);
}

TEST_P(KartAdres, AnAddressDeletedMeanwhileIsRefusedAndTheListRefreshed)
{
    QPointer<Tfkartadres> card = openList(QStringLiteral("120.01"));
    ASSERT_TRUE(card->qry().locate(QStringLiteral("ADRESKOD"), QStringLiteral("2")));
    // Deleted past the card, after its list was loaded, so the list still shows a row that the
    // database no longer has.
    db().exec(QStringLiteral("DELETE FROM KARTADRES WHERE KODU = '120.01' AND ADRESKOD = '2'"));
    messages.clear();
    EXPECT_FALSE(run([&] { card->SayfaGec(card->TabSheet1, false); }));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."));
    // The card stays on the list page; the next check finds the list down from 2 rows to 1, so the
    // refusal has reloaded it.
    EXPECT_EQ(card->PageControl1->currentWidget(), card->TabSheet2);
    EXPECT_EQ(card->qry().recordCount(), 1);
    EXPECT_NE(card->table().state(), Dataset::State::Edit);

    // The other address of the account, found by both its key values.
    enter(*card, QStringLiteral("1"));
    // 120.02 and O'NEIL have an address 1 as well, so a search by the address number alone could
    // bring up another account's row.
    EXPECT_EQ(field(*card, "KODU").asString(), QStringLiteral("120.01"));
    EXPECT_EQ(field(*card, "ADRES").asString(), QStringLiteral("Atatürk Bulvarı 1"));
    closeAndDelete(card);
}

TEST_P(KartAdres, ClosingRefreshesTheAddressListOfTheFormThatOpenedIt)
{
    AccountCard account;
    // A child of the account card; the card has to find the address list's owner by going up from
    // the sender.
    auto *addressField = new QLineEdit(&account);
    const struct
    {
        const char *what;
        QObject *sender;
        bool failing;
        int refreshed;
    } cases[] = {
        {"the account card", &account, false, 1},
        {"a field of the account card", addressField, false, 1},
        {"an account card whose list fails", &account, true, 1},
        {"no form", nullptr, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The same account card serves all cases, so its records are reset before each.
        account.refreshed = 0;
        account.located.clear();
        account.failing = c.failing;
        QPointer<Tfkartadres> card = openList(QStringLiteral("120.01"), c.sender);
        enter(*card, QStringLiteral("2"));
        closeAndDelete(card);
        EXPECT_TRUE(card.isNull()) << "the card closes";
        EXPECT_EQ(account.refreshed, c.refreshed);
        // The address located is the one the card was on, number 2. When the refresh throws,
        // nothing is located, yet the card must still close.
        EXPECT_EQ(account.located, c.refreshed && !c.failing ? QStringLiteral("2") : QString());
    }
}

VEXA_INSTANTIATE_BACKENDS(KartAdres);

TEST(TelephoneFormat, BecomesTheInputMaskOfTheSameEntry)
{
    // Digits swap their meaning: in a Qt mask 9 demands a digit and 0 permits one, so "+90"
    // becomes "+09". The last part of a format, such as "*", stays as the blank character, with
    // "_" where none is given. Letters that Qt would read as mask characters, like x, D and h, are
    // escaped to remain literals. An empty format gives no mask, not a lone ";_".
    const struct
    {
        const char *format;
        const char *mask;
    } cases[] = {
        {"(999) 999 99 99", "(000) 000 00 00;_"},
        {"!\\(000\\) 000-00-00;1;*", "\\(999\\) 999-99-99;*"},
        {"+90 000 0000000;0;_", "+09 999 9999999;_"},
        {">LL<ll<>cC_#", ">AA<aa!xX #;_"},
        {"999 x 99 (Dh)", "000 \\x 00 (\\D\\h);_"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(framework::inputMaskOf(QString::fromUtf8(c.format)), QString::fromUtf8(c.mask)) << c.format;
}

} // namespace
