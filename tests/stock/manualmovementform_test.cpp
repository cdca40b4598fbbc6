/*
 * Tests the form that books single stock entries and exits by hand, from the rule for the amounts
 * to the rows left after a save or a delete. The fixture sets up a small firm; a test opens a
 * form, fills its fields as text, presses its buttons and reads STOKHAR back through movements().
 * Much of it turns on transfers: a movement with a target depot is stored as two rows, and the
 * half saved last is the origin, with REFNOK 0, while its counterpart is built again and points at
 * it. The amount rule is tested without a database, the rest on each backend.
 */
#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/settings/formats.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "stock/movements/manualmovement.h"
#include "stock/movements/movementsmessages.h"
#include "stock/movements/tfstokhar.h"
#include "stock/status/tfstokbilgi.h"
#include "stock/stockmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "treasury/rates/paracevir.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::Dataset;
using stock::Tfstokhar;

namespace {

/// The stocks VIDA (sold at 12.5 a piece, also in boxes of 12) and MOTOR
/// (serials required), the depots A and B, the shelf R1, the local currency
/// TL with two decimals, the euro at 35 on Friday 1 March 2024 and the
/// dollar on no day, the period of 2024, STK_DEPO "A", the form's rights
/// and a recording account-card opener.
class ManualMovementForm : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        // Stands in for the account card's window and writes down what it was called with: the
        // first condition value, the page and cCKP.
        session().registry().part<core::FormOpeners>().registerOpener(u"carikart2Ac"_s, [this](const core::OpenerCall &c) {
            opened << u"carikart2Ac %1 %2 %3"_s.arg(c.csorgu.params().value(0).value.toString(), c.cActivePage,
                                                    c.extras.value(u"cCKP"_s).toString());
        });
        // Full rights on the form; a test that needs fewer grants a shorter list afterwards.
        grant(u"M_STOK_HAREKET"_s, {u"INS"_s, u"UPD"_s, u"DEL"_s});
        setParameter(u"STK_DEPO"_s, u"A"_s);
        // SERINOKNT 2 makes a save of MOTOR demand serials, while VIDA with 0 saves without. The
        // unit KOLI of VIDA holds 12 pieces, which the balance test relies on. The texts hold
        // Turkish letters in plain literals, hence the conversion from UTF-8 below.
        for (const char *sql :
             {"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, SATFIYAT, SATPCNS, SERINOKNT) VALUES "
              "('VIDA', 'Vida', 'M', 'ADET', 12.5, 'TL', 0), ('MOTOR', 'Motor', 'M', 'ADET', 0, 'TL', 2)",
              "INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1), ('VIDA', 'KOLI', 12), "
              "('MOTOR', 'ADET', 1)",
              "INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('A', 'Merkez'), ('B', 'Şube')",
              "INSERT INTO STOKRAF (RAFKODU, RAFADI) VALUES ('R1', 'Raf 1'), ('R2', 'Raf 2')",
              "INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.01', 'Akın Ticaret', 'K')",
              "INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('EUR', 'Avro'), ('USD', 'Dolar')"})
            db().exec(QString::fromUtf8(sql));
        // The only rate there is: a euro movement on a later day has to fall back to it, and a
        // dollar movement finds none.
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('EUR', :TARIH, 35)"_s,
                  {{u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    }

    void TearDown() override
    {
        // The windows are collected first, because deleting one changes the application's list.
        // The guarded pointers turn null if one window takes another with it, and deleting null
        // does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (dynamic_cast<framework::TfBaseForm *>(window))
                windows << window;
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
        // Comes last, so that the windows are gone before the session they work with is taken
        // down.
        SessionTest::TearDown();
    }

    /// What a session of the firm knows: its currency, its period and the
    /// stock's windows.
    static void prepare(core::Session &s)
    {
        // Works on the session it is given and not on the fixture's own, so that a second
        // workstation can be set up the same way.
        core::Formats &formats = s.slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
        stock::StockModule().registerInto(s.registry());
    }

    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    std::unique_ptr<Tfstokhar> open(const platform::SqlCondition &csorgu = {}, const QString &page = {})
    {
        // The caller owns the form that stokharAc returns. In "form = open()" the new form is
        // opened before the old one is destroyed, so both exist for a moment.
        return std::unique_ptr<Tfstokhar>(stock::stokharAc(session(), {.csorgu = csorgu, .cActivePage = page}));
    }

    static platform::Field &field(Tfstokhar &form, const char *name)
    {
        // The field belongs to the form's dataset, so the reference is good only as long as the
        // form lives.
        return form.stokhar().fieldByName(QLatin1String(name));
    }
    // Goes through the text of the field, as typing does, so dates and decimals are written the
    // Turkish way, such as "02.03.2024" and "2,5".
    static void set(Tfstokhar &form, const char *name, const QString &text) { field(form, name).setText(text); }

    /// A new exit of `miktar` VIDA at 10 from depot A, with `target` as its
    /// target depot.
    std::unique_ptr<Tfstokhar> newExit(const QString &miktar, const QString &target)
    {
        // The stock is set first because it brings the card's price of 12.5, which the 10 then
        // replaces; the other way round the 10 would be lost. The movement is returned unsaved, so
        // a test can still change it.
        auto form = open();
        form->btnyeniClick();
        EXPECT_EQ(form->stokhar().state(), Dataset::State::Insert);
        set(*form, "STOKKOD", u"VIDA"_s);
        set(*form, "BIRIM", u"ADET"_s);
        set(*form, "MIKTAR", miktar);
        set(*form, "FIYAT", u"10"_s);
        set(*form, "DEPOKODK", target);
        return form;
    }

    static void addSerials(Tfstokhar &form, int count)
    {
        // The serials hang on the movement's REFNO, which a new movement has before it is saved,
        // so they can be entered beforehand. They are named S1, S2 and so on.
        Dataset &serials = form.movement().serials();
        for (int n = 1; n <= count; ++n) {
            serials.append();
            serials.fieldByName(u"STHARREFNO"_s).setValue(field(form, "REFNO").asFloat());
            serials.fieldByName(u"SERINO"_s).setValue(u"S%1"_s.arg(n));
            serials.post();
        }
    }

    /// The form on the entry page of the movement `refNo` of its list.
    static void enter(Tfstokhar &form, double refNo)
    {
        // A failed ASSERT here leaves only this helper and not the test that called it. The last
        // one makes sure the entry page really shows the movement asked for.
        ASSERT_TRUE(form.qry().locate(u"REFNO"_s, refNo));
        ASSERT_TRUE(form.SayfaGec(form.TabSheet1, false));
        ASSERT_EQ(field(form, "REFNO").asFloat(), refNo);
    }

    /// Every movement as "REFNO FISTURU GC DEPOKOD>DEPOKODK MIKTAR REFNOK serials", in key order.
    QStringList movements()
    {
        // Serials are counted per movement by the subquery, so a movement without any still
        // appears, with 0. The key order puts a counterpart after its origin, since it gets the
        // later key.
        platform::Query q(db(), u"SELECT H.REFNO, H.FISTURU, H.GC, H.DEPOKOD, H.DEPOKODK, H.MIKTAR, H.REFNOK, "
                                "(SELECT COUNT(*) FROM STOKHAR_SNO S WHERE S.STHARREFNO = H.REFNO) AS SERIALS "
                                "FROM STOKHAR H ORDER BY H.REFNO"_s);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << u"%1 %2 %3 %4>%5 %6 %7 %8"_s.arg(q.number(u"REFNO"_s))
                        .arg(q.text(u"FISTURU"_s), q.text(u"GC"_s), q.text(u"DEPOKOD"_s), q.text(u"DEPOKODK"_s))
                        .arg(q.number(u"MIKTAR"_s))
                        .arg(q.number(u"REFNOK"_s))
                        .arg(q.integer(u"SERIALS"_s));
        return rows;
    }

    QStringList opened;
};

TEST(ManualMovementAmounts, FollowTheMovementsOwnRule)
{
    // In the foreign case 3 × 2.005 is 6.015 and at 2.5 gives 15.0375, which TUTARTL keeps
    // unrounded; a single piece comes to 5.0125 and is stored as 5.01. Rates of 0 and 1 both count
    // as local. As a double, 2.005 lies slightly below that value, yet 2.01 is expected, so
    // rounding must not simply go by the binary digits.
    const struct
    {
        double miktar, fiyat, dovkur;
        double tutar, tutartl, netfiyat, nettutard, netfiyatd, indirimd;
    } cases[] = {
        // Local: the currency's columns are the local ones.
        {3, 2.005, 0, 6.015, 6.015, 2.01, 6.015, 2.01, 0},
        {3, 2.005, 1, 6.015, 6.015, 2.01, 6.015, 2.01, 0},
        // Foreign: the currency's amount and price rounded, the local ones as multiplied.
        {3, 2.005, 2.5, 6.015, 15.0375, 5.01, 6.02, 2.01, -0.01},
        // No quantity: the prices are the amounts.
        {0, 4, 2.5, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(u"%1 × %2 at %3"_s.arg(c.miktar).arg(c.fiyat).arg(c.dovkur).toStdString());
        stock::StockMovement m;
        m.MIKTAR = c.miktar;
        m.FIYAT = c.fiyat;
        m.DOVKUR = c.dovkur;
        stock::computeManualAmounts(m, 2);
        EXPECT_DOUBLE_EQ(m.TUTAR, c.tutar);
        EXPECT_DOUBLE_EQ(m.TUTARTL, c.tutartl);
        // Has no column of its own in the table: NETTUTAR equals TUTARTL in each case.
        EXPECT_DOUBLE_EQ(m.NETTUTAR, c.tutartl);
        EXPECT_DOUBLE_EQ(m.NETFIYAT, c.netfiyat);
        EXPECT_DOUBLE_EQ(m.NETTUTARD, c.nettutard);
        EXPECT_DOUBLE_EQ(m.NETFIYATD, c.netfiyatd);
        EXPECT_DOUBLE_EQ(m.INDIRIMD, c.indirimd);
    }
}

TEST_P(ManualMovementForm, ANewMovementStartsAsAnExitAndTakesTheCardsPriceAndTheNearestRate)
{
    auto form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Stok Hareket"_s);
    form->btnyeniClick();
    ASSERT_EQ(form->stokhar().state(), Dataset::State::Insert);
    EXPECT_GT(field(*form, "REFNO").asFloat(), 0);
    // DEPOKOD comes from the parameter STK_DEPO, and REFNOK 0 means that the movement is nobody's
    // counterpart. KAYNAK "S" is what lets this form save it; one with "F" is refused further
    // down.
    const struct
    {
        const char *field;
        QVariant value;
    } defaults[] = {{"TARIH", platform::civilDateTime(QDate(2024, 3, 5))},
                    {"FISTURU", u"Satış"_s},
                    {"KAYNAK", u"S"_s},
                    {"GC", u"C"_s},
                    {"MD", u"M"_s},
                    {"DOVKOD", u"TL"_s},
                    {"BCARPAN", 1.0},
                    {"KDVDAH", u"H"_s},
                    {"DEPOKOD", u"A"_s},
                    {"HASARLI", u"H"_s},
                    {"GARANTI", u"H"_s},
                    {"REFNOK", 0.0}};
    for (const auto &d : defaults)
        EXPECT_EQ(field(*form, d.field).value(), d.value) << d.field;

    // The stock brings its price; the quantity the amounts.
    set(*form, "STOKKOD", u"VIDA"_s);
    EXPECT_DOUBLE_EQ(field(*form, "FIYAT").asFloat(), 12.5);
    EXPECT_EQ(field(*form, "BIRIM").asString(), u"ADET"_s);
    set(*form, "MIKTAR", u"4"_s);
    // The amounts follow at once, before any save: 4 × 12.5 = 50.
    EXPECT_DOUBLE_EQ(field(*form, "TUTAR").asFloat(), 50);
    EXPECT_DOUBLE_EQ(field(*form, "TUTARTL").asFloat(), 50);

    // A euro movement on Saturday takes Friday's rate; a rate typed stays
    // when the currency changes again.
    set(*form, "TARIH", u"02.03.2024"_s);
    set(*form, "DOVKOD", u"EUR"_s);
    // 2 March has no rate, so the 35 of 1 March applies: 50 × 35 = 1750 in local currency, while
    // NETTUTARD stays at 50 euros.
    EXPECT_DOUBLE_EQ(field(*form, "DOVKUR").asFloat(), 35);
    EXPECT_DOUBLE_EQ(field(*form, "TUTARTL").asFloat(), 1750);
    EXPECT_DOUBLE_EQ(field(*form, "NETTUTARD").asFloat(), 50);
    set(*form, "DOVKUR", u"36"_s);
    set(*form, "DOVKOD", u"USD"_s);
    // No dollar rate exists, and the 36 typed must be neither cleared nor replaced: 50 × 36 =
    // 1800.
    EXPECT_DOUBLE_EQ(field(*form, "DOVKUR").asFloat(), 36);
    EXPECT_DOUBLE_EQ(field(*form, "TUTARTL").asFloat(), 1800);

    // The account's card and the stock's status.
    set(*form, "KODU", u"120.01"_s);
    form->CariKart1->trigger();
    EXPECT_EQ(opened, QStringList{u"carikart2Ac 120.01 1 K"_s});
    form->StokBilgi1->trigger();
    QStringList statuses;
    // The action hands back no window, so it is looked for among the top-level ones; TearDown
    // deletes it.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (dynamic_cast<stock::Tfstokbilgi *>(window))
            statuses << window->windowTitle();
    EXPECT_EQ(statuses.size(), 1);
}

TEST_P(ManualMovementForm, ATransferWritesItsCounterpartAndEitherHalfRebuildsThePair)
{
    auto form = newExit(u"5"_s, u"B"_s);
    // The serials are entered once, for the exit, and the save has to copy them to the entry, so
    // both rows end with a count of 5.
    addSerials(*form, 5);
    form->show();
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"manualmovement-transfer"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double exit = field(*form, "REFNO").asFloat();
    QStringList rows = movements();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], u"%1 Satış C A>B 5 0 5"_s.arg(exit));
    // The first word of a row is its key, which is not known in advance and is read back for the
    // later steps.
    const double entry = rows[1].section(u' ', 0, 0).toDouble();
    EXPECT_EQ(rows[1], u"%1 Alış G B>A 5 %2 5"_s.arg(entry).arg(exit)) << "the entry at B points at the exit";

    // Saving the entry half again makes it the origin: a new exit at A
    // points at it, with the serials.
    form = open();
    enter(*form, entry);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    rows = movements();
    ASSERT_EQ(rows.size(), 2);
    // The entry keeps its key but its REFNOK goes from the exit's key to 0, which makes it the
    // origin.
    EXPECT_EQ(rows[0], u"%1 Alış G B>A 5 0 5"_s.arg(entry));
    // This variable hides the fixture's method newExit for the rest of the test.
    const double newExit = rows[1].section(u' ', 0, 0).toDouble();
    EXPECT_GT(newExit, entry);
    EXPECT_EQ(rows[1], u"%1 Satış C A>B 5 %2 5"_s.arg(newExit).arg(entry));
    // Two halves with 5 each; had the replaced exit left its serials behind, there would be 15.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR_SNO"_s), 10) << "no serial of the old exit is left";

    // Deleting either half deletes both, and the event log says what went.
    form = open();
    // The delete starts from the counterpart this time, so it has to find the origin through
    // REFNOK.
    enter(*form, newExit);
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(run([&] { form->btniptalClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(movements(), QStringList());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR_SNO"_s), 0);
    // Tutar is 5 × 10, written with a decimal comma and the two decimals set in prepare().
    EXPECT_EQ(text(u"SELECT BILGI FROM LOGBILGI WHERE DOSYA = 'STOKHAR' AND TIP = 'D'"_s),
              u"Stok Kod: VIDA,Tarih: 05.03.2024,Miktar: 5,Tutar: 50,00"_s);
}

TEST_P(ManualMovementForm, TheEntryOfATransferLandsOnTheTargetShelf)
{
    auto form = newExit(u"3"_s, u"B"_s);
    set(*form, "RAFKODU", u"R1"_s);
    set(*form, "RAFKODUK", u"R2"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(u"SELECT RAFKODU || '>' || RAFKODUK FROM STOKHAR WHERE GC = 'C'"_s), u"R1>R2"_s);
    // Seen from the entry, the shelves change places just as the depots do: the exit's target R2
    // is where the goods now lie.
    EXPECT_EQ(text(u"SELECT RAFKODU || '>' || RAFKODUK FROM STOKHAR WHERE GC = 'G'"_s), u"R2>R1"_s);
}

TEST_P(ManualMovementForm, ACounterpartSavedWithoutATargetBecomesAPlainMovement)
{
    auto form = newExit(u"2"_s, u"B"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // The exit is saved first, so the entry is the second row.
    const double entry = movements().value(1).section(u' ', 0, 0).toDouble();
    form = open();
    enter(*form, entry);
    set(*form, "DEPOKODK", QString());
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Without a target there is no transfer left: the exit is removed, the entry keeps its key,
    // its target is empty and its REFNOK goes back to 0.
    EXPECT_EQ(movements(), QStringList{u"%1 Alış G B> 2 0 0"_s.arg(entry)});
}

// A pair once exported and saved again is new to the export: the saved
// half and the counterpart rebuilt from it both lose the mark.
TEST_P(ManualMovementForm, ASavedPairIsExportedAgain)
{
    auto form = newExit(u"2"_s, u"B"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double exit = field(*form, "REFNO").asFloat();
    // Marks both halves directly in the table, as though an export had taken them.
    db().exec(u"UPDATE STOKHAR SET AKTAR2 = 'E'"_s);
    form = open();
    enter(*form, exit);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Checked first, since a count of 0 below would also come out if no rows were left at all.
    ASSERT_EQ(movements().size(), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR WHERE COALESCE(AKTAR2, '') <> ''"_s), 0);
}

TEST_P(ManualMovementForm, AHalfRebuiltMeanwhileOnAnotherWorkstationIsNotSavedOverThePair)
{
    auto form = newExit(u"2"_s, u"B"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double exit = field(*form, "REFNO").asFloat();
    const double entry = movements().value(1).section(u' ', 0, 0).toDouble();

    // The second workstation edits the entry half while the first saves the exit again.
    auto second = newSession(u"7"_s);
    // The second session has its own formats, period and registry, so it needs the same
    // preparation before its form can open.
    prepare(*second);
    // Declared after the session it uses and therefore destroyed before it.
    std::unique_ptr<Tfstokhar> other(stock::stokharAc(*second, {}));
    // The entry has to be loaded before the first workstation saves, so that the second holds a
    // row that is gone by the time it is saved.
    enter(*other, entry);
    set(*other, "ACIKLAMA", u"ikinci"_s);
    form = open();
    enter(*form, exit);
    // Saving the exit replaces the old entry with a new one under another key, which leaves the
    // second workstation with a key that no longer exists.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const QStringList pair = movements();
    ASSERT_EQ(pair.size(), 2);

    messages.clear();
    EXPECT_FALSE(run([&] { other->btnpostClick(); }));
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(movements(), pair) << "the pair the first workstation saved stands";
}

TEST_P(ManualMovementForm, AMovementOfASlipIsNeitherSavedNorDeleted)
{
    // KAYNAK "F" is what sets this row apart from one entered in the form, which has "S".
    db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, TARIH, FISTURU, GC, KAYNAK, STOKKOD, BIRIM, BCARPAN, MIKTAR, "
              "DEPOKOD, GARANTI, ACIKLAMA) VALUES (70, 7, :TARIH, 'Satış', 'C', 'F', 'VIDA', 'ADET', 1, 3, 'A', 'H', "
              "'Faturadan')"_s,
              {{u"TARIH"_s, platform::civilDateTime(QDate(2024, 3, 4))}});
    // As the material movement report opens it: on its entry page.
    auto form = open(platform::SqlCondition::equals(u"REFNO"_s, 70), u"1"_s);
    // Page "1" leads straight to the entry page, so enter() is not needed here.
    ASSERT_EQ(field(*form, "REFNO").asFloat(), 70);
    set(*form, "ACIKLAMA", u"elle"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    EXPECT_EQ(messages.takeTexts(), QStringList{stock::messages::OtherSourceOnSave});
    // Leaving a changed movement asks first; the answer is set ahead, and the message cleared
    // afterwards so that the next check sees only those of the delete.
    messages.answer(core::mesajSonucu::Evet);
    form->btncancelClick();
    messages.clear();
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(run([&] { form->btniptalClick(); }));
    // The refusal comes only after the user has agreed to delete, so both texts are expected, in
    // this order.
    EXPECT_EQ(messages.takeTexts(), (QStringList{u"Kayıt silinecek?"_s, stock::messages::OtherSourceOnDelete}));
    EXPECT_EQ(text(u"SELECT ACIKLAMA FROM STOKHAR WHERE REFNO = 70"_s), u"Faturadan"_s);
}

TEST_P(ManualMovementForm, TheSaveRefusesWhatCannotBeBookedAndWritesNothing)
{
    // Each case starts from the same valid exit of 2 VIDA from A to B and changes only the fields
    // listed, in their order, so the message can be traced to that change.
    const struct
    {
        const char *why;
        std::vector<std::pair<const char *, QString>> entries;
        QString message;
    } cases[] = {
        {"no quantity, computed at a rate of 2.5",
         {{"MIKTAR", u"0"_s}, {"DOVKOD", u"EUR"_s}, {"DOVKUR", u"2,5"_s}},
         stock::messages::NoQuantity},
        {"a day outside the period", {{"TARIH", u"05.03.2023"_s}}, u"Dönem dışı, işlem yapamazsınız"_s},
        {"a warranty of neither E nor H", {{"GARANTI", u"X"_s}}, stock::messages::WarrantyEOrH},
        {"a kind of neither Alış nor Satış", {{"FISTURU", u"Sayım"_s}}, stock::messages::KindAlisOrSatis},
        {"no depot", {{"DEPOKOD", QString()}}, stock::messages::NoDepot},
        {"a foreign currency without a rate", {{"DOVKOD", u"USD"_s}}, u"USD"_s + stock::messages::NoRateForMovement},
        {"a serial-tracked stock without its serials",
         {{"STOKKOD", u"MOTOR"_s}, {"BIRIM", u"ADET"_s}},
         u"Stok Kod: MOTOR\r\n\r\nSerino girilmemiş.\r\n\r\nİşlem tamamlanamadı."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        auto form = newExit(u"2"_s, u"B"_s);
        for (const auto &[name, value] : c.entries)
            set(*form, name, value);
        // Picked out by the beginning of its description: rewording that text would silently
        // switch this check off. With a quantity of 0, the prices in the currency must come out as
        // 0 and not as the result of a division by zero.
        if (QLatin1String(c.why).startsWith("no quantity"_L1)) {
            EXPECT_DOUBLE_EQ(field(*form, "NETTUTARD").asFloat(), 0);
            EXPECT_DOUBLE_EQ(field(*form, "NETFIYATD").asFloat(), 0);
        }
        messages.clear();
        EXPECT_FALSE(run([&] { form->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), c.message);
        // The exit has a target depot, so an empty table shows that neither the movement nor its
        // counterpart was written.
        EXPECT_EQ(movements(), QStringList());
        messages.answer(core::mesajSonucu::Evet);
        form->btncancelClick();
    }
}

TEST_P(ManualMovementForm, AnExitIsCheckedAgainstTheBalanceInTheUnitsFactor)
{
    // Turns on the balance check, which the other transfer tests do without, as they take goods
    // from an empty depot.
    setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
    // Turned into a purchase of one box below, which puts 12 pieces into depot A.
    auto entry = newExit(u"1"_s, QString());
    set(*entry, "FISTURU", u"Alış"_s);
    set(*entry, "BIRIM", u"KOLI"_s);
    ASSERT_TRUE(run([&] { entry->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_DOUBLE_EQ(field(*entry, "BCARPAN").asFloat(), 12) << "the unit's factor is stored";
    EXPECT_EQ(field(*entry, "GC").asString(), u"G"_s);

    // Two boxes are 24 pieces, more than the 12 at A; one box is not.
    const struct
    {
        const char *miktar;
        bool saved;
    } exits[] = {{"2", false}, {"1", true}};
    // The refused exit comes first: had it been written all the same, the single box after it
    // would find nothing left.
    for (const auto &e : exits) {
        SCOPED_TRACE(e.miktar);
        auto exit = newExit(QLatin1String(e.miktar), QString());
        set(*exit, "BIRIM", u"KOLI"_s);
        messages.clear();
        EXPECT_EQ(run([&] { exit->btnpostClick(); }), e.saved) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.lastText().contains(u"Eksi bakiye veriyor."_s), !e.saved);
    }
    // The purchase and the one exit that was allowed.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STOKHAR"_s), 2);
}

// An entry at A with B as its target takes its counterpart out of B, which
// no check before the save looks at: the save's own test refuses it, naming
// what B holds, and writes nothing; saved again, the pair counts once.
TEST_P(ManualMovementForm, ATransfersCounterpartIsCheckedAgainstTheTargetDepotsBalance)
{
    setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
    // Written directly into the table, so that B holds exactly 3 pieces before the transfer.
    db().exec(u"INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, GC, MIKTAR, BCARPAN, FISTURU, KAYNAK, TARIH) "
              "VALUES (9001, 'VIDA', 'B', 'G', 3, 1, 'Alış', 'S', :T)"_s,
              {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 1))}});
    const QStringList before = movements();
    auto form = newExit(u"4"_s, u"B"_s);
    set(*form, "FISTURU", u"Alış"_s);
    messages.clear();
    EXPECT_FALSE(run([&] { form->btnpostClick(); }));
    // Taking 4 out of B would leave -1; the message names the 3 that are there.
    EXPECT_EQ(messages.lastText(), u"Stok Kod: VIDA\r\nEksi bakiye veriyor.\r\nMevcut bakiye: 3"_s);
    EXPECT_EQ(movements(), before);
    EXPECT_EQ(form->stokhar().state(), Dataset::State::Insert) << "the movement stays as typed";

    set(*form, "MIKTAR", u"3"_s);
    // Taking all 3 leaves B at 0, which is still allowed.
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double entry = field(*form, "REFNO").asFloat();
    EXPECT_EQ(rows(u"SELECT DEPOKOD, GC, MIKTAR FROM STOKHAR WHERE REFNOK = :REFNO"_s, {{u"REFNO"_s, entry}}),
              QStringList{u"B|C|3"_s});
    form = open();
    enter(*form, entry);
    // B is now at 0. The save passes only if the old counterpart is left out before the new one
    // counts; with both, B would stand at 3 - 3 - 3 = -3.
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // The purchase put into B at the start and the two halves of the pair.
    EXPECT_EQ(movements().size(), 3);
}

TEST_P(ManualMovementForm, AUserWorksOnlyAtTheDepotsAndShelvesHeHolds)
{
    // Switched on before the form opens, as its lookups are then expected to read the user's own
    // depots and shelves.
    core::StockRightSwitches &switches = session().slot<core::StockRightSwitches>();
    switches.StkDepoKnt = true;
    switches.StkRafKnt = true;
    db().exec(u"INSERT INTO KULLANHD (KNO, DEPOKOD) VALUES ('7', 'A')"_s);
    db().exec(u"INSERT INTO KULLANHR (KNO, RAFKODU) VALUES ('7', 'R1')"_s);

    auto form = open();
    const auto lookedUpIn = [&](const char *name) {
        // The widget is found by its field's name and then asked for its lookup interface. A
        // missing widget or another kind gives null, and the text returned instead makes the check
        // fail readably.
        auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(
            framework::EkranItemBul(*form->TabGiris1, QLatin1String(name)));
        return edit ? edit->lookupSettings().table : u"(no lookup edit)"_s;
    };
    const std::pair<const char *, const char *> lookups[]
        = {{"DEPOKOD", "KULLANHD"}, {"DEPOKODK", "KULLANHD"}, {"RAFKODU", "KULLANHR"}, {"RAFKODUK", "KULLANHR"}};
    for (const auto &[name, table] : lookups)
        EXPECT_EQ(lookedUpIn(name), QLatin1String(table)) << name;

    // The movement's own depot A and shelf R1 are both held, so the refusal can only come from the
    // target set last.
    const struct
    {
        const char *field;
        const char *value;
        const char *message;
    } refusals[] = {{"DEPOKODK", "B", "B için yetkiniz yoktur"}, {"RAFKODUK", "R2", "R2 için yetkiniz yoktur"}};
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.field);
        auto exit = newExit(u"1"_s, QString());
        set(*exit, "RAFKODU", u"R1"_s);
        set(*exit, r.field, QLatin1String(r.value));
        messages.clear();
        EXPECT_FALSE(run([&] { exit->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(r.message));
    }
    EXPECT_EQ(movements(), QStringList());
}

TEST_P(ManualMovementForm, TheSerialListTakesTheDirectionOfTheKind)
{
    // Starts with a quantity of 0 to see that the direction is set even when the serial list
    // itself is refused.
    auto form = newExit(u"0"_s, QString());
    set(*form, "FISTURU", u"Alış"_s);
    messages.clear();
    form->SeriNoListesi1->trigger();
    EXPECT_EQ(field(*form, "GC").asString(), u"G"_s);
    EXPECT_EQ(messages.lastText(), u"Miktar veya refno 1 den küçük"_s) << "no serials for no quantity";

    // A movement the user may not change opens no serial entry.
    set(*form, "MIKTAR", u"1"_s);
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    const double refNo = field(*form, "REFNO").asFloat();
    // Takes the right to change away after the movement was saved, and the form opened next works
    // with the right to insert alone.
    grant(u"M_STOK_HAREKET"_s, {u"INS"_s});
    auto readOnly = open();
    enter(*readOnly, refNo);
    messages.clear();
    EXPECT_TRUE(run([&] { readOnly->SeriNoListesi1->trigger(); }));
    // Opening the list must not put the movement into edit state, as it would then be open to
    // changes without the right.
    EXPECT_FALSE(readOnly->stokhar().isEditing());
    EXPECT_EQ(field(*readOnly, "GC").asString(), u"G"_s);
}

VEXA_INSTANTIATE_BACKENDS(ManualMovementForm);

} // namespace
