/*
 * Drives the period card and the company record window against a test database and checks the
 * messages shown, the state the form is left in and the rows stored. A test first seeds rows with
 * plain SQL through db(), then opens a form on session() and calls its button handlers inside
 * run(), whose result tells whether the action went through. The scripted messages are shared by
 * all steps of a test, so an answer is queued before the click that asks for it, and the list is
 * cleared before a step whose messages are checked. Expected rows are read back with SQL, not from
 * the form, so a value that stayed in the form's dataset does not pass for a saved one.
 */
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/period.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "schema/schemaversion.h"
#include "shell/dispatcher/menudispatcher.h"
#include "shell/firm/companyrecord.h"
#include "shell/firm/firmcards.h"
#include "shell/firm/tfdonem.h"
#include "shell/firm/tffirma.h"
#include "shell/shellmessages.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"
#include "tests/shell/menuwindowstub.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace vexa;
using vexa::testing::MenuWindowStub;
using platform::Dataset;
using shell::Tfdonem;
using shell::Tffirma;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;
constexpr int Vazgec = core::mesajSonucu::Iptal;
// The forms' messages are compared with these texts as a whole, so rewording one in the forms
// means changing it here too.
const QString Overlap = QStringLiteral("Çalışma dönemleri çakışıyor");
const QString NoActivePeriod = QStringLiteral("Aktif dönem belirtilmemiş");
const QString SaveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");

/// The one top-level window of type Form, or nullptr.
template<typename Form>
Form *opened()
{
    // Hidden windows are passed over, so one that was closed but not yet deleted does not count as
    // open. With two visible windows the test fails but goes on with the last one found. The
    // caller gets a plain pointer to a window it did not create.
    Form *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = dynamic_cast<Form *>(w); form && !form->testAttribute(Qt::WA_WState_Hidden)) {
            EXPECT_EQ(found, nullptr) << "two windows open";
            found = form;
        }
    return found;
}

// Qt carries out a deferred delete only when an event loop gets to it, and the tests run none
// after closing a window. Without this call a QPointer to a window that deletes itself on close
// would still be set.
void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A picture with a pixel of its own in each corner.
QImage testLogo()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(QColor(20, 120, 200));
    // The two marked pixels lie at opposite ends of the 8 by 6 picture, (0, 0) and (7, 5), so a
    // logo that comes back turned, mirrored or cut off compares unequal.
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(7, 5, Qt::yellow);
    return image;
}

// QImage's comparison also looks at the pixel format, so a picture that returns from the clipboard
// or the database in another format would differ although its pixels agree. Both sides are brought
// to ARGB32 first.
QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

/// A firm with the full schema, no period, and user "7", who may add,
/// change and delete periods.
class FirmForms : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the
        // statements below would go on to use a database that a skipped test need not have.
        if (IsSkipped())
            return;
        // The periods each test states, not the one the firm was seeded with.
        db().exec(QStringLiteral("DELETE FROM DONEM"));
        grant(QStringLiteral("M_TNM_DONEM"), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
    }

    // Windows made with plain new are left over when an ASSERT ends a test early. They hold on to
    // the session, so they go before the base class takes it down. QPointer turns null if deleting
    // one window takes another with it, and deleting null does nothing.
    void TearDown() override
    {
        QList<QPointer<QWidget>> left;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<Tffirma *>(w) || dynamic_cast<Tfdonem *>(w))
                left << w;
        qDeleteAll(left);
        SessionTest::TearDown();
    }

    // Writes the row past the card and its checks, so a test can store what it needs, such as
    // bounds with a time of day. The session does not learn of the period this way.
    void addPeriod(const QString &code, const QDateTime &from, const QDateTime &to, const QString &active)
    {
        db().exec(QStringLiteral("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES (:K, :B, :E, :A)"),
                  {{QStringLiteral("K"), code}, {QStringLiteral("B"), from}, {QStringLiteral("E"), to}, {QStringLiteral("A"), active}});
    }
    void addPeriod(const QString &code, const QDate &from, const QDate &to, const QString &active)
    {
        addPeriod(code, platform::civilDateTime(from), platform::civilDateTime(to), active);
    }

    // The caller owns the card. Tests that need several keep each in a block or loop body of its
    // own, so one is gone before the next opens.
    std::unique_ptr<Tfdonem> periodCard()
    {
        auto form = std::make_unique<Tfdonem>(session());
        form->MasterShow();
        return form;
    }

    /// The card on the entry page of period `code`, editing it.
    std::unique_ptr<Tfdonem> periodCardOn(const QString &code)
    {
        // These are EXPECT checks because an ASSERT can only stand in a function that returns
        // void. A period that is not found is reported, and the card is returned all the same.
        auto form = periodCard();
        EXPECT_TRUE(form->qry().locate(QStringLiteral("DONEMKOD"), code));
        EXPECT_TRUE(form->SayfaGec(form->TabSheet1, false));
        return form;
    }

    static void fill(Tfdonem &form, const QString &code, const QDate &from, const QDate &to, const QString &active)
    {
        // A null `code` leaves the key as it is, for changing an existing period. An empty string
        // that is not null would be written as the key.
        Dataset &row = form.dSet;
        if (!code.isNull())
            row.fieldByName(QStringLiteral("DONEMKOD")).setValue(code);
        row.fieldByName(QStringLiteral("DBASTAR")).setValue(platform::civilDateTime(from));
        row.fieldByName(QStringLiteral("DBITTAR")).setValue(platform::civilDateTime(to));
        row.fieldByName(QStringLiteral("AKTIF")).setValue(active);
    }

    // Both read the first value of the query's result. A null result reads as 0 or as an empty
    // string, so a missing value shows up as a failed comparison.
    int count(const QString &sql, const platform::SqlParams &params = {}) { return db().scalar(sql, params).toInt(); }
    QString text(const QString &sql) { return db().scalar(sql).toString(); }

    /// The company record's window as the menu opens it: shown, its row read.
    Tffirma *companyWindow(core::Session &s)
    {
        // The caller deletes the window or closes it. TearDown collects those a failed test leaves
        // behind.
        auto *form = new Tffirma(s);
        form->show();
        return form;
    }
    Tffirma *companyWindow() { return companyWindow(session()); }

    // The window's edit boxes carry the column's name as their object name. The result is nullptr
    // if there is no such box.
    static QLineEdit *box(Tffirma &form, const char *column)
    {
        return form.findChild<QLineEdit *>(QLatin1String(column));
    }

    /// Types `value` into the box of `column`, as a user leaving the box does.
    static void type(Tffirma &form, const char *column, const QString &value)
    {
        QLineEdit *edit = box(form, column);
        // A failed ASSERT leaves only this helper. The calling test goes on without the text
        // having been typed.
        ASSERT_NE(edit, nullptr) << column;
        edit->setText(value);
        // setText alone emits neither of these signals, so code that listens for the user's typing
        // or for leaving the box would not see the value.
        Q_EMIT edit->textEdited(value);
        Q_EMIT edit->editingFinished();
    }
};

TEST_P(FirmForms, ThePeriodCardRefusesAPeriodThatBreaksTheFirmsPeriods)
{
    addPeriod(QStringLiteral("2023"), QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("E"));
    // Bounds stored with a time of day still count by their days.
    addPeriod(QStringLiteral("2026"), platform::civilDateTime(QDate(2026, 1, 1), QTime(15, 30)),
              platform::civilDateTime(QDate(2026, 12, 31), QTime(23, 59)), QStringLiteral("H"));
    const QString EndBeforeStart = QStringLiteral("Dönem bitiş tarihi, başlangıç tarihinden büyük olmalı");
    const QString SecondActive = QStringLiteral("Aktif çalışma dönemi var");
    struct Case
    {
        const char *what;
        QDate from;
        QDate to;
        const char *active;
        QString refusal;
    };
    // Two periods are stored: all of 2023, active, and all of 2026, inactive. Both end days belong
    // to a period, so a start on 31.12.2023 overlaps and one on 1.1.2024 does not. An end on
    // 1.1.2026 meets the period stored from 15:30 that day, because days are compared and not
    // times. The second case breaks two rules and shows that the order of the dates is reported
    // before the second active period. The third touches neither stored period, so only the rule
    // on active ones can refuse it.
    const Case cases[] = {
        {"ends before it starts", {2024, 2, 10}, {2024, 2, 1}, "H", EndBeforeStart},
        {"ends before it starts, and active", {2024, 2, 10}, {2024, 2, 1}, "E", EndBeforeStart},
        {"a second active one, apart in time", {2024, 1, 1}, {2024, 12, 31}, "E", SecondActive},
        {"starts on the day another ends", {2023, 12, 31}, {2024, 6, 30}, "H", Overlap},
        {"ends on the day another starts", {2022, 6, 1}, {2023, 1, 1}, "H", Overlap},
        {"lies inside another", {2023, 5, 1}, {2023, 5, 1}, "H", Overlap},
        {"encloses another", {2022, 1, 1}, {2024, 12, 31}, "H", Overlap},
        {"ends on the day another starts late", {2025, 6, 1}, {2026, 1, 1}, "H", Overlap},
        {"starts on the day another ends late", {2026, 12, 31}, {2027, 12, 31}, "H", Overlap},
        {"starts the day after another ends", {2024, 1, 1}, {2024, 12, 31}, "H", QString()},
        {"one day long", {2024, 3, 1}, {2024, 3, 1}, "H", QString()},
        {"between two others", {2024, 1, 1}, {2025, 12, 31}, "H", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new card, because a refused one is still in the insert it could not
        // finish.
        auto form = periodCard();
        form->btnyeniClick();
        fill(*form, QStringLiteral("YENI"), c.from, c.to, QLatin1String(c.active));
        messages.clear();
        const bool saved = run([&] { form->btnpostClick(); });
        EXPECT_EQ(saved, c.refusal.isEmpty()) << qPrintable(messages.lastText());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE DONEMKOD = 'YENI'")), saved ? 1 : 0);
        if (!saved) {
            EXPECT_EQ(messages.lastText(), c.refusal);
            // The row stays for correction.
            EXPECT_EQ(form->dSet.state(), Dataset::State::Insert);
        }
        // The accepted cases overlap one another: one day long in March 2024 lies inside the whole
        // of 2024 saved just before it. The row has to go so that each case meets only the two
        // stored periods.
        db().exec(QStringLiteral("DELETE FROM DONEM WHERE DONEMKOD = 'YENI'"));
    }
}

TEST_P(FirmForms, FourWorkstationsSavingPeriodsAtOnceLeaveOneActiveAndNoneOverlapping)
{
    constexpr int Years = 20;
    const QStringList users{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // The rights the fixture grants are not those of these four users, so each gets its own for
    // adding and changing periods.
    for (const QString &user : users)
        for (const char *action : {"INS", "UPD"})
            db().exec(QStringLiteral("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES (:K, 'M_TNM_DONEM', :A, 'E')"),
                      {{QStringLiteral("K"), user}, {QStringLiteral("A"), QLatin1String(action)}});
    // Each saves an active period of a year of its own, then the same years
    // as every other one.
    const QList<QStringList> results = vexa::testing::runWorkstations(firm().settings(), QStringLiteral("periods"), Years, users);
    ASSERT_EQ(results.size(), users.size());
    QMap<QString, int> saved;
    for (const QStringList &lines : results) {
        // A workstation reports one line for its active period and one for each of the 20 shared
        // years, 21 in all. Fewer would mean it stopped on the way, and the counts below would
        // prove nothing.
        ASSERT_EQ(lines.size(), 1 + Years);
        for (const QString &line : lines) {
            // A line reads "active" or a year, then "saved" or another word, then the message
            // shown. section with only a start index gives all the rest, so a message with spaces
            // in it stays whole.
            const QString what = line.section(QLatin1Char(' '), 0, 0);
            if (line.section(QLatin1Char(' '), 1, 1) == QLatin1String("saved"))
                ++saved[what];
            else
                EXPECT_EQ(line.section(QLatin1Char(' '), 2),
                          what == QLatin1String("active") ? QStringLiteral("Aktif çalışma dönemi var") : Overlap)
                    << qPrintable(line);
        }
    }
    // One attempt of the four has to win, neither none nor two. If two workstations could both
    // look before either had written, both would report "saved" and the table would hold two
    // active periods.
    EXPECT_EQ(saved.value(QStringLiteral("active")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE AKTIF = 'E'")), 1);
    // The shared years run from 2101 to 2120. Both the reports and the table are checked, so a
    // save that is reported but not stored is noticed, as is a row stored twice.
    for (int year = 2101; year <= 2100 + Years; ++year) {
        EXPECT_EQ(saved.value(QString::number(year)), 1) << year;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE DBASTAR = :B"),
                        {{QStringLiteral("B"), platform::civilDateTime(QDate(year, 1, 1))}}),
                  1)
            << year;
    }
}

TEST_P(FirmForms, TheActivePeriodSavedAgainIsNoSecondOne)
{
    addPeriod(QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("E"));
    auto form = periodCardOn(QStringLiteral("2024"));
    // The new range, January to June, lies inside the stored 2024, and both are active. If the
    // card counted the row being edited among the others, it would refuse it under both rules.
    fill(*form, QString(), QDate(2024, 1, 1), QDate(2024, 6, 30), QStringLiteral("E"));
    EXPECT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE DBITTAR = :E"),
                    {{QStringLiteral("E"), platform::civilDateTime(QDate(2024, 6, 30))}}),
              1);
}

TEST_P(FirmForms, TheSessionWorksInThePeriodJustSavedWithoutANewLogin)
{
    addPeriod(QStringLiteral("2023"), QDate(2023, 1, 1), QDate(2023, 12, 31), QStringLiteral("E"));
    // The period was inserted past the session, so it is loaded by hand here. The assertion fixes
    // the starting point, so that the later changes in the session's dates can only come from the
    // card. The blocks below build on each other's rows and must keep their order.
    core::AktifDonemYukle(session());
    ASSERT_EQ(session().DonemBitis, QDate(2023, 12, 31));

    {
        // A new period starts on the working date, inactive.
        auto form = periodCard();
        form->btnyeniClick();
        EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("AKTIF")).asString(), QStringLiteral("H"));
        EXPECT_EQ(form->dSet.fieldByName(QStringLiteral("DBASTAR")).asDateTime().date(), QDate(2024, 3, 5));
    }
    {
        auto form = periodCardOn(QStringLiteral("2023"));
        // Taking the mark from the only active period is allowed. The save succeeds, and the
        // message is a notice, not a refusal. The session is then left with no valid period dates.
        form->dSet.fieldByName(QStringLiteral("AKTIF")).setValue(QStringLiteral("H"));
        messages.clear();
        ASSERT_TRUE(run([&] { form->btnpostClick(); }));
        EXPECT_EQ(messages.lastText(), NoActivePeriod);
        EXPECT_FALSE(session().DonemBaslangic.isValid());
    }
    {
        auto form = periodCard();
        form->btnyeniClick();
        // 2024 can be made active only because the block before took the mark from 2023.
        fill(*form, QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("E"));
        messages.clear();
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(session().DonemBaslangic, QDate(2024, 1, 1));
        EXPECT_EQ(session().DonemBitis, QDate(2024, 12, 31));
        // Checked while the period still runs to the end of the year. The next block shortens it
        // to 30 June, which puts 1 July outside it.
        EXPECT_TRUE(core::DonemKontrol(session(), QDate(2024, 7, 1)));
    }
    {
        auto form = periodCardOn(QStringLiteral("2024"));
        form->dSet.fieldByName(QStringLiteral("DBITTAR")).setValue(platform::civilDateTime(QDate(2024, 6, 30)));
        ASSERT_TRUE(run([&] { form->btnpostClick(); }));
        EXPECT_EQ(session().DonemBitis, QDate(2024, 6, 30));
    }
    {
        auto form = periodCardOn(QStringLiteral("2024"));
        messages.clear();
        // The delete asks first, so the answer has to be waiting before the click.
        messages.answer(Evet);
        ASSERT_TRUE(run([&] { form->btniptalClick(); }));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DONEM WHERE DONEMKOD = '2024'")), 0);
        EXPECT_EQ(messages.lastText(), NoActivePeriod);
        EXPECT_FALSE(session().DonemBitis.isValid());
    }
}

TEST_P(FirmForms, TheFirmsMenuEntriesOpenItsWindows)
{
    // Puts the firm's windows into the registry, where the dispatcher looks up a menu code, so it
    // comes before the first dispatch.
    shell::FirmCards().registerInto(session().registry());
    session().KullaniciKodu = QStringLiteral("99");
    MenuWindowStub window;

    shell::dispatchMenuCode(session(), window, QStringLiteral("3302"));
    Tfdonem *periods = opened<Tfdonem>();
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->cmodul, QStringLiteral("M_TNM_DONEM"));
    EXPECT_EQ(periods->objkod, QStringLiteral("0920"));

    // The period window may stay open meanwhile, since opened() looks for one type of window only.
    shell::dispatchMenuCode(session(), window, QStringLiteral("3301"));
    Tffirma *company = opened<Tffirma>();
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->windowTitle(), QStringLiteral("Firma Bilgileri"));
    EXPECT_EQ(company->PageControl1->currentWidget(), company->TabSheet1);
    // With a row in the table the window opens for reading. Editing, and with it the lock on the
    // row, starts with the edit button.
    EXPECT_EQ(company->record().servis().state(), Dataset::State::Browse);
    vexa::testing::saveScreenshot(*company, QStringLiteral("tffirma"));
}

TEST_P(FirmForms, TheFirmKindIsExactlyEOrH)
{
    struct Case
    {
        const char *typed;
        bool saved;
    };
    // Lower case is refused and not turned into capitals, and an empty value is refused as well.
    const Case cases[] = {{"E", true}, {"H", true}, {"e", false}, {"h", false}, {"", false}, {"X", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Resets the row for each case, as an accepted case before it has changed the name. The
        // name also serves as a witness: after a refused save it must still be the old one, which
        // shows that no part of the row was written.
        db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Örnek', EFSAHIS = NULL"));
        QPointer<Tffirma> form = companyWindow();
        ASSERT_TRUE(run([&] { form->btneditClick(); }));
        type(*form, "FIRMAADI", QStringLiteral("Yeni Ad"));
        type(*form, "EFSAHIS", QString::fromUtf8(c.typed));
        messages.clear();
        EXPECT_EQ(run([&] { form->btnpostClick(); }), c.saved);
        if (c.saved) {
            EXPECT_EQ(text(QStringLiteral("SELECT EFSAHIS FROM SERVIS")), QLatin1String(c.typed));
            EXPECT_EQ(text(QStringLiteral("SELECT FIRMAADI FROM SERVIS")), QStringLiteral("Yeni Ad"));
            EXPECT_TRUE(form->btnedit->isEnabled());
        } else {
            EXPECT_EQ(messages.lastText(), shell::messages::PersonalFirmYesOrNo);
            EXPECT_EQ(text(QStringLiteral("SELECT FIRMAADI FROM SERVIS")), QStringLiteral("Örnek"));
            EXPECT_EQ(form->record().servis().state(), Dataset::State::Edit);
            EXPECT_TRUE(form->btnpost->isEnabled());
            EXPECT_FALSE(form->btnedit->isEnabled());
            // Ends the edit a refused save leaves open, so that the next case's edit button finds
            // the row free.
            form->btncancelClick();
        }
        delete form;
    }
}

TEST_P(FirmForms, ASaveWritesTheFirmsDataAndLeavesTheUpgradesMarks)
{
    db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Eski', FIRTEL = '111', EFSAHIS = 'H'"));
    // The window reads 'Eski' and '111' here, before the other workstation's change. A save that
    // wrote the whole row back would restore 'Eski' and the old upgrade marks. As only the
    // telephone was typed, the name, version and upgrade mark set by the other side must all
    // survive.
    QPointer<Tffirma> form = companyWindow();
    ASSERT_TRUE(run([&] { form->btneditClick(); }));
    type(*form, "FIRTEL", QStringLiteral("0212 555 00 00"));
    // Another workstation starts an upgrade while the firm's data is edited.
    db().exec(QStringLiteral("UPDATE SERVIS SET VERSNO = '9.0000.01', SURUMDEG = 'E', FIRMAADI = 'Başkası'"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(text(QStringLiteral("SELECT FIRTEL || '|' || FIRMAADI || '|' || VERSNO || '|' || SURUMDEG || '|' || URUNKODU "
                                  "FROM SERVIS")),
              QStringLiteral("0212 555 00 00|Başkası|9.0000.01|E|") + QString::fromLatin1(schema::ProductCode));
}

TEST_P(FirmForms, APastedLogoRoundTrips)
{
    db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Örnek', EFSAHIS = 'H'"));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(testLogo());
    {
        QPointer<Tffirma> form = companyWindow();
        form->Yaptr1->trigger();
        EXPECT_EQ(form->record().servis().state(), Dataset::State::Edit) << "pasting edits the row";
        ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
        delete form;
    }
    // Empties the clipboard so that the picture compared after copying can only come from the
    // window, which has read it from the database.
    clipboard->clear();
    {
        QPointer<Tffirma> form = companyWindow();
        EXPECT_EQ(comparable(form->record().logo()), comparable(testLogo()));
        form->Kopyala1->trigger();
        EXPECT_EQ(comparable(clipboard->image()), comparable(testLogo()));
        // Emptying the picture takes an edit first.
        form->emizle1->trigger();
        // Outside an edit the command leaves the picture alone. Pasting differs: it starts the
        // edit by itself.
        EXPECT_FALSE(form->record().logo().isNull());
        ASSERT_TRUE(run([&] { form->btneditClick(); }));
        form->emizle1->trigger();
        ASSERT_TRUE(run([&] { form->btnpostClick(); }));
        delete form;
    }
    // An emptied logo is stored as NULL, not as a picture of no bytes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERVIS WHERE FIRLOGO IS NULL")), 1);
}

TEST_P(FirmForms, AnEmptyTableOpensANewRowThatTakesTheUpgradesMarks)
{
    db().exec(QStringLiteral("DELETE FROM SERVIS"));
    QPointer<Tffirma> form = companyWindow();
    // With no row to show, the window goes straight into an insert, so saving is possible without
    // the edit button and the edit button is off.
    EXPECT_EQ(form->record().servis().state(), Dataset::State::Insert);
    EXPECT_TRUE(form->btnpost->isEnabled());
    EXPECT_FALSE(form->btnedit->isEnabled());
    type(*form, "FIRMAADI", QStringLiteral("Yeni Firma"));
    type(*form, "EFSAHIS", QStringLiteral("E"));
    ASSERT_TRUE(run([&] { form->btnpostClick(); })) << qPrintable(messages.lastText());
    // Only the name and the kind were typed. The version and the product code are filled in by the
    // save, with the values this program is built with.
    EXPECT_EQ(text(QStringLiteral("SELECT FIRMAADI || '|' || EFSAHIS || '|' || VERSNO || '|' || URUNKODU FROM SERVIS")),
              QStringLiteral("Yeni Firma|E|%1|%2").arg(QLatin1String(schema::SchemaVersion), QLatin1String(schema::ProductCode)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SERVIS")), 1);
}

TEST_P(FirmForms, TheRowIsLockedWhileItIsEdited)
{
    db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Örnek', EFSAHIS = 'H'"));
    // A second session with another user, so that the lock is held by someone else and not by the
    // same user twice.
    auto other = newSession(QStringLiteral("8"));
    QPointer<Tffirma> mine = companyWindow();
    QPointer<Tffirma> theirs = companyWindow(*other);
    ASSERT_TRUE(run([&] { mine->btneditClick(); }));

    messages.clear();
    EXPECT_FALSE(run([&] { theirs->btneditClick(); }));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Kayıt şu an kullanımdadır."))) << qPrintable(messages.lastText());
    // The refusal ends with the code of the user who holds the row, here the fixture's user "7".
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("7")));
    EXPECT_EQ(theirs->record().servis().state(), Dataset::State::Browse);

    type(*mine, "FIRMAADI", QStringLiteral("Benim"));
    ASSERT_TRUE(run([&] { mine->btnpostClick(); }));
    // The save has released the row, so the same click that was refused now goes through. The
    // cancel after it must release it too, which the empty lock table shows.
    EXPECT_TRUE(run([&] { theirs->btneditClick(); })) << qPrintable(messages.lastText());
    theirs->btncancelClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SERVIS'")), 0);
    // Before the other workstation's session goes.
    delete theirs;
    delete mine;
}

TEST_P(FirmForms, ClosingWithChangesAsksWhetherToSaveThem)
{
    struct Case
    {
        const char *what;
        int answer;
        const char *typedKind;
        bool closes;
        const char *stored;
    };
    // The last case answers yes but has typed "e", which the save refuses, so the window must stay
    // open and the stored name unchanged. Only the third case changes the table.
    const Case cases[] = {
        {"Vazgeç stays", Vazgec, "E", false, "Örnek"},
        {"Hayır drops the changes", Hayir, "E", true, "Örnek"},
        {"Evet saves them", Evet, "E", true, "Değişti"},
        {"Evet with a refused save stays", Evet, "e", false, "Örnek"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Örnek', EFSAHIS = 'H'"));
        QPointer<Tffirma> form = companyWindow();
        ASSERT_TRUE(run([&] { form->btneditClick(); }));
        type(*form, "FIRMAADI", QStringLiteral("Değişti"));
        type(*form, "EFSAHIS", QLatin1String(c.typedKind));
        messages.clear();
        messages.answer(c.answer);
        EXPECT_EQ(form->close(), c.closes);
        ASSERT_FALSE(messages.shown().isEmpty());
        // The question is the first message. A refused save may show its own after it, so the last
        // one would be the wrong one to compare.
        EXPECT_EQ(messages.shown().first().text, SaveQuestion);
        EXPECT_EQ(messages.shown().first().kind, int(core::MesajTipi::EvetHayirIptal));
        EXPECT_EQ(text(QStringLiteral("SELECT FIRMAADI FROM SERVIS")), QString::fromUtf8(c.stored));
        deleteClosedWindows();
        EXPECT_EQ(form.isNull(), c.closes);
        if (form) {
            // A window that stays keeps what was typed, so the user can correct it and save again.
            EXPECT_EQ(form->record().servis().fieldByName(QStringLiteral("FIRMAADI")).asString(), QStringLiteral("Değişti"));
            form->btncancelClick();
            delete form;
        }
        // However the window was left, by saving, by dropping the changes or by the cancel above,
        // no lock on the row may remain, or the next case could not edit it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM YKILIT WHERE DOSYA = 'SERVIS'")), 0);
    }

    // Without changes the window closes without a question.
    QPointer<Tffirma> form = companyWindow();
    messages.clear();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A TEST_P suite runs only for the parameters it is instantiated with, so the tests above depend
// on this line.
VEXA_INSTANTIATE_BACKENDS(FirmForms);

} // namespace
