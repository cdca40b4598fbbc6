/*
 * Opens the stock definition cards and checks what each one defaults, refuses, saves and deletes.
 * Cards are held by a pointer that closes them before deleting, and the tests end a card's scope
 * before the same row is opened again, since an open card keeps a lock on it. The helpers for
 * saving and erasing clear the message log first, so the last message read afterwards belongs to
 * that action. Most tests run a table of cases against one shared database, so a case removes
 * whatever would disturb the next.
 */
#include "stock/definitions/definitionopening.h"
#include "stock/definitions/stockcodeforms.h"
#include "stock/definitions/tfdepo.h"
#include "stock/definitions/tfkonteyner.h"
#include "stock/stockmessages.h"

#include "core/messages/messageservice.h"
#include "core/notes/notes.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/grid/datagrid.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/editorcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QHash>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::TfBaseFormDB;
using platform::Dataset;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;

/// A card closed before it goes, so that it releases its lock as a user's does.
struct ClosingCard
{
    // unique_ptr does not call its deleter for a null pointer, so the card needs no test here.
    void operator()(TfBaseFormDB *card) const
    {
        card->close();
        delete card;
    }
};
using Card = std::unique_ptr<TfBaseFormDB, ClosingCard>;
using Opener = std::function<TfBaseFormDB *(core::Session &)>;

/// User "7" holding the seven cards' rights, the active period 2024, the
/// depots D1 and D2, the shelves R1 and R2, the batch L1 of VIDA, the
/// container C01 of VIDA and the grants of user "7" to D1, D2, R1 and R2.
class DefinitionCards : public vexa::testing::SessionTest
{
protected:
    // Seeds the database after the base has opened it, and not at all when the base skipped the
    // test.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *module : {"M_DEPO_KARTLARI", "M_STOKRAF", "M_STOKLOT", "M_STOKKOLI", "M_KONTEYNER",
                                   "M_TNM_STOKFIYATKOD", "M_RAKIP_SKART"})
            grant(QLatin1String(module), {u"INS"_s, u"UPD"_s, u"DEL"_s});
        // The container's date of 1 February lies inside this period, so the seeded container can
        // be erased as far as its date is concerned.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // Each code that is to be erased has a neighbour with its own grant, D2 beside D1 and R2
        // beside R1, to show that only the erased code's grants go. D2's order of 7 is the
        // highest, which the default order of a new depot is checked against.
        for (const char *sql :
             {"INSERT INTO DEPO (DEPOKOD, DEPOADI, DEPOSIRA) VALUES ('D1', 'Merkez', 4), ('D2', 'Şube', 7)",
              "INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Bir'), ('R2', 'İki')",
              "INSERT INTO STOKLOT (LOTNO, STOKKOD) VALUES ('L1', 'VIDA')",
              "INSERT INTO KONTEYNER (KONTEYNO, STOKKOD, SATMUS, TARIH) VALUES ('C01', 'VIDA', '320.01', '2024-02-01')",
              "INSERT INTO KULLANHD (KNO, DEPOKOD) VALUES ('7', 'D1'), ('7', 'D2')",
              "INSERT INTO KULLANHR (KNO, RAFKODU) VALUES ('7', 'R1'), ('7', 'R2')"})
            db().exec(QString::fromUtf8(sql));
    }

    /// One movement line naming `column` = `value` (of stock `stock`).
    void movement(const QString &column, const QString &value, const QString &stock = u"VIDA"_s, int refno = 1)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the values are
        // bound. The number defaults to 1, so a test adding several lines this way has to pass its
        // own or empty the table in between.
        db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, TARIH, %1) VALUES (:REFNO, :STOKKOD, 'G', 1, "
                  "'2024-02-02', :VALUE)"_s.arg(column),
                  {{u"REFNO"_s, refno}, {u"STOKKOD"_s, stock}, {u"VALUE"_s, value}});
    }

    /// The card on the entry page of its list's row where `column` is `value`.
    Card openOn(const Opener &open, const QString &column, const QString &value)
    {
        // The card is owned from the start, so when the row is not found or the page does not
        // change, returning nullptr still closes it. The row has to be located before the page is
        // turned, because the entry page shows the list's current row.
        Card card(open(session()));
        if (!card || !card->qry().locate(column, value) || !card->SayfaGec(card->TabSheet1, false))
            return nullptr;
        return card;
    }

    bool erase(TfBaseFormDB &card)
    {
        // Yes is queued before the click, as the deletion asks for a confirmation. The result is
        // false when the card refused, and the reason is then the last message.
        messages.clear();
        messages.answer(Evet);
        return run([&] { card.btniptalClick(); });
    }

    bool save(TfBaseFormDB &card)
    {
        // No answer is queued here: a save is expected to go through or be refused without a
        // question.
        messages.clear();
        return run([&] { card.btnpostClick(); });
    }

    // These wrappers give the openers one common signature, with their optional settings left at
    // the defaults, so that a case table can hold them.
    static TfBaseFormDB *depots(core::Session &s) { return stock::depoAc(s, {}); }
    static TfBaseFormDB *shelves(core::Session &s) { return stock::StokRafAc(s, {}); }
    static TfBaseFormDB *batches(core::Session &s) { return stock::StokLotAc(s, {}); }
    static TfBaseFormDB *containers(core::Session &s) { return stock::konteynerAc(s, {}); }
    static TfBaseFormDB *competitors(core::Session &s) { return stock::stok_rakipAc(s, {}); }
};

// A code a movement line names stays with the message of its card; once no
// line names it the code goes, and with it the users' grants of it, never
// those of another code.
TEST_P(DefinitionCards, ACodeOnAMovementStaysAFreeOneGoesWithItsGrants)
{
    // Each case is run twice, with a movement naming the code and without one. The batch's
    // movement is of SOMUN although L1 belongs to VIDA: the batch number alone is enough to keep
    // the batch.
    const struct
    {
        const char *what;
        Opener open;
        const char *table;
        const char *column;
        const char *code;
        /// The movement's column and stock.
        const char *movementColumn;
        const char *movementStock;
        QString refusal;
        /// The grants table, or nullptr.
        const char *grants;
    } cases[] = {
        {"a depot", depots, "DEPO", "DEPOKOD", "D1", "DEPOKOD", "VIDA", stock::messages::DepotOnMovements, "KULLANHD"},
        {"a shelf", shelves, "STOKRAF", "RAFKODU", "R1", "RAFKODU", "VIDA", stock::messages::ShelfOnMovements, "KULLANHR"},
        {"a batch on a line of another stock", batches, "STOKLOT", "LOTNO", "L1", "LOTNO", "SOMUN",
         stock::messages::BatchOnMovements, nullptr},
        {"a container", containers, "KONTEYNER", "KONTEYNO", "C01", "KONTEYNO", "VIDA", stock::messages::ContainerInUse,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString code = QLatin1String(c.code);
        const auto rows = [&] {
            return count(u"SELECT COUNT(*) FROM %1 WHERE %2 = '%3'"_s.arg(QLatin1String(c.table), QLatin1String(c.column), code));
        };
        // Uses the grants table's name, so it may be called only in cases that have one; both
        // places below test for that first.
        const auto grants = [&](const QString &which) {
            return count(u"SELECT COUNT(*) FROM %1 WHERE %2 = '%3'"_s.arg(QLatin1String(c.grants), QLatin1String(c.column), which));
        };
        // The movement is there before the card opens, so the refusal does not depend on a change
        // made behind an open card.
        movement(QLatin1String(c.movementColumn), code, QLatin1String(c.movementStock));
        {
            // The inner block ends the card's life, and with it the lock, before the same row is
            // opened a second time.
            const Card card = openOn(c.open, QLatin1String(c.column), code);
            ASSERT_NE(card, nullptr);
            EXPECT_FALSE(erase(*card));
            ASSERT_FALSE(messages.shown().isEmpty());
            EXPECT_EQ(messages.lastText(), c.refusal);
            EXPECT_EQ(messages.shown().last().caption, u"Uyarı"_s);
        }
        // A refused deletion must leave both the row and its grants as they were.
        EXPECT_EQ(rows(), 1);
        if (c.grants) {
            EXPECT_EQ(grants(code), 1);
        }

        // Frees the code for the second attempt and also frees line number 1, which the next case
        // uses again.
        db().exec(u"DELETE FROM STOKHAR"_s);
        {
            const Card card = openOn(c.open, QLatin1String(c.column), code);
            ASSERT_NE(card, nullptr);
            EXPECT_TRUE(erase(*card)) << qPrintable(messages.lastText());
        }
        EXPECT_EQ(rows(), 0);
        if (c.grants) {
            EXPECT_EQ(grants(code), 0);
            // Only the depot and the shelf have grants, so the first letter of the code is enough
            // to pick the neighbour, D2 or R2, whose grant has to survive.
            EXPECT_EQ(grants(QLatin1String(c.code[0] == 'D' ? "D2" : "R2")), 1);
        }
    }
}

// A default code opens a new row of the card holding it, on the entry page;
// a new row starts with the card's own values.
TEST_P(DefinitionCards, ADefaultOpensANewRowWithTheCardsValues)
{
    using Values = QHash<QString, QVariant>;
    // The depot's order is the highest one plus one, 7 + 1 = 8. A batch's default is cut at the
    // first semicolon only: "L2;A;B" gives batch L2 and stock "A;B", while "VIDA" without a
    // semicolon is taken as the stock and leaves the batch empty. The shelf and the carton are
    // opened without asking for a new row; the default code alone brings one. The competitor card
    // gets number 1 because its table is empty.
    const struct
    {
        const char *what;
        Opener open;
        Values expected;
    } cases[] = {
        {"a depot from a missing code",
         [](core::Session &s) { return stock::depoAc(s, {.lyeni = true, .cDefDeger = u"D9"_s}); },
         {{"DEPOKOD", "D9"}, {"YER", "D"}, {"STOKTIPI", "M"}, {"DETAY", "H"}, {"DEPOSIRA", 8},
          {"EKIPRENK", 8404992}, {"BTNRENK", 16776957}}},
        {"a shelf opened on its list", [](core::Session &s) { return stock::StokRafAc(s, {.cDefDeger = u"A-1"_s}); },
         {{"RAFKODU", "A-1"}}},
        {"a carton opened on its list", [](core::Session &s) { return stock::StokKoliAc(s, {.cDefDeger = u"K10"_s}); },
         {{"KOLIKODU", "K10"}}},
        {"a price code", [](core::Session &s) { return stock::stokfiyatkodAc(s, {.lyeni = true, .cDefDeger = u"F1"_s}); },
         {{"FIYATKOD", "F1"}}},
        {"a batch of a stock",
         [](core::Session &s) { return stock::StokLotAc(s, {.lyeni = true, .cDefDeger = u"L2;VIDA"_s}); },
         {{"LOTNO", "L2"}, {"STOKKOD", "VIDA"}}},
        {"a batch whose stock holds a ';'",
         [](core::Session &s) { return stock::StokLotAc(s, {.lyeni = true, .cDefDeger = u"L2;A;B"_s}); },
         {{"LOTNO", "L2"}, {"STOKKOD", "A;B"}}},
        {"a stock without a batch",
         [](core::Session &s) { return stock::StokLotAc(s, {.lyeni = true, .cDefDeger = u"VIDA"_s}); },
         {{"LOTNO", ""}, {"STOKKOD", "VIDA"}}},
        {"a container, dated on the working day",
         [](core::Session &s) { return stock::konteynerAc(s, {.lyeni = true, .cKonteyner = u"C02"_s}); },
         {{"KONTEYNO", "C02"}, {"TARIH", QDate(2024, 3, 5)}}},
        {"a competitor card", [](core::Session &s) { return stock::stok_rakipAc(s, {.lyeni = true}); },
         {{"REFNO", 1.0}, {"SATFIYAT", 0.0}, {"SATFIYAT1", 0.0}, {"SATFIYAT2", 0.0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the lambda so that the card outlives the guarded call that opens it.
        Card card;
        ASSERT_TRUE(run([&] { card.reset(c.open(session())); })) << qPrintable(messages.lastText());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->PageControl1->currentWidget(), card->TabSheet1);
        const Dataset &row = card->record();
        // The row must still be in insertion: a default fills the new row but does not save it.
        ASSERT_EQ(row.state(), Dataset::State::Insert);
        for (auto v = c.expected.cbegin(); v != c.expected.cend(); ++v) {
            const platform::Field &field = row.fieldByName(v.key());
            // The field holds a date with a time while the case names a date only, so just the
            // date parts are compared; the two would not be equal as variants.
            if (v.value().typeId() == QMetaType::QDate)
                EXPECT_EQ(field.asDateTime().date(), v.value().toDate());
            else
                EXPECT_EQ(field.value(), v.value()) << qPrintable(v.key());
        }
        // Checked before the card is closed, because closing brings up a question of its own.
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        // Closing asks about the new row.
        card.reset();
        // Without this the question from closing would still be in the log and fail the next
        // case's check for no messages.
        messages.clear();
    }
}

// A container needs its number, stock, account and a date of the active
// period, and is kept once per stock; one dated outside the period is not
// deleted either.
TEST_P(DefinitionCards, AContainerIsSavedOncePerStockAndOnlyInsideThePeriod)
{
    const QString missing = stock::messages::MissingInformation;
    const QString period = u"Dönem dışı, işlem yapamazsınız"_s;
    // A new container takes the working day as its date, so the cases that do not name TARIH are
    // dated inside the period, and the third has to clear the field to be without one. C01 is
    // already held for VIDA, so it is refused there and saved for SOMUN.
    const struct
    {
        const char *what;
        QHash<QString, QVariant> values;
        /// The message of a refusal; empty: saved.
        QString refusal;
    } cases[] = {
        {"without a stock", {{"KONTEYNO", "C02"}, {"SATMUS", "320.01"}}, missing},
        {"without an account", {{"KONTEYNO", "C02"}, {"STOKKOD", "VIDA"}}, missing},
        {"without a date", {{"KONTEYNO", "C02"}, {"STOKKOD", "VIDA"}, {"SATMUS", "320.01"}, {"TARIH", QVariant()}}, missing},
        {"dated before the period",
         {{"KONTEYNO", "C02"}, {"STOKKOD", "VIDA"}, {"SATMUS", "320.01"}, {"TARIH", QDateTime(QDate(2023, 12, 31), {})}},
         period},
        {"the same number for the same stock", {{"KONTEYNO", "C01"}, {"STOKKOD", "VIDA"}, {"SATMUS", "320.01"}},
         u"C01\n\n Kod mevcut"_s},
        {"the same number for another stock", {{"KONTEYNO", "C01"}, {"STOKKOD", "SOMUN"}, {"SATMUS", "320.01"}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Card card(stock::konteynerAc(session(), {.lyeni = true}));
        ASSERT_NE(card, nullptr);
        // The hash gives its fields in no fixed order, so a case must not depend on one being set
        // before another.
        for (auto v = c.values.cbegin(); v != c.values.cend(); ++v)
            card->record().fieldByName(v.key()).setValue(v.value());
        const bool saved = save(*card);
        // An empty refusal means that the save has to succeed, so one comparison covers both kinds
        // of case.
        EXPECT_EQ(saved, c.refusal.isEmpty()) << qPrintable(messages.lastText());
        if (!saved) {
            EXPECT_EQ(messages.lastText(), c.refusal);
        }
    }
    // The seeded C01 of VIDA and the one saved for SOMUN; none of the refused C02 rows may have
    // been written.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KONTEYNER WHERE KONTEYNO = 'C01'"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KONTEYNER WHERE KONTEYNO = 'C02'"_s), 0);

    // The date is moved by SQL because the card itself refuses to save one outside the period. The
    // row is then located by SOMUN, as C01 no longer names a single container.
    db().exec(u"UPDATE KONTEYNER SET TARIH = '2025-01-02' WHERE STOKKOD = 'SOMUN'"_s);
    {
        const Card card = openOn(containers, u"STOKKOD"_s, u"SOMUN"_s);
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(erase(*card));
        EXPECT_EQ(messages.lastText(), period);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KONTEYNER WHERE STOKKOD = 'SOMUN'"_s), 1);
}

// The container's statement lists the lines of the list's container and
// stock, by date, and follows the list's row.
TEST_P(DefinitionCards, TheStatementShowsTheLinesOfTheContainersStock)
{
    db().exec(u"INSERT INTO KONTEYNER (KONTEYNO, STOKKOD, SATMUS, TARIH) VALUES ('C01', 'SOMUN', '320.01', '2024-02-01')"_s);
    for (const char *sql : {"INSERT INTO STOKHAR (REFNO, STOKKOD, KONTEYNO, GC, MIKTAR, TARIH) VALUES "
                            "(1, 'VIDA', 'C01', 'C', 2, '2024-03-01'), (2, 'VIDA', 'C01', 'G', 10, '2024-02-01'), "
                            "(3, 'SOMUN', 'C01', 'G', 5, '2024-02-01'), (4, 'VIDA', 'C02', 'G', 7, '2024-02-01')"})
        db().exec(QLatin1String(sql));
    const Card opened = openOn(containers, u"STOKKOD"_s, u"VIDA"_s);
    ASSERT_NE(opened, nullptr);
    // The opener behind containers makes this card, so the cast to its own type holds; the
    // statement's members are reached through it.
    auto &card = static_cast<stock::TfKonteyner &>(*opened);
    platform::QueryDataset &lines = card.ekstre();
    EXPECT_FALSE(lines.isActive()) << "read only while the page shows";
    // Turning to the statement's page is what runs the query.
    card.PageGiris->setCurrentWidget(card.TabEkstre);
    ASSERT_TRUE(lines.isActive());
    QList<double> quantities;
    for (lines.first(); !lines.eof(); lines.next())
        quantities << lines.fieldByName(u"MIKTAR"_s).asFloat();
    EXPECT_EQ(quantities, (QList<double>{10, 2}));

    ASSERT_TRUE(card.qry().locate(u"STOKKOD"_s, u"SOMUN"_s));
    // The list has moved to the other C01, so the statement is read again for the row it now
    // stands on: the single line of SOMUN.
    card.EkstreRefresh();
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName(u"MIKTAR"_s).asFloat(), 5);
}

// A container's notes are kept under "KN: " and its number; a new one
// without a number has none to edit.
TEST_P(DefinitionCards, AContainersNotesAreKeptUnderItsNumber)
{
    framework::ScriptedDialogs dialogs;
    // One note is enough for the whole test, since the second card must not open the dialog.
    dialogs.answerNote(QStringList{u"Gümrükte"_s});
    {
        const Card opened = openOn(containers, u"KONTEYNO"_s, u"C01"_s);
        ASSERT_NE(opened, nullptr);
        // The block closes the card before the note is read back, so what is read is what was
        // stored and not what the card holds.
        static_cast<stock::TfKonteyner &>(*opened).Notlar1->trigger();
    }
    ASSERT_EQ(dialogs.notes().size(), 1);
    EXPECT_EQ(dialogs.notes()[0].caption, u"Konteyner"_s);
    EXPECT_EQ(dialogs.notes()[0].prompt, u"KN: C01"_s);
    // The same text serves as the dialog's prompt and as the first part of the note's key; the
    // second part is empty for a container.
    EXPECT_EQ(core::readNote(session(), {u"KN: C01"_s, QString()}), QStringList{u"Gümrükte"_s});

    const Card opened(stock::konteynerAc(session(), {.lyeni = true}));
    ASSERT_NE(opened, nullptr);
    static_cast<stock::TfKonteyner &>(*opened).Notlar1->trigger();
    // Still the one dialog of the first card: triggering the item on a container without a number
    // opened none.
    EXPECT_EQ(dialogs.notes().size(), 1);
}

// A competitor card repeating another's stock, account and code is refused;
// one differing in any of them, or the card saved again, is not.
TEST_P(DefinitionCards, ACompetitorCardIsKeptOncePerStockAccountAndCode)
{
    db().exec(u"INSERT INTO STOKR (REFNO, STOKKOD, KODU, RSTOKKOD, SATFIYAT) VALUES (5, 'VIDA', 'R.01', 'X-1', 3)"_s);
    // After the first case each one changes a single value of the three, so a check that left one
    // of them out would refuse a card that should be saved.
    const struct
    {
        const char *what;
        const char *stock;
        const char *account;
        const char *code;
        bool saved;
    } cases[] = {
        {"the same three", "VIDA", "R.01", "X-1", false},
        {"another stock", "SOMUN", "R.01", "X-1", true},
        {"another competitor", "VIDA", "R.02", "X-1", true},
        {"another code", "VIDA", "R.01", "X-2", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier case saved, so that row 5 is the only card a new one can collide
        // with.
        db().exec(u"DELETE FROM STOKR WHERE REFNO <> 5"_s);
        const Card card(stock::stok_rakipAc(session(), {.lyeni = true}));
        ASSERT_NE(card, nullptr);
        Dataset &row = card->record();
        row.fieldByName(u"STOKKOD"_s).setValue(QLatin1String(c.stock));
        row.fieldByName(u"KODU"_s).setValue(QLatin1String(c.account));
        row.fieldByName(u"RSTOKKOD"_s).setValue(QLatin1String(c.code));
        EXPECT_EQ(save(*card), c.saved) << qPrintable(messages.lastText());
        if (!c.saved) {
            EXPECT_EQ(messages.lastText(), stock::messages::CompetitorCardTwice);
        }
    }
    // The stored card matches itself in all three values, so saving it again shows that the check
    // leaves out the card's own row.
    const Card card = openOn(competitors, u"REFNO"_s, u"5"_s);
    ASSERT_NE(card, nullptr);
    card->record().fieldByName(u"SATFIYAT"_s).setValue(4);
    EXPECT_TRUE(save(*card)) << qPrintable(messages.lastText());
    // The helper returns the query's single value, here the price and not a number of rows; it
    // went from 3 to 4.
    EXPECT_EQ(count(u"SELECT SATFIYAT FROM STOKR WHERE REFNO = 5"_s), 4);
}

// A depot's code that another depot has is refused as it is typed, and the
// field keeps its code; its own code typed again is no change.
TEST_P(DefinitionCards, ADepotCodeOfAnotherDepotIsRefusedAsItIsTyped)
{
    const Card card = openOn(depots, u"DEPOKOD"_s, u"D1"_s);
    ASSERT_NE(card, nullptr);
    platform::Field &code = card->record().fieldByName(u"DEPOKOD"_s);
    // The refusal comes from setting the field itself, with no save: the guarded call fails and
    // the old code stays, as checked below.
    EXPECT_FALSE(run([&] { code.setValue(u"D2"_s); }));
    // Taking the texts also empties the log, so the last check sees only what the two accepted
    // codes would have said.
    EXPECT_EQ(messages.takeTexts(), QStringList{u"D2\n\n Kod mevcut"_s});
    EXPECT_EQ(code.asString(), u"D1"_s);
    EXPECT_TRUE(run([&] { code.setValue(u"D1"_s); }));
    // No depot holds D3, so it is accepted; nothing is saved in this test.
    EXPECT_TRUE(run([&] { code.setValue(u"D3"_s); }));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// The depot's two colours show as swatches of the colour they hold, not
// as the numbers they are stored as, and follow the record.
TEST_P(DefinitionCards, TheDepotsColoursShowAsSwatchesOfTheirColour)
{
    Card card;
    // A new depot is used because its default colours are known numbers.
    ASSERT_TRUE(run([&] { card.reset(stock::depoAc(session(), {.lyeni = true, .cDefDeger = u"D9"_s})); }))
        << qPrintable(messages.lastText());
    ASSERT_NE(card, nullptr);
    QHash<QString, framework::TQVLDBComEdit5 *> colours;
    // Keyed by the upper-case field name, so the lookups below do not depend on how the card
    // spells it.
    for (auto *edit : card->findChildren<framework::TQVLDBComEdit5 *>())
        colours.insert(edit->link().fieldName().toUpper(), edit);
    ASSERT_TRUE(colours.contains(u"EKIPRENK"_s) && colours.contains(u"BTNRENK"_s));
    // Background and text must both have the colour: the number is still in the editor, and only a
    // text of the same colour keeps it from showing.
    const auto shows = [](const QWidget *edit, const QColor &colour) {
        return edit->palette().color(QPalette::Base) == colour && edit->palette().color(QPalette::Text) == colour;
    };
    EXPECT_EQ(colours[u"EKIPRENK"_s]->XlTable(), u"XCOLOR"_s);
    // 8404992 is 0x804000 in the blue-green-red order colours are stored in.
    EXPECT_TRUE(shows(colours[u"EKIPRENK"_s], QColor(0x00, 0x40, 0x80)));
    // 16776957 is 0xFFFEFD, so red is the lowest byte, FD, then green FE and blue FF. The three
    // differ, so swapped red and blue would be noticed.
    EXPECT_TRUE(shows(colours[u"BTNRENK"_s], QColor(0xFD, 0xFE, 0xFF)));
    card->resize(620, 300);
    vexa::testing::saveScreenshot(*card, u"depo-renkleri"_s);

    // 255 fills the lowest byte alone, which is red. The record is changed while the card is open,
    // so the swatch has to follow without a new opening.
    card->record().fieldByName(u"BTNRENK"_s).setValue(255);
    EXPECT_TRUE(shows(colours[u"BTNRENK"_s], QColor(Qt::red)));
    // An empty field has no colour to show, so the editor goes back to the session's ordinary
    // background instead of keeping the red.
    card->record().fieldByName(u"BTNRENK"_s).clear();
    EXPECT_EQ(colours[u"BTNRENK"_s]->palette().color(QPalette::Base),
              framework::EditorColors::fromSession(session()).edit);
}

// The tests above take a parameter, so they run only through an instantiation like this one.
VEXA_INSTANTIATE_BACKENDS(DefinitionCards);

} // namespace
