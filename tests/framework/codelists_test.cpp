/*
 * Opens code-list, address and payment cards on a test database, works them through their fields
 * and buttons, and checks both the messages and the stored rows. A card is constructed, given its
 * group or default, and only then started with MasterShow(); openers do this from an options
 * struct or by registered name. Saves and deletes go through run(), whose result tells whether the
 * action went through. An answer to a question is queued before the click that asks it. The suite
 * runs once per database backend.
 */
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/codelists/addresscards.h"
#include "framework/codelists/codelistcards.h"
#include "framework/codelists/okodekle.h"
#include "framework/codelists/tfodemesekli.h"
#include "framework/codelists/tfozelkod.h"
#include "framework/definitions/tfkoy.h"
#include "framework/lookups/lookupexitcheck.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/dbedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/framework/singletabletest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexa;
using framework::TfBaseFormDBM;
using platform::Dataset;

namespace {

// Expected for a forbidden save and for a forbidden delete alike.
const QString Refused = QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız");
constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;

/// The one window of type Form that an opener left open (on its own, no
/// host being installed), or nullptr.
template<typename Form>
Form *opened()
{
    // topLevelWidgets() lists hidden windows too, so a card that was closed but not deleted is
    // still found. Callers wrap the result in a unique_ptr and so take over its deletion. A second
    // match fails the test, but the search goes on and returns the later one.
    Form *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<Form *>(w)) {
            EXPECT_EQ(found, nullptr) << "two windows open";
            found = form;
        }
    return found;
}

// Fixture for the cards: a session with full rights on their modules, and helpers that build a
// card ready for use.
class CodeLists : public vexa::testing::SingleTableTest
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp() returns only from that function, so it has to be
        // checked here before the session is used.
        SingleTableTest::SetUp();
        if (IsSkipped())
            return;
        session().SistemYolu = m_system.path();
        // With insert, update and delete granted on these modules, a refusal in a test comes from
        // the rule under test and not from a lacking right.
        for (const char *module : {"M_TNM_OKOD", "M_TNM_ULKE", "M_TNM_SEHIR", "M_TNM_ILCE", "M_TNM_SEMT", "M_TNM_ODEME", "M_KOY"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }

    // Runs `before` between construction and MasterShow(), the moment to set `fistipi` or
    // `DefDeger` so that the card starts with them. The caller owns the card.
    template<typename Form>
    std::unique_ptr<Form> card(const std::function<void(Form &)> &before = {})
    {
        auto form = std::make_unique<Form>(session());
        if (before)
            before(*form);
        form->MasterShow();
        return form;
    }

    using Make = std::function<std::unique_ptr<TfBaseFormDBM>()>;
    /// Opens a card of type Form, as a card of the single-table base.
    template<typename Form>
    Make maker()
    {
        // Creation is put off until the returned function is called, so a table of cases can be
        // built first and each card opened after its row has been seeded.
        return [this]() -> std::unique_ptr<TfBaseFormDBM> { return card<Form>(); };
    }

    std::unique_ptr<framework::Tfozelkod> codeList(const QString &group)
    {
        // Capturing `group` by reference is enough, because card() runs the function before it
        // returns.
        return card<framework::Tfozelkod>([&](framework::Tfozelkod &f) { f.fistipi = group; });
    }

    // The members are filled by position, so this list must follow the order of OpenerCall. Tests
    // start from this neutral call and then set by name what they need.
    core::OpenerCall openerCall() { return {session(), false, false, {}, QString(), nullptr, {}}; }

    static bool onEntryPage(const TfBaseFormDBM &form) { return form.PageControl1->currentWidget() == form.TabSheet1; }

    // Holds the session's system path; the directory is removed when the fixture is destroyed.
    QTemporaryDir m_system;
};

TEST_P(CodeLists, WhileTheFirmForbidsChangesCodesAndAddressesStayAsTheyAre)
{
    // At "H" the five guarded cards refuse to save and to delete, while KOY and ODEMESEKLI do both
    // as usual.
    setParameter(QStringLiteral("OKODCHNGE"), QStringLiteral("H"));
    struct Case
    {
        const char *table;
        const char *codeColumn;
        const char *seed;
        Make open;
        bool guarded;
    };
    // The OKOD card needs a group before it starts, so it is opened through codeList(); the others
    // take no setup and use maker().
    const Case cases[] = {
        {"OKOD", "OKOD", "INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('AKTIVITE', 'K1', 'Eski')",
         [this]() -> std::unique_ptr<TfBaseFormDBM> { return codeList(QStringLiteral("AKTIVITE")); }, true},
        {"ULKE", "ULKE", "INSERT INTO ULKE (ULKE, ACIKLAMA) VALUES ('K1', 'Eski')", maker<framework::TfUlke>(), true},
        {"SEHIR", "SEHIR", "INSERT INTO SEHIR (SEHIR, ACIKLAMA) VALUES ('K1', 'Eski')", maker<framework::TfSehir>(), true},
        {"ILCE", "ILCE", "INSERT INTO ILCE (ILCE, ACIKLAMA) VALUES ('K1', 'Eski')", maker<framework::Tfilce>(), true},
        {"SEMT", "SEMT", "INSERT INTO SEMT (SEMT, ACIKLAMA) VALUES ('K1', 'Eski')", maker<framework::Tfsemt>(), true},
        {"KOY", "KOY", "INSERT INTO KOY (KOY, ACIKLAMA) VALUES ('K1', 'Eski')", maker<framework::Tfkoy>(), false},
        {"ODEMESEKLI", "ODEMESEKLI", "INSERT INTO ODEMESEKLI (ODEMESEKLI, ACIKLAMA) VALUES ('K1', 'Eski')",
         maker<framework::Tfodemesekli>(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        conn().exec(QLatin1String(c.seed));
        // Reads the description straight from the table, which separates what was stored from what
        // the card still shows.
        const QString description =
            QStringLiteral("SELECT ACIKLAMA FROM %1 WHERE %2 = 'K1'").arg(QLatin1String(c.table), QLatin1String(c.codeColumn));
        auto form = c.open();
        // The list must stand on the seeded row before the page changes, because the entry page
        // edits the list's current row.
        ASSERT_TRUE(form->qry().locate(QLatin1String(c.codeColumn), QStringLiteral("K1")));
        ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
        form->dSet.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Yeni"));
        messages.clear();
        EXPECT_EQ(run([&] { form->btnpostClick(); }), !c.guarded);
        if (c.guarded) {
            EXPECT_EQ(messages.lastText(), Refused);
            EXPECT_EQ(text(description), QStringLiteral("Eski"));
            // The row stays in edit, with what was typed.
            EXPECT_EQ(form->dSet.state(), Dataset::State::Edit);
            EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Yeni"));
            messages.clear();
            // The queued yes shows the order of the checks: with exactly one message shown, and
            // that the refusal, the card never got as far as asking for confirmation.
            messages.answer(Evet);
            EXPECT_FALSE(run([&] { form->btniptalClick(); }));
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.lastText(), Refused);
            EXPECT_EQ(text(description), QStringLiteral("Eski"));
        } else {
            EXPECT_EQ(text(description), QStringLiteral("Yeni")) << qPrintable(messages.lastText());
            // Deleting asks first, so the answer is queued before the click. The seeded row was
            // the only one, which leaves the table empty.
            messages.answer(Evet);
            EXPECT_TRUE(run([&] { form->btniptalClick(); }));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), 0);
        }
    }
}

TEST_P(CodeLists, TheGroupsCatalogueRowCaptionsTheCardLimitsItsCodesAndNamesItsParent)
{
    // The three rows cover a group's heading ('00'), a code length of 3, and a length of 0,
    // meaning no limit, together with a parent group.
    conn().exec(QStringLiteral("INSERT INTO YOKOD (GRUP, SIRA, FALAN, ACIKLAMA, BOY, USTFALAN) VALUES "
                               "('STOK', '00', 'STOKGRUPLARI', 'Stok Grupları', 0, NULL), "
                               "('STOK', '01', 'STOKTEKGRUP1', 'Teknik Grup 1', 3, NULL), "
                               "('STOK', '02', 'STOKTEKGRUP2', 'Teknik Grup 2', 0, 'STOKTEKGRUP1')"));
    struct Case
    {
        const char *group;
        const char *stored;
        const char *caption;
        bool upperCode;
    };
    // The caption joins the heading's description with the group's own. Typing "ABCDE" stops at
    // "ABC" where BOY is 3. A group without a catalogue row gets the general caption, no limit and
    // no upper code.
    const Case cases[] = {
        {"STOKTEKGRUP1", "ABC", "Stok Grupları ; Teknik Grup 1", false},
        {"STOKTEKGRUP2", "ABCDE", "Stok Grupları ; Teknik Grup 2", true},
        {"TANIMSIZ", "ABCDE", "Özel Kod Bilgileri", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        auto form = codeList(QLatin1String(c.group));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        // isHidden() reports whether the widget itself was hidden. isVisible() would also be false
        // while the card's window is not shown.
        EXPECT_EQ(!form->DBEdtUstOKod->isHidden(), c.upperCode);
        EXPECT_EQ(!form->Label2->isHidden(), c.upperCode);

        form->btnyeniClick();
        ASSERT_TRUE(form->DBEdit1->isEnabled());
        // Keys go to the edit itself, since a value set on the field would pass by the edit's
        // length limit.
        QTest::keyClicks(form->DBEdit1, QStringLiteral("ABCDE"));
        EXPECT_EQ(form->DBEdit1->text(), QLatin1String(c.stored));
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        // The code of a stored row is not typed again; the upper code is blank, not NULL.
        EXPECT_FALSE(form->DBEdit1->isEnabled());
        // COALESCE makes the two cases differ in the result: a blank upper code gives "ABC|", a
        // NULL one would give "ABC|NULL".
        EXPECT_EQ(text(QStringLiteral("SELECT OKOD || '|' || COALESCE(USTOKOD, 'NULL') FROM OKOD WHERE FALAN = '%1'")
                           .arg(QLatin1String(c.group))),
                  QLatin1String(c.stored) + QLatin1Char('|'));
    }

    // A row stored without an upper code gets the blank one with its next save.
    conn().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STOKTEKGRUP1', 'N1', 'Eski')"));
    auto existing = codeList(QStringLiteral("STOKTEKGRUP1"));
    ASSERT_TRUE(existing->qry().locate(QStringLiteral("OKOD"), QStringLiteral("N1")));
    ASSERT_TRUE(existing->SayfaGec(existing->TabSheet1, false));
    EXPECT_EQ(existing->dSet.state(), Dataset::State::Edit);
    // The code is locked for a row opened from the list as well, not only after a save on the same
    // card.
    EXPECT_FALSE(existing->DBEdit1->isEnabled());
    existing->dSet.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Yeni"));
    ASSERT_TRUE(run([&] { existing->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA || '|' || COALESCE(USTOKOD, 'NULL') FROM OKOD WHERE OKOD = 'N1'")),
              QStringLiteral("Yeni|"));

    // The upper code is one of the parent group's codes, not of any other.
    conn().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, USTOKOD) VALUES "
                               "('STOKTEKGRUP1', 'A1', 'Birinci', ''), ('STOKTEKGRUP2', 'B1', 'Başka', '')"));
    auto child = codeList(QStringLiteral("STOKTEKGRUP2"));
    child->btnyeniClick();
    child->show();
    // The backend is part of the name, so the runs do not overwrite each other's picture.
    vexa::testing::saveScreenshot(*child, QStringLiteral("code-list-card-%1").arg(isPostgres() ? "pg" : "sqlite"));
    // The exit check is called directly with the edit's own lookup settings, so no focus change is
    // needed to test which codes are accepted.
    const framework::LookupSettings &upper = child->DBEdtUstOKod->lookupSettings();
    const auto check = [&](const char *code) {
        return framework::lookupExitCheck(session(), upper, &child->dSet, QLatin1String(code), nullptr);
    };
    EXPECT_EQ(check("A1"), framework::LookupExit::Exists);
    messages.clear();
    // B1 does exist, but in the child group itself. Restricted to the parent group, the lookup
    // does not find it and offers a new record; the no declines that, and the result is Kept.
    messages.answer(Hayir);
    EXPECT_EQ(check("B1"), framework::LookupExit::Kept);
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral(" Kod bulunamadı. Yeni Kayıt?")));
}

TEST_P(CodeLists, ACodeLongerThanItsGroupsLengthIsRefusedAsADefaultAndOnSaving)
{
    conn().exec(QStringLiteral("INSERT INTO YOKOD (GRUP, SIRA, FALAN, ACIKLAMA, BOY) VALUES ('STOK', '01', 'KISA', 'Kısa', 3)"));
    const QString tooLong = QStringLiteral("Kod en fazla 3 karakter olabilir");
    // A null `message` means that no message at all may appear.
    const struct
    {
        const char *defDeger;
        const char *filled; // what the new row's code starts as
        const char *message;
    } defaults[] = {
        {"ABC", "ABC", nullptr},
        {"ABCD", "", "Kod en fazla 3 karakter olabilir"},
        {"ABCDEFGHIJ", "", "Kod en fazla 3 karakter olabilir"},
    };
    for (const auto &c : defaults) {
        SCOPED_TRACE(c.defDeger);
        messages.clear();
        // The opener hands back a plain pointer; the unique_ptr closes each card before the next
        // case opens one.
        std::unique_ptr<framework::Tfozelkod> form(
            framework::ozelkodAc(session(), {.lyeni = true,
                                             .fistipi = QStringLiteral("KISA"),
                                             .DefDeger = QLatin1String(c.defDeger)}));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
        EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("OKOD")).asString(), QLatin1String(c.filled));
        // Comparing the complete list also catches a message shown twice or one too many.
        EXPECT_EQ(messages.takeTexts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }

    // A code the edit did not hold back is refused by the save, with the same message.
    auto form = codeList(QStringLiteral("KISA"));
    form->btnyeniClick();
    // Setting the field goes round the edit, which would have stopped at the third character, and
    // so reaches the check made on saving.
    form->dSet.fieldByName(QStringLiteral("OKOD")).setValue(QStringLiteral("ABCD"));
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.lastText(), tooLong);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE FALAN = 'KISA'")), 0);
    // The refused save leaves the new row open, so correcting the code on the same card is enough
    // to store it.
    form->dSet.fieldByName(QStringLiteral("OKOD")).setValue(QStringLiteral("ABC"));
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE FALAN = 'KISA'")), 1);
}

TEST_P(CodeLists, ACodeListRowNeedsItsGroupAndItsCode)
{
    struct Case
    {
        const char *group;
        const char *code;
    };
    // Counted beforehand because the table need not be empty; the test only requires that no row
    // is added.
    const int seeded = count(QStringLiteral("SELECT COUNT(*) FROM OKOD"));
    // A code made of blanks counts as missing, and a code without a group is refused just the
    // same.
    for (const Case &c : {Case{"AKTIVITE", ""}, Case{"AKTIVITE", "   "}, Case{"", "K9"}}) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.code);
        auto form = codeList(QLatin1String(c.group));
        form->btnyeniClick();
        form->dSet.fieldByName(QStringLiteral("OKOD")).setValue(QLatin1String(c.code));
        messages.clear();
        EXPECT_FALSE(run([&] { form->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), QStringLiteral("Eksik bilgi girdiniz"));
        EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD")), seeded);
}

TEST_P(CodeLists, NewAddressesTakeTheirDefaultAndTheFirmsCountry)
{
    // This country must turn up in the ULKE column of each new city, district and neighbourhood
    // row below.
    setParameter(QStringLiteral("CAR_ULKE"), QStringLiteral("AZERBAYCAN"));
    using Open = std::function<TfBaseFormDBM *(const QString &)>;
    struct Case
    {
        const char *defDeger;
        Open open;
        const char *table;
        const char *stored; ///< SQL giving the row as one text
        const char *expected;
        const char *caption;
    };
    // A new card of the opener, on the default code given.
    const auto newCard = [this](auto *opener) -> Open {
        // The generic parameter accepts openers with different return types, and the braces build
        // each opener's own options type. Fields not named keep their defaults.
        return [this, opener](const QString &d) { return opener(session(), {.lyeni = true, .DefDeger = d}); };
    };
    // The default splits at its first semicolon only: "KALE;ANKARA;ÇANKAYA" gives the code KALE
    // and the city "ANKARA;ÇANKAYA". With no semicolon the city stays NULL, which the query shows
    // as "-".
    const Case cases[] = {
        {"KKTC", newCard(&framework::ulkeAc), "ULKE",
         "SELECT ULKE FROM ULKE", "KKTC", "Şehir Kodları"},
        {"İZMİR", newCard(&framework::sehirAc), "SEHIR",
         "SELECT SEHIR || '|' || ULKE FROM SEHIR", "İZMİR|AZERBAYCAN", "Şehir Kodları"},
        {"ÇANKAYA;ANKARA", newCard(&framework::ilceAc), "ILCE",
         "SELECT ILCE || '|' || SEHIR || '|' || ULKE FROM ILCE", "ÇANKAYA|ANKARA|AZERBAYCAN", "İlçe Kodları"},
        {"MERKEZ;ANKARA", newCard(&framework::semtAc), "SEMT",
         "SELECT SEMT || '|' || COALESCE(SEHIR, '-') || '|' || ULKE FROM SEMT", "MERKEZ|ANKARA|AZERBAYCAN", "Semt Kodları"},
        {"MERKEZ", newCard(&framework::semtAc), "SEMT",
         "SELECT SEMT || '|' || COALESCE(SEHIR, '-') || '|' || ULKE FROM SEMT", "MERKEZ|-|AZERBAYCAN", "Semt Kodları"},
        {"KALE;ANKARA;ÇANKAYA", newCard(&framework::semtAc), "SEMT",
         "SELECT SEMT || '|' || COALESCE(SEHIR, '-') || '|' || ULKE FROM SEMT", "KALE|ANKARA;ÇANKAYA|AZERBAYCAN", "Semt Kodları"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.defDeger);
        // Emptied first, so that the query for the stored row finds just the one saved in this
        // case.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        // A QPointer turns null if the card is deleted elsewhere, and deleting null at the end of
        // the loop does nothing.
        QPointer<TfBaseFormDBM> form = c.open(QString::fromUtf8(c.defDeger));
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(onEntryPage(*form));
        EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(text(QLatin1String(c.stored)), QString::fromUtf8(c.expected));
        delete form.data();
    }

    // Outside new-record mode an existing row shown first keeps its code.
    auto cities = card<framework::TfSehir>([](framework::TfSehir &f) { f.DefDeger = QStringLiteral("BURSA"); });
    EXPECT_TRUE(onEntryPage(*cities));
    EXPECT_EQ(cities->dSet.fieldByName(QStringLiteral("SEHIR")).asString(), QStringLiteral("İZMİR"));
}

TEST_P(CodeLists, APaymentTypeLeavesAnEventWhenDeletedAndOpensOnItsDefault)
{
    // The second code holds an apostrophe, to check that it is quoted properly in the logged
    // condition.
    conn().exec(QStringLiteral("INSERT INTO ODEMESEKLI (ODEMESEKLI, ACIKLAMA) VALUES ('NAKIT', 'Nakit'), ('ÇEK''LE', 'Çek')"));
    auto form = card<framework::Tfodemesekli>();
    // The list is searched with the plain value, one apostrophe; only the SQL text in the event
    // doubles it.
    for (const QString &code : {QStringLiteral("NAKIT"), QStringLiteral("ÇEK'LE")}) {
        ASSERT_TRUE(form->qry().locate(QStringLiteral("ODEMESEKLI"), code));
        ASSERT_TRUE(form->SayfaGec(form->TabSheet1, false));
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    }
    // Ordering by LOGID returns the events in the order of the deletions, which the comparison
    // below expects.
    platform::Query events(conn(), QStringLiteral("SELECT DOSYA, TIP, XWHERE, KULNO FROM LOGBILGI ORDER BY LOGID"));
    events.exec();
    QStringList rows;
    while (events.next())
        rows << QStringList{events.text(QStringLiteral("DOSYA")), events.text(QStringLiteral("TIP")),
                            events.text(QStringLiteral("XWHERE")), events.text(QStringLiteral("KULNO"))}
                    .join(QLatin1Char(' '));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("ODEMESEKLI D ODEMESEKLI='NAKIT' 7"),
                                 QStringLiteral("ODEMESEKLI D ODEMESEKLI='ÇEK''LE' 7")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ODEMESEKLI")), 0);

    // A default opens a new row, also over a list that has rows.
    conn().exec(QStringLiteral("INSERT INTO ODEMESEKLI (ODEMESEKLI, ACIKLAMA) VALUES ('NAKIT', 'Nakit')"));
    // Unlike the city card, this one starts a new row from the default alone, without `lyeni`.
    auto fresh = card<framework::Tfodemesekli>([](framework::Tfodemesekli &f) { f.DefDeger = QStringLiteral("HAVALE"); });
    EXPECT_TRUE(onEntryPage(*fresh));
    ASSERT_EQ(fresh->dSet.state(), Dataset::State::Insert);
    ASSERT_TRUE(run([&] { fresh->btnpostClick(); })) << qPrintable(messages.lastText());
    // Both codes must be there: the new row was added beside NAKIT and did not replace it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ODEMESEKLI WHERE ODEMESEKLI IN ('NAKIT', 'HAVALE')")), 2);
}

TEST_P(CodeLists, OkodEkleAddsACodeOnceAndLetsOtherFailuresThrough)
{
    // MIN() lets the count and the description come back in one row. "1 İlk" therefore means a
    // single row that still has its first description.
    const auto rows = [this] {
        return text(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(ACIKLAMA) FROM OKOD WHERE FALAN = 'STHAR' AND OKOD = 'A'"));
    };
    framework::OkodEkle(session(), QStringLiteral("STHAR"), QStringLiteral("A"), QStringLiteral("İlk"), QString());
    // A code that exists already is neither an error nor an update: the second description is
    // dropped.
    framework::OkodEkle(session(), QStringLiteral("STHAR"), QStringLiteral("A"), QStringLiteral("İkinci"), QString());
    EXPECT_EQ(rows(), QStringLiteral("1 İlk"));

    // Inside a caller's transaction a failure is the caller's to handle; its work goes on.
    platform::Transaction caller(conn());
    // The missing group makes the insert fail in the database, and that error must reach the
    // caller, unlike the duplicate code above.
    EXPECT_THROW(framework::OkodEkle(session(), QString(), QStringLiteral("B"), QStringLiteral("Grupsuz"), QString()),
                 platform::DbError);
    framework::OkodEkle(session(), QStringLiteral("STHAR"), QStringLiteral("A"), QStringLiteral("Yine"), QString());
    framework::OkodEkle(session(), QStringLiteral("STHAR"), QStringLiteral("C"), QStringLiteral("Üçüncü"), QStringLiteral("A"));
    caller.commit();
    EXPECT_EQ(rows(), QStringLiteral("1 İlk"));
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA || '/' || USTOKOD FROM OKOD WHERE FALAN = 'STHAR' AND OKOD = 'C'")),
              QStringLiteral("Üçüncü/A"));
    // Just A and C remain. The NULL condition would also count the row without a group, had any of
    // it been kept.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE FALAN = 'STHAR' OR FALAN IS NULL")), 2);
}

TEST_P(CodeLists, TheCardsOpenByTheirOpenersNames)
{
    framework::CodeListCards cards;
    // Registering is what makes the openers reachable by name; the session's registry then hands
    // out the same FormOpeners part that the test looks into.
    cards.registerInto(session().registry());
    const core::FormOpeners &openers = session().registry().part<core::FormOpeners>();
    for (const char *name : {"ozelkodAc", "ulkeAc", "sehirAc", "ilceAc", "semtAc", "odemesekliAc"})
        EXPECT_TRUE(openers.hasOpener(QLatin1String(name))) << name;

    core::OpenerCall call = openerCall();
    call.lyeni = true;
    // Extras are passed by name and end up in the card's members of the same name, which is
    // checked on both the members and the new row.
    call.extras = {{QStringLiteral("fistipi"), QStringLiteral("STHAR")},
                   {QStringLiteral("DefDeger"), QStringLiteral("K5")},
                   {QStringLiteral("cMarvekMarkaDef"), QStringLiteral("B")}};
    openers.open(QStringLiteral("ozelkodAc"), call);
    // open() is used without a result, so the card is looked up among the windows and taken over
    // here.
    std::unique_ptr<framework::Tfozelkod> codes(opened<framework::Tfozelkod>());
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->fistipi, QStringLiteral("STHAR"));
    EXPECT_EQ(codes->cMarvekMarkaDef, QStringLiteral("B"));
    EXPECT_EQ(codes->dSet.fieldByName(QStringLiteral("FALAN")).asString(), QStringLiteral("STHAR"));
    EXPECT_EQ(codes->dSet.fieldByName(QStringLiteral("OKOD")).asString(), QStringLiteral("K5"));
    codes.reset();

    conn().exec(QStringLiteral("INSERT INTO ODEMESEKLI (ODEMESEKLI) VALUES ('NAKIT'), ('HAVALE')"));
    core::OpenerCall page = openerCall();
    // Two payment types exist, and the condition narrows the list to HAVALE. Active page "1" opens
    // the entry page with the list tab hidden.
    page.csorgu = platform::SqlCondition::equals(QStringLiteral("ODEMESEKLI"), QStringLiteral("HAVALE"));
    page.cActivePage = QStringLiteral("1");
    openers.open(QStringLiteral("odemesekliAc"), page);
    std::unique_ptr<framework::Tfodemesekli> payments(opened<framework::Tfodemesekli>());
    ASSERT_NE(payments, nullptr);
    EXPECT_FALSE(payments->PageControl1->isTabVisible(0));
    EXPECT_EQ(payments->dSet.fieldByName(QStringLiteral("ODEMESEKLI")).asString(), QStringLiteral("HAVALE"));
    payments.reset();

    // The filter dialog comes first; cancelled, it opens nothing.
    core::OpenerCall query = openerCall();
    query.lsorgu = true;
    query.extras = {{QStringLiteral("DefDeger"), QStringLiteral("MERKEZ;ANKARA")}};
    // Queued before open(), which waits in the modal dialog; closing the dialog counts as
    // cancelling.
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    openers.open(QStringLiteral("semtAc"), query);
    EXPECT_EQ(opened<framework::Tfsemt>(), nullptr);
    // The same call is used again without the filter dialog, so the default still in its extras
    // now fills the new row: ANKARA, the part after the semicolon, becomes the city.
    query.lsorgu = false;
    query.lyeni = true;
    openers.open(QStringLiteral("semtAc"), query);
    std::unique_ptr<framework::Tfsemt> neighbourhoods(opened<framework::Tfsemt>());
    ASSERT_NE(neighbourhoods, nullptr);
    EXPECT_EQ(neighbourhoods->dSet.fieldByName(QStringLiteral("SEHIR")).asString(), QStringLiteral("ANKARA"));
}

// The TEST_P bodies run only through this instantiation, once for each backend it supplies.
VEXA_INSTANTIATE_BACKENDS(CodeLists);

} // namespace
