/*
 * Tests the windows for stock cards and their units: deleting, saving, copying, switching kind,
 * the pages of prices, descriptions, sub-items, fault codes and package components. The fixtures
 * insert cards straight into the database, open the real windows on them and queue the answers
 * that message and input boxes will get. Actions go through run(), which yields false when the
 * window refuses, and the tests then compare the messages and the stored rows. Unit tests build on
 * the card fixture and add derived units. Window handles close and delete their window at the end
 * of each scope.
 */
#include "stock/cards/stockcard.h"
#include "stock/cards/stockcardlists.h"
#include "stock/cards/tfstok.h"
#include "stock/cards/tfstokbirim.h"
#include "stock/packages/packagepage.h"
#include "stock/stockmessages.h"
#include "stock/stockmodule.h"
#include "stock/subitems/tfstokalt.h"
#include "stock/status/tfstokbilgi.h"
#include "stock/subitems/tfstokarzkod.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "framework/definitions/definitioncards.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/grid/datagrid.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/richtextbar.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/text/rtfreader.h"
#include "printing/text/rtftext.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using stock::Tfstok;

namespace {

/// Material cards VIDA (main unit ADET) and SOMUN, a service card ISCILIK,
/// the stock module registered and user "7" holding every right of the
/// three card windows.
class StockCardWindow : public vexa::testing::SessionTest
{
protected:
    // The answers queued for question boxes, Evet to agree and Hayir to decline.
    static constexpr int Evet = core::mesajSonucu::Evet;
    static constexpr int Hayir = core::mesajSonucu::Hayir;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        // Materials, services and packages each ask for their rights under a module name of their
        // own, so the same set is granted three times. The two price rights also decide which
        // price pages are visible.
        for (const char *module : {"M_STOK_KARTLARI", "M_STOK_HIZMET", "M_PAKET_KARTLARI"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s, u"STOK_AFIYAT"_s, u"STOK_SFIYAT"_s});
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());
        stock::StockModule module;
        module.registerInto(session().registry());
        framework::setDialogService(&dialogs);
        // The prices are used later: VIDA sells at 5 and SOMUN at 3 as package components. Just
        // VIDA gets a unit row, so tests that need one for SOMUN insert it themselves.
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, GIRPCNS, SATPCNS, GIRFIYAT, SATFIYAT) VALUES "
                  "('VIDA', 'Vida', 'M', 'ADET', 'TL', 'TL', 'TL', 2, 5), ('SOMUN', 'Somun', 'M', 'ADET', 'TL', 'TL', 'TL', 1, 3), "
                  "('ISCILIK', 'İşçilik', 'H', 'SAAT', 'TL', 'TL', 'TL', 0, 100)"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'ADET', NULL, 1)"_s);
    }

    void TearDown() override
    {
        // The copy opens a window of its own; deleting one may delete another.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (dynamic_cast<framework::TfBaseFormDB *>(window))
                windows << window;
        // A pointer whose window went with an earlier one is null by now, and deleting null does
        // nothing.
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
        framework::setDialogService(nullptr);
        SessionTest::TearDown();
    }

    // Closes the window before deleting it, so that its closing code runs. Where a window is set
    // to delete itself on closing, Qt only defers that, so the pointer is still valid for the
    // delete that follows.
    struct Closing
    {
        void operator()(QWidget *window) const
        {
            window->close();
            delete window;
        }
    };
    using Card = std::unique_ptr<Tfstok, Closing>;

    // The kind is M for materials, H for services and P for packages; it selects which cards the
    // window lists.
    Card open(const QString &kind) { return Card(stock::stokAc(session(), {.cStokTipi = kind})); }

    /// The window of the kind on the entry page of `stokkod`.
    Card openOn(const QString &stokkod, const QString &kind = u"M"_s)
    {
        // Each step runs only if the one before succeeded. When one fails the handle closes the
        // window and the caller gets null, which is why every use is followed by an ASSERT.
        Card card = open(kind);
        if (!card || !card->qry().locate(u"STOKKOD"_s, stokkod) || !card->SayfaGec(card->TabSheet1, false))
            return nullptr;
        return card;
    }

    static platform::Field &field(const Tfstok &card, const char *name) { return card.stok().fieldByName(QLatin1String(name)); }

    // Gives the unit rows as unit/main unit/factor, sorted by unit and separated by blanks. A main
    // unit has nothing in the middle: ADET//1, while a box of 12 reads KOLI/ADET/12.
    QString units(const QString &stokkod)
    {
        platform::Query q(db(), u"SELECT BIRIM, COALESCE(MBIRIM, '') AS MBIRIM, BCARPAN FROM STOKBIRIM WHERE STOKKOD = :S ORDER BY BIRIM"_s);
        q.bind(u"S"_s, stokkod).exec();
        QStringList rows;
        while (q.next())
            rows << q.text(u"BIRIM"_s) + u'/' + q.text(u"MBIRIM"_s) + u'/' + QString::number(q.value(u"BCARPAN"_s).toDouble());
        return rows.join(u' ');
    }

    // False means that the save was refused; the reason is then in `messages`.
    bool save(Tfstok &card)
    {
        return run([&] { card.btnpostClick(); });
    }

    framework::ScriptedDialogs dialogs;
};

TEST_P(StockCardWindow, ACardNamedElsewhereIsNotDeletedAndAFreeOneGoesWithItsOwnRows)
{
    // Each case adds a single row that names VIDA, so the warning can come from that table alone.
    const struct
    {
        const char *name;
        const char *setup;
        const char *warning;
    } cases[] = {
        {"a movement", "INSERT INTO STOKHAR (REFNO, STOKKOD) VALUES (1, 'VIDA')", "Stok hareket kayıtları var!"},
        {"a package component", "INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR) VALUES ('SOMUN', 'VIDA', 1)",
         "Stok Paket elamanı !"},
        {"another card's sub-item", "INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES ('SOMUN', 'VIDA', 'Y')",
         "Alt Stok elamanı !"},
        {"a quotation line", "INSERT INTO TEKHAR (REFNO, STOKKOD) VALUES (1, 'VIDA')", "Teklif hareket kayıtları var!"},
        {"an order line", "INSERT INTO SIPH (SIPHNO, STOKKOD) VALUES (1, 'VIDA')", "Sipariş hareket kayıtları var!"},
        {"a service material", "INSERT INTO STOKHAR_ARZ (REFNO, STOKKOD) VALUES (1, 'VIDA')",
         "Servis kullanılan malzeme kayıtları var!"},
        {"a material request, marked as naming cards", "INSERT INTO TALEP (REFNO, STOKKOD) VALUES (1, 'VIDA')",
         "Malzeme Talepleri kayıtları var!"},
        {"another card's alternative", "UPDATE STOK SET STOKKODA2 = 'VIDA' WHERE STOKKOD = 'SOMUN'", "Stok Kartları kayıtları var!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QString::fromUtf8(c.setup));
        {
            // The inner block closes the window before the cleanup below changes the tables under
            // it.
            const Card card = openOn(u"VIDA"_s);
            ASSERT_NE(card, nullptr);
            messages.clear();
            messages.answer(Evet);
            EXPECT_FALSE(run([&] { card->btniptalClick(); }));
            // The question comes first and the check follows the agreement, so both texts are
            // expected, in this order.
            EXPECT_EQ(messages.takeTexts(), (QStringList{u"Kayıt silinecek?"_s, QString::fromUtf8(c.warning)}));
        }
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = 'VIDA'"_s), 1);
        // Every case's row is taken away again; one left over would answer the next case with the
        // wrong warning.
        for (const char *cleanup : {"DELETE FROM STOKHAR", "DELETE FROM STOKPAKET", "DELETE FROM TEKHAR", "DELETE FROM SIPH",
                                    "DELETE FROM STOKHAR_ARZ", "DELETE FROM TALEP", "DELETE FROM STOKALT",
                                    "UPDATE STOK SET STOKKODA2 = NULL"})
            db().exec(QLatin1String(cleanup));
    }
    // Its own units, package rows, sub-items, fault codes and prices go with
    // it; another card's stay.
    db().exec(u"INSERT INTO STOKPAKET (STOKKOD, ALTSTOKKOD, MIKTAR) VALUES ('VIDA', 'SOMUN', 2)"_s);
    // VIDA is the owner in the rows of this part, not the component, so nothing blocks the
    // deletion. SOMUN's rows are there to show that the deletion does not reach other cards.
    db().exec(u"INSERT INTO STOKALT (STOKKOD, ALTSTOKKOD, TIPI) VALUES ('VIDA', 'SOMUN', 'A'), ('SOMUN', 'ISCILIK', 'I')"_s);
    db().exec(u"INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD) VALUES ('VIDA', 'STARZKOD1', 'E01'), ('SOMUN', 'STARZKOD1', 'E01')"_s);
    db().exec(u"INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, FIYAT) VALUES (1, 'VIDA', 'S', 5), (2, 'SOMUN', 'S', 3)"_s);
    db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('SOMUN', 'ADET', 1)"_s);
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    messages.clear();
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = 'VIDA'"_s), 0);
    for (const char *table : {"STOKBIRIM", "STOKPAKET", "STOKALT", "STOKARZKOD", "STOKF"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table) + u" WHERE STOKKOD = 'VIDA'"_s), 0) << table;
    // STOKPAKET is absent from this list because SOMUN was given no package row of its own.
    for (const char *table : {"STOKBIRIM", "STOKALT", "STOKARZKOD", "STOKF"})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + QLatin1String(table) + u" WHERE STOKKOD = 'SOMUN'"_s), 1) << table;
    // One entry in spite of the eight refused attempts before: a refusal leaves no trace in the
    // deletion log.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'STOK' AND TIP = 'D'"_s), 1);
    EXPECT_EQ(text(u"SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'STOK' AND TIP = 'D'"_s), u"Stok Kod: VIDA,Cinsi: Vida"_s);
    EXPECT_EQ(text(u"SELECT XWHERE FROM LOGBILGI WHERE DOSYA = 'STOK' AND TIP = 'D'"_s), u"STOKKOD='VIDA'"_s);
}

TEST_P(StockCardWindow, TheSaveRefusesBadAlternativesAndAskedQuestionsAndWritesNothing)
{
    db().exec(u"UPDATE STOK SET SAPKODU = 'S-1' WHERE STOKKOD = 'SOMUN'"_s);
    // Account 600 has 600.01 below it and so cannot be posted to, while 600.01 is a lowest-level
    // account and passes in the last part of the test.
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES ('600', NULL, 'X'), ('600.01', '600', 'X')"_s);
    db().exec(u"INSERT INTO MHMASRAF (MASMERKOD) VALUES ('M1')"_s);
    const QString question = u"\n\n Kod bulunamadı. Yeni Kayıt?"_s;
    const QString missing = u"YOK"_s + question;
    // Each case sets a few fields on an otherwise good card and names the exact messages.
    // Alternatives are compared in pairs that include slots 1 and 3, not just neighbours.
    const struct
    {
        const char *name;
        QHash<QString, QVariant> values;
        QStringList messages;
    } cases[] = {
        {"the card as its own alternative", {{"STOKKODA3", "VIDA"}}, {stock::messages::OwnAlternative}},
        {"alternatives 2 and 3 equal", {{"STOKKODA2", "SOMUN"}, {"STOKKODA3", "SOMUN"}}, {stock::messages::SameAlternatives}},
        {"alternatives 1 and 3 equal", {{"STOKKODA1", "SOMUN"}, {"STOKKODA3", "SOMUN"}}, {stock::messages::SameAlternatives}},
        {"an alternative that is no card", {{"STOKKODA2", "YOK"}}, {missing}},
        {"a blank currency", {{"SATPCNS", QString()}}, {stock::messages::MissingInformation}},
        {"a ledger account not in the chart", {{"MUHKODUS", "999"}}, {u"999"_s + question}},
        {"a ledger account with sub-accounts", {{"MUHKODUIA", "600"}}, {u"Alt seviye hesap kodu giriniz\r\n600"_s}},
        {"a cost centre the ledger does not keep", {{"MASMERKODIV", "XX"}}, {u"XX"_s + question}},
        {"a SAP code another card holds, not confirmed", {{"SAPKODU", "S-1"}},
         {u"\"S-1\" kodu \"SOMUN\" stok kartında mevcut\r\nDevam etmek istiyor musunuz?"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Card card = openOn(u"VIDA"_s);
        ASSERT_NE(card, nullptr);
        // The changed name is a marker: if a refused save wrote anything of the card, the name
        // read back from the table would show it.
        field(*card, "CINSI").setValue(u"Değişti"_s);
        for (auto v = c.values.cbegin(); v != c.values.cend(); ++v)
            card->stok().fieldByName(v.key()).setValue(v.value());
        messages.clear();
        // Declines both the offer to open a missing code as a new record and the question about
        // the shared SAP code. Cases that refuse outright leave the answer unused.
        messages.answer(Hayir);
        EXPECT_FALSE(save(*card));
        EXPECT_EQ(messages.takeTexts(), c.messages);
        EXPECT_EQ(text(u"SELECT CINSI FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"Vida"_s);
        // A refused save leaves the card in editing, so the edit is dropped before the window
        // closes at the end of the pass.
        card->stok().cancel();
    }
    // "Evet" to a missing alternative opens a new card of that code, and the save is still refused.
    {
        const Card card = openOn(u"VIDA"_s);
        ASSERT_NE(card, nullptr);
        field(*card, "STOKKODA2").setValue(u"YENI"_s);
        messages.clear();
        messages.answer(Evet);
        EXPECT_FALSE(save(*card));
        // The new card opens as a second window of the same class, so it is told apart by not
        // being the one held here.
        const Tfstok *opened = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *other = dynamic_cast<Tfstok *>(window); other && other != card.get())
                opened = other;
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->stok().state(), Dataset::State::Insert);
        EXPECT_EQ(field(*opened, "STOKKOD").asString(), u"YENI"_s);
        // Neither the new card nor the reference to it is stored: the one is still being inserted,
        // and the other's save was refused.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOK WHERE STOKKOD = 'YENI' OR STOKKODA2 = 'YENI'"_s), 0);
        card->stok().cancel();
        // The handle above owns just the first window, so the second is deleted by hand.
        delete opened;
    }
    // Blank first alternatives with a third set pass, and the transfer mark is cleared.
    db().exec(u"UPDATE STOK SET AKTAR2 = 'E' WHERE STOKKOD = 'VIDA'"_s);
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    field(*card, "STOKKODA3").setValue(u"SOMUN"_s);
    // Uses the lowest-level account and the one cost centre inserted above, the accepted
    // counterparts of the refused values.
    field(*card, "MUHKODUA").setValue(u"600.01"_s);
    field(*card, "MASMERKODS").setValue(u"M1"_s);
    messages.clear();
    ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    EXPECT_EQ(text(u"SELECT STOKKODA3 FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"SOMUN"_s);
    EXPECT_EQ(text(u"SELECT COALESCE(AKTAR2, '') FROM STOK WHERE STOKKOD = 'VIDA'"_s), QString());
}

TEST_P(StockCardWindow, TheMainUnitFollowsTheCardsUnitAndANewCardGetsOne)
{
    // KOLI is a box of 12 ADET. It serves both as a name already taken and as the derived unit
    // that must follow a renamed main unit.
    db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'KOLI', 'ADET', 12)"_s);
    {
        const Card card = openOn(u"VIDA"_s);
        ASSERT_NE(card, nullptr);
        // Changing the card's unit renames its main unit row, and that name would collide with the
        // box, so the save is refused.
        field(*card, "BIRIM").setValue(u"KOLI"_s);
        messages.clear();
        EXPECT_FALSE(save(*card));
        EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::UnitTaken});
        EXPECT_EQ(text(u"SELECT BIRIM FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"ADET"_s);
        // The card is still in editing after the refusal, so a free name can be tried at once.
        field(*card, "BIRIM").setValue(u"PAKET"_s);
        ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    }
    // The main unit row became PAKET with factor 1, and the box now names PAKET as its main unit,
    // its factor of 12 unchanged.
    EXPECT_EQ(units(u"VIDA"_s), u"KOLI/PAKET/12 PAKET//1"_s);

    // A new card starts from the firm's defaults and saves with its main unit.
    setParameter(u"STK_BIRIM"_s, u"METRE"_s);
    // Set while no new card is open yet; the defaults are filled in when an insert begins, so the
    // parameters have to come first.
    setParameter(u"STK_FIREDEPO"_s, u"FIRE"_s);
    setParameter(u"KDV"_s, 18);
    const Card card = Card(stock::stokAc(session(), {.lyeni = true, .cStokTipi = u"H"_s}));
    ASSERT_NE(card, nullptr);
    // Starts the insert by the button if the opener has not already done so; the checks below need
    // that state either way.
    if (card->stok().state() != Dataset::State::Insert)
        card->btnyeniClick();
    ASSERT_EQ(card->stok().state(), Dataset::State::Insert);
    QStringList defaults;
    for (const char *column : {"STOKTIPI", "BIRIM", "FIREDEPO", "KDV", "MALPCNS", "GIRPCNS", "SATPCNS", "WEBYAYIN", "SATFIYAT"})
        defaults << field(*card, column).asString();
    // In the order of the columns above: kind and the parameters' unit, waste depot and tax rate,
    // the three currencies, then web publishing off and a sales price of 0.
    EXPECT_EQ(defaults.join(u','), u"H,METRE,FIRE,18,TL,TL,TL,H,0"_s);
    field(*card, "STOKKOD").setValue(u"KABLO"_s);
    field(*card, "CINSI").setValue(u"Kablo"_s);
    ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    EXPECT_EQ(units(u"KABLO"_s), u"METRE//1"_s);
    // A typed code of another card is refused as it is typed.
    const Card another = open(u"M"_s);
    ASSERT_NE(another, nullptr);
    another->btnyeniClick();
    ASSERT_EQ(another->stok().state(), Dataset::State::Insert);
    messages.clear();
    // The refusal comes from setting the field, before any save. It is thrown out of setValue, and
    // the field stays empty as it was.
    EXPECT_FALSE(run([&] { field(*another, "STOKKOD").setValue(u"VIDA"_s); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{u"VIDA\n\n Kod mevcut"_s});
    EXPECT_EQ(field(*another, "STOKKOD").asString(), QString());
}

TEST_P(StockCardWindow, ACopyTakesANewFreeCodeAndStartsWithItsMainUnitAndNoPrices)
{
    // A price row for the original, so that its absence on the copy means something.
    db().exec(u"INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, FIYAT) VALUES (1, 'VIDA', 'S', 5)"_s);
    // The second code has 31 characters and is refused for its length; the first belongs to
    // another card.
    const struct
    {
        const char *code;
        const QString warning;
    } refused[] = {{"SOMUN", stock::messages::CopyCodeExists}, {"V234567890123456789012345678901", stock::messages::CopyCodeTooLong}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.code);
        const Card card = openOn(u"VIDA"_s);
        ASSERT_NE(card, nullptr);
        messages.clear();
        messages.answer(Evet);
        dialogs.answerInput(QLatin1String(c.code));
        EXPECT_FALSE(run([&] { card->KopyasnOlutur1Click(); }));
        EXPECT_EQ(messages.takeTexts(), (QStringList{stock::messages::AskCopy, c.warning}));
    }
    // Still the three cards of the fixture: neither refused copy was stored.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOK"_s), 3);

    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    messages.clear();
    messages.answer(Evet);
    dialogs.answerInput(u"VIDA2"_s);
    ASSERT_TRUE(run([&] { card->KopyasnOlutur1Click(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(), (QStringList{stock::messages::AskCopy, stock::messages::CopyDone}));
    // Name, kind and unit are carried over, while both prices start at 0 although VIDA has 2 and
    // 5. SQLite writes a real number with its decimal when it is joined to text, hence the two
    // expected forms.
    EXPECT_EQ(text(u"SELECT CINSI || '/' || STOKTIPI || '/' || BIRIM || '/' || GIRFIYAT || '/' || SATFIYAT FROM STOK "
                   "WHERE STOKKOD = 'VIDA2'"_s),
              db().backend() == platform::Backend::Sqlite ? u"Vida/M/ADET/0.0/0.0"_s : u"Vida/M/ADET/0/0"_s);
    EXPECT_EQ(units(u"VIDA2"_s), u"ADET//1"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKF WHERE STOKKOD = 'VIDA2'"_s), 0);

    // The package window offers no copy.
    const Card packages = open(u"P"_s);
    ASSERT_NE(packages, nullptr);
    EXPECT_FALSE(packages->KopyasnOlutur1->isVisible());
}

TEST_P(StockCardWindow, TheSwitchTurnsMaterialIntoServiceAndBackThroughTheSave)
{
    // The passes depend on each other: the first turns the material into a service, the second
    // finds it in the service window and turns it back.
    for (const char *kind : {"H", "M"}) {
        SCOPED_TRACE(kind);
        // The card has to be opened in the window of its present kind, the opposite of the one it
        // is to become.
        const QString window = QLatin1String(kind) == u"H"_s ? u"M"_s : u"H"_s;
        const Card card = openOn(u"VIDA"_s, window);
        ASSERT_NE(card, nullptr);
        messages.clear();
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { card->MAa1Click(); })) << qPrintable(messages.lastText());
        EXPECT_EQ(text(u"SELECT STOKTIPI FROM STOK WHERE STOKKOD = 'VIDA'"_s), QLatin1String(kind));
        EXPECT_EQ(card->qry().locate(u"STOKKOD"_s, u"VIDA"_s), false) << "the card leaves its kind's list";
    }
    // "Hayır" changes nothing.
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    messages.answer(Hayir);
    // Declining is not an error, so the call succeeds and only the stored kind shows that nothing
    // happened.
    EXPECT_TRUE(run([&] { card->MAa1Click(); }));
    EXPECT_EQ(text(u"SELECT STOKTIPI FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"M"_s);
    // A card shown again after a cancelled edit switches too.
    field(*card, "CINSI").setValue(u"Değişti"_s);
    // Cancelling an edited card asks a question of its own, answered here; the switch further down
    // needs a second answer.
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->btncancelClick(); })) << qPrintable(messages.lastText());
    ASSERT_FALSE(card->stok().isEditing());
    messages.clear();
    messages.answer(Evet);
    ASSERT_TRUE(run([&] { card->MAa1Click(); })) << qPrintable(messages.lastText());
    // The kind has changed, but the name is the old one: the cancelled edit must not slip in with
    // the save that the switch makes.
    EXPECT_EQ(text(u"SELECT STOKTIPI || '/' || CINSI FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"H/Vida"_s);
}

TEST_P(StockCardWindow, EachWindowOffersItsOwnKindAndThePricePagesFollowTheRights)
{
    for (const char *kind : {"M", "H", "P"}) {
        SCOPED_TRACE(kind);
        const Card card = open(QLatin1String(kind));
        ASSERT_NE(card, nullptr);
        // The control is looked up on the page by the name of its field.
        auto *kinds = dynamic_cast<framework::DbComboBox *>(framework::EkranItemBul(*card->TabGiris1, u"STOKTIPI"_s));
        ASSERT_NE(kinds, nullptr);
        ASSERT_EQ(kinds->count(), 1);
        EXPECT_EQ(kinds->itemText(0), stock::stockCardKind(QLatin1String(kind)).listEntry);
        // The two pages exclude each other: components belong to packages, alternatives to
        // materials and services.
        EXPECT_EQ(card->PageGiris->isTabVisible(card->PageGiris->indexOf(card->TabPaket)), QLatin1String(kind) == u"P"_s);
        EXPECT_EQ(card->PageGiris->isTabVisible(card->PageGiris->indexOf(card->TabAlternatif)), QLatin1String(kind) != u"P"_s);
    }
    // The same rights once more without STOK_AFIYAT, the one for purchase prices. The window is
    // opened afterwards, as the pages are laid out by the rights held then.
    grant(u"M_STOK_KARTLARI"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s, u"STOK_SFIYAT"_s});
    const Card card = open(u"M"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->PageGiris->isTabVisible(card->PageGiris->indexOf(card->TabAlis)));
    EXPECT_FALSE(card->AlisFiyati1->isVisible());
    EXPECT_TRUE(card->PageGiris->isTabVisible(card->PageGiris->indexOf(card->TabSatis)));
    EXPECT_TRUE(card->SatisFiyati1->isVisible());
}

// F8 "Stok Durum" works on the list as on the card: the status of the
// card under the cursor opens.
TEST_P(StockCardWindow, F8OnTheListOpensTheStatusOfTheCardUnderTheCursor)
{
    const Card card = open(u"M"_s);
    ASSERT_NE(card, nullptr);
    card->show();
    ASSERT_EQ(card->PageControl1->currentWidget(), card->TabSheet2);
    ASSERT_TRUE(card->qry().locate(u"STOKKOD"_s, u"SOMUN"_s));
    // Collects the status windows open at the moment; used after each key press to show that
    // exactly one was opened.
    const auto statusWindows = [] {
        QList<stock::Tfstokbilgi *> found;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *status = dynamic_cast<stock::Tfstokbilgi *>(window))
                found << status;
        return found;
    };
    QTest::keyClick(card->DBGrid1, Qt::Key_F8);
    QList<stock::Tfstokbilgi *> opened = statusWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->cStokKod, u"SOMUN"_s);
    // Deleted at once, or the second search would find two windows.
    delete opened.first();

    // On the entry page it is the card's own.
    ASSERT_TRUE(card->qry().locate(u"STOKKOD"_s, u"VIDA"_s));
    ASSERT_TRUE(card->SayfaGec(card->TabSheet1, false));
    // The list's cursor and the card shown both stand on VIDA here, so this proves that the key
    // still works with the entry page in front.
    QTest::keyClick(card->DBGrid1, Qt::Key_F8);
    opened = statusWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first()->cStokKod, u"VIDA"_s);
    delete opened.first();
}

TEST_P(StockCardWindow, ThePagesListTheCardsOwnRows)
{
    db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('A1', 'Akın Ticaret')"_s);
    // Rows 1 and 2 are VIDA's sales prices, 3 its purchase price and 4 another card's, so the kind
    // and the card must both filter.
    db().exec(u"INSERT INTO STOKF (STOKFNO, STOKKOD, FCINS, KODU, FIYAT, TARIH) VALUES "
              "(1, 'VIDA', 'S', 'A1', 5, '2026-01-02'), (2, 'VIDA', 'S', NULL, 4, '2026-01-01'), "
              "(3, 'VIDA', 'A', NULL, 2, '2026-01-01'), (4, 'SOMUN', 'S', NULL, 3, '2026-01-01')"_s);
    db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('SOMUN', 'ADET', 1)"_s);
    db().exec(u"UPDATE STOK SET STOKKODA2 = 'SOMUN' WHERE STOKKOD = 'VIDA'"_s);
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    card->PageGiris->setCurrentWidget(card->TabSatis);
    const Dataset &sales = card->list(stock::CardList::SalesPrices);
    ASSERT_EQ(sales.recordCount(), 2);
    QStringList rows;
    // Starts at the row the list stands on, its first after opening, and moves the window's own
    // cursor to the end.
    for (Dataset &s = const_cast<Dataset &>(sales); !s.eof(); s.next())
        rows << s.fieldByName(u"STOKFNO"_s).asString() + u':' + s.fieldByName(u"XFIRMA"_s).asString();
    // Row 2 is dated a day earlier and comes first. It names no account, so the firm's name is
    // blank.
    EXPECT_EQ(rows, (QStringList{u"2:"_s, u"1:Akın Ticaret"_s}));
    EXPECT_EQ(card->list(stock::CardList::PurchasePrices).recordCount(), 1);
    card->PageGiris->setCurrentWidget(card->TabBirim);
    EXPECT_EQ(card->list(stock::CardList::Units).recordCount(), 1);

    // The alternatives' names are the card's read-only fields "Alternatif
    // Stok Adı 1" … 3, each shown under its title beside its code; a
    // changed code's name follows at once.
    Tfstok *const other = card.get();
    other->PageGiris->setCurrentWidget(other->TabAlternatif);
    // Reads what the user sees rather than the field's value. A missing edit gives a text of its
    // own, so it cannot pass for an empty name.
    const auto name = [&](int n) {
        const QString fieldName = u"STOKKODA%1ADI"_s.arg(n);
        const auto *edit = other->TabAlternatif->findChild<QLineEdit *>(fieldName);
        return edit ? edit->text() : u"(none)"_s;
    };
    for (int n = 1; n <= 3; ++n) {
        const QString fieldName = u"STOKKODA%1ADI"_s.arg(n);
        const platform::Field &f = other->stok().fieldByName(fieldName);
        EXPECT_EQ(f.label(), u"Alternatif Stok Adı %1"_s.arg(n));
        EXPECT_TRUE(f.isReadOnly());
        const auto *title = other->TabAlternatif->findChild<QLabel *>(u"lbl"_s + fieldName);
        ASSERT_NE(title, nullptr) << n;
        EXPECT_EQ(title->text(), u"Alternatif Stok Adı %1"_s.arg(n));
        const auto *edit = other->TabAlternatif->findChild<QLineEdit *>(fieldName);
        ASSERT_NE(edit, nullptr) << n;
        EXPECT_TRUE(edit->isReadOnly());
    }
    EXPECT_EQ(name(2), u"Somun"_s);
    EXPECT_EQ(name(1), QString());
    // The name must change as soon as the code is set, before any save.
    field(*other, "STOKKODA1").setValue(u"ISCILIK"_s);
    EXPECT_EQ(name(1), u"İşçilik"_s);
    vexa::testing::saveScreenshot(*other, u"stock-card-alternatives"_s);
    other->stok().cancel();
    EXPECT_EQ(name(1), QString()) << "a cancel takes the name back with the code";

    // A code typed in other letters shows the card the database finds for it.
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('İP', 'İp', 'M')"_s);
    // Letters are matched the Turkish way: small i pairs with İ and small ı with I. So "ip" finds
    // İP but "IP" does not, and "ıscılık" finds ISCILIK while "iscilik" finds nothing.
    const struct
    {
        const char *typed;
        const char *name;
    } typed[] = {{"ip", "İp"}, {"İp", "İp"}, {"ıscılık", "İşçilik"}, {"IP", ""}, {"iscilik", ""}};
    // The cancel above ended editing, so it is started again before the codes are typed.
    other->stok().edit();
    for (const auto &t : typed) {
        field(*other, "STOKKODA1").setValue(QString::fromUtf8(t.typed));
        EXPECT_EQ(name(1), QString::fromUtf8(t.name)) << t.typed;
    }
    other->stok().cancel();
}

// The long descriptions are rich text: each page shows its own column of
// the card shown, a typed text is saved with the card, bold and all, and a
// description only looked at is stored again as it was.
TEST_P(StockCardWindow, TheDescriptionsAreEditedAsRichTextAndSavedWithTheCard)
{
    // An old description in the Turkish code page: the escaped byte fe must be shown as ş. The
    // exact text is kept to be compared with the column at the end.
    const QString older = u"{\\rtf1\\ansi\\ansicpg1254 Eski {\\b not} \\'fe\\par}"_s;
    db().exec(u"UPDATE STOK SET STOKDETAY2 = :D WHERE STOKKOD = 'VIDA'"_s, {{u"D"_s, older}});
    db().exec(u"UPDATE STOK SET STOKDETAY3 = :D WHERE STOKKOD = 'SOMUN'"_s,
              {{u"D"_s, u"{\\rtf1\\ansi Somun notu\\par}"_s}});
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    // Brings the three description pages to the front in turn and joins their plain texts with a
    // bar, so a text on the wrong page changes the result.
    const auto shown = [&] {
        QStringList texts;
        for (QWidget *page : {card->TabAciklama, card->TabAciklama2, card->TabAciklama3}) {
            card->PageGiris->setCurrentWidget(page);
            const auto *edit = page->findChild<framework::DbRichEdit *>();
            texts << (edit ? edit->toPlainText() : u"(none)"_s);
        }
        return texts.join(u'|');
    };
    EXPECT_EQ(shown(), u"|Eski not ş|"_s);
    // Goes back to the list first, then moves the cursor and opens the entry page, the way a user
    // would change cards.
    const auto showCard = [&](const QString &stokkod) {
        card->PageControl1->setCurrentWidget(card->TabSheet2);
        return card->qry().locate(u"STOKKOD"_s, stokkod) && card->SayfaGec(card->TabSheet1, false);
    };
    ASSERT_TRUE(showCard(u"SOMUN"_s));
    EXPECT_EQ(shown(), u"||Somun notu"_s) << "another card shows its own descriptions";
    ASSERT_TRUE(showCard(u"VIDA"_s));

    card->show();
    card->activateWindow();
    // Qt gives no focus widget while the application has no active window, so the focus check
    // below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    // Leaves for another page and returns, so that the first page really is entered anew; setting
    // a page that is already current would signal nothing.
    card->PageGiris->setCurrentWidget(card->TabAciklama2);
    card->PageGiris->setCurrentWidget(card->TabAciklama);
    ASSERT_NE(card->StokDetay, nullptr);
    ASSERT_FALSE(card->StokDetay->isReadOnly());
    EXPECT_TRUE(card->StokDetayBar->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), card->StokDetay) << "the page puts the cursor in its text";
    QTest::keyClicks(card->StokDetay, u"Paslanmaz "_s);
    QAction *bold = card->StokDetayBar->findChild<QAction *>(u"actBold"_s);
    ASSERT_NE(bold, nullptr);
    // Switched on between the two words, so it must apply to what is typed next and leave the
    // first word as it was.
    bold->trigger();
    // The whole word travels as the text of one key event, so the ç needs no key code.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"çelik"_s);
    QApplication::sendEvent(card->StokDetay, &typed);
    ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    const QString stored = text(u"SELECT STOKDETAY FROM STOK WHERE STOKKOD = 'VIDA'"_s);
    EXPECT_EQ(printing::rtfToPlainText(stored), u"Paslanmaz çelik"_s);
    const printing::RtfText paragraphs = printing::readRtf(stored);
    ASSERT_EQ(paragraphs.size(), 1);
    // One paragraph with two runs: "Paslanmaz " plain and "çelik" bold.
    ASSERT_EQ(paragraphs.first().runs.size(), 2) << stored.toStdString();
    EXPECT_FALSE(paragraphs.first().runs.at(0).format.bold);
    EXPECT_TRUE(paragraphs.first().runs.at(1).format.bold);
    // The page of this column was opened and the card saved, yet the text must match letter for
    // letter; reading it into the editor and writing it out again would change its form.
    EXPECT_EQ(text(u"SELECT STOKDETAY2 FROM STOK WHERE STOKKOD = 'VIDA'"_s), older);
    EXPECT_EQ(text(u"SELECT CINSI FROM STOK WHERE STOKKOD = 'VIDA'"_s), u"Vida"_s);
}

// The sub-item and fault-code pages add through their windows, a new row
// taking the card and the page's kind or list, and in bulk; a closed
// sub-item window has the card read its lists again; a card not yet saved
// adds nothing.
TEST_P(StockCardWindow, TheSubItemAndFaultPagesAddThroughTheirWindowsAndInBulk)
{
    db().exec(u"INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('STARZKOD', 'E01', 'Ekran'), ('STARZKOD', 'E02', 'Pil')"_s);
    // Code E01 stands in VIDA's first list and E02 in its second, while SOMUN has E01 in the
    // second. A window that ignored either the card or the list would show a wrong row.
    db().exec(u"INSERT INTO STOKARZKOD (STOKKOD, FALAN, STARZKOD) VALUES ('VIDA', 'STARZKOD1', 'E01'), "
              "('VIDA', 'STARZKOD2', 'E02'), ('SOMUN', 'STARZKOD2', 'E01')"_s);
    const Card card = openOn(u"VIDA"_s);
    ASSERT_NE(card, nullptr);
    // Brings the page to the front and clicks the button with that caption. False means that there
    // is no such button, so a renamed one fails the test at the press.
    const auto press = [&](QWidget *page, const QString &caption) {
        card->PageGiris->setCurrentWidget(page);
        for (auto *button : page->findChildren<QToolButton *>())
            if (button->text() == caption) {
                button->click();
                return true;
            }
        return false;
    };
    // The argument is a null pointer that only carries the window class to search for.
    const auto opened = [](auto *none) {
        decltype(none) found = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *w = dynamic_cast<decltype(none)>(window); w && w->isVisible())
                found = w;
        return found;
    };
    // Closing may already delete the window. The guarded pointer is null in that case and the
    // delete does nothing.
    const auto shut = [](QWidget *window) {
        const QPointer<QWidget> alive(window);
        window->close();
        delete alive.data();
    };
    // Walks the list from its first row and joins one column, which moves the list's cursor to the
    // end.
    const auto rows = [&](stock::CardList which, const char *column) {
        QStringList values;
        Dataset &list = card->list(which);
        for (list.first(); !list.eof(); list.next())
            values << list.fieldByName(QLatin1String(column)).asString();
        return values.join(u',');
    };

    // The three pages share one table and differ by the TIPI letter, so each case checks that its
    // page writes its own letter.
    const struct
    {
        QWidget *page;
        stock::CardList list;
        const char *kind;
        QString add;
        const char *item;
        QString name;
    } subItemPages[] = {
        {card->TabAltStok, stock::CardList::SubItems, "A", u"Alt Stok Ekle"_s, "SOMUN", u"Somun"_s},
        {card->TabYedekParca, stock::CardList::SpareParts, "Y", u"Yedek Parça Ekle"_s, "ISCILIK", u"İşçilik"_s},
        {card->TabIscilik, stock::CardList::Labour, "I", u"İşçilik Kodu Ekle"_s, "ISCILIK", u"İşçilik"_s},
    };
    for (const auto &p : subItemPages) {
        SCOPED_TRACE(p.kind);
        ASSERT_TRUE(press(p.page, p.add));
        stock::Tfstokalt *form = opened(static_cast<stock::Tfstokalt *>(nullptr));
        ASSERT_NE(form, nullptr);
        Dataset &row = form->stokalt();
        ASSERT_EQ(row.state(), Dataset::State::Insert);
        // The new row already has the card and the page's letter; the test fills in nothing but
        // the item.
        EXPECT_EQ(QString(row.fieldByName(u"STOKKOD"_s).asString() + u'/' + row.fieldByName(u"TIPI"_s).asString()),
                  QString(u"VIDA/"_s + QLatin1String(p.kind)));
        EXPECT_EQ(form->Fcmodul, card->cmodul);
        row.fieldByName(u"ALTSTOKKOD"_s).setValue(QLatin1String(p.item));
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        shut(form);
        EXPECT_EQ(rows(p.list, "ALTSTOKKOD"), QLatin1String(p.item)) << "the card read its list again";
        EXPECT_EQ(rows(p.list, "XALTSTOKADI"), p.name);

        // A double click opens the row.
        auto *grid = p.page->findChild<framework::DataGrid *>();
        ASSERT_NE(grid, nullptr);
        auto *view = grid->findChild<QTableView *>();
        ASSERT_NE(view, nullptr);
        // The signal is sent directly with the first cell, so no mouse position has to be worked
        // out.
        Q_EMIT view->doubleClicked(view->model()->index(0, 0));
        form = opened(static_cast<stock::Tfstokalt *>(nullptr));
        ASSERT_NE(form, nullptr);
        // The window opened from a row lists just that row, although the card has sub-items of
        // other kinds after the first pass.
        EXPECT_EQ(form->qry().recordCount(), 1);
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1) << "it opens on the row";
        EXPECT_EQ(QString(form->stokalt().fieldByName(u"ALTSTOKKOD"_s).asString() + u'/' + form->stokalt().fieldByName(u"TIPI"_s).asString()),
                  QString(QLatin1String(p.item) + u'/' + QLatin1String(p.kind)));
        shut(form);
    }
    // One code a line. ISCILIK was added as labour in the loop above, so SOMUN alone is new.
    dialogs.answerInput(u"SOMUN\nISCILIK\n"_s);
    ASSERT_TRUE(press(card->TabIscilik, u"İşçilik Kodu Ekle (Çoklu)"_s));
    EXPECT_EQ(rows(stock::CardList::Labour, "ALTSTOKKOD"), u"ISCILIK,SOMUN"_s) << "the code the card has is skipped";
    EXPECT_EQ(rows(stock::CardList::SubItems, "ALTSTOKKOD"), u"SOMUN"_s);

    // The fault-code window lists the card's rows of the page's list.
    ASSERT_TRUE(press(card->TabArizaKod2, u"Arıza Kod Ekle"_s));
    auto *faults = opened(static_cast<stock::Tfstokarzkod *>(nullptr));
    ASSERT_NE(faults, nullptr);
    EXPECT_EQ(QString(faults->cStokKod + u'/' + faults->cfalan), u"VIDA/STARZKOD2"_s);
    // One of the three fault rows belongs to both VIDA and the second list.
    ASSERT_EQ(faults->qry().recordCount(), 1);
    EXPECT_EQ(faults->qry().fieldByName(u"STARZKOD"_s).asString(), u"E02"_s);
    shut(faults);
    dialogs.answerInput(u"E01\nE02\n"_s);
    ASSERT_TRUE(press(card->TabArizaKod3, u"Arıza Kod Ekle (Çoklu)"_s));
    // The descriptions come from the code table, which shows that both codes were added to the
    // third list and found there.
    EXPECT_EQ(rows(stock::CardList::Faults3, "XACIKLAMA"), u"Ekran,Pil"_s);
    card->PageGiris->setCurrentWidget(card->TabArizaKod1);
    EXPECT_EQ(rows(stock::CardList::Faults1, "STARZKOD"), u"E01"_s);

    // A new card is saved first.
    card->btnyeniClick();
    ASSERT_EQ(card->stok().state(), Dataset::State::Insert);
    messages.clear();
    for (const auto &[page, caption] : {std::pair{card->TabAltStok, u"Alt Stok Ekle (Çoklu)"_s},
                                        std::pair{card->TabArizaKod1, u"Arıza Kod Ekle"_s}}) {
        SCOPED_TRACE(caption.toStdString());
        // The number of input boxes so far: it must not rise, as the unsaved card has to be
        // refused before any codes are asked for.
        const qsizetype asked = dialogs.inputs().size();
        ASSERT_TRUE(press(page, caption));
        EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::SaveFirst});
        EXPECT_EQ(dialogs.inputs().size(), asked);
    }
    EXPECT_EQ(opened(static_cast<stock::Tfstokarzkod *>(nullptr)), nullptr);
    // Three rows from the windows and one from the bulk entry; the refused attempts on the new
    // card added none.
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM STOKALT"_s), u"4"_s);
}

// A package card's components are edited on its page while the card is:
// a component takes its card's sales price in the package's currency, the
// shares follow, the save refuses a repeated component and writes nothing,
// and once the repeat is gone writes every row; a new card without a code
// refuses a row.
TEST_P(StockCardWindow, APackagesComponentsAreEditedAndSavedWithTheCard)
{
    db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, GIRPCNS, SATPCNS) VALUES "
              "('KIT', 'Montaj seti', 'P', 'ADET', 'TL', 'TL', 'TL')"_s);
    const Card card = openOn(u"KIT"_s, u"P"_s);
    ASSERT_NE(card, nullptr);
    card->PageGiris->setCurrentWidget(card->TabPaket);
    auto *page = card->TabPaket->findChild<stock::PackagePage *>();
    ASSERT_NE(page, nullptr);
    QTableWidget *grid = page->gridPaketEleman;
    // Changing a field puts the card into editing, and that is what makes the component grid
    // accept typing.
    field(*card, "CINSI").setValue(u"Montaj seti 2"_s);
    EXPECT_NE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Adds a row at the end and types the code in column 0 and the quantity in column 2; name and
    // price are filled in by the page.
    const auto typeRow = [&](const QString &code, const QString &quantity) {
        page->newRow();
        const int row = grid->rowCount() - 1;
        grid->item(row, 0)->setText(code);
        grid->item(row, 2)->setText(quantity);
    };
    typeRow(u"VIDA"_s, u"2"_s);
    typeRow(u"SOMUN"_s, u"1"_s);
    typeRow(u"VIDA"_s, u"1"_s);
    ASSERT_EQ(page->rows().size(), 3);
    EXPECT_EQ(page->rows()[0].FIYAT, 5);
    EXPECT_EQ(page->rows()[1].STOKADI, u"Somun"_s);
    // Two VIDA at 5, one SOMUN at 3 and one more VIDA at 5: 10 + 3 + 5 = 18. The repeated
    // component counts until it is removed.
    EXPECT_EQ(page->lblToplamFiyat->text(), u"Toplam Fiyatı: 18.00"_s);

    messages.clear();
    EXPECT_FALSE(save(*card));
    EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::ComponentTwice});
    // The refusal leaves the cursor on the repeated row, the third, and the removal below relies
    // on that.
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKPAKET"_s), 0);
    // The card's own change is held back along with the rows: a refused package saves neither.
    EXPECT_EQ(text(u"SELECT CINSI FROM STOK WHERE STOKKOD = 'KIT'"_s), u"Montaj seti"_s);

    messages.answer(Evet);
    page->SatirIptalClick();
    ASSERT_TRUE(save(*card)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKPAKET WHERE STOKKOD = 'KIT'"_s), 2);
    // Without the repeat the total is 13, and SOMUN's share is 3 / 13 = 0.2307. Four characters
    // are compared, so the number of decimals a backend returns does not matter.
    EXPECT_EQ(text(u"SELECT ORAN FROM STOKPAKET WHERE ALTSTOKKOD = 'SOMUN'"_s).left(4), u"0.23"_s);
    EXPECT_EQ(page->rows().size(), 2) << "the rows are read again after the save";

    // A new package card without its code yet refuses a row.
    card->btnyeniClick();
    ASSERT_EQ(card->stok().state(), Dataset::State::Insert);
    // The rows of the previous package must not stay in the grid when a new card begins.
    EXPECT_EQ(page->rows().size(), 0);
    messages.clear();
    EXPECT_FALSE(run([&] { page->newRow(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::SaveCardFirst});
    card->stok().cancel();
}

VEXA_INSTANTIATE_BACKENDS(StockCardWindow);

/// The unit window of VIDA, whose main unit is ADET and whose box KOLI
/// holds 12; SOMUN's main unit is PAKET.
class StockUnitWindow : public StockCardWindow
{
protected:
    void SetUp() override
    {
        StockCardWindow::SetUp();
        if (IsSkipped())
            return;
        // Adds to VIDA's ADET from the card fixture. PAKET is a real main unit, but of another
        // card, which one of the refused cases needs.
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, MBIRIM, BCARPAN) VALUES ('VIDA', 'KOLI', 'ADET', 12), "
                  "('SOMUN', 'PAKET', NULL, 1)"_s);
    }

    using Units = std::unique_ptr<stock::Tfstokbirim, Closing>;
    // Opens the units of VIDA under the material cards' module, whose rights the card fixture
    // granted.
    Units openUnits() { return Units(stock::stokbirimAc(session(), u"VIDA"_s, u"M_STOK_KARTLARI"_s, nullptr)); }
};

TEST_P(StockUnitWindow, ASaveKeepsOneMainUnitAndDerivedUnitsOverIt)
{
    // An empty `mbirim` makes the row a main unit, any other value a derived one. An empty
    // `refusal` marks the case that must be saved.
    const struct
    {
        const char *name;
        const char *birim;
        const char *mbirim;
        double factor;
        QString refusal;
    } cases[] = {
        {"a derived unit of factor 0", "DUZINE", "ADET", 0, stock::messages::FactorAboveZero},
        {"a derived unit of a negative factor", "DUZINE", "ADET", -2, stock::messages::FactorAboveZero},
        {"a unit that is its own main unit", "DUZINE", "DUZINE", 12, stock::messages::UnitIsItsMainUnit},
        {"a main unit of another card", "DUZINE", "PAKET", 12, stock::messages::MainUnitMissing},
        {"a derived unit over a derived unit", "DUZINE", "KOLI", 12, stock::messages::MainUnitMissing},
        {"a second main unit", "METRE", "", 1, stock::messages::SecondMainUnit},
        {"a main unit of factor 2", "METRE", "", 2, stock::messages::MainFactorOne},
        {"a good derived unit", "DUZINE", "ADET", 12, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Units units = openUnits();
        ASSERT_NE(units, nullptr);
        units->btnyeniClick();
        platform::Dataset &row = units->stokbirim();
        EXPECT_EQ(row.fieldByName(u"STOKKOD"_s).asString(), u"VIDA"_s);
        row.fieldByName(u"BIRIM"_s).setValue(QLatin1String(c.birim));
        row.fieldByName(u"MBIRIM"_s).setValue(QLatin1String(c.mbirim));
        row.fieldByName(u"BCARPAN"_s).setValue(c.factor);
        messages.clear();
        // The save has to succeed exactly when no refusal is expected, so one line serves both
        // kinds of case.
        EXPECT_EQ(run([&] { units->btnpostClick(); }), c.refusal.isEmpty());
        EXPECT_EQ(messages.takeTexts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        // A refused row is still being inserted, so it is dropped before the window closes.
        if (row.isEditing())
            row.cancel();
    }
    // Of the eight attempts only the last left a row, DUZINE.
    EXPECT_EQ(this->units(u"VIDA"_s), u"ADET//1 DUZINE/ADET/12 KOLI/ADET/12"_s);

    // The main unit may be renamed here; its factor stays 1.
    const Units units = openUnits();
    ASSERT_TRUE(units->qry().locate(u"BIRIM"_s, u"ADET"_s));
    ASSERT_TRUE(units->SayfaGec(units->TabSheet1, false));
    // KOLI and DUZINE name ADET at this point, and the rename is accepted all the same.
    units->stokbirim().fieldByName(u"BIRIM"_s).setValue(u"TANE"_s);
    messages.clear();
    EXPECT_TRUE(run([&] { units->btnpostClick(); })) << qPrintable(messages.lastText());
}

TEST_P(StockUnitWindow, AMainUnitADerivedUnitNamesIsNotDeleted)
{
    // Opens the window anew for each unit and agrees to the question. It is also false when the
    // unit is not found, so the first call's messages are checked to prove a real refusal.
    const auto erase = [&](const char *birim) {
        const Units units = openUnits();
        if (!units->qry().locate(u"BIRIM"_s, QLatin1String(birim)) || !units->SayfaGec(units->TabSheet1, false))
            return false;
        messages.clear();
        messages.answer(Evet);
        return run([&] { units->btniptalClick(); });
    };
    EXPECT_FALSE(erase("ADET"));
    EXPECT_EQ(messages.takeTexts(), (QStringList{u"Kayıt silinecek?"_s, stock::messages::MainUnitInUse}));
    // The order matters: once the box is gone no unit names ADET, and the deletion refused before
    // goes through.
    EXPECT_TRUE(erase("KOLI")) << qPrintable(messages.lastText());
    EXPECT_TRUE(erase("ADET")) << qPrintable(messages.lastText());
    EXPECT_EQ(units(u"VIDA"_s), QString());
}

// Parameterised tests belong to the fixture they were written for, so this runs the two unit tests
// and does not repeat those of the card fixture.
VEXA_INSTANTIATE_BACKENDS(StockUnitWindow);

} // namespace
