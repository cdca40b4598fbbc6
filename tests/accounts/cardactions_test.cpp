/*
 * Checks what an account card offers beyond editing: its menu, kind conversions, SMS recipients,
 * fax activities, activity report and balance window. A plain table test covers menu visibility,
 * while the fixture tests work on customer K001 in a test database. The fixture can replace window
 * openers with recorders, so a click is judged by the call it makes instead of a window.
 * Conversions and activities are judged by the stored rows and their log, reports by their text.
 * Answers to questions are queued before the click that asks them.
 */
#include "accounts/card/accountcardpages.h"
#include "accounts/accountsmessages.h"
#include "accounts/card/carddetaillists.h"
#include "accounts/card/cardpagevisibility.h"
#include "accounts/cardactions/activityreport.h"
#include "accounts/cardactions/activityreportpages.h"
#include "accounts/cardactions/balancelines.h"
#include "accounts/cardactions/cardrecipients.h"
#include "accounts/cardactions/tfbakiyedurum.h"
#include "core/users/userpersonnel.h"
#include "quality/personnel/personnelregister.h"
#include "tests/accounts/accountcardtest.h"
#include "tests/support/screenshot.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/lookups/lookuptables.h"
#include "framework/report/reportpreview.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagemodeltext.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vexa;
using accounts::CardMenuItem;

namespace {

using M = CardMenuItem;
// The full set of conversion items, used both as the expectation for a customer and as the range
// checked for every kind, so that items wrongly shown are caught too.
const QList<M> Conversions = {M::AdayCari, M::BayiCari, M::ServisCari, M::TedarikciCari, M::YurtdisiMCari, M::YurtdisiTCari};

// Without the flag the list of actions stays empty, which stands for a user who may not change
// cards.
accounts::CardRights withUpdate(bool update)
{
    accounts::CardRights rights;
    if (update)
        rights.actions << QStringLiteral("UPD");
    return rights;
}

// Visibility is a pure function of kind and rights, so this test needs neither database nor form.
TEST(AccountCardMenu, AKindShowsItsOwnConversionACustomerEveryOneAndOnlyWithTheRightToChange)
{
    // Each row names the conversions expected to show; those not named must be hidden. For "P"
    // with the right to change, AdayCari shows and the other five do not, while "K" without that
    // right shows none.
    const struct
    {
        const char *ckp;
        bool update;
        QList<M> shown;
    } cases[] = {
        {"K", true, Conversions},  {"P", true, {M::AdayCari}}, {"B", true, {M::BayiCari}},      {"S", true, {M::ServisCari}},
        {"T", true, {M::TedarikciCari}}, {"E", true, {M::YurtdisiMCari}}, {"F", true, {M::YurtdisiTCari}},
        {"Y", true, {}},           {"R", true, {}},            {"K", false, {}},                {"P", false, {}},
    };
    for (const auto &c : cases) {
        // Names the failing row, since the expectation inside the loops is the same for every
        // case.
        SCOPED_TRACE(std::string(c.ckp) + (c.update ? " with UPD" : " without UPD"));
        const accounts::CardVisibility v = accounts::cardVisibility(QLatin1String(c.ckp), withUpdate(c.update));
        for (M item : Conversions)
            EXPECT_EQ(v.shows(item), c.shown.contains(item)) << qPrintable(accounts::cardMenuCaption(item));
    }
    // The items the kind and the rights leave alone are always there.
    for (M item : {M::Notlar, M::TelefonCevir, M::GoogleHarita, M::WordDokumu})
        EXPECT_TRUE(accounts::cardVisibility(QStringLiteral("Y"), {}).shows(item)) << qPrintable(accounts::cardMenuCaption(item));
}

/// The customer K001 with a contact person, the openers the card's menu
/// and buttons call recorded instead of opened.
class AccountCardActions : public vexa::testing::AccountCardTest
{
protected:
    // Previews and balance windows are top-level windows that the tests only close, so they are
    // deleted here while the session they were opened from still exists.
    void TearDown() override
    {
        vexa::testing::deleteWindows<framework::ReportPreview, accounts::TfBakiyeDurum>();
        AccountCardTest::TearDown();
    }

    // One recorded opener call. `csorgu` holds the condition with its parameters already written
    // in, and `sender` is only compared with the card, never followed.
    struct Call
    {
        QString opener;
        QString csorgu;
        QString cActivePage;
        QVariantHash extras;
        QObject *sender;
    };
    // Filled by the recorders in the order of the calls. Tests that trigger several items clear it
    // in between, so that index 0 belongs to the latest one.
    QList<Call> calls;

    // The rights and the card are stored only if the base class did not skip the test, because
    // both need a working database.
    void SetUp() override
    {
        AccountCardTest::SetUp();
        if (IsSkipped())
            return;
        grant(QStringLiteral("M_CARI_KART"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL"),
                                              QStringLiteral("CARI_HARLIST")});
        // The phone and mail address are not just filler: the menu test expects them back in the
        // dialling and document calls, and the recipients and report tests build on this card.
        insertCard(QStringLiteral("K001"), QStringLiteral("Ana Firma"),
                   {{QStringLiteral("CKP"), QStringLiteral("K")},
                    {QStringLiteral("TELEFON"), QStringLiteral("02121112233")},
                    {QStringLiteral("EMAIL"), QStringLiteral("ana@firma.com.tr")}});
    }

    // Registers a recorder under an opener's name. It captures the fixture, so it writes to the
    // `calls` of the running test.
    void record(const QString &name)
    {
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            // The parameters are put into the text so that one string comparison covers both:
            // "KODU = :KODU" with K001 becomes "KODU = K001". The values go in without quotes, so
            // the result is for comparing, not for running.
            QString where = c.csorgu.sql();
            for (const platform::SqlParam &p : c.csorgu.params())
                where.replace(QLatin1Char(':') + p.name, p.value.toString());
            calls.append({name, where, c.cActivePage, c.extras, c.sender});
        });
    }

    // The column is put into the text because SQL cannot bind a column name; the code itself is
    // bound. The value is read from the table, not from the card's dataset.
    QString stored(const QString &column, const QString &kodu)
    {
        return session().DBConn.scalar(QStringLiteral("SELECT %1 FROM KART WHERE KODU = :KODU").arg(column),
                                       {{QStringLiteral("KODU"), kodu}})
            .toString();
    }

    // Counts the update entries of the log, which shows whether a conversion went through the
    // normal save.
    int history(const QString &kodu)
    {
        return session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM KART_LOG WHERE KODU = :KODU AND LOGTIP = 'U'"),
                                       {{QStringLiteral("KODU"), kodu}})
            .toInt();
    }

    /// The card listing the cards of `kind`, standing on `kodu`'s entry page.
    Card openListOn(const QString &kind, const QString &kodu)
    {
        // The steps depend on each other: the list has to be open before the card can be located,
        // and located before its entry page is shown. A failure in one of them gives a null card,
        // so callers check for it before going on.
        Card card = open({.cCKP = kind, .lCkpFiltre = true});
        if (!card || !card->qry().locate(QStringLiteral("KODU"), kodu) || !card->SayfaGec(card->TabSheet1, false))
            return nullptr;
        return card;
    }
};

// Follows one prospect through three conversions on different days and then turns a customer into
// a dealer, watching the kind, the log and RECGECTAR.
TEST_P(AccountCardActions, AProspectBecomesACustomerThroughTheWholeSaveAndKeepsTheDayItFirstDid)
{
    insertCard(QStringLiteral("P001"), QStringLiteral("Aday Firma"), {{QStringLiteral("CKP"), QStringLiteral("P")}});
    {
        // The card lives only in this block, so it is gone before the later steps open the same
        // record again.
        const Card prospects = openListOn(QStringLiteral("P"), QStringLiteral("P001"));
        ASSERT_NE(prospects, nullptr);
        // Queued before the click, which asks for confirmation before it converts.
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { prospects->kindConversionClick(M::AdayCari); })) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Aday/Cari geçiş yapılacak. Devam edecekmisiniz?")});
        EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("P001")), QStringLiteral("K"));
        EXPECT_EQ(stored(QStringLiteral("RECUPDUSER"), QStringLiteral("P001")), QStringLiteral("7")) << "the save's stamps";
        EXPECT_EQ(history(QStringLiteral("P001")), 1);
        // Back on the list, which no longer holds the customer.
        EXPECT_EQ(prospects->PageControl1->currentWidget(), prospects->TabSheet2);
        // The list is filtered to prospects, so a record whose kind has just become "K" must drop
        // out of it.
        EXPECT_FALSE(prospects->qry().locate(QStringLiteral("KODU"), QStringLiteral("P001")));
    }
    // Kept as the reference for the later comparison; its day is the session's day at the time of
    // the first conversion.
    const QDateTime first = platform::Query::toDateTime(
        session().DBConn.scalar(QStringLiteral("SELECT RECGECTAR FROM KART WHERE KODU = 'P001'")));
    EXPECT_EQ(first.date(), QDate(2024, 3, 5));

    // Back to a prospect and a customer again, on later days: the first day stays.
    for (const auto &[day, expected] : {std::pair{QDate(2024, 4, 1), "P"}, std::pair{QDate(2024, 5, 2), "K"}}) {
        // Moving the session's day on makes a rewritten RECGECTAR visible, as it would then carry
        // a date in April or May.
        session().Bugun = day;
        // `expected` is the kind after the conversion, so the card has to be opened from the
        // opposite list: to end as "P" it is looked up among the customers. The same menu item
        // converts both ways.
        const Card card = openListOn(QLatin1String(expected) == QLatin1String("P") ? QStringLiteral("K") : QStringLiteral("P"),
                                     QStringLiteral("P001"));
        ASSERT_NE(card, nullptr);
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { card->kindConversionClick(M::AdayCari); })) << qPrintable(messages.lastText());
        EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("P001")), QLatin1String(expected));
    }
    EXPECT_EQ(platform::Query::toDateTime(session().DBConn.scalar(QStringLiteral("SELECT RECGECTAR FROM KART WHERE KODU = 'P001'"))),
              first);
    // One entry for each of the three conversions: to customer, back to prospect, and to customer
    // again.
    EXPECT_EQ(history(QStringLiteral("P001")), 3);

    // A customer becomes a dealer, without a customer's day.
    const Card customers = openListOn(QStringLiteral("K"), QStringLiteral("K001"));
    ASSERT_NE(customers, nullptr);
    // The two questions asked in the loop were never taken, and would otherwise stand before the
    // one expected here.
    messages.clear();
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { customers->kindConversionClick(M::BayiCari); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bayi/Cari geçiş yapılacak. Devam edecekmisiniz?")});
    EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("K001")), QStringLiteral("B"));
    // K001 was inserted as a customer and never converted from a prospect, so it has no such day,
    // and becoming a dealer does not set one.
    EXPECT_TRUE(stored(QStringLiteral("RECGECTAR"), QStringLiteral("K001")).isEmpty());
}

// Covers the ways a conversion can end without effect: the save refuses it, the user declines it,
// or the card has unsaved changes or is new.
TEST_P(AccountCardActions, AConversionTheSaveRefusesKeepsTheKindAndAChangedOrNewCardMustBeSavedFirst)
{
    // The number is too short on purpose. The conversion passes through the card's save checks,
    // and this one must stop it.
    insertCard(QStringLiteral("P002"), QStringLiteral("Eksik Telefon"),
               {{QStringLiteral("CKP"), QStringLiteral("P")}, {QStringLiteral("TELEFON"), QStringLiteral("212 111")}});
    {
        const Card card = openListOn(QStringLiteral("P"), QStringLiteral("P002"));
        ASSERT_NE(card, nullptr);
        messages.answer(Evet);
        EXPECT_FALSE(run([&] { card->kindConversionClick(M::AdayCari); }));
        // Index 0 is the confirmation question, so the reason for the refusal is the second text.
        EXPECT_EQ(messages.takeTexts().value(1), accounts::messages::PhoneIncomplete);
        EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("P002")), QStringLiteral("P"));
        EXPECT_EQ(history(QStringLiteral("P002")), 0);
        EXPECT_TRUE(card->dSet.isEditing()) << "the card stays on its record";
        // The conversion had to be undone in the open record as well as kept out of the table;
        // otherwise the next save would carry the new kind.
        EXPECT_EQ(card->dSet.fieldByName(QStringLiteral("CKP")).asString(), QStringLiteral("P"));
        EXPECT_TRUE(card->dSet.fieldByName(QStringLiteral("RECGECTAR")).isNull());
        // Ends the edit the refusal left open before the card goes out of scope.
        card->dSet.cancel();
    }

    const Card changed = openListOn(QStringLiteral("K"), QStringLiteral("K001"));
    ASSERT_NE(changed, nullptr);
    // "Hayır" changes nothing.
    messages.answer(Hayir);
    // Declining counts as a normal end, so the click reports success although nothing is stored.
    EXPECT_TRUE(run([&] { changed->kindConversionClick(M::BayiCari); }));
    EXPECT_EQ(stored(QStringLiteral("CKP"), QStringLiteral("K001")), QStringLiteral("K"));
    messages.clear();
    set(*changed, QStringLiteral("FIRMA"), QStringLiteral("Ana Firma A.Ş."));
    // Here no answer is queued: the only message is the request to save, so the card must be
    // checked before the question is asked.
    EXPECT_TRUE(run([&] { changed->kindConversionClick(M::BayiCari); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::SaveFirst});
    changed->dSet.cancel();

    const Card fresh = openNew();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(run([&] { fresh->kindConversionClick(M::BayiCari); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::SaveFirst});
}

// Checks the recipient list first directly on made-up account records, then through the card's SMS
// button.
TEST_P(AccountCardActions, RecipientsAreTheAccountItsSecondNumberAndItsContactsTheCodeOnTheAccountsOwn)
{
    // Ayşe has a mobile number and a second mail address and so can be reached both ways. Bora,
    // the next contact, has neither and must not appear in a list.
    insertCard(QStringLiteral("Y1"), QStringLiteral("Ayşe"),
               {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")},
                {QStringLiteral("CEPTEL"), QStringLiteral("5321112233")}, {QStringLiteral("EMAIL2"), QStringLiteral("ayse@firma.com.tr")}});
    insertCard(QStringLiteral("Y2"), QStringLiteral("Bora"),
               {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")}});
    // A card without a parent, which a card without a code must not reach.
    insertCard(QStringLiteral("X1"), QStringLiteral("Başka"), {{QStringLiteral("USTKODU"), QString("")}, {QStringLiteral("CEPTEL"), QStringLiteral("5550000000")}});

    // Stands for the card's own record. The account's names and numbers come from here, while its
    // contacts are looked up in the database by the code.
    platform::MemoryDataset account;
    for (const char *field : {"KODU", "FIRMA", "CEPTEL", "CEPTEL2", "EMAIL", "EMAIL2"})
        account.addField(QLatin1String(field), platform::FieldType::Text, 100);
    account.open();
    // Appends a record, makes it current by posting, and flattens the resulting list to
    // "code|name|address" rows, so that a whole list can be compared at once.
    const auto build = [&](const char *kodu, const char *ceptel, const char *ceptel2, accounts::RecipientChannel channel) {
        account.append();
        account.fieldByName(QStringLiteral("KODU")).setValue(QLatin1String(kodu));
        account.fieldByName(QStringLiteral("FIRMA")).setValue(QStringLiteral("Ana Firma"));
        // The channel decides which pair of fields is filled: the mobile numbers for SMS, the mail
        // addresses otherwise.
        const bool sms = channel == accounts::RecipientChannel::Sms;
        account.fieldByName(sms ? QStringLiteral("CEPTEL") : QStringLiteral("EMAIL")).setValue(QString::fromUtf8(ceptel));
        account.fieldByName(sms ? QStringLiteral("CEPTEL2") : QStringLiteral("EMAIL2")).setValue(QString::fromUtf8(ceptel2));
        account.post();
        const messaging::AliciListesi list = accounts::cardRecipients(db(), account, channel);
        QStringList rows;
        // The codes, names and addresses are parallel lists, so one index describes one recipient.
        for (qsizetype i = 0; i < list.aKodlar.size(); ++i)
            rows << list.aKodlar.at(i) + QLatin1Char('|') + list.aAdlar.at(i) + QLatin1Char('|') + list.aAdresler.at(i);
        return rows;
    };
    using S = QStringList;
    const auto sms = accounts::RecipientChannel::Sms;
    // Only the account's first row carries the code. The second number repeats the name without
    // it, and the contact comes last under her own name.
    EXPECT_EQ(build("K001", "5301112233", "0532 999 88 77", sms),
              (S{"K001|Ana Firma|5301112233", "|Ana Firma|0532 999 88 77", "|Ayşe|5321112233"}));
    // With the first number blank the account still gets its row, and the second number now
    // carries the code too.
    EXPECT_EQ(build("K001", "", "5309998877", sms), (S{"K001|Ana Firma|", "K001|Ana Firma|5309998877", "|Ayşe|5321112233"}));
    EXPECT_EQ(build("", "5301112233", "", sms), (S{"|Ana Firma|5301112233"}));
    // The contact's address comes from EMAIL2, the only one she has. The account's blank second
    // address adds no row.
    EXPECT_EQ(build("K001", "ana@firma.com.tr", "", accounts::RecipientChannel::Mail),
              (S{"K001|Ana Firma|ana@firma.com.tr", "|Ayşe|ayse@firma.com.tr"}));

    // The card hands its list to the SMS window, itself as sender.
    record(QStringLiteral("sendsmsAc"));
    // Written to the table before the card is opened, because the card takes its numbers from
    // there.
    db().exec(QStringLiteral("UPDATE KART SET CEPTEL = '5301112233', CEPTEL2 = '5309998877' WHERE KODU = 'K001'"));
    const Card card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    card->pages().button(QStringLiteral("sbSMSGonder"))->click();
    ASSERT_EQ(calls.size(), 1);
    // Matches the first direct case above: the code on the first row only, and the contact last.
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("aKodlar")).toStringList(), (S{"K001", "", ""}));
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("aTelefonlar")).toStringList(), (S{"5301112233", "5309998877", "5321112233"}));
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("aAdlar")).toStringList(), (S{"Ana Firma", "Ana Firma", "Ayşe"}));
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("cKartTipi")).toString(), QStringLiteral("K"));
    EXPECT_EQ(calls[0].sender, card.get());
}

// Checks the menu's look and order, then triggers its items one by one against recorded openers.
TEST_P(AccountCardActions, TheMenuOpensItsWindowsByNameForTheCardsAccountInItsOrder)
{
    // Each row gives the item, the opener it must call, the condition passed along, and one extra
    // with its value. An empty extra name means that only the condition is checked.
    const struct
    {
        M item;
        const char *opener;
        const char *csorgu;
        const char *extra;
        const char *value;
    } cases[] = {
        {M::Ekstre, "sorcekstreAc", "", "cKodu", "K001"},
        {M::CariHareketler, "carikart2_carihar2Ac", "", "cKodu", "K001"},
        {M::ServisRapor, "carikartserAc", "", "cArzModul", "M_CARI_KART"},
        {M::IrsaliyeListesi, "IrsAnalizAc", "", "cKodu", "K001"},
        {M::SenetListesi, "sormussenAc", "", "cKodu", "K001"},
        {M::Anketler, "SoruformMAc", "(KODU = K001) AND (COALESCE(ANKETMI, 'H') = 'E')", "cDefKodu", "K001"},
        {M::TelefonCevir, "TelefonCevirAc", "", "cTelefon", "02121112233"},
        {M::GoogleHarita, "google_mapsAc", "", "cTur", "K"},
        {M::EvrakTakibi, "evraktAc", "KODU = K001", "", ""},
        {M::WordDokumu, "WordDokum", "", "cMail", "ana@firma.com.tr"},
    };
    // The menu codes come from the card's own list, so a code added there is granted here as well
    // and its item does not disappear from the test.
    for (const QString &menu : accounts::cardMenuRightsAsked())
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', :MODUL, 'E')"), {{QStringLiteral("MODUL"), menu}});
    const Card card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    card->show();
    QApplication::processEvents();
    // Shown without blocking, so the test can take the picture and hide the menu again.
    card->ppMenu->popup(card->mapToGlobal(QPoint(120, 60)));
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*card->ppMenu, QStringLiteral("accountcard-menu"));
    card->ppMenu->hide();
    // Until their subsystems come, later subsystems' windows answer for themselves.
    messages.clear();
    // Has to run before the recorders are registered: afterwards this opener would exist and the
    // message would no longer appear.
    card->menuItem(M::SenetListesi)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Bu bölüm henüz kullanılamıyor")});

    for (const auto &c : cases)
        record(QLatin1String(c.opener));
    QStringList captions;
    for (QAction *action : card->ppMenu->actions())
        captions << action->text();
    // Compares the first twelve captions with their order. Hidden items are included, since
    // actions() lists them too.
    EXPECT_EQ(captions.mid(0, 12),
              (QStringList{"Notlar", "Ekstre", "Cari Hareketler", "Servis Rapor", "İrsaliye Listesi", "Senet Listesi", "Anketler",
                           "Yet.Servis Personeli", "Telefon Çevir", "Google Harita", "Gelen/Giden Evrak Takibi", "Word Dökümü"}));
    EXPECT_EQ(card->menuItem(M::Ekstre)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(card->menuItem(M::Notlar)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F1));
    EXPECT_TRUE(card->menuItem(M::Ekstre)->isVisible());
    EXPECT_FALSE(card->menuItem(M::YetServisPersoneli)->isVisible()) << "a customer has no service personnel";
    EXPECT_TRUE(card->menuItem(M::BayiCari)->isVisible());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        calls.clear();
        // Triggers the action directly, so neither the menu nor a mouse position is involved.
        card->menuItem(c.item)->trigger();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].csorgu, QLatin1String(c.csorgu));
        // The document tracking row names no extra; it is told apart by its condition "KODU =
        // K001".
        if (*c.extra) {
            EXPECT_EQ(calls[0].extras.value(QLatin1String(c.extra)).toString(), QString::fromUtf8(c.value));
        }
        EXPECT_EQ(calls[0].sender, card.get());
    }

    // A service firm's personnel, by the firm's code.
    record(QStringLiteral("persAc"));
    insertCard(QStringLiteral("S01"), QStringLiteral("Yetkili Servis"), {{QStringLiteral("CKP"), QStringLiteral("S")}});
    // The personnel item depends on a right of its own, besides the kind "S" of the card.
    grant(QStringLiteral("M_YSER_KART"), {QStringLiteral("UPD")});
    const Card service = openOn(QStringLiteral("S01"), QStringLiteral("S"));
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->menuItem(M::YetServisPersoneli)->isVisible());
    calls.clear();
    service->menuItem(M::YetServisPersoneli)->trigger();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].csorgu, QStringLiteral("YSKODU = S01"));
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("cCKP")).toString(), QStringLiteral("S"));

    // A new card has no statement yet.
    const Card fresh = openNew();
    ASSERT_NE(fresh, nullptr);
    calls.clear();
    fresh->menuItem(M::Ekstre)->trigger();
    // The recorder for the statement is still registered, so an empty list proves that the item
    // itself held back.
    EXPECT_TRUE(calls.isEmpty());
}

// Goes through the fax button's conditions in order: the two parameters, the chosen activity, and
// a saved card.
TEST_P(AccountCardActions, AFaxActivityNeedsItsParametersAndAChosenActivity)
{
    // Links user "7" to personnel code P07, which the written activity must name as the person who
    // held it.
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P07', 'Yedi', '7')"));
    // The user's personnel code as the personnel subsystem reads it.
    session().registry().part<vexa::core::UserPersonnel>().setReader(vexa::quality::userPersonnel);
    // Both lists are captured by reference: `asked` keeps the requests, and `answers` is used up
    // one entry per lookup. With no answer left, the lookup returns an empty result, as if nothing
    // had been chosen.
    QList<framework::LookupRequest> asked;
    QStringList answers;
    session().registry().part<framework::LookupTables>().registerLookup(
        QStringLiteral("OKOD"), [&](core::Session &, const framework::LookupRequest &r, platform::Database &) {
            asked << r;
            return answers.isEmpty() ? framework::LookupResult() : framework::LookupResult(QStringList{answers.takeFirst()});
        });
    const auto activities = [this] {
        return count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER WHERE KODU = 'K001'"));
    };
    const Card card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);

    // Each pass leaves one of the two parameters blank, so either one missing must be enough to
    // stop the button.
    for (const auto &[irtibat, islah] : {std::pair{"", "A"}, std::pair{"FAKS", ""}}) {
        setParameter(QStringLiteral("IRTFAXKOD"), QLatin1String(irtibat));
        setParameter(QStringLiteral("AKTFAXKOD"), QLatin1String(islah));
        messages.clear();
        card->pages().button(QStringLiteral("sbFaxEkle"))->click();
        EXPECT_EQ(messages.takeTexts(), QStringList{accounts::messages::CheckActivityParameters});
    }
    // The parameters are checked before the lookup opens, so it has not been asked so far.
    EXPECT_TRUE(asked.isEmpty());
    setParameter(QStringLiteral("IRTFAXKOD"), QStringLiteral("FAKS"));
    setParameter(QStringLiteral("AKTFAXKOD"), QStringLiteral("A"));
    // Both parameters are set now but no answer is waiting, so the lookup is asked once and the
    // button must write nothing.
    card->pages().button(QStringLiteral("sbFaxEkle"))->click();
    EXPECT_EQ(activities(), 0) << "no activity chosen, nothing written";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].filter, QStringLiteral("FALAN='AKTIVITE'"));
    EXPECT_EQ(asked[0].keyField, QStringLiteral("OKOD"));

    answers << QStringLiteral("TANITIM");
    card->pages().button(QStringLiteral("sbFaxEkle"))->click();
    // Each column has its own source: ISLAH and HANGI_YOLLA come from the two parameters, AKTIVITE
    // from the lookup, TARIH from the session's day and GORUSEN from the personnel code.
    platform::Query row(db(), QStringLiteral("SELECT GORUSNO, ISLAH, TARIH, AKTIVITE, HANGI_YOLLA, GORUSEN FROM GORUSMELER WHERE KODU = 'K001'"));
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_GT(row.number(QStringLiteral("GORUSNO")), 0);
    EXPECT_EQ(row.text(QStringLiteral("ISLAH")), QStringLiteral("A"));
    EXPECT_EQ(row.dateTime(QStringLiteral("TARIH")).date(), QDate(2024, 3, 5));
    EXPECT_EQ(row.text(QStringLiteral("AKTIVITE")), QStringLiteral("TANITIM"));
    EXPECT_EQ(row.text(QStringLiteral("HANGI_YOLLA")), QStringLiteral("FAKS"));
    EXPECT_EQ(row.text(QStringLiteral("GORUSEN")), QStringLiteral("P07"));
    // A second row would mean that the earlier click without a choice had stored something after
    // all.
    EXPECT_FALSE(row.next());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER_LOG WHERE KODU = 'K001' AND LOGTIP = 'I'")), 1);
    EXPECT_EQ(card->detailLists().dataset(accounts::DetailList::Aktivite).recordCount(), 1) << "the list is read again";

    // Nothing on a card not saved yet.
    const Card fresh = openNew();
    ASSERT_NE(fresh, nullptr);
    // An answer is waiting, so a lookup would succeed; the count staying at 2 shows that the
    // button stopped before asking.
    answers << QStringLiteral("TANITIM");
    fresh->pages().button(QStringLiteral("sbFaxEkle"))->click();
    EXPECT_EQ(asked.size(), 2);
}

// Checks the report in three stages: the data read, the text of its pages, and the preview behind
// the card's button.
TEST_P(AccountCardActions, TheActivityReportPrintsTheAccountItsNoteAndItsActivitiesNewestFirst)
{
    db().exec(QStringLiteral("UPDATE KART SET YETKILI = 'Y1', ADRES = 'Cumhuriyet Cad. 5', SEMT = 'Kızılay', SEHIR = 'ANKARA',"
                             " TELEFON2 = '03124445566', FAX = '03124445567' WHERE KODU = 'K001'"));
    // Inserted in reverse order, so the notes come out right only if they are sorted by their
    // number.
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('K001', '001', 'İkinci satır'), ('K001', '000', 'Birinci satır')"));
    // The newer activity has the higher number but is stored second, and the third belongs to
    // another account and must stay out. The first has its details as RTF, to check that they are
    // turned into plain text.
    db().exec(QStringLiteral("INSERT INTO GORUSMELER (GORUSNO, KODU, TARIH, GORUSEN, GORUSULEN, HANGI_YOLLA, AKTIVITE, PAZDURUM, ACIKLAMA,"
                             " GORUSDETAY) VALUES"
                             " (1, 'K001', :T1, 'P07', 'Y1', 'TEL', 'ZIYARET', 'OLUMLU', 'İlk görüşme', :RTF),"
                             " (2, 'K001', :T2, 'P07', 'Y1', 'FAKS', 'TANITIM', '', 'Katalog gönderildi', NULL),"
                             " (3, 'K002', :T3, 'P07', '', 'TEL', 'ZIYARET', '', 'Başka hesabın', NULL)"),
              {{QStringLiteral("T1"), platform::civilDateTime(QDate(2024, 1, 10))},
               {QStringLiteral("T2"), platform::civilDateTime(QDate(2024, 2, 20))},
               {QStringLiteral("T3"), platform::civilDateTime(QDate(2024, 2, 20))},
               {QStringLiteral("RTF"), QStringLiteral("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0 Arial;}}\\f0 Fiyat \\'fcst\\'fc konu\\'feuldu\\par}")}});

    const accounts::ActivityReport report = accounts::readActivityReport(session(), QStringLiteral("K001"));
    EXPECT_EQ(report.card.FIRMA, QStringLiteral("Ana Firma"));
    EXPECT_EQ(report.notes, (QStringList{QStringLiteral("Birinci satır"), QStringLiteral("İkinci satır")}));
    ASSERT_EQ(report.activities.size(), 2);
    EXPECT_EQ(report.activities[0].AKTIVITE, QStringLiteral("TANITIM"));
    // The escapes \'fc and \'fe must be read in the Turkish code page the RTF names, giving ü and
    // ş.
    EXPECT_EQ(report.activities[1].GORUSDETAY.trimmed(), QStringLiteral("Fiyat üstü konuşuldu"));

    // The print time is passed in, so the header line "05.03.2024 09:07" does not depend on the
    // clock.
    const QString text = platform::report::pageModelText(
        accounts::activityReportPages(report, platform::civilDateTime(QDate(2024, 3, 5), QTime(9, 7))));
    // Each text is searched from where the previous one was found, so the list checks order as
    // well as presence. After a miss the position stays put, and the remaining texts are still
    // checked properly.
    qsizetype at = 0;
    for (const char *expected : {"AKTİVİTE RAPORU", "05.03.2024 09:07", "1 / 1", "Ünvanı :", "Ana Firma", "Yetkili :", "Adres :",
                                 "Cumhuriyet Cad. 5 Kızılay ANKARA", "Telefon 1 :", "02121112233", "Telefon 2 :", "Fax :",
                                 "Birinci satır", "İkinci satır", "Aktiviteler", "Paz.Durumu", "20.02.2024", "Katalog gönderildi",
                                 "10.01.2024", "OLUMLU", "İlk görüşme", "Notlar", "Fiyat üstü konuşuldu"}) {
        const qsizetype next = text.indexOf(QString::fromUtf8(expected), at);
        EXPECT_GE(next, at) << expected;
        if (next >= 0)
            at = next;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Başka hesabın")));

    // The card's button previews it.
    const Card card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    // The button returns no window, so the preview is looked for among the application's visible
    // top-level windows.
    card->pages().button(QStringLiteral("sbAktiviteRap"))->click();
    framework::ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = dynamic_cast<framework::ReportPreview *>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("AKTİVİTE RAPORU"));
    // A fixed size and a fitted page keep the picture comparable between runs.
    preview->resize(900, 1000);
    preview->fitPage();
    vexa::testing::saveScreenshot(*preview, QStringLiteral("accountcard-activityreport"));
    preview->close();
}

// Compares the balance lines with hand-calculated sums, then checks that a right-click on the list
// shows them.
TEST_P(AccountCardActions, TheListsRightClickShowsTheBalanceOfTheAccountUnderTheCursorPerCurrency)
{
    session().slot<core::Formats>().DovKod1 = QStringLiteral("TL");
    session().slot<core::Formats>().CarDec = 2;
    // In local currency the credits are 116 + 3200 = 3316 against a debit of 1000, hence 2.316,00
    // (A). By currency, TL gives 1000 - 116 = 884,00 (B) and USD 100,00 (A).
    db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR, TUTARTL, DOVKOD) VALUES"
                             " (1, 'K001', 'B', 1000, 1000, 'TL'), (2, 'K001', 'A', 116, 116, 'TL'), (3, 'K001', 'A', 100, 3200, 'USD')"));
    EXPECT_EQ(accounts::balanceLines(session(), QStringLiteral("K001")),
              (QStringList{QStringLiteral("Bakiye : 2.316,00 TL (A)"), QStringLiteral("884,00 TL (B)"), QStringLiteral("100,00 USD (A)")}));
    // A code of blanks is no account, so it gives no lines at all, not a zero balance.
    EXPECT_TRUE(accounts::balanceLines(session(), QStringLiteral(" ")).isEmpty());

    const Card card = open({.cCKP = QStringLiteral("K"), .lCkpFiltre = true});
    ASSERT_NE(card, nullptr);
    // The window follows the list's cursor, so the card is located but its entry page is not
    // opened.
    ASSERT_TRUE(card->qry().locate(QStringLiteral("KODU"), QStringLiteral("K001")));
    // Calls the handler directly, since a real right-click would need the grid shown and a
    // position on the row.
    card->DBGrid1ContextMenu();
    accounts::TfBakiyeDurum *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = dynamic_cast<accounts::TfBakiyeDurum *>(w); b && b->isVisible())
            window = b;
    ASSERT_NE(window, nullptr) << "through the account lists' balance window";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bakiye Bilgisi"));
    EXPECT_EQ(window->lblBaslik->text(), QStringLiteral("K001 - Ana Firma"));
    EXPECT_TRUE(window->lblBakiye->text().contains(QStringLiteral("100,00 USD (A)")));
    window->close();
}

} // namespace

// Runs the fixture's tests once per database backend. The menu visibility test is a plain one and
// is not affected.
VEXA_INSTANTIATE_BACKENDS(AccountCardActions);
