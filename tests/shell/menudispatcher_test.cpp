/*
 * Drives the main window's menu dispatcher from a menu code to its effect, with a session and
 * database behind it. The fixture adds a small table of menu entries to the session's registry; a
 * test then registers openers, form classes or actions there, dispatches a code and looks at the
 * calls recorded, the messages shown and the windows in the MDI area. Rights come from rows in
 * YMENUSYS and YETKI, unless the test switches to the user "99", who passes without them. What a
 * dispatch needs has to be registered or inserted before it, while the main window itself is built
 * on first use.
 */
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/users/userpersonnel.h"
#include "framework/forms/windowhost.h"
#include "platform/abort.h"
#include "platform/db/query.h"
#include "framework/forms/formclasses.h"
#include "quality/personnel/personnelregister.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/shellmessages.h"
#include "tests/core/sessiontest.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace vexa;

namespace {

// Compared with the whole text of the last message, so a change of wording in the dispatcher has
// to be made here too.
const QString Refused = QStringLiteral("Bu bölüm için yetkiniz yok");
const QString NotYet = QStringLiteral("Bu bölüm henüz kullanılamıyor");

// The codes these tests dispatch, declared as the modules that own them
// declare them (tests/app/golden/menuactions.txt pins the shipped ones).
std::span<const core::MenuEntry> declared()
{
    using namespace core::menu;
    // Static because the returned span refers to this array after the function has returned.
    static constexpr core::MenuEntry codes[] = {
        opener("0201", "carikart2Ac", Query | Sender, text("cCKP", "K"), flag("lCkpFiltre")),
        opener("181401", "carikart2Ac", Query | Sender, text("cCKP", "R"), flag("lCkpFiltre")),
        opener("20060410", "cekAc", New, text("cIslemTur", "68")),
        opener("200606", "cekAc", 0),
        opener("2107", "furetimharAc", Query | Sender, text("cno", "03"), text("cObjKod", "0050"),
               text("cFisturu2", "T")),
        opener("231502", "mhEntegrasyonAc", 0, number("nIslem", 8)),
        opener("0307", "tekniktAc", Query | Sender, where("isnull(USTSISNO,'')=''")),
        opener("3202", "sendsmsAc", Sender, oneEmptyEntry("aKodlar"), oneEmptyEntry("aAdlar"),
               oneEmptyEntry("aTelefonlar"), text("cKartTipi", "K")),
        opener("1206", "irsaliyeAc", Query | Sender, text("cFisTuru", "Konsinye çıkış")),
        opener("0305", "arz_bAc", Query | Sender, ownPersonnel("TEKN", "TEKN2"), text("cModul", "M_SRV_SFISIM")),
        opener("1707", "gorusmeler2Ac", Query | Sender, ownPersonnel("GORUSEN", "GORUSEN2"),
               text("cModul", "M_PZR_AKTBILGIM")),
        opener("1801", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Verilen")),
        opener("1802", "teklifAc", Query | Sender, workingDate("dTarih"), text("cFisTuru", "Alınan")),
        opener("130101", "stokAc", Query, text("cStokTipi", "M")),
        report("020801", "R_CARI_KARTLIS", "M_CARI_KARTLIS"),
        report("201403", "R_KASA_HAREKET_MRS", "M_KASA_HAREKET_MRS"),
        formClass("3407", "Tfkartoteks"),
        formClass("3411", "Tfkodaktarm", Modal),
    };
    return codes;
}

/// What an opener was called with.
struct Received
{
    // The name the opener was registered under, not something the call carries. It shows which
    // opener ran when a test has recorded several.
    QString opener;
    // True for entries declared with Query, as "0201" is; "200606", declared with 0, leaves both
    // this and lyeni false.
    bool lsorgu = false;
    bool lyeni = false;
    // Holds the SQL text and its bound values apart, so a test can check that a user's value did
    // not end up in the text.
    platform::SqlCondition csorgu;
    // The main window for entries declared with Sender, otherwise null.
    QObject *sender = nullptr;
    // The entry's named arguments by name, with their types kept: text("cCKP", "K") arrives as a
    // string, number("nIslem", 8) as a number and flag("lCkpFiltre") as true.
    QVariantHash extras;
};

/// A module window that records when it closes and may refuse to.
class ClosingProbe final : public QWidget
{
public:
    // The list is held by reference and shared between the probes of a test, so it must outlive
    // each probe that can still get a close event.
    ClosingProbe(QString name, QStringList &closed, bool refuse)
        : m_name(std::move(name))
        , m_closed(closed)
        , m_refuse(refuse)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // A refusal leaves the list untouched; a name in it therefore means a close that was
        // accepted, and the order of names is the order of closing.
        if (m_refuse) {
            event->ignore();
            return;
        }
        m_closed << m_name;
        event->accept();
    }

private:
    QString m_name;
    QStringList &m_closed;
    bool m_refuse;
};

// Shared ground of the dispatcher tests: the entry table, the main window, the recorded calls and
// helpers for menu rows and rights.
class MenuDispatcherTest : public vexa::testing::SessionTest
{
protected:
    // The base class may skip the test; the session is then left alone. Otherwise the entries go
    // in before the window exists.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (!IsSkipped())
            session().registry().part<core::MenuEntries>().add(declared());
    }

    // The window was built on the session, so it has to go before the base class takes the session
    // down.
    void TearDown() override
    {
        m_window.reset();
        SessionTest::TearDown();
    }

    // Built on the first call and the same object from then on. Tests rely on that when they
    // compare a sender's address with &window().
    shell::Tfmenu &window()
    {
        if (!m_window)
            m_window = std::make_unique<shell::Tfmenu>(session());
        return *m_window;
    }

    /// Registers an opener under `name` that records its calls.
    void record(const QString &name)
    {
        // The name is captured by value because the opener runs long after the caller's string may
        // be gone. Recording the same name twice must replace the first opener:
        // EachCodeCallsItsOpenerWithItsArguments records "carikart2Ac" for two codes and still
        // expects one call from each dispatch.
        session().registry().part<core::FormOpeners>().registerOpener(name, [this, name](const core::OpenerCall &c) {
            received.push_back({name, c.lsorgu, c.lyeni, c.csorgu, c.sender, c.extras});
        });
    }

    /// The firm's menu row of `code`, as the upgrade brings it.
    void menuRow(const QString &code, const QString &right, const QString &ytkOnly = QString())
    {
        // Removes an earlier row of the code first, so a second call with other rights replaces
        // the row instead of adding another one.
        db().exec(QStringLiteral("DELETE FROM YMENUSYS WHERE MENU_SIRA = :MENU_SIRA"),
                  {{QStringLiteral("MENU_SIRA"), code}});
        // One above the highest ID, or 1 in an empty table.
        const int id = db().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM YMENUSYS")).toInt();
        // The name of the right goes into MENU_DEFINE; grant() writes the same name to
        // YETKI.MODUL, and the two have to match for a user to pass. YTKONLY stays null unless the
        // caller gives a value.
        db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE, YTKONLY) "
                                 "VALUES (:ID, -1, :MENU_SIRA, :MENU_ADI, :MENU_DEFINE, :YTKONLY)"),
                  {{QStringLiteral("ID"), id},
                   {QStringLiteral("MENU_SIRA"), code},
                   {QStringLiteral("MENU_ADI"), code},
                   {QStringLiteral("MENU_DEFINE"), right},
                   {QStringLiteral("YTKONLY"), ytkOnly}});
    }

    /// Grants the session's user the menu right `module`.
    void grant(const QString &module)
    {
        // The grant belongs to the user code the session has at this moment, so a test that
        // changes the user has to do so before granting.
        db().exec(QStringLiteral("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES (:KNO, :MODUL, 'E')"),
                  {{QStringLiteral("KNO"), session().KullaniciKodu}, {QStringLiteral("MODUL"), module}});
    }

    // This user needs neither a menu row nor a grant: "0201" runs for it without either, while an
    // ordinary user is refused "130101" for want of a row.
    void asAdministrator() { session().KullaniciKodu = QStringLiteral("99"); }

    /// Dispatches `code`; false when the dispatcher aborted.
    bool dispatch(const QString &code)
    {
        // True says that u4fprg returned normally, not that something opened: a code answered with
        // the "not yet" message also gives true. Exceptions other than Abort pass through and fail
        // the test.
        try {
            window().u4fprg(code);
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    // Grows with each recorded call; a test that dispatches in a loop clears it first to count the
    // calls of one code.
    std::vector<Received> received;

private:
    std::unique_ptr<shell::Tfmenu> m_window;
};

// Follows one code of each argument style from the declaration to the opener, and checks that
// nothing beyond the declared arguments arrives.
TEST_P(MenuDispatcherTest, EachCodeCallsItsOpenerWithItsArguments)
{
    asAdministrator();
    struct Case
    {
        const char *code;
        const char *opener;
        bool lsorgu;
        bool lyeni;
        // States whether a sender is expected; the check turns true into the address of the main
        // window and false into null.
        bool sender;
        const char *csorgu;
        QVariantHash extras;
    };
    // A list holding one empty text, which is what oneEmptyEntry() has to deliver. An empty list
    // would compare unequal.
    const QStringList oneEmpty{QString()};
    const Case cases[] = {
        {"0201", "carikart2Ac", true, false, true, "", {{"cCKP", "K"}, {"lCkpFiltre", true}}},
        {"181401", "carikart2Ac", true, false, true, "", {{"cCKP", "R"}, {"lCkpFiltre", true}}},
        {"20060410", "cekAc", false, true, false, "", {{"cIslemTur", "68"}}},
        {"200606", "cekAc", false, false, false, "", {}},
        {"2107", "furetimharAc", true, false, true, "", {{"cno", "03"}, {"cObjKod", "0050"}, {"cFisturu2", "T"}}},
        {"231502", "mhEntegrasyonAc", false, false, false, "", {{"nIslem", 8}}},
        {"0307", "tekniktAc", true, false, true, "isnull(USTSISNO,'')=''", {}},
        {"3202", "sendsmsAc", false, false, true, "",
         {{"aKodlar", oneEmpty}, {"aAdlar", oneEmpty}, {"aTelefonlar", oneEmpty}, {"cKartTipi", "K"}}},
        {"1206", "irsaliyeAc", true, false, true, "", {{"cFisTuru", QString::fromUtf8("Konsinye çıkış")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        record(QLatin1String(c.opener));
        // Without this the calls of the previous codes would be counted again and the size check
        // below would fail from the second case on.
        received.clear();
        ASSERT_TRUE(dispatch(QLatin1String(c.code)));
        ASSERT_EQ(received.size(), 1u);
        const Received &r = received.front();
        EXPECT_EQ(r.opener, QLatin1String(c.opener));
        EXPECT_EQ(r.lsorgu, c.lsorgu);
        EXPECT_EQ(r.lyeni, c.lyeni);
        EXPECT_EQ(r.sender, c.sender ? &window() : nullptr);
        // A fixed condition such as "isnull(USTSISNO,'')=''" arrives word for word, and the next
        // check makes sure it brings no bound values.
        EXPECT_EQ(r.csorgu.sql(), QLatin1String(c.csorgu));
        EXPECT_TRUE(r.csorgu.params().isEmpty());
        // Compares the whole hash, so an extra argument fails the case just as a lacking one does.
        EXPECT_EQ(r.extras, c.extras);
    }
    // Covers the whole loop: no case may have shown a message, and the last text is printed if one
    // did.
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// "0305" and "1707" list the user's own slips and activities: the personnel
// code travels as a bound value, and a user without a card compares with
// an empty text.
TEST_P(MenuDispatcherTest, OwnRecordsCompareWithThePersonnelCodeAsABoundValue)
{
    // Takes rights out of the picture, so the conditions are the one thing under test.
    asAdministrator();
    // The user's personnel code as the personnel subsystem reads it.
    session().registry().part<vexa::core::UserPersonnel>().setReader(vexa::quality::userPersonnel);
    // One table serves both codes: TEKN and TEKN2 are compared for "0305", GORUSEN and GORUSEN2
    // for "1707".
    createTable(QStringLiteral("OWNROWS"), QStringLiteral("NR I 4, TEKN V 20, TEKN2 V 20, GORUSEN V 20, GORUSEN2 V 20"));
    // With the personnel code P'01, row 1 matches by its first column, row 2 by its second, row 3
    // by neither; row 4 matches when the code is empty. The quote in the code would break a
    // statement that had the value pasted into it. Both column pairs hold the same values, so both
    // codes must find the same rows.
    db().exec(QStringLiteral("INSERT INTO OWNROWS VALUES (1, 'P''01', 'X', 'P''01', 'X'), (2, 'X', 'P''01', 'X', 'P''01'), "
                             "(3, 'X', 'Y', 'X', 'Y'), (4, '', 'X', '', 'X')"));
    struct Case
    {
        const char *code;
        const char *opener;
        const char *cModul;
    };
    for (const Case &c : {Case{"0305", "arz_bAc", "M_SRV_SFISIM"}, Case{"1707", "gorusmeler2Ac", "M_PZR_AKTBILGIM"}}) {
        SCOPED_TRACE(c.code);
        record(QLatin1String(c.opener));
        // Dispatches the code and runs the condition its opener received against OWNROWS,
        // returning the numbers of the rows it finds. Testing the result rather than the SQL
        // leaves the wording of the condition free.
        const auto matching = [&] {
            received.clear();
            EXPECT_TRUE(dispatch(QLatin1String(c.code)));
            EXPECT_EQ(received.size(), 1u);
            const platform::SqlCondition &own = received.front().csorgu;
            // A quote in the text would mean that a literal was written into the SQL instead of
            // being bound.
            EXPECT_FALSE(own.sql().contains(QLatin1Char('\''))) << qPrintable(own.sql());
            EXPECT_EQ(received.front().extras.value(QStringLiteral("cModul")).toString(), QLatin1String(c.cModul));
            EXPECT_TRUE(received.front().lsorgu);
            // own.where() is appended straight after the table name, so it has to bring the WHERE
            // and the blank before it.
            platform::Query q(db(), QStringLiteral("SELECT NR FROM OWNROWS") + own.where() + QStringLiteral(" ORDER BY NR"));
            // The values travel separately from the text; without this bind the placeholders in it
            // would have nothing to compare with.
            q.bind(own.params()).exec();
            QList<int> rows;
            while (q.next())
                rows << q.value(0).toInt();
            return rows;
        };
        // Starts each code without a personnel card, as the card added for "0305" would otherwise
        // still be there for "1707".
        db().exec(QStringLiteral("DELETE FROM PERS"));
        EXPECT_EQ(matching(), (QList<int>{4})) << "no personnel card";
        // KNO '99' ties the card to the current user. The card appears between two dispatches of
        // the same code, so rows 1 and 2 are found only if the personnel code is read again at
        // each dispatch.
        db().exec(QStringLiteral("INSERT INTO PERS (PKODU, KNO) VALUES ('P''01', '99')"));
        EXPECT_EQ(matching(), (QList<int>{1, 2}));
    }
}

// The date argument is worked out when the code is dispatched, not when the entry is declared or
// the window is built. The session starts on 5 March 2024, so the same code gives 5 March before
// the change of Bugun and 6 March after it.
TEST_P(MenuDispatcherTest, QuotationsGetTheWorkingDateOfTheMoment)
{
    asAdministrator();
    record(QStringLiteral("teklifAc"));
    ASSERT_TRUE(dispatch(QStringLiteral("1801")));
    session().Bugun = QDate(2024, 3, 6); // the hourly refresh
    ASSERT_TRUE(dispatch(QStringLiteral("1801")));
    // Uses the same opener as "1801"; the two differ in cFisTuru alone.
    ASSERT_TRUE(dispatch(QStringLiteral("1802")));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].extras.value(QStringLiteral("dTarih")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(received[1].extras.value(QStringLiteral("dTarih")).toDate(), QDate(2024, 3, 6));
    EXPECT_EQ(received[1].extras.value(QStringLiteral("cFisTuru")).toString(), QStringLiteral("Verilen"));
    EXPECT_EQ(received[2].extras.value(QStringLiteral("cFisTuru")).toString(), QStringLiteral("Alınan"));
    EXPECT_TRUE(received[2].lsorgu);
    EXPECT_EQ(received[2].sender, &window());
}

// A code has to match to the letter: a blank at either end, a leading zero, a mere prefix or
// another case counts as no code. The dispatch then aborts without a message.
TEST_P(MenuDispatcherTest, CodesThatMatchNothingExactlyDoNothing)
{
    asAdministrator();
    record(QStringLiteral("teklifAc"));
    // With the row and the opener for "1801" in place, a dispatch that trimmed " 1801" would reach
    // the opener and be noticed.
    menuRow(QStringLiteral("1801"), QStringLiteral("M_TEKLIF"));
    // The exact text "Çıkış" is the exit, so the visible window shows that its near misses did not
    // start closing the program.
    window().show();
    for (const char *code : {" 1801", "1801 ", "01801", "18", "çıkış", "ÇIKIŞ", " Çıkış", ""}) {
        EXPECT_FALSE(dispatch(QString::fromUtf8(code))) << code;
        EXPECT_TRUE(window().isVisible()) << code;
    }
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// Runs as an ordinary user. The refusal aborts the dispatch and shows one message for each
// attempt, which is why two are counted after two codes.
TEST_P(MenuDispatcherTest, ARefusedRightOpensNothing)
{
    record(QStringLiteral("teklifAc"));
    record(QStringLiteral("stokAc"));
    menuRow(QStringLiteral("1801"), QStringLiteral("M_TEKLIF"));

    EXPECT_FALSE(dispatch(QStringLiteral("1801")));
    EXPECT_EQ(messages.lastText(), Refused);
    EXPECT_FALSE(dispatch(QStringLiteral("130101"))) << "a code without a menu row has no right to grant";
    EXPECT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(received.empty());

    // The grant counts from the next dispatch on, with the same window and session.
    grant(QStringLiteral("M_TEKLIF"));
    messages.clear();
    EXPECT_TRUE(dispatch(QStringLiteral("1801")));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// A row that exists for the rights editor only is never dispatched, not
// even when something would handle its code.
TEST_P(MenuDispatcherTest, RowsOfTheRightsEditorAreSkipped)
{
    // As the administrator, so that a missing right cannot be the reason why the action does not
    // run.
    asAdministrator();
    bool ran = false;
    session().registry().part<shell::MenuActions>().registerAction(QStringLiteral("1191"),
                                                                    [&](const shell::MenuRequest &) { ran = true; });
    // Marks the row by YTKONLY 'E', although its right is an ordinary one.
    menuRow(QStringLiteral("1191"), QStringLiteral("M_FAT_KONSGIR"), QStringLiteral("E"));
    EXPECT_FALSE(dispatch(QStringLiteral("1191")));
    // Replaces the row: YTKONLY is null now and the right M_YTK alone marks it. Either mark has to
    // be enough, and neither leads to a message.
    menuRow(QStringLiteral("1191"), QStringLiteral("M_YTK"));
    EXPECT_FALSE(dispatch(QStringLiteral("1191")));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// "1801" has both an entry in the table and an action here. The action runs and the opener for the
// entry must stay silent; the check of the right still applies, hence the row and the grant.
TEST_P(MenuDispatcherTest, AModulesOwnActionComesBeforeTheTable)
{
    menuRow(QStringLiteral("1801"), QStringLiteral("M_TEKLIF"));
    grant(QStringLiteral("M_TEKLIF"));
    record(QStringLiteral("teklifAc"));
    QWidget *sentBy = nullptr;
    // The action gets the main window as senderForm, the same object openers get as sender.
    session().registry().part<shell::MenuActions>().registerAction(
        QStringLiteral("1801"), [&](const shell::MenuRequest &request) { sentBy = request.senderForm; });
    EXPECT_TRUE(dispatch(QStringLiteral("1801")));
    EXPECT_EQ(sentBy, &window());
    EXPECT_TRUE(received.empty());
}

// Each code is known but lacks something: "0299" has a menu row and no entry, "1801" no registered
// opener, "020801" no report opener and "3407" no form class. "201402" and "3503" stand outside
// the table above; here no class Tfsorgunkasa and no startup sequence is set for them. The
// dispatch shows the message and returns normally instead of aborting.
TEST_P(MenuDispatcherTest, WhatIsNotBuiltYetSaysSo)
{
    asAdministrator();
    menuRow(QStringLiteral("0299"), QStringLiteral("M_DENEME"));
    for (const char *code : {"0299", "1801", "020801", "3407", "201402", "3503"}) {
        // Otherwise the message left by the previous code would satisfy the check for this one.
        messages.clear();
        EXPECT_TRUE(dispatch(QLatin1String(code))) << code;
        EXPECT_EQ(messages.lastText(), NotYet) << code;
    }
    EXPECT_TRUE(window().mdiArea()->subWindowList().isEmpty());
}

// Report entries share one opener and differ in the two codes they pass, so registering
// ReportOpener is enough for "201403" to work.
TEST_P(MenuDispatcherTest, ReportsReachTheReportEngineWithTheirCodes)
{
    asAdministrator();
    record(QLatin1String(shell::ReportOpener));
    ASSERT_TRUE(dispatch(QStringLiteral("201403")));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front().extras, (QVariantHash{{QStringLiteral("cRKodu"), QStringLiteral("R_KASA_HAREKET_MRS")},
                                                     {QStringLiteral("cModul"), QStringLiteral("M_KASA_HAREKET_MRS")}}));
    EXPECT_TRUE(received.front().csorgu.isEmpty());
}

// A second click on a menu item brings the window it opened to the front
// instead of a second tab of it; once that window is closed the item opens
// a new one. Another code opens its own window beside it.
TEST_P(MenuDispatcherTest, ACodeWhoseWindowIsOpenBringsItForward)
{
    asAdministrator();
    // Classes are registered under the names the dispatcher asks for: "Tfkartoteks" comes from the
    // entry "3407", "Tfsorgunkasa" belongs to "201402".
    framework::FormClasses &classes = session().registry().part<framework::FormClasses>();
    for (const char *name : {"Tfkartoteks", "Tfsorgunkasa"})
        classes.registerClass(QLatin1String(name), [name](core::Session &) {
            // The object name is how the checks below tell the windows apart.
            auto *form = new QWidget;
            form->setObjectName(QLatin1String(name));
            return form;
        });
    // An opener that opens its window, as the stock cards' does.
    session().registry().part<core::FormOpeners>().registerOpener(QStringLiteral("stokAc"), [](const core::OpenerCall &) {
        auto *form = new QWidget;
        form->setObjectName(QStringLiteral("Tfstok"));
        framework::openChildWindow(form);
    });
    window().show();
    // subWindowList() gives the windows in the order they were created, so the result shows where
    // a new tab was added and not which one is in front.
    const auto tabs = [this] {
        QStringList opened;
        for (QMdiSubWindow *tab : window().mdiArea()->subWindowList())
            opened << tab->widget()->objectName();
        return opened;
    };
    const auto active = [this] { return window().mdiArea()->activeSubWindow()->widget()->objectName(); };
    // Three ways to a window: a form class from the table, a code handled outside it and an opener
    // that opens its window itself. The second click has to recognise each of them.
    for (const char *code : {"3407", "201402", "130101"})
        ASSERT_TRUE(dispatch(QLatin1String(code))) << code;
    EXPECT_EQ(tabs(), (QStringList{QStringLiteral("Tfkartoteks"), QStringLiteral("Tfsorgunkasa"), QStringLiteral("Tfstok")}));
    EXPECT_EQ(active(), QStringLiteral("Tfstok"));

    // The order makes each dispatch change the active window: Tfstok is in front at first, then
    // Tfkartoteks, Tfstok and Tfsorgunkasa in turn. A dispatch that did nothing would fail.
    for (const auto &[code, form] : {std::pair{"3407", "Tfkartoteks"}, std::pair{"130101", "Tfstok"},
                                     std::pair{"201402", "Tfsorgunkasa"}}) {
        ASSERT_TRUE(dispatch(QLatin1String(code))) << code;
        EXPECT_EQ(active(), QLatin1String(form)) << code;
    }
    EXPECT_EQ(tabs().size(), 3) << "no second tab";

    // The first in order of creation, which is the window of "3407".
    QWidget *first = window().mdiArea()->subWindowList().first()->widget();
    // With this attribute close() posts a deferred deletion, so the widget still exists for a
    // while after it was closed.
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->close();
    // Dispatched while the closed widget still waits for its deletion: being closed has to be
    // enough for the code to open a new window.
    ASSERT_TRUE(dispatch(QStringLiteral("3407")));
    // No event loop runs here and processEvents() does not deliver deferred deletions, so they are
    // sent by hand before the tabs are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The new Tfkartoteks stands last because it was created last; the old one is gone from the
    // front.
    EXPECT_EQ(tabs(), (QStringList{QStringLiteral("Tfsorgunkasa"), QStringLiteral("Tfstok"), QStringLiteral("Tfkartoteks")}));
    EXPECT_EQ(active(), QStringLiteral("Tfkartoteks"));
}

// "3411" blocks until its form closes, and the form is gone afterwards.
TEST_P(MenuDispatcherTest, AModalFormClassBlocksUntilItCloses)
{
    asAdministrator();
    // Becomes null when the form is destroyed, which is how the test sees that nothing is left of
    // it after the dispatch.
    QPointer<QWidget> form;
    bool shownWhileBlocked = false;
    session().registry().part<framework::FormClasses>().registerClass(QStringLiteral("Tfkodaktarm"), [&](core::Session &) {
        form = new QWidget;
        // Queued before the form is shown and run by the modal loop inside dispatch(). It closes
        // the form, without which the dispatch would never return.
        QTimer::singleShot(0, form, [&] {
            shownWhileBlocked = form->isVisible() && form->isModal();
            form->close();
        });
        return form.data();
    });
    ASSERT_TRUE(dispatch(QStringLiteral("3411")));
    EXPECT_TRUE(shownWhileBlocked);
    EXPECT_TRUE(form.isNull());
    // A modal form stands on its own and gets no tab, unlike the form of "3407".
    EXPECT_TRUE(window().mdiArea()->subWindowList().isEmpty());
}

// Leaving is asked about first; No changes nothing, Yes closes the module windows and then the
// main window. Runs as an ordinary user without grants.
TEST_P(MenuDispatcherTest, ExitAsksAndNoKeepsEverything)
{
    window().show();
    QStringList closed;
    QPointer<QWidget> back = new ClosingProbe(QStringLiteral("back"), closed, false);
    framework::openChildWindow(back);
    QPointer<QWidget> front = new ClosingProbe(QStringLiteral("front"), closed, false);
    // Opened last, so this one is in front when the exit is chosen.
    framework::openChildWindow(front);

    // Set before the dispatch, because the question is asked and answered within it.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_TRUE(dispatch(QStringLiteral("3501"))) << "no right is needed to leave";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().text, shell::messages::ExitQuestion);
    EXPECT_EQ(messages.shown().front().caption, QStringLiteral("Uyarı"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_EQ(window().mdiArea()->subWindowList().size(), 2);

    messages.answer(core::mesajSonucu::Evet);
    // The text "Çıkış" works as a code of its own, with the same effect as "3501".
    EXPECT_TRUE(dispatch(QStringLiteral("Çıkış")));
    EXPECT_EQ(closed, (QStringList{QStringLiteral("back"), QStringLiteral("front")})) << "the window furthest back first";
    EXPECT_FALSE(window().isVisible());
}

// Closing goes from back to front and stops at the first refusal: "back" closes, "unsaved" refuses
// and "front" is not asked any more. The dispatch itself still returns normally.
TEST_P(MenuDispatcherTest, AModuleWindowThatRefusesToCloseKeepsTheProgramOpen)
{
    window().show();
    QStringList closed;
    framework::openChildWindow(new ClosingProbe(QStringLiteral("back"), closed, false));
    framework::openChildWindow(new ClosingProbe(QStringLiteral("unsaved"), closed, true));
    framework::openChildWindow(new ClosingProbe(QStringLiteral("front"), closed, false));
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(dispatch(QStringLiteral("3501")));
    EXPECT_EQ(closed, QStringList{QStringLiteral("back")});
    EXPECT_TRUE(window().isVisible());
    // The closed window leaves the list once its deferred deletion is delivered, so two of the
    // three remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window().mdiArea()->subWindowList().size(), 2);
}

// "3503" calls the sequence set on the window, once, and hands it that same window. Without a
// sequence it answers with the "not yet" message.
TEST_P(MenuDispatcherTest, ANewLoginRunsTheStartupSequence)
{
    int runs = 0;
    window().setStartupSequence([&](shell::Tfmenu &w) {
        EXPECT_EQ(&w, &window());
        ++runs;
    });
    EXPECT_TRUE(dispatch(QStringLiteral("3503"))) << "no right is needed to log in again";
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// A tile looks up its program in MENUBTN by the user and its own code; a tile without a row does
// nothing and shows nothing.
TEST_P(MenuDispatcherTest, AUsersProgramTileOpensWhatTheUserStored)
{
    asAdministrator();
    EXPECT_TRUE(dispatch(QStringLiteral("342501")));
    EXPECT_TRUE(messages.shown().isEmpty()) << "nothing stored, nothing happens";

    // Stored for "342502" alone, so "342501" must stay silent. The path leads nowhere on purpose:
    // the message names the program that was tried, and nothing is really started.
    db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, UYGULAMA) VALUES ('99', '342502', :UYGULAMA)"),
              {{QStringLiteral("UYGULAMA"), QStringLiteral("/nonexistent/vexa-program")}});
    EXPECT_TRUE(dispatch(QStringLiteral("342501")));
    EXPECT_TRUE(messages.shown().isEmpty()) << "another tile's program";
    EXPECT_TRUE(dispatch(QStringLiteral("342502")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya açılamıyor\r\n\r\n/nonexistent/vexa-program\r\nDosya bulunamadı."));
}

// TEST_P bodies run only through an instantiation of their suite, so this line has to stay for the
// tests above to count.
VEXA_INSTANTIATE_BACKENDS(MenuDispatcherTest);

} // namespace
