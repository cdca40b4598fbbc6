/*
 * Runs an account card through deletion, opening by code and kind, and closing, and compares what
 * the database and the messages hold afterwards. The fixture seeds two accounts through the shared
 * db(); a test then opens a card, queues its answers in `messages`, triggers the button or close,
 * and reads the tables and the recorded texts back. Answers have to be queued before the click,
 * because the questions come up while run() is working. The last tests go in through the
 * registered openers and find the resulting window among the top-level widgets.
 */
#include "accounts/card/accountcardwatcher.h"
#include "accounts/accountsmessages.h"
#include "tests/accounts/accountcardtest.h"
#include "tests/support/screenshot.h"

#include "core/dictionary/definitionforms.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using accounts::Tfcarikart2;

namespace {

/// The account K001 ("Ana Firma") with one row in each table that lives
/// with it, and the other tables of the firm empty.
class AccountCardDelete : public vexa::testing::AccountCardTest
{
protected:
    void SetUp() override
    {
        AccountCardTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked for here;
        // otherwise the inserts below would run for a skipped test.
        if (IsSkipped())
            return;
        insertCard(QStringLiteral("K001"), QStringLiteral("Ana Firma"), {{QStringLiteral("CKP"), QStringLiteral("K")}});
        insertCard(QStringLiteral("K002"), QStringLiteral("Başka Firma"), {{QStringLiteral("CKP"), QStringLiteral("K")}});
        // The last row gives K002 the same sector GIDA as K001, so a deletion that matched the
        // sector instead of the account would show up as a missing row of K002.
        for (const char *sql : {"INSERT INTO KARTSORU (KODU, SORUKOD) VALUES ('K001', 'S1')",
                                "INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES ('K001', 'GIDA')",
                                "INSERT INTO KARTPAZURUN (KODU, PURUNKOD) VALUES ('K001', 'P1')",
                                "INSERT INTO KARTADRES (KODU, ADRESKOD) VALUES ('K001', '1')",
                                "INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('K001', '000', 'Not')",
                                "INSERT INTO BELGE (DOCNO, DOCNAME, KODU) VALUES (1, 'sozlesme.pdf', 'K001')",
                                "INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES ('K002', 'GIDA')"})
            db().exec(QLatin1String(sql));
    }

    /// Deletes K001 from its card, answering the two questions.
    bool erase(int documentsAnswer)
    {
        const auto card = openOn(QStringLiteral("K001"));
        // Returning false lets the caller's ASSERT_TRUE print the last message, which tells why
        // the card did not open.
        if (!card)
            return false;
        // Drops whatever opening the card has reported, so that the texts read afterwards are
        // those of the deletion alone.
        messages.clear();
        // Answers are used up in the order of the questions: this one goes to "Kayıt silinecek?",
        // the next to the question about the document links.
        messages.answer(Evet);
        messages.answer(documentsAnswer);
        return run([&] { card->btniptalClick(); });
    }

    // Builds one "TABLE n" text per table, for example "KARTSORU 1" right after SetUp, so a failed
    // comparison names the table that differs. NOTYAZ is counted apart because it keeps the
    // account in YAZIKODU instead of KODU.
    QStringList sideRowCounts()
    {
        QStringList counts;
        for (const char *table : {"KARTSORU", "KARTSEKTOR", "KARTPAZURUN", "KARTADRES", "BELGE"})
            counts << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(rowsOf(QLatin1String(table), QStringLiteral("KODU"), QStringLiteral("K001")));
        counts << QStringLiteral("NOTYAZ %1").arg(rowsOf(QStringLiteral("NOTYAZ"), QStringLiteral("YAZIKODU"), QStringLiteral("K001")));
        return counts;
    }
};

// One reason to refuse the deletion: `setup` is the single statement that creates it, `warning`
// the text the user must see last.
struct Guarded
{
    const char *name;
    const char *setup;
    const char *warning;
};

// The card must refuse while any one of the cases holds, and the refusal must leave the card row
// and the side rows as they were.
TEST_P(AccountCardDelete, EachTableThatStillHoldsTheAccountRefusesItsDeletion)
{
    // A table of another subsystem, described in the firm's dictionary.
    db().exec(QStringLiteral("INSERT INTO YDOSYAL (DOSYA, ADI, LOGDOSYA) VALUES ('TESTCARI', 'Test Kayıtları', 'H')"));
    db().exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, TIP, BOY, PDOSYA, PSAHA) VALUES ('TESTCARI', 1, 'NO', 'I', 4, NULL, NULL)"));
    // PDOSYA and PSAHA point the column CARI at KART.KODU. This entry is what ties TESTCARI to
    // accounts; the NO column above has no such link. The warning expected below starts with the
    // table's ADI, "Test Kayıtları".
    db().exec(QStringLiteral("INSERT INTO YSAHA (DOSYA, SIRA, SADI, TIP, BOY, PDOSYA, PSAHA) VALUES ('TESTCARI', 2, 'CARI', 'V', 20, 'KART', 'KODU')"));
    // The dictionary rows only describe the table; the case that inserts into it needs the table
    // itself.
    createTable(QStringLiteral("TESTCARI"), QStringLiteral("NO I 4 key, CARI V 20"));
    const Guarded cases[] = {
        {"a contact person", "INSERT INTO KART (KODU, FIRMA, CKP, USTKODU) VALUES ('Y1', 'Ayşe', 'Y', 'K001')",
         "Cari kart kişi kayıtları var!"},
        {"a movement", "INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR) VALUES (1, 'K001', 'B', 10)", "Cari hareket kayıtları var!"},
        {"a row of a marked table", "INSERT INTO TESTCARI (NO, CARI) VALUES (1, 'K001')", "Test Kayıtları kayıtları var!"},
        {"a paper", "INSERT INTO EVRAKT (REFNO, TARIH, KODU) VALUES (1, CURRENT_TIMESTAMP, 'K001')", "Evrak Takibi kayıtları var!"},
        {"a cash line", "INSERT INTO KASAH (KREFNO, KODU) VALUES (1, 'K001')", "Kasa Hareketleri kayıtları var!"},
        {"an account it serves", "UPDATE KART SET YETSER = 'K001' WHERE KODU = 'K002'", "Cari Kartlar kayıtları var!"},
    };
    // One snapshot serves all cases, since none of the setup statements writes to a table that is
    // counted here.
    const QStringList before = sideRowCounts();
    for (const Guarded &c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = openOn(QStringLiteral("K001"));
        ASSERT_NE(card, nullptr);
        // The blocking row arrives after the card is open, so the check has to look at the
        // database at the moment of deletion and cannot rest on what was loaded earlier.
        db().exec(QLatin1String(c.setup));
        messages.clear();
        // A single answer is enough: the refusal comes before the question about the documents.
        messages.answer(Evet);
        EXPECT_FALSE(run([&] { card->btniptalClick(); }));
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.warning));
        // Two messages are the confirmation and the warning; a third would mean that the documents
        // were asked about although the account stays.
        EXPECT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(cards(QStringLiteral("K001")), 1);
        EXPECT_EQ(sideRowCounts(), before);
        // The next case meets only its own row.
        for (const char *cleanup : {"DELETE FROM KART WHERE USTKODU = 'K001'", "DELETE FROM CARIHAR", "DELETE FROM TESTCARI",
                                    "DELETE FROM EVRAKT", "DELETE FROM KASAH", "UPDATE KART SET YETSER = NULL"})
            db().exec(QLatin1String(cleanup));
    }
}

// With No to the second question the BELGE row outlives its account, while the other side rows go
// without a question of their own.
TEST_P(AccountCardDelete, AFreeAccountGoesWithItsOwnRowsAndItsDocumentsOnlyWhenAsked)
{
    ASSERT_TRUE(erase(Hayir)) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), (QStringList{QStringLiteral("Kayıt silinecek?"), accounts::messages::DeleteDocumentLinks}));
    EXPECT_EQ(cards(QStringLiteral("K001")), 0);
    EXPECT_EQ(sideRowCounts(), (QStringList{QStringLiteral("KARTSORU 0"), QStringLiteral("KARTSEKTOR 0"), QStringLiteral("KARTPAZURUN 0"),
                                            QStringLiteral("KARTADRES 0"), QStringLiteral("BELGE 1"), QStringLiteral("NOTYAZ 0")}));
    // Another account keeps its rows.
    EXPECT_EQ(rowsOf(QStringLiteral("KARTSEKTOR"), QStringLiteral("KODU"), QStringLiteral("K002")), 1);
    // The deletion leaves its trace in two places: LOGBILGI names the account in BILGI and gives
    // the condition that found it in XWHERE, and KART_LOG has one row for K001 marked D.
    EXPECT_EQ(text(QStringLiteral("SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'KART' AND TIP = 'D'")), QStringLiteral(",Müş.K: K001"));
    EXPECT_EQ(text(QStringLiteral("SELECT XWHERE FROM LOGBILGI WHERE DOSYA = 'KART' AND TIP = 'D'")), QStringLiteral("KODU='K001'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KART_LOG WHERE KODU = 'K001' AND LOGTIP = 'D'")), 1);
}

// Counterpart of the test above: the same deletion with Yes to the second question, which takes
// the BELGE count from 1 to 0.
TEST_P(AccountCardDelete, AYesToTheDocumentsTakesTheAttachmentRowsToo)
{
    ASSERT_TRUE(erase(Evet)) << qPrintable(messages.lastText());
    EXPECT_EQ(rowsOf(QStringLiteral("BELGE"), QStringLiteral("KODU"), QStringLiteral("K001")), 0);
    EXPECT_EQ(cards(QStringLiteral("K001")), 0);
}

// An account the user may not see gives the same message as the code YOK, which does not exist, so
// the answer does not reveal that K002 is there.
TEST_P(AccountCardDelete, ACardOutsideTheUsersAuthorisationCodesIsNotFound)
{
    db().exec(QStringLiteral("UPDATE KART SET YETKIKODU = 'GIZLI' WHERE KODU = 'K002'"));
    EXPECT_EQ(openOn(QStringLiteral("K002")), nullptr);
    EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::CodeNotFound});
    EXPECT_EQ(openOn(QStringLiteral("YOK")), nullptr);
    EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::CodeNotFound});

    // Once GIZLI is listed for user 7 the same code opens without a message; the only thing
    // changed between the two attempts is this row.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'GIZLI')"));
    const auto card = openOn(QStringLiteral("K002"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("K002"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// SetUp supplies the two customers and this test adds one prospect and one contact person, so each
// kind has rows the other kinds must not show.
TEST_P(AccountCardDelete, TheKindChoosesScreenRightListAndWithItsFilterTheRows)
{
    insertCard(QStringLiteral("P001"), QStringLiteral("Aday"), {{QStringLiteral("CKP"), QStringLiteral("P")}});
    insertCard(QStringLiteral("Y001"), QStringLiteral("Kişi"), {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")}});
    // The contact case runs under M_CARI_KISILER, as its `cmodul` shows, and gets its rights here.
    grant(QStringLiteral("M_CARI_KISILER"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    struct Case
    {
        const char *kind;
        const char *objkod;
        const char *cmodul;
        const char *title;
        QStringList rows;
    };
    const Case cases[] = {
        {"P", "0320", "M_PZR_KART", "Aday Müşteri", {QStringLiteral("P001")}},
        {"Y", "0299", "M_CARI_KISILER", "Kişi Bilgileri", {QStringLiteral("Y001")}},
        {"K", "0300", "M_CARI_KART", "Cari Kart", {QStringLiteral("K001"), QStringLiteral("K002")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The filter flag narrows the card's own query to the kind: "P" must walk over P001 alone,
        // though four accounts are stored.
        const Card card = open({.cCKP = QLatin1String(c.kind), .lCkpFiltre = true});
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->objkod, QLatin1String(c.objkod));
        EXPECT_EQ(card->cmodul, QLatin1String(c.cmodul));
        EXPECT_EQ(card->windowTitle(), QString::fromUtf8(c.title));
        QStringList rows;
        for (card->qry().first(); !card->qry().eof(); card->qry().next())
            rows << card->qry().fieldByName(QStringLiteral("KODU")).asString();
        // Only the set of rows matters here, so sorting takes the query's order out of the
        // comparison.
        rows.sort();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_P(AccountCardDelete, InQueryModeTheFilterDialogTakesTheKindsCaptionAndItsCancelOpensNothing)
{
    QString title;
    // open() does not return while the modal dialog runs, so the timer is set first and fires
    // inside the dialog's event loop. There it reads the title and closes the dialog, which counts
    // as cancelling; without it the test would hang.
    QTimer::singleShot(0, qApp, [&title] {
        QWidget *dialog = QApplication::activeModalWidget();
        title = dialog->windowTitle();
        dialog->close();
    });
    EXPECT_EQ(open({.cCKP = QStringLiteral("P"), .lsorgu = true, .lCkpFiltre = true}), nullptr);
    EXPECT_EQ(title, QStringLiteral("Aday Müşteri Sorgu Ekranı"));
}

/// A window that opened a card and hears of its closing.
class Watcher final : public QWidget, public accounts::AccountCardWatcher
{
public:
    // Joins code and name into one text, such as "K001 Ana Firma", so one comparison checks both
    // values and the number of notifications.
    void accountCardClosed(const QString &kodu, const QString &firma) override { closed << kodu + QLatin1Char(' ') + firma; }
    QStringList closed;
};

// The openers are called through the registry and hand no card back, so the window is searched
// for. The first visible card wins, which is why a test deletes its card before it opens the next.
Tfcarikart2 *openedCard()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *card = dynamic_cast<Tfcarikart2 *>(widget); card && card->isVisible())
            return card;
    }
    return nullptr;
}

TEST_P(AccountCardDelete, TheRegisteredOpenersOpenTheCardAndItsClosingIsTold)
{
    Watcher watcher;
    core::OpenerCall call{.session = session(),
                          .lsorgu = false,
                          .lyeni = false,
                          .csorgu = platform::SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("K001")),
                          .cActivePage = QStringLiteral("1"),
                          .sender = &watcher,
                          .extras = {{QStringLiteral("cCKP"), QStringLiteral("K")}}};
    session().registry().part<core::FormOpeners>().open(QStringLiteral("carikart2Ac"), call);
    // QPointer turns null if closing already destroys the card; the delete further down then does
    // nothing.
    QPointer<Tfcarikart2> card = openedCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("K001"));
    card->close();
    // The watcher is checked straight after close() without processing events, so the notification
    // has to come from within the close itself.
    EXPECT_EQ(watcher.closed, QStringList{QStringLiteral("K001 Ana Firma")});
    delete card.data();

    // A contact code that is missing opens a new contact person under its account.
    core::TanimFormuAc(session(), QStringLiteral("KARTYETKILI"), {}, {QStringLiteral("KISI1"), QStringLiteral("K001")}, QString(), &watcher);
    card = openedCard();
    ASSERT_NE(card, nullptr);
    // The opener received the pair KISI1 and K001: the first becomes the code of the new card, the
    // second its USTKODU, and XYFIRMA shows the name of that account.
    EXPECT_EQ(card->FcCKP, QStringLiteral("Y"));
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("KISI1"));
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("USTKODU")).asString(), QStringLiteral("K001"));
    EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("XYFIRMA")).asString(), QStringLiteral("Ana Firma"));
    delete card.data();
}

TEST_P(AccountCardDelete, TheCardShowsTheEntryPageOfACustomerAndOfAContactPerson)
{
    db().exec(QStringLiteral("UPDATE KART SET ADRES = 'Atatürk Bulvarı No: 12', SEHIR = 'ANKARA', ULKE = 'TÜRKİYE', "
                             "TELEFON = '0312 444 55 66', EMAIL = 'info@anafirma.com.tr', VDAIRE = 'Çankaya', "
                             "VNUMARA = '1234567890', CISK = 5, RISKLIMITI = 250000 WHERE KODU = 'K001'"));
    insertCard(QStringLiteral("Y001"), QStringLiteral("Ayşe Yılmaz"),
               {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")},
                {QStringLiteral("GOREVI"), QStringLiteral("Satın Alma Müdürü")}, {QStringLiteral("CEPTEL"), QStringLiteral("0532 111 22 33")}});
    const auto customer = openOn(QStringLiteral("K001"));
    ASSERT_NE(customer, nullptr);
    // Both cards get the same fixed size, so the two screenshots can be compared with each other
    // and between runs.
    customer->resize(940, 560);
    EXPECT_EQ(customer->PageControl1->currentWidget(), customer->TabSheet1);
    vexa::testing::saveScreenshot(*customer, QStringLiteral("accountcard-customer"));

    // The contact's card opens while the customer's card still exists, and it must show the name
    // of the account above it, not only the code.
    const auto contact = openOn(QStringLiteral("Y001"), QStringLiteral("Y"));
    ASSERT_NE(contact, nullptr);
    contact->resize(940, 560);
    EXPECT_EQ(contact->dSet.fieldByName(QStringLiteral("XYFIRMA")).asString(), QStringLiteral("Ana Firma"));
    vexa::testing::saveScreenshot(*contact, QStringLiteral("accountcard-contact"));
}

} // namespace

// A TEST_P suite has no parameters of its own; without this line none of the tests above would
// run.
VEXA_INSTANTIATE_BACKENDS(AccountCardDelete);
