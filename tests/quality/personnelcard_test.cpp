/*
 * Tests the personnel card window Tfpers through its own buttons, menu actions and datasets, with
 * a database behind it. SetUp inserts three persons; a test opens the card on one of them, on a
 * list or for a new person, changes fields, sets the answer to a coming question with
 * messages.answer and clicks through run. The outcome is read from the messages shown, from the
 * card's datasets and widgets and from the stored rows. The message record is shared by the steps
 * of a test, so it is cleared or taken between them.
 */
#include "tests/quality/personneltest.h"
#include "quality/qualitymessages.h"
#include "tests/support/screenshot.h"

#include "core/dictionary/valuelookup.h"
#include "core/openers/formopeners.h"
#include "core/settings/formats.h"
#include "framework/documents/tdokyonet.h"
#include "framework/documents/tfbelgesec.h"
#include "framework/screens/screenbuilder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using platform::Dataset;
using quality::Tfpers;

namespace {

const QString Question = QStringLiteral("\n\n Kod bulunamadı. Yeni Kayıt?");

/// The persons P1 (own staff) and S1 (a partner's), P1's superior P0.
class PersonnelCard : public vexa::testing::PersonnelTest
{
protected:
    void SetUp() override
    {
        PersonnelTest::SetUp();
        // A skip in the base SetUp returns only from that function; without this check the inserts
        // would still run.
        if (IsSkipped())
            return;
        insertPerson(QStringLiteral("P0"), QStringLiteral("Ali Demir"), {{QStringLiteral("CKP"), QStringLiteral("K")}});
        // P1 starts with both transfer marks at E, so that a save, which clears them, can be told
        // from a refusal. Its superior is not stored here; the save test writes USTYETKILI itself.
        insertPerson(QStringLiteral("P1"), QStringLiteral("Ayşe Yılmaz"),
                     {{QStringLiteral("CKP"), QStringLiteral("K")}, {QStringLiteral("SEHIR"), QStringLiteral("ANKARA")},
                      {QStringLiteral("AKTAR"), QStringLiteral("E")}, {QStringLiteral("AKTAR2"), QStringLiteral("E")}});
        insertPerson(QStringLiteral("S1"), QStringLiteral("Mehmet Kaya"), {{QStringLiteral("CKP"), QStringLiteral("S")}});
    }

    /// The card an opener left open.
    static Card openedCard()
    {
        // Takes the first card among the open windows, so no other card may be open at that point.
        // With none it gives a null card, which callers assert against.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *card = dynamic_cast<Tfpers *>(window))
                return Card(card);
        return nullptr;
    }

    /// Deletes P1 from its card, confirming the question.
    bool erase()
    {
        const Card card = openOn(QStringLiteral("P1"));
        // False can thus mean that the card did not open or that the deletion was refused; the
        // messages tell the two apart.
        if (!card)
            return false;
        messages.clear();
        messages.answer(Evet);
        return run([&] { card->btniptalClick(); });
    }
};

TEST_P(PersonnelCard, APersonStillNamedByATicketAnActivityOrALeaveIsNotDeleted)
{
    // The rows with P0 in the first column and P1 in the second show that the second column alone
    // is enough to hold a person.
    const struct
    {
        const char *name;
        const char *setup;
        const char *warning;
    } cases[] = {
        {"the technician of a ticket", "INSERT INTO ARZ (AFIS, TEKN) VALUES (1, 'P1')", "Servis kayıtları var!"},
        {"the second technician of a ticket", "INSERT INTO ARZ (AFIS, TEKN, TEKN2) VALUES (1, 'P0', 'P1')", "Servis kayıtları var!"},
        {"the person of an activity", "INSERT INTO GORUSMELER (GORUSNO, GORUSEN) VALUES (1, 'P1')", "Aktivite kayıtları var!"},
        {"the second person of an activity", "INSERT INTO GORUSMELER (GORUSNO, GORUSEN, GORUSEN2) VALUES (1, 'P0', 'P1')",
         "Aktivite kayıtları var!"},
        {"a leave row", "INSERT INTO PERSIZIN (REFNO, PKODU) VALUES (1, 'P1')", "İzin kayıtları var!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QLatin1String(c.setup));
        EXPECT_FALSE(erase());
        // The order counts: the question comes first, and the warning about related rows only
        // after a yes.
        EXPECT_EQ(messages.takeTexts(), (QStringList{QStringLiteral("Kayıt silinecek?"), QString::fromUtf8(c.warning)}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERS WHERE PKODU = 'P1'")), 1);
        // All three tables are emptied after each case, so that the next warning can only come
        // from that case's own row.
        for (const char *cleanup : {"DELETE FROM ARZ", "DELETE FROM GORUSMELER", "DELETE FROM PERSIZIN"})
            db().exec(QLatin1String(cleanup));
    }
    // Rows of another person do not hold this one.
    db().exec(QStringLiteral("INSERT INTO ARZ (AFIS, TEKN, TEKN2) VALUES (1, 'P0', 'P0')"));
    db().exec(QStringLiteral("INSERT INTO PERSIZIN (REFNO, PKODU) VALUES (1, 'P0')"));
    ASSERT_TRUE(erase()) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERS WHERE PKODU = 'P1'")), 0);
    // A deletion leaves a log row of type D: BILGI names the record, and XWHERE keeps the
    // condition that picks it.
    EXPECT_EQ(text(QStringLiteral("SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'PERS' AND TIP = 'D'")), QStringLiteral(",Pers.K: P1"));
    EXPECT_EQ(text(QStringLiteral("SELECT XWHERE FROM LOGBILGI WHERE DOSYA = 'PERS' AND TIP = 'D'")), QStringLiteral("PKODU='P1'"));
}

TEST_P(PersonnelCard, TheSaveChecksRefuseInTheirOrderAndTellWhy)
{
    // Number 7 is the session's user here: with Y1 as its one code, Y2 is refused and Y1 saves
    // further down.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
    // Rows with two bad values fix the order: Y2 together with P1 as its own superior gives only
    // the authorisation message, and the self reference with a bad address gives only the
    // superior's. The address rows pair a bad one with a good one, so both EMAIL1 and EMAIL2 are
    // shown to be checked: ayse@firma lacks a dot after the @, ayse.firma.com lacks the @ itself.
    const struct
    {
        const char *name;
        QHash<QString, QVariant> values;
        QStringList messages;
    } cases[] = {
        {"an authorisation code not held", {{"YETKIKODU", "Y2"}, {"USTYETKILI", "P1"}},
         {QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur")}},
        {"the person as its own superior", {{"USTYETKILI", "P1"}, {"EMAIL1", "yanlış"}},
         {quality::messages::SameAsSuperior}},
        {"a superior not in the register", {{"USTYETKILI", "P9"}}, {QStringLiteral("P9") + Question}},
        {"a district of another city", {{"SEMT", "ALSANCAK"}}, {QStringLiteral("ALSANCAK") + Question}},
        {"a city of birth not in the list", {{"DOGIL", "ATLANTİS"}}, {QStringLiteral("ATLANTİS") + Question}},
        {"a bad first address", {{"EMAIL1", "ayse@firma"}, {"EMAIL2", "ayse@firma.com"}},
         {quality::messages::CheckEmail}},
        {"a bad second address", {{"EMAIL1", "ayse@firma.com"}, {"EMAIL2", "ayse.firma.com"}},
         {quality::messages::CheckEmail}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Card card = openOn(QStringLiteral("P1"));
        ASSERT_NE(card, nullptr);
        for (auto v = c.values.cbegin(); v != c.values.cend(); ++v)
            card->pers().fieldByName(v.key()).setValue(v.value());
        messages.clear();
        // A code that is not found brings a question about a new record; Hayir declines it, so the
        // test stays with this one card.
        messages.answer(Hayir);
        EXPECT_FALSE(run([&] { card->btnpostClick(); }));
        EXPECT_EQ(messages.takeTexts(), c.messages);
        EXPECT_EQ(card->pers().state(), Dataset::State::Edit) << "the record stays in edit";
        // A refused save leaves the stored mark at E; only the save that goes through below clears
        // it.
        EXPECT_EQ(stored(QStringLiteral("AKTAR"), QStringLiteral("P1")), QStringLiteral("E"));
        // Dropped as the user would, so that the next card finds the person free.
        card->pers().cancel();
    }
    // Empty codes pass; a district of the person's city, a held code and one
    // good address save, and the transfer marks are cleared.
    const Card card = openOn(QStringLiteral("P1"));
    ASSERT_NE(card, nullptr);
    field(*card, "YETKIKODU").setValue(QStringLiteral("Y1"));
    // KIZILAY passes where ALSANCAK was refused because P1's SEHIR is ANKARA.
    field(*card, "SEMT").setValue(QStringLiteral("KIZILAY"));
    field(*card, "USTYETKILI").setValue(QStringLiteral("P0"));
    field(*card, "EMAIL2").setValue(QStringLiteral("ayse@firma.com.tr"));
    messages.clear();
    ASSERT_TRUE(run([&] { card->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SEMT"), QStringLiteral("P1")), QStringLiteral("KIZILAY"));
    EXPECT_EQ(stored(QStringLiteral("AKTAR"), QStringLiteral("P1")), QString());
    EXPECT_EQ(stored(QStringLiteral("AKTAR2"), QStringLiteral("P1")), QString());
}

TEST_P(PersonnelCard, ANewPersonStartsFromTheFirmsDefaultsAndTheUsersFirstCodeWhenAsked)
{
    // Y2 is inserted before Y1, so getting Y1 means that the order of the codes decides, not that
    // of the rows. Y0 would come first of all but belongs to user 8.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y2'), ('7', 'Y1'), ('8', 'Y0')"));
    // Of the values tried only E turns the prefill on: H and an empty parameter leave YETKIKODU
    // empty. With E both kinds get the code.
    const struct
    {
        const char *kind;
        const char *otm;
        const char *yetkiKodu;
    } cases[] = {{"K", "E", "Y1"}, {"S", "E", "Y1"}, {"K", "H", ""}, {"K", "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " YETKIKODUOTM=" + c.otm);
        setParameter(QStringLiteral("YETKIKODUOTM"), QLatin1String(c.otm));
        const Card card = open({.cCKP = QLatin1String(c.kind), .lyeni = true});
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->pers().state(), Dataset::State::Insert);
        EXPECT_EQ(field(*card, "CKP").asString(), QLatin1String(c.kind));
        EXPECT_EQ(field(*card, "YETKIKODU").asString(), QLatin1String(c.yetkiKodu));
        EXPECT_EQ(field(*card, "SEHIR").asString(), QStringLiteral("ANKARA"));
        // The flags are joined into one text, a letter for each column in the order listed: the
        // first two, AKTIF and MAXISKSINIRI, start at E and the rest at H. A column left empty
        // would shorten the text and fail too.
        QStringList flags;
        for (const char *column : {"AKTIF", "MAXISKSINIRI", "SELEMAN", "SATELEMAN", "OFISELEMAN", "STAJELEMAN", "URETELEMAN",
                                   "FINANSELEMAN", "FINANSYONL", "SERTIP1", "SERTIP5", "SIPOZELMAIL", "SEVKENGELONAY",
                                   "KIMLIKVERILDI"})
            flags << field(*card, column).asString();
        EXPECT_EQ(flags.join(QString()), QStringLiteral("EEHHHHHHHHHHHH"));
    }
}

TEST_P(PersonnelCard, AMissingPersonnelCodeOpensANewOwnStaffCardOfThatCode)
{
    // Evet accepts the offer of a new record, and the card opens from within KodKontrol. The call
    // still returns Missing, so a caller cannot take the code as found just because a card for it
    // is open.
    messages.answer(Evet);
    EXPECT_EQ(core::KodKontrol(session(), QStringLiteral("PERS"), QStringLiteral("PKODU"), {}, QString(), nullptr,
                               core::CodeCheck::MustExist, QStringLiteral("P7")),
              core::CodeCheckResult::Missing);
    const Card card = openedCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Personel Kartı"));
    ASSERT_EQ(card->pers().state(), Dataset::State::Insert);
    EXPECT_EQ(field(*card, "PKODU").asString(), QStringLiteral("P7"));
    EXPECT_EQ(field(*card, "CKP").asString(), QStringLiteral("K"));
}

TEST_P(PersonnelCard, EachKindListsItsOwnPeopleWithinTheUsersCodes)
{
    // Holding a code limits what the user sees: P2 with Y2 drops out of the lists, P3 with Y1
    // stays, and persons without a code stay as well.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"));
    insertPerson(QStringLiteral("P2"), QStringLiteral("Gizli Kişi"),
                 {{QStringLiteral("CKP"), QStringLiteral("K")}, {QStringLiteral("YETKIKODU"), QStringLiteral("Y2")}});
    insertPerson(QStringLiteral("P3"), QStringLiteral("Açık Kişi"),
                 {{QStringLiteral("CKP"), QStringLiteral("K")}, {QStringLiteral("YETKIKODU"), QStringLiteral("Y1")}});
    // K lists P0, P1 and P3, S lists S1 alone, and an empty kind lists those four together under
    // the own staff's title.
    const struct
    {
        const char *kind;
        const char *title;
        int rows;
    } cases[] = {{"K", "Personel Kartı", 3}, {"S", "Yetkili Servis Personel Kartı", 1}, {"", "Personel Kartı", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // As the menu calls it.
        session().registry().part<core::FormOpeners>().open(
            QStringLiteral("persAc"), {.session = session(),
                                       .lsorgu = false,
                                       .lyeni = false,
                                       .csorgu = {},
                                       .cActivePage = {},
                                       .sender = nullptr,
                                       .extras = {{QStringLiteral("cCKP"), QLatin1String(c.kind)}}});
        const Card card = openedCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(card->qry().recordCount(), c.rows);
        EXPECT_FALSE(card->qry().locate(QStringLiteral("PKODU"), QStringLiteral("P2")));
    }
}

TEST_P(PersonnelCard, TheKindSwitchTurnsAnyOtherKindIntoOwnStaffAndBack)
{
    insertPerson(QStringLiteral("X1"), QStringLiteral("Eski Kayıt"), {{QStringLiteral("CKP"), QStringLiteral("X")}});
    // K becomes S, while S and the unknown X both become K. X1 is opened from the unfiltered list,
    // as a list of kind K or S would not hold it.
    const struct
    {
        const char *pkodu;
        const char *listKind;
        const char *after;
    } cases[] = {{"S1", "S", "K"}, {"X1", "", "K"}, {"P1", "K", "S"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pkodu);
        const Card card = open({.cCKP = QLatin1String(c.listKind)});
        ASSERT_NE(card, nullptr);
        // The switch acts on the row the list stands on, so the person has to be located before
        // the click.
        ASSERT_TRUE(card->qry().locate(QStringLiteral("PKODU"), QLatin1String(c.pkodu)));
        messages.clear();
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { card->ServisPersGecis1Click(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.takeTexts(), QStringList{quality::messages::AskServicePersonnel});
        EXPECT_EQ(stored(QStringLiteral("CKP"), QLatin1String(c.pkodu)), QLatin1String(c.after));
        EXPECT_EQ(card->PageControl1->currentWidget(), card->TabSheet2);
        // In a list of one kind the person no longer fits after the switch. The unfiltered list
        // has no kind to leave, so X1 is not looked for.
        if (*c.listKind) {
            EXPECT_FALSE(card->qry().locate(QStringLiteral("PKODU"), QLatin1String(c.pkodu))) << "the person left the list";
        }
    }
    // An unsaved change comes first; "Hayır" changes nothing.
    const Card card = openOn(QStringLiteral("P0"));
    ASSERT_NE(card, nullptr);
    // Leaves the record in edit, which makes the switch ask for a save and stop before its own
    // question.
    field(*card, "ADSOYAD").setValue(QStringLiteral("Ali Demirci"));
    messages.clear();
    // A switch that stops here, or is declined with Hayir below, is no failure to run, which gives
    // true; the message and the stored kind tell what happened.
    EXPECT_TRUE(run([&] { card->ServisPersGecis1Click(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{quality::messages::SaveFirst});
    // Ends the edit; otherwise the next click would stop at the same message and not reach the
    // question.
    card->pers().cancel();
    messages.answer(Hayir);
    EXPECT_TRUE(run([&] { card->ServisPersGecis1Click(); }));
    EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("P0")), QStringLiteral("K"));
}

TEST_P(PersonnelCard, TheEntryPageFollowsTheServiceTypesAndTheRightToThePageOther)
{
    // PSERTIP1 to PSERTIP4 give the captions of SERTIP1 to SERTIP4. An empty one hides both the
    // check box and its label, as the third does here.
    setParameter(QStringLiteral("PSERTIP1"), QStringLiteral("Klima"));
    setParameter(QStringLiteral("PSERTIP2"), QStringLiteral("Kombi"));
    setParameter(QStringLiteral("PSERTIP3"), QString());
    setParameter(QStringLiteral("PSERTIP4"), QStringLiteral("Beyaz Eşya"));
    session().slot<core::Formats>().TelFormat = QStringLiteral("(999) 999 99 99");
    // The pass without the right comes first, as nothing in the loop takes a granted right back.
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted ? "with PERS_DIGER" : "without PERS_DIGER");
        if (granted)
            grant(QStringLiteral("M_PERS_KART"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL"),
                                                  QStringLiteral("PERS_DIGER")});
        const Card card = openOn(QStringLiteral("P1"));
        ASSERT_NE(card, nullptr);
        card->resize(940, 560);
        // isVisible on a child is true only while its window is shown, so without this the check
        // boxes would all read off.
        card->show();
        EXPECT_EQ(card->PageGiris->isTabVisible(card->PageGiris->indexOf(card->TabDiger)), granted);
        // The page's fields are built in both passes: without the right the tab is hidden, but its
        // content is still there.
        EXPECT_NE(framework::EkranItemBul(*card->TabDiger, QStringLiteral("BARKOD")), nullptr);
        QStringList shown;
        for (int i = 1; i <= 4; ++i) {
            QWidget *check = framework::EkranItemBul(*card->TabGiris1, QStringLiteral("SERTIP%1").arg(i));
            ASSERT_NE(check, nullptr);
            shown << (check->isVisible() ? QStringLiteral("on") : QStringLiteral("off"));
        }
        EXPECT_EQ(shown, (QStringList{QStringLiteral("on"), QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("on")}));
        EXPECT_NE(framework::LabelBul(*card->TabGiris1, QStringLiteral("Klima")), nullptr);
        EXPECT_NE(framework::LabelBul(*card->TabGiris1, QStringLiteral("Beyaz Eşya")), nullptr);
        // With its parameter empty the label keeps the caption "S.Tipi 3", by which it can be
        // found although it is hidden.
        const QLabel *third = framework::LabelBul(*card->TabGiris1, QStringLiteral("S.Tipi 3"));
        ASSERT_NE(third, nullptr);
        EXPECT_FALSE(third->isVisible());
        QStringList items;
        for (QAction *action : card->ppMenu->actions())
            items << action->text();
        for (const char *item : {"Mail Gönder", "Sms Gönder", "Servis Pers.Geçiş", "Kimlik bas (ön yüz)",
                                 "Kimlik bas (arka yüz)", "Word Dökümü", "Excel Dökümü", "Excel Form Dizaynı"})
            EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item;
        if (granted) {
            vexa::testing::saveScreenshot(*card, QStringLiteral("personnel-card"));
            card->PageGiris->setCurrentWidget(card->TabDiger);
            vexa::testing::saveScreenshot(*card, QStringLiteral("personnel-card-other"));
        }
    }
}

TEST_P(PersonnelCard, APartnersPersonKeepsItsDocumentsApartFromTheOwnStaffs)
{
    // Each person gets a document in both columns: own staff are read by PKODU, a partner's person
    // by PKODU3. P1 thus shows document 1 and not 4, S1 document 3 and not 2.
    for (const char *sql : {"INSERT INTO BELGE (DOCNO, DOCNAME, PKODU) VALUES (1, 'p1.pdf', 'P1'), (2, 's1-own.pdf', 'S1')",
                            "INSERT INTO BELGE (DOCNO, DOCNAME, PKODU3) VALUES (3, 's1.pdf', 'S1'), (4, 'p1-partner.pdf', 'P1')"})
        db().exec(QLatin1String(sql));
    const struct
    {
        const char *pkodu;
        const char *kind;
        const char *document;
    } cases[] = {{"P1", "K", "p1.pdf"}, {"S1", "S", "s1.pdf"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pkodu);
        const Card card = openOn(QLatin1String(c.pkodu), QLatin1String(c.kind));
        ASSERT_NE(card, nullptr);
        card->PageGiris->setCurrentWidget(card->TabBelge);
        const platform::QueryDataset &documents = card->DokYonet1->DokDataSet();
        ASSERT_EQ(documents.recordCount(), 1);
        EXPECT_EQ(documents.fieldByName(QStringLiteral("DOCNAME")).asString(), QLatin1String(c.document));
    }
}

TEST_P(PersonnelCard, TheWordOutputAndTheSmsAnswerThatTheyAreNotAvailableYet)
{
    const Card card = openOn(QStringLiteral("P1"));
    ASSERT_NE(card, nullptr);
    // This test registers no opener for sendsmsAc, and the SMS action answers with the notice; the
    // last test registers one and receives the call instead.
    for (QAction *action : {card->SmsGonder1, card->WordDokumu1}) {
        SCOPED_TRACE(action->text().toStdString());
        messages.clear();
        action->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm henüz kullanılamıyor")});
    }
}

TEST_P(PersonnelCard, ExcelOutputOffersThePersonsWorkbookAndCancelledWritesNothing)
{
    const Card card = openOn(QStringLiteral("P1"));
    ASSERT_NE(card, nullptr);
    // Tells that the queued check really met the chooser; without it a window that never opened
    // would pass the checks that follow.
    bool seen = false;
    // The action opens a modal window and does not return until that closes, so the check is
    // queued before the trigger and runs inside the window's event loop.
    QTimer::singleShot(0, [&] {
        auto *chooser = dynamic_cast<framework::Tfbelgesec *>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        seen = true;
        EXPECT_EQ(chooser->chooser().keyColumn(), QStringLiteral("PKODU"));
        EXPECT_EQ(chooser->chooser().keyValue().toString(), QStringLiteral("P1"));
        EXPECT_EQ(chooser->Edit1->text(), QStringLiteral("P1"));
        // Closes the chooser as a cancel, which lets the trigger below return.
        chooser->reject();
    });
    const int documents = count(QStringLiteral("SELECT COUNT(*) FROM BELGE"));
    card->ExcelDokumu1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(messages.takeTexts(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BELGE")), documents);
}

TEST_P(PersonnelCard, SmsHandsThePersonToTheSmsWindowAsPersonnel)
{
    QVariantHash passed;
    // Takes the place of the SMS window: it only keeps the call's extras, which are read after the
    // trigger.
    session().registry().part<core::FormOpeners>().registerOpener(
        QStringLiteral("sendsmsAc"), [&passed](const core::OpenerCall &call) { passed = call.extras; });
    const Card card = openOn(QStringLiteral("P1"));
    ASSERT_NE(card, nullptr);
    card->SmsGonder1->trigger();
    EXPECT_EQ(passed.value(QStringLiteral("aKodlar")).toStringList(), QStringList{QStringLiteral("P1")});
    EXPECT_EQ(passed.value(QStringLiteral("cKartTipi")).toString(), QStringLiteral("P"))
        << "a person's code is no account's: it gets no activity";
}

// TEST_P cases run only for an instantiated suite, so the tests above depend on this line.
VEXA_INSTANTIATE_BACKENDS(PersonnelCard);

} // namespace
