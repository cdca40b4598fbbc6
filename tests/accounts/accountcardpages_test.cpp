/*
 * Checks which pages and menu items an account card shows, and how its detail and side lists load,
 * edit and open other forms. The first test needs no database: it hands a kind and a set of rights
 * to cardVisibility() and inspects the result. The others seed three accounts, open a card on K001
 * or a contact person, and work on the datasets behind its lists. Openers can be replaced by
 * recorders that collect calls in one shared list, so a test reads what would have been opened and
 * in which order. Rights, parameters and rows are put in place before the card opens.
 */
#include "accounts/card/accountcardpages.h"
#include "accounts/accountsmessages.h"
#include "accounts/card/carddetaillists.h"
#include "accounts/card/cardpagevisibility.h"
#include "accounts/card/sidelistediting.h"
#include "tests/accounts/accountcardtest.h"
#include "tests/support/screenshot.h"

#include "accounts/accountsparameters.h"
#include "core/dictionary/tabledictionary.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncards.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vexa;
using accounts::CardPage;
using accounts::DetailList;
using accounts::SideList;

namespace {

// Keeps the order of the pages, so comparing the result checks their sequence as well as their
// presence.
QStringList captions(const QList<CardPage> &pages)
{
    QStringList texts;
    for (CardPage page : pages)
        texts << accounts::cardPageInfo(page).caption;
    return texts;
}

// Takes the rights from the lists of those the card asks about, so a right added there is included
// here without a change to the test.
accounts::CardRights allRights()
{
    accounts::CardRights rights;
    const QStringList menus = accounts::cardMenuRightsAsked();
    const QStringList actions = accounts::cardActionRightsAsked();
    rights.menus = QSet<QString>(menus.cbegin(), menus.cend());
    rights.actions = QSet<QString>(actions.cbegin(), actions.cend());
    return rights;
}

// Rights and kind work together: a page may be missing because the right is missing, or because
// the kind does not have it whatever the rights.
TEST(AccountCardPageVisibility, KindsAndRightsDecideThePagesAndMenuItems)
{
    const accounts::CardRights all = allRights();
    // A copy with a single menu taken out, so that a difference from `all` can only come from that
    // menu.
    accounts::CardRights noQuotations = all;
    noQuotations.menus.remove(QStringLiteral("M_TEKLIF"));
    const accounts::CardRights none;

    // The lists name only what a case is about. A page or item in none of them is not checked, and
    // an empty list claims nothing.
    struct Case
    {
        const char *what;
        const char *ckp;
        accounts::CardRights rights;
        QList<CardPage> shown;
        QList<CardPage> hidden;
        QList<accounts::CardMenuItem> shownItems;
        QList<accounts::CardMenuItem> hiddenItems;
    };
    using M = accounts::CardMenuItem;
    // Read the cases in pairs. A customer with all rights shows Banka and without rights loses it
    // but keeps Diger, so Banka hangs on a right and Diger does not. A service firm lacks Kisiler
    // even with all rights, so there the kind decides. Without M_TEKLIF a customer loses Teklif
    // while Siparis stays.
    const Case cases[] = {
        {"a prospect with every right", "P", all, {CardPage::Teklif, CardPage::Diger}, {CardPage::Banka, CardPage::Pokod},
         {M::CariHareketler}, {M::Ekstre}},
        {"a prospect without rights", "P", none, {}, {CardPage::Banka, CardPage::Teklif, CardPage::Siparis, CardPage::Aktivite},
         {}, {M::Ekstre, M::CariHareketler}},
        {"a customer with every right", "K", all, {CardPage::Banka, CardPage::DigerTelefon, CardPage::Teklif, CardPage::Aktivite},
         {CardPage::Adres2}, {M::Ekstre, M::ServisRapor}, {M::YetServisPersoneli}},
        {"a customer without the quotations' menu", "K", noQuotations, {CardPage::Siparis}, {CardPage::Teklif}, {}, {}},
        {"a customer without the risk right", "K", none, {CardPage::Diger}, {CardPage::Banka}, {}, {M::Ekstre}},
        {"a service firm", "S", all, {CardPage::Banka}, {CardPage::Kisiler, CardPage::DigerTelefon}, {M::YetServisPersoneli}, {}},
        {"a competitor", "R", all, {CardPage::Aktivite, CardPage::Kisiler, CardPage::KartRL},
         {CardPage::Diger, CardPage::Soru, CardPage::Teknikt, CardPage::DigerTelefon}, {M::Ekstre}, {M::ServisRapor}},
        {"a dealer", "B", all, {CardPage::Teklif}, {CardPage::DigerTelefon}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const accounts::CardVisibility v = accounts::cardVisibility(QLatin1String(c.ckp), c.rights);
        for (CardPage page : c.shown)
            EXPECT_TRUE(v.shows(page)) << qPrintable(accounts::cardPageInfo(page).caption);
        for (CardPage page : c.hidden)
            EXPECT_FALSE(v.shows(page)) << qPrintable(accounts::cardPageInfo(page).caption);
        for (M item : c.shownItems)
            EXPECT_TRUE(v.shows(item)) << qPrintable(accounts::cardMenuCaption(item));
        for (M item : c.hiddenItems)
            EXPECT_FALSE(v.shows(item)) << qPrintable(accounts::cardMenuCaption(item));
    }

    // Only a customer has further phones; a contact person shows exactly its own pages.
    for (const char *ckp : {"P", "K", "B", "T", "S", "Y", "R", "E", "F"}) {
        SCOPED_TRACE(ckp);
        // All rights are given for each kind, so a hidden page here can only be the work of the
        // kind.
        EXPECT_EQ(accounts::cardVisibility(QLatin1String(ckp), all).shows(CardPage::DigerTelefon), QLatin1String(ckp) == QLatin1String("K"));
    }
    const accounts::CardVisibility contact = accounts::cardVisibility(QStringLiteral("Y"), all);
    // Unlike the cases above this compares the whole list, so an extra page fails too. The first
    // six are entry pages and the last two detail pages, as the contact person's card further down
    // shows them.
    EXPECT_EQ(captions(contact.pages),
              (QStringList{QStringLiteral("Bilgi"), QStringLiteral("Adres"), QStringLiteral("Kayıt Bilgileri"), QStringLiteral("Kontrol"),
                           QStringLiteral("E-Devlet"), QStringLiteral("Hatırlatma"), QStringLiteral("Diğer Adresler"),
                           QStringLiteral("Doküman Yönetimi")}));
    EXPECT_FALSE(contact.activityButtons);

    const auto &startPage = accounts::parameters::CardStartPage;
    // The stored parameter value and the tab's caption differ for this page: "Sistem Kartları"
    // leads to the page titled "Cihaz Kartları". Renaming the tab must not change the stored
    // value.
    EXPECT_EQ(accounts::cardPageInfo(startPage.valueOf(QStringLiteral("Sistem Kartları"))).caption, QStringLiteral("Cihaz Kartları"));
    EXPECT_EQ(startPage.valueOf(QStringLiteral("Kişiler")), CardPage::Kisiler);
    // A value that matches no page falls back to Aktivite instead of failing.
    EXPECT_EQ(startPage.valueOf(QStringLiteral("Başka")), CardPage::Aktivite);
}

/// The account K001 with two related accounts, and the openers the card's
/// lists call recorded instead of opened.
class AccountCardPages : public vexa::testing::AccountCardTest
{
protected:
    // What an opener was asked for. `csorgu` is the condition as text with its parameter values
    // already filled in, and `sender` is the object that made the call.
    struct Call
    {
        QString opener;
        bool lyeni;
        QString csorgu;
        QVariantHash extras;
        QObject *sender;
    };
    // Filled in the order of the calls, so tests address them by index. It starts empty for each
    // test, since googletest builds a new fixture object every time.
    QList<Call> calls;

    void SetUp() override
    {
        AccountCardTest::SetUp();
        if (IsSkipped())
            return;
        insertCard(QStringLiteral("K001"), QStringLiteral("Ana Firma"), {{QStringLiteral("CKP"), QStringLiteral("K")}});
        insertCard(QStringLiteral("R1"), QStringLiteral("Şube Bir"), {{QStringLiteral("CKP"), QStringLiteral("K")}});
        // R2 is of kind B while K001 and R1 are of kind K, which lets a test tell the related
        // account's kind from that of the card it was opened from.
        insertCard(QStringLiteral("R2"), QStringLiteral("Şube İki"), {{QStringLiteral("CKP"), QStringLiteral("B")}});
    }

    // Registers an opener under the name that only notes the call and creates no form. The lambda
    // holds `this`, so it must not be called after the fixture is gone.
    void record(const QString &name)
    {
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            // Puts each value in place of its marker: a parameter N with the value 7 turns ":N"
            // into "7". Texts are not quoted, so the outcome is for comparing, as in "KODU = R2",
            // and not for running as SQL.
            QString where = c.csorgu.sql();
            for (const platform::SqlParam &p : c.csorgu.params())
                where.replace(QLatin1Char(':') + p.name, p.value.toString());
            calls.append({name, c.lyeni, where, c.extras, c.sender});
        });
    }

    // Reads one column from the first row to the last. It leaves the dataset past its end, so a
    // caller that needs a current row has to move there again.
    static QStringList column(platform::Dataset &rows, const QString &field)
    {
        QStringList values;
        // A list that was never opened counts as empty, so it cannot be told apart here from one
        // that was opened and has no rows.
        if (!rows.isActive())
            return values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(field).asString();
        return values;
    }
};

TEST_P(AccountCardPages, RelatedAccountsShowTheirLocalBalance)
{
    // The third link belongs to R1 and must stay out of the list of K001, although it names R2 as
    // well.
    db().exec(QStringLiteral("INSERT INTO KARTRL (REFNO, KODU, KODURL) VALUES (1, 'K001', 'R1'), (2, 'K001', 'R2'), (3, 'R1', 'R2')"));
    // R2 has 100 on side A and 30 on side B, so its balance is 100 - 30 = 70; R1 has no movement
    // and must give 0, not a missing row. The 999 of K001 itself would appear only if the balance
    // were taken from the wrong account.
    db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, BA, TUTAR, TUTARTL) VALUES (1, 'R2', 'A', 100, 100), (2, 'R2', 'B', 30, 30),"
                             " (3, 'K001', 'B', 999, 999)"));
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr) << qPrintable(messages.lastText());
    platform::QueryDataset &related = card->detailLists().dataset(DetailList::KartRL);
    EXPECT_EQ(column(related, QStringLiteral("KODURL")), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    QList<double> balances;
    for (related.first(); !related.eof(); related.next())
        balances << related.fieldByName(QStringLiteral("XCARIBAKIYE")).asFloat();
    EXPECT_EQ(balances, (QList<double>{0.0, 70.0}));
    EXPECT_EQ(column(related, QStringLiteral("RLFIRMA")), (QStringList{QStringLiteral("Şube Bir"), QStringLiteral("Şube İki")}));

    // "İlgili Cari Kart" opens the related account in its own kind.
    record(QStringLiteral("carikart2Ac"));
    // The loops above ran past the end, so the cursor is put on the last row, R2, before the click
    // that works on the current one.
    related.last();
    card->IlgiliCariKartClick();
    ASSERT_EQ(calls.size(), 1);
    // The kind comes from the related account: B for R2, where the open card has K.
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("cCKP")).toString(), QStringLiteral("B"));
    EXPECT_EQ(calls[0].csorgu, QStringLiteral("KODU = R2"));
}

TEST_P(AccountCardPages, OrdersShowTheFiftyNewestAndListsFollowTheAccount)
{
    QDate day(2024, 1, 1);
    // Order n is dated n days after the start, so number and date rise together. The fifty newest
    // of sixty are then 60 down to 11, which the first and last entries check.
    for (int n = 1; n <= 60; ++n)
        db().exec(QStringLiteral("INSERT INTO SIPM (SIPNO, KODU, TARIH, FISTURU) VALUES (:N, 'K001', :T, 'Alınan')"),
                  {{QStringLiteral("N"), n}, {QStringLiteral("T"), day.addDays(n).startOfDay()}});
    // The newest order of all, but of another account; if the list ignored the account, 100 would
    // stand first.
    db().exec(QStringLiteral("INSERT INTO SIPM (SIPNO, KODU, TARIH) VALUES (100, 'R1', :T)"), {{QStringLiteral("T"), day.addDays(300).startOfDay()}});
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    const QStringList orders = column(card->detailLists().dataset(DetailList::Siparis), QStringLiteral("SIPNO"));
    // Stops here on a wrong count, because first() and last() below need a filled list.
    ASSERT_EQ(orders.size(), 50);
    EXPECT_EQ(orders.first(), QStringLiteral("60"));
    EXPECT_EQ(orders.last(), QStringLiteral("11"));
}

/// Per list whose table has YETKIKODU: a row of the account under `code`.
struct CodedRow
{
    DetailList list;
    // Uses the markers it needs: :KEY for tables with a text key, :N for those with a number, and
    // :YK for the authorisation code.
    const char *insert;
};

TEST_P(AccountCardPages, ListsWithAnAuthorisationCodeShowOnlyTheUsersRows)
{
    // User 7 gets the code A only, so rows under B belong to others.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'A')"));
    const CodedRow rows[] = {
        {DetailList::Kisiler, "INSERT INTO KART (KODU, FIRMA, CKP, USTKODU, YETKIKODU) VALUES (:KEY, :KEY, 'Y', 'K001', :YK)"},
        {DetailList::Teklif, "INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH, YETKIKODU) VALUES (:N, 'K001', 'Verilen', CURRENT_TIMESTAMP, :YK)"},
        {DetailList::Teknikt, "INSERT INTO TEKNIKT (SISNO, KODU, YETKIKODU) VALUES (:KEY, 'K001', :YK)"},
        {DetailList::Sikayet, "INSERT INTO SIKAYET (REFNO, KODU, TARIH, YETKIKODU) VALUES (:N, 'K001', CURRENT_TIMESTAMP, :YK)"},
        {DetailList::Siparis, "INSERT INTO SIPM (SIPNO, KODU, TARIH, YETKIKODU) VALUES (:N, 'K001', CURRENT_TIMESTAMP, :YK)"},
    };
    // Every list whose table has the column is covered here.
    for (DetailList list : accounts::detailLists()) {
        const bool coded = core::TableDictionary::read(db(), accounts::detailListTable(list)).column(QStringLiteral("YETKIKODU"));
        const bool covered = std::any_of(std::begin(rows), std::end(rows), [list](const CodedRow &r) { return r.list == list; });
        // Compares both ways: a list whose table has the column but no row here fails, and so does
        // a row here whose table has no such column. Whoever adds YETKIKODU to a list's table must
        // therefore add a statement above.
        EXPECT_EQ(coded, covered) << qPrintable(accounts::detailListTable(list));
    }
    int n = 0;
    for (const CodedRow &r : rows) {
        // The three situations for each list: the user's own code, a foreign code, and no code at
        // all.
        for (const QVariant &code : {QVariant(QStringLiteral("A")), QVariant(QStringLiteral("B")), QVariant()}) {
            ++n;
            // The counter runs on across the tables, so keys never repeat: X1A, X2B and X3- for
            // the first list, X4A for the next.
            const QString key = QStringLiteral("X%1%2").arg(n).arg(code.isNull() ? QStringLiteral("-") : code.toString());
            db().exec(QLatin1String(r.insert), {{QStringLiteral("KEY"), key}, {QStringLiteral("N"), n}, {QStringLiteral("YK"), code}});
        }
    }
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    for (const CodedRow &r : rows) {
        SCOPED_TRACE(qPrintable(accounts::detailListTable(r.list)));
        platform::QueryDataset &list = card->detailLists().dataset(r.list);
        QStringList codes = column(list, QStringLiteral("YETKIKODU"));
        codes.sort();
        // The row without a code reads as an empty text and is shown to everyone; A is the user's
        // own. B is absent. Sorting puts the empty text first.
        EXPECT_EQ(codes, (QStringList{QString(), QStringLiteral("A")}));
    }
}

// The two side lists differ on purpose: a control question needs the DEL right before the user is
// even asked, while a sector asks and goes without that right.
TEST_P(AccountCardPages, SideRowsGoAfterTheQuestionAndControlQuestionsNeedTheDeleteRight)
{
    db().exec(QStringLiteral("INSERT INTO KARTSORU (KODU, SORUKOD) VALUES ('K001', 'S1')"));
    db().exec(QStringLiteral("INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES ('K001', 'GIDA')"));
    struct Case
    {
        const char *what;
        SideList list;
        bool deleteRight;
        // 0 means that no question is expected and none is answered; the refusal message takes its
        // place.
        int answer;
        QStringList asked;
        int left;
    };
    // The cases share one database and run in this order, so the two that must keep the question
    // stand before the one that removes it.
    const Case cases[] = {
        {"a question without the right", SideList::Soru, false, 0, {QStringLiteral("Bu bölüm için yetkiniz yok")}, 1},
        {"a question, kept", SideList::Soru, true, Hayir, {accounts::messages::CancelLine}, 1},
        {"a question", SideList::Soru, true, Evet, {accounts::messages::CancelLine}, 0},
        {"a sector without the right", SideList::Sektor, false, Evet, {accounts::messages::CancelLine}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, before the card opens, so that no case runs under the rights of
        // the one before.
        grant(QStringLiteral("M_CARI_KART"), c.deleteRight ? QStringList{QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")}
                                                           : QStringList{QStringLiteral("INS"), QStringLiteral("UPD")});
        const auto card = openOn(QStringLiteral("K001"));
        ASSERT_NE(card, nullptr);
        messages.clear();
        if (c.answer)
            messages.answer(c.answer);
        run([&] { card->sideRowDelete(c.list); });
        EXPECT_EQ(messages.takeTexts(), c.asked);
        // Counts what the card's own dataset still holds, so the row must vanish from the list the
        // user is looking at.
        EXPECT_EQ(card->sideListEditing().dataset(c.list).recordCount(), c.left);
    }
}

TEST_P(AccountCardPages, ATypedCodeMustBeOfItsGroupAndAQuestionBringsItsText)
{
    // The same table OKOD holds codes of several groups, told apart by FALAN. S1 is a control
    // question and GIDA a sector, so each is valid in one list and foreign in the other.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('SORUKOD', 'S1', 'Depo var mı?'), ('SEKTORTIP', 'GIDA', 'Gıda')"));
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    accounts::SideListEditing &editing = card->sideListEditing();
    // Plays the part of a user leaving the cell: the old value is read before the new one is
    // written, because acceptTypedCode() needs it to put the row back when the code is refused.
    const auto type = [&](SideList list, const QString &column, const QString &code) {
        platform::MemoryDataset &rows = editing.dataset(list);
        const QVariant previous = rows.fieldByName(column).value();
        rows.fieldByName(column).setValue(code);
        return editing.acceptTypedCode(list, column, previous);
    };
    platform::MemoryDataset &questions = editing.dataset(SideList::Soru);
    questions.append();
    // A new row carries the account's code from the start, without the user typing it.
    EXPECT_EQ(questions.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("K001"));
    EXPECT_TRUE(type(SideList::Soru, QStringLiteral("SORUKOD"), QStringLiteral("S1")));
    EXPECT_EQ(questions.fieldByName(QStringLiteral("SORU")).asString(), QStringLiteral("Depo var mı?"));

    // A code of another group is refused and the row takes back what it had.
    platform::MemoryDataset &sectors = editing.dataset(SideList::Sektor);
    sectors.append();
    EXPECT_TRUE(type(SideList::Sektor, QStringLiteral("SEKTORKOD"), QStringLiteral("GIDA")));
    messages.clear();
    // No to the offer of creating the missing code; this is the way out that must restore the old
    // value.
    messages.answer(Hayir);
    EXPECT_FALSE(type(SideList::Sektor, QStringLiteral("SEKTORKOD"), QStringLiteral("S1")));
    EXPECT_TRUE(messages.takeTexts().value(0).endsWith(QStringLiteral("Kod bulunamadı. Yeni Kayıt?")));
    // S1 was typed over GIDA and refused, so GIDA has to stand in the row again.
    EXPECT_EQ(sectors.fieldByName(QStringLiteral("SEKTORKOD")).asString(), QStringLiteral("GIDA"));
}

TEST_P(AccountCardPages, ListButtonsOpenTheOwnersFormsForAStoredCardOnly)
{
    for (const char *name : {"kartadresAc", "teklifAc", "karttelefonAc", "carikartRLAc"})
        record(QLatin1String(name));
    // Quotation 7 has a far later date than the one numbered 0, which makes 7 the row the card
    // stands on at opening and 0 the last row of the list.
    db().exec(QStringLiteral("INSERT INTO TEKLIF (FISNO, KODU, FISTURU, TARIH) VALUES (0, 'K001', 'Verilen', CURRENT_TIMESTAMP),"
                             " (7, 'K001', 'Verilen', :T)"),
              {{QStringLiteral("T"), QDate(2030, 1, 1).startOfDay()}});
    {
        // A card not yet stored has no account that a new row could belong to, so the click must
        // open nothing and the button is disabled. The block ends this card before the stored one
        // opens.
        const auto fresh = openNew();
        ASSERT_NE(fresh, nullptr);
        run([&] { fresh->newDetailRow(DetailList::Adresler); });
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_FALSE(fresh->pages().button(QStringLiteral("sbTeklifYeni"))->isEnabled());
    }
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->pages().button(QStringLiteral("sbTeklifYeni"))->isEnabled());
    run([&] { card->newDetailRow(DetailList::Adresler); });
    run([&] { card->newDetailRow(DetailList::KartRL); });
    run([&] { card->newDetailRow(DetailList::Teklif); });
    run([&] { card->openDetailRow(DetailList::Teklif); });
    // The quotation numbered 0 opens nothing.
    card->detailLists().dataset(DetailList::Teklif).last();
    run([&] { card->openDetailRow(DetailList::Teklif); });
    // Five clicks, four calls: the one on quotation 0 leaves no entry, and the indexes below
    // follow the order of the clicks.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[0].opener, QStringLiteral("kartadresAc"));
    EXPECT_TRUE(calls[0].lyeni);
    // The forms expect the owner under different names: the address form in `cKodu`, the related
    // accounts form in `DefDeger`, together with the module whose rights apply.
    EXPECT_EQ(calls[0].extras.value(QStringLiteral("cKodu")).toString(), QStringLiteral("K001"));
    EXPECT_EQ(calls[1].extras.value(QStringLiteral("DefDeger")).toString(), QStringLiteral("K001"));
    EXPECT_EQ(calls[1].extras.value(QStringLiteral("cModul")).toString(), QStringLiteral("M_CARI_KART"));
    EXPECT_EQ(calls[2].extras.value(QStringLiteral("cFisTuru")).toString(), QStringLiteral("Verilen"));
    EXPECT_EQ(calls[3].csorgu, QStringLiteral("FISNO = 7"));
    for (const Call &call : calls)
        EXPECT_EQ(call.sender, card.get());
}

TEST_P(AccountCardPages, AClosingAddressCardRefreshesTheCardThatOpenedItOnly)
{
    // This test needs a real address card that can be closed, so the definition cards are
    // registered instead of recorders.
    framework::DefinitionCards().registerInto(session().registry());
    grant(QStringLiteral("M_TNM_KARTADRES"), {QStringLiteral("INS"), QStringLiteral("UPD")});
    const auto a = openOn(QStringLiteral("K001"));
    // A second card on another account stays open beside the first, to show that the refresh does
    // not reach every open card.
    const auto b = openOn(QStringLiteral("R1"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(column(a->detailLists().dataset(DetailList::Adresler), QStringLiteral("ADRESKOD")).isEmpty());
    run([&] { a->newDetailRow(DetailList::Adresler); });
    QWidget *addressCard = nullptr;
    // The opener returns no window, so the address card is recognised by its object name among the
    // visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("fkartadres") && w->isVisible())
            addressCard = w;
    }
    ASSERT_NE(addressCard, nullptr) << qPrintable(messages.lastText());
    // Rows both accounts got meanwhile; only the opening card reads its own.
    db().exec(QStringLiteral("INSERT INTO KARTADRES (KODU, ADRESKOD) VALUES ('K001', 'MERKEZ'), ('R1', 'DEPO')"));
    QPointer<QWidget> closing(addressCard);
    // Queued ahead, so that a question raised while closing finds its answer.
    messages.answer(Hayir);
    addressCard->close();
    // Gives events still waiting after the close a chance to be handled before the lists are
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(column(a->detailLists().dataset(DetailList::Adresler), QStringLiteral("ADRESKOD")), QStringList{QStringLiteral("MERKEZ")});
    // R1 has had the row DEPO in the table since the insert above; that this list is still empty
    // proves that card b did not read again.
    EXPECT_TRUE(column(b->detailLists().dataset(DetailList::Adresler), QStringLiteral("ADRESKOD")).isEmpty());
}

TEST_P(AccountCardPages, TheCardOpensOnItsStartPageWithItsLists)
{
    // Set before the card opens, since the start page is checked without any further click. The
    // value is the stored name, not the tab's caption.
    setParameter(QStringLiteral("CARDETAY"), QStringLiteral("Sistem Kartları"));
    db().exec(QStringLiteral("INSERT INTO TEKNIKT (SISNO, KODU, SISTEM, MARKA) VALUES ('SN1', 'K001', 'Kombi', 'Marka A')"));
    db().exec(QStringLiteral("INSERT INTO KARTRL (REFNO, KODU, KODURL) VALUES (1, 'K001', 'R1')"));
    db().exec(QStringLiteral("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('K001', '000', 'Not')"));
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    // A widget counts as visible only when its window is shown, so the check on the note image
    // needs the card on screen.
    card->show();
    QApplication::processEvents();
    QTabWidget *detail = card->pages().PageDetay();
    EXPECT_EQ(detail->tabText(detail->currentIndex()), QStringLiteral("Cihaz Kartları"));
    EXPECT_TRUE(card->pages().imgNotYaz()->isVisible());
    // QTabWidget keeps hidden tabs in its count and index, so the page is asked for its visibility
    // and not searched for as absent.
    EXPECT_FALSE(detail->isTabVisible(detail->indexOf(card->pages().page(CardPage::Teklif))));
    vexa::testing::saveScreenshot(*card, QStringLiteral("accountcard-pages"));
}

// The field accepts Y1, a contact of K001. Y2 exists but belongs to R1, and gets the same question
// as YOK, which does not exist at all.
TEST_P(AccountCardPages, AContactFieldTakesOnlyAContactOfTheAccount)
{
    insertCard(QStringLiteral("Y1"), QStringLiteral("Ayşe"), {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")}});
    insertCard(QStringLiteral("Y2"), QStringLiteral("Ali"), {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("R1")}});
    const auto card = openOn(QStringLiteral("K001"));
    ASSERT_NE(card, nullptr);
    // Looks up the edit that belongs to the field on its page, since the exit handler takes the
    // widget and not the field name.
    QWidget *edit = framework::EkranItemBul(*card->pages().page(CardPage::Diger), QStringLiteral("YETKILI"));
    ASSERT_NE(edit, nullptr);
    struct Case
    {
        const char *code;
        bool asked;
    };
    for (const Case &c : {Case{"Y1", false}, Case{"Y2", true}, Case{"YOK", true}}) {
        SCOPED_TRACE(c.code);
        set(*card, QStringLiteral("YETKILI"), QLatin1String(c.code));
        messages.clear();
        // Queued in each case, also where no question is expected; whether one came is judged by
        // the recorded texts alone.
        messages.answer(Hayir);
        run([&] { card->YetkiliOnExit(edit); });
        const QStringList asked = messages.takeTexts();
        EXPECT_EQ(asked.size(), c.asked ? 1 : 0);
        if (c.asked) {
            // The message carries the typed code, an empty line and then the question, so for Y2
            // it starts with "Y2".
            EXPECT_EQ(asked.value(0), QLatin1String(c.code) + QStringLiteral("\r\n\r\nKod bulunamadı. Yeni Kayıt?"));
        }
    }
}

TEST_P(AccountCardPages, AContactPersonsCardShowsItsOwnPagesOnly)
{
    insertCard(QStringLiteral("Y1"), QStringLiteral("Ayşe Kaya"), {{QStringLiteral("CKP"), QStringLiteral("Y")}, {QStringLiteral("USTKODU"), QStringLiteral("K001")}});
    const auto card = openOn(QStringLiteral("Y1"), QStringLiteral("Y"));
    ASSERT_NE(card, nullptr) << qPrintable(messages.lastText());
    // Collects the captions of visible tabs only; count() includes the hidden ones, so comparing
    // it alone would prove nothing.
    const auto shown = [](QTabWidget *tabs) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                texts << tabs->tabText(i);
        }
        return texts;
    };
    // The six entry pages and the two detail pages are the eight that cardVisibility() gives for
    // kind Y, here divided between the card's two tab widgets.
    EXPECT_EQ(shown(card->PageGiris), (QStringList{QStringLiteral("Bilgi"), QStringLiteral("Adres"), QStringLiteral("Kayıt Bilgileri"),
                                                   QStringLiteral("Kontrol"), QStringLiteral("E-Devlet"), QStringLiteral("Hatırlatma")}));
    EXPECT_EQ(shown(card->pages().PageDetay()), (QStringList{QStringLiteral("Diğer Adresler"), QStringLiteral("Doküman Yönetimi")}));
    vexa::testing::saveScreenshot(*card, QStringLiteral("accountcard-contact"));
}

} // namespace

// Supplies the parameters for the fixture's tests. The page visibility test is a plain TEST and
// runs once, without them.
VEXA_INSTANTIATE_BACKENDS(AccountCardPages);
