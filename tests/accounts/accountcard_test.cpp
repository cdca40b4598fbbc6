/*
 * Drives the account card window Tfcarikart2 against a real database, from opening a card to the
 * rows its save leaves behind. A test first stores the cards, codes and parameters it needs, opens
 * a card through the fixture, changes fields of its dataset and presses the save button. It then
 * checks the last message shown and the stored rows. Questions the save asks are answered by a
 * scripted message service, so an answer has to be queued before the save runs. The suite is
 * parameterised and runs once for each instantiated backend.
 */
#include "accounts/card/accountcardservice.h"
#include "accounts/accountsmessages.h"
#include "tests/accounts/accountcardtest.h"

#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using accounts::Tfcarikart2;

namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own, which the
// instantiation at the end refers to.
class AccountCard : public vexa::testing::AccountCardTest
{
};

// The number does not follow the typed prefix: "AB-" becomes AB-121, one more than the stored 120,
// although AB-7 is the only stored code starting with AB-. No card is saved between the cases, so
// 121 stays the next number throughout.
TEST_P(AccountCard, ACodeEndingInAHyphenTakesTheNextNumberOfTheStoredCodes)
{
    for (const char *kodu : {"120", "AB-7", "X-12A"})
        insertCard(QLatin1String(kodu), QStringLiteral("Firma"));
    struct Case
    {
        const char *typed;
        // Value of the CAR_NO parameter, which limits the length of a numbered code. With 7,
        // ABC-121 just fits; with 6, ABCDE-121 has 9 characters, so the field ends up empty and a
        // warning appears. An empty value sets no limit here.
        const char *carNo;
        const char *expected;
        // Null means that no message may have appeared at all.
        const char *warning;
    };
    const Case cases[] = {
        {"-", "", "121", nullptr},
        {" AB- ", "", "AB-121", nullptr},
        {"AB-5", "", "AB-5", nullptr},
        {"ABC", "", "ABC", nullptr},
        // A code as long as the field is left as it is.
        {"ABCDEFGHIJKLMNOPQRS-", "", "ABCDEFGHIJKLMNOPQRS-", nullptr},
        {"ABC-", "7", "ABC-121", nullptr},
        {"ABCDE-", "6", "", "Normalden büyük cari kod oluştu, kontrol ediniz\r\n\r\nABCDE-121"},
        {"AB-", "6", "AB-121", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        setParameter(QStringLiteral("CAR_NO"), QLatin1String(c.carNo));
        const auto card = openNew();
        ASSERT_NE(card, nullptr);
        // Opening the card may already have left a message, and only what the typed code causes is
        // compared.
        messages.clear();
        card->dSet.fieldByName(QStringLiteral("KODU")).setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString().trimmed(), QString::fromUtf8(c.expected));
        EXPECT_EQ(messages.lastText(), c.warning ? QString::fromUtf8(c.warning) : QString());
    }
}

// The code comes in with the opening call instead of being typed, and must still pass through the
// numbering: M-41 is stored, so "M-" turns into M-42.
TEST_P(AccountCard, ADefaultCodeOfALookupIsNumberedLikeATypedOne)
{
    insertCard(QStringLiteral("M-41"), QStringLiteral("Firma"));
    const Card card = open({.lyeni = true, .cDefDeger = QStringLiteral("M-")});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("M-42"));
}

TEST_P(AccountCard, ANewCardStartsFromTheFirmsDefaultsAndAContactFromItsParent)
{
    setParameter(QStringLiteral("CAR_SEHIR"), QStringLiteral("İZMİR"));
    setParameter(QStringLiteral("CAR_ULKE"), QStringLiteral("TÜRKİYE"));
    setParameter(QStringLiteral("YETKIKODUOTM"), QStringLiteral("E"));
    // Y2 is inserted before Y1 and the new card is expected to get Y1, so taking the first
    // inserted row would fail the test. '7' is the user the session runs as, the same one the save
    // stamps on a card.
    for (const char *code : {"Y2", "Y1"})
        db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', :Y)"), {{QStringLiteral("Y"), QLatin1String(code)}});
    // The parent's city differs from the CAR_SEHIR parameter on purpose: the contact below must
    // show ANKARA, which proves that the parent's value wins over the firm's default.
    insertCard(QStringLiteral("K001"), QStringLiteral("Ana Firma"),
               {{QStringLiteral("ADRES"), QStringLiteral("Liman Cad. 4")},
                {QStringLiteral("SEHIR"), QStringLiteral("ANKARA")},
                {QStringLiteral("POSKODU"), QStringLiteral("06100")},
                {QStringLiteral("TELEFON"), QStringLiteral("0312 444 55 66")}});

    const auto customer = openNew();
    ASSERT_NE(customer, nullptr);
    const auto value = [](Tfcarikart2 &card, const char *field) { return card.dSet.fieldByName(QLatin1String(field)).asString(); };
    EXPECT_EQ(value(*customer, "CKP"), QStringLiteral("K"));
    EXPECT_EQ(value(*customer, "SEHIR"), QStringLiteral("İZMİR"));
    EXPECT_EQ(value(*customer, "ULKE"), QStringLiteral("TÜRKİYE"));
    EXPECT_EQ(value(*customer, "YETKIKODU"), QStringLiteral("Y1"));
    EXPECT_EQ(value(*customer, "RISKSIPISLEM"), QStringLiteral("0"));
    EXPECT_EQ(value(*customer, "SEVKENGEL"), QStringLiteral("H"));
    EXPECT_EQ(value(*customer, "CMD"), QStringLiteral("T"));
    EXPECT_EQ(value(*customer, "PERIYOD"), QStringLiteral("Gün"));
    EXPECT_EQ(value(*customer, "TVIP"), QStringLiteral("H"));

    const Card contact = open({.cCKP = QStringLiteral("Y"), .lyeni = true, .cUstKodu = QStringLiteral("K001")});
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(value(*contact, "CKP"), QStringLiteral("Y"));
    EXPECT_EQ(value(*contact, "USTKODU"), QStringLiteral("K001"));
    EXPECT_EQ(value(*contact, "ADRES"), QStringLiteral("Liman Cad. 4"));
    EXPECT_EQ(value(*contact, "SEHIR"), QStringLiteral("ANKARA"));
    EXPECT_EQ(value(*contact, "POSKODU"), QStringLiteral("06100"));
    // The parent's phone arrives as the contact's second number, and the contact's own TELEFON
    // stays empty.
    EXPECT_EQ(value(*contact, "TELEFON2"), QStringLiteral("0312 444 55 66"));
    EXPECT_EQ(value(*contact, "TELEFON"), QString());
    EXPECT_EQ(value(*contact, "XYFIRMA"), QStringLiteral("Ana Firma"));
}

/// One card that fails at one step of the save, with what the user sees
/// last; the card is never written.
struct Refusal
{
    // Put into the failure output by SCOPED_TRACE, to tell which case broke.
    const char *name;
    // Runs on a card that is already filled in well enough to save, so the one thing it changes is
    // what stops the save. A case that leads to a question queues its answer here too.
    std::function<void(vexa::testing::AccountCardTest &, Tfcarikart2 &, core::ScriptedMessages &)> prepare;
    // Compared with the last message in full, line breaks included.
    QString message;
};

// K001 holds the values that the duplicate cases collide with. S1 and ANKARA are stored so that
// the base card and the question cases get past the checks of those codes and fail only where
// intended.
TEST_P(AccountCard, EachCheckOfASaveStopsItWithItsMessage)
{
    insertCard(QStringLiteral("K001"), QStringLiteral("Var Olan"),
               {{QStringLiteral("FAX"), QStringLiteral("0212 555 66 77")},
                {QStringLiteral("VNUMARA"), QStringLiteral("1234567890")},
                {QStringLiteral("EMAIL"), QStringLiteral("info@varolan.com")},
                {QStringLiteral("KIMLIKNO"), QStringLiteral("11111111110")},
                {QStringLiteral("SAPKODU"), QStringLiteral("SAP-1")}});
    insertCode(QStringLiteral("SORUKOD"), QStringLiteral("S1"));
    db().exec(QStringLiteral("INSERT INTO SEHIR (SEHIR) VALUES ('ANKARA')"));
    using T = vexa::testing::AccountCardTest;
    // The inner lambda copies the two pointers, so it outlives this call; they point to string
    // literals, which last as long as the program.
    const auto field = [](const char *name, const char *value) {
        return [=](T &, Tfcarikart2 &card, core::ScriptedMessages &) {
            card.dSet.fieldByName(QLatin1String(name)).setValue(QString::fromUtf8(value));
        };
    };
    // For checks that ask instead of refusing outright. The answer is queued before the save, and
    // a No must stop it just as a plain refusal does.
    const auto answered = [](const char *name, const char *value, int answer) {
        return [=](T &, Tfcarikart2 &card, core::ScriptedMessages &m) {
            card.dSet.fieldByName(QLatin1String(name)).setValue(QString::fromUtf8(value));
            m.answer(answer);
        };
    };
    // Several cases sit right at a limit. A discount of 99.01 is refused, while the next test
    // saves 99. The mobile 5321234567 with its 10 digits is too short, while 0212 555 66 77 with
    // 11 passes. The mobile case also shows that a number is looked for in other phone fields,
    // since K001 has it as its fax.
    const Refusal cases[] = {
        {"authorisation code", field("YETKIKODU", "GIZLI"), "Bu işlemi yapmaya yetkiniz yoktur"},
        {"district", answered("SEMT", "YOKSEMT", Hayir), "YOKSEMT\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"county", answered("ILCE", "YOKILCE", Hayir), "YOKILCE\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"city", answered("SEHIR", "YOKSEHIR", Hayir), "YOKSEHIR\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"village", answered("KOY", "YOKKOY", Hayir), "YOKKOY\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"discount over 99", field("CISK", "99.01"), accounts::messages::FixDiscounts},
        {"negative third discount", field("CISK3", "-1"), accounts::messages::FixDiscounts},
        {"VAT", field("KDV", " 8a "), accounts::messages::WrongTaxInformation},
        {"short phone", field("TELEFON", "212 555 12 3"), accounts::messages::PhoneIncomplete},
        {"short second mobile", field("CEPTEL2", "5321234567"), accounts::messages::PhoneIncomplete},
        {"mobile is another card's fax", answered("CEPTEL", "0212 555 66 77", Hayir),
         "Telefon bilgisi \"K001\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"tax number", answered("VNUMARA", "1234567890", Hayir),
         "Vergi numarası \"K001\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"malformed e-mail", field("EMAIL2", "info@firma"), accounts::messages::CheckEmail},
        {"second e-mail is another card's", answered("EMAIL2", "info@varolan.com", Hayir),
         "Email \"K001\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"identity number", answered("KIMLIKNO", "11111111110", Hayir),
         "Kimlik numarası \"K001\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"ERP code", answered("SAPKODU", "SAP-1", Hayir),
         "\"SAP-1\" kodu \"K001\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"question answer", [](T &, Tfcarikart2 &card, core::ScriptedMessages &) { T::addQuestion(card, QStringLiteral("S1"), QStringLiteral("X")); },
         accounts::messages::UseYesOrNo},
        {"question code", [](T &, Tfcarikart2 &card, core::ScriptedMessages &m) {
             // The answer E is valid here, so it is the unknown code S9 that stops the save. The
             // case above is the reverse: a stored code with an answer that is neither yes nor no.
             T::addQuestion(card, QStringLiteral("S9"), QStringLiteral("E"));
             m.answer(Hayir);
         },
         "S9\n\n Kod bulunamadı. Yeni Kayıt?"},
        {"slash in a new code", field("KODU", "A/1"), accounts::messages::NoSlashesInCode},
        {"control character in a new code", field("KODU", "A\t1"), accounts::messages::NoSlashesInCode},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = openNew();
        ASSERT_NE(card, nullptr);
        set(*card, QStringLiteral("KODU"), QStringLiteral("K100"));
        set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Firma"));
        set(*card, QStringLiteral("SEHIR"), QStringLiteral("ANKARA"));
        // Has to come after the base values are set and before `prepare`, so that only messages of
        // the save itself are compared.
        messages.clear();
        c.prepare(*this, *card, messages);
        // Read again instead of assuming K100, because the last two cases replace the code.
        const QString kodu = card->dSet.fieldByName(QStringLiteral("KODU")).asString();
        EXPECT_FALSE(run([&] { card->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(cards(kodu), 0);
        // The card is still a new record being entered, so the user can correct the field and save
        // again.
        EXPECT_EQ(card->dSet.state(), platform::Dataset::State::Insert);
    }
}

// The accepted counterpart of the refusals. The mobile number is the fax of K001, which raises the
// duplicate question, and a Yes lets the save go on. The code is entered with blanks around it and
// must be found as K100.
TEST_P(AccountCard, ASavedCardCarriesItsStampsAndItsListsAndAYesSavesADuplicate)
{
    insertCard(QStringLiteral("K001"), QStringLiteral("Var Olan"), {{QStringLiteral("FAX"), QStringLiteral("0212 555 66 77")}});
    insertCode(QStringLiteral("SORUKOD"), QStringLiteral("S1"));
    const auto card = openNew();
    ASSERT_NE(card, nullptr);
    set(*card, QStringLiteral("KODU"), QStringLiteral("  K100 "));
    set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Firma"));
    set(*card, QStringLiteral("CISK"), 99);
    set(*card, QStringLiteral("KDV"), QStringLiteral("18"));
    set(*card, QStringLiteral("CEPTEL"), QStringLiteral("0212 555 66 77"));
    set(*card, QStringLiteral("AKTAR"), QStringLiteral("E"));
    addQuestion(*card, QStringLiteral("S1"), QStringLiteral("E"));
    // A question without a code; the save has to drop it instead of refusing the card.
    addQuestion(*card, QString(), QStringLiteral("H"));
    // The sector is added to a list in memory, and the save is what writes it to KARTSEKTOR.
    platform::MemoryDataset &sectors = card->sideLists().tmpKartSektor;
    sectors.append();
    sectors.fieldByName(QStringLiteral("SEKTORKOD")).setValue(QStringLiteral("GIDA"));
    sectors.post();
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());

    platform::Query row(db(), QStringLiteral("SELECT * FROM KART WHERE KODU = 'K100'"));
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(QStringLiteral("RECINSUSER")), QStringLiteral("7"));
    EXPECT_FALSE(row.value(QStringLiteral("RECINSTAR")).isNull());
    // A new card gets the insert stamp only; the update stamp belongs to later saves.
    EXPECT_TRUE(row.value(QStringLiteral("RECUPDUSER")).isNull());
    // AKTAR was set to "E" on the card, yet the stored row must have it empty.
    EXPECT_TRUE(row.value(QStringLiteral("AKTAR")).isNull());
    EXPECT_EQ(row.text(QStringLiteral("CKP")), QStringLiteral("K"));
    // Only the question with its code is kept.
    EXPECT_EQ(rowsOf(QStringLiteral("KARTSORU"), QStringLiteral("KODU"), QStringLiteral("K100")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("KARTSEKTOR"), QStringLiteral("KODU"), QStringLiteral("K100")), 1);
    // The history keeps the new card.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART_LOG WHERE KODU = 'K100' AND LOGTIP = 'I'")), 1);
}

// The sector and product rows are stored directly and never touched through the card. Exactly one
// row must remain in each table, so a save that wiped the lists or wrote them a second time would
// fail.
TEST_P(AccountCard, ASaveOfAnExistingCardKeepsTheListsItDidNotShowAndStampsTheUpdate)
{
    insertCard(QStringLiteral("K001"), QStringLiteral("Eski Ad"));
    db().exec(QStringLiteral("INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES ('K001', 'GIDA')"));
    db().exec(QStringLiteral("INSERT INTO KARTPAZURUN (KODU, PURUNKOD) VALUES ('K001', 'P1')"));
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    // An existing card opens ready for editing, so the test does not have to call edit() first.
    ASSERT_TRUE(card->dSet.isEditing());
    set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Ad"));
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU = 'K001'")), QStringLiteral("Yeni Ad"));
    EXPECT_EQ(text(QStringLiteral("SELECT RECUPDUSER FROM KART WHERE KODU = 'K001'")), QStringLiteral("7"));
    EXPECT_EQ(rowsOf(QStringLiteral("KARTSEKTOR"), QStringLiteral("KODU"), QStringLiteral("K001")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("KARTPAZURUN"), QStringLiteral("KODU"), QStringLiteral("K001")), 1);
}

TEST_P(AccountCard, AFailingQuestionRowRollsTheWholeSaveBack)
{
    insertCard(QStringLiteral("K001"), QStringLiteral("Eski Ad"));
    insertCode(QStringLiteral("SORUKOD"), QStringLiteral("S1"));
    insertCode(QStringLiteral("SORUKOD"), QStringLiteral("S2"));
    // The answer stored beforehand. It must still be there after the failed save, which also
    // covers a save that deletes the old rows before writing the new ones.
    db().exec(QStringLiteral("INSERT INTO KARTSORU (KODU, SORUKOD) VALUES ('K001', 'S1')"));
    // The firm's table refuses a question answered twice.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX UX_KARTSORU_TEST ON KARTSORU (KODU, SORUKOD)"));
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    set(*card, QStringLiteral("FIRMA"), QStringLiteral("Yeni Ad"));
    addQuestion(*card, QStringLiteral("S2"), QStringLiteral("E"));
    // The second S2 row breaks the unique index. It fails in the middle of the save, after the
    // checks have passed, which is what makes the rollback visible.
    addQuestion(*card, QStringLiteral("S2"), QStringLiteral("H"));
    EXPECT_FALSE(run([&] { card->btnpostClick(); }));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt işlemi tamamlanamadı"))) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU = 'K001'")), QStringLiteral("Eski Ad"));
    // Together with the count below, this shows that S1 is the only row: neither S2 row stayed,
    // and the first one was undone as well.
    EXPECT_EQ(text(QStringLiteral("SELECT SORUKOD FROM KARTSORU WHERE KODU = 'K001'")), QStringLiteral("S1"));
    EXPECT_EQ(rowsOf(QStringLiteral("KARTSORU"), QStringLiteral("KODU"), QStringLiteral("K001")), 1);
    // The card stays in edit after the failure, so the entries are not lost and the save can be
    // tried again.
    EXPECT_TRUE(card->dSet.isEditing());
}

} // namespace

// The tests of a TEST_P suite run only when it is instantiated, so without this line none of the
// above would be executed.
VEXA_INSTANTIATE_BACKENDS(AccountCard);
