/*
 * Lists history rows of accounts and account movements for a range of days, opens the viewer on
 * one of them, and checks the order in which registered kinds stand. SetUp registers the kinds
 * with the session and writes rows straight into the _LOG tables, so the expected lists rest on
 * known numbers, users and times. The listing tests get a window from open(), set its conditions,
 * start the list inside run() and read the dataset back as text through listed(). Windows are kept
 * in m_windows, which TearDown deletes before the base class tears down.
 */
#include "shell/history/historykinds.h"
#include "shell/history/historylistquery.h"
#include "shell/history/tfloglist.h"
#include "shell/shellmessages.h"

#include "framework/logview/tflogviewm.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

const QDate Day1(2024, 3, 4);
const QDate Day2(2024, 3, 5);

/// The kinds the cases list, as the accounts register them, and one whose
/// history table no firm has.
void registerListedKinds(shell::HistoryKinds &kinds)
{
    // The places come as 70, 10 and 190, so the order of registering differs from the order of
    // places, and the last test can tell the two apart.
    kinds.add({.place = 70,
               .choice = u"Cari Hareketler"_s,
               .table = u"CARIHAR"_s,
               .islem = u"Cari Hareket"_s,
               .fisno = u"CREFNO"_s,
               .kodu = u"KODU"_s,
               .gacik = u"CACIKLAMA"_s,
               .objkod = u"0061"_s,
               .keyColumn = u"CREFNO"_s});
    // Neither fisno nor gacik is given here, which is why the expected account rows read like
    // "Kart|1|I|0|120.01|": 0 as the number and an empty text at the end.
    kinds.add({.place = 10,
               .choice = u"Cari Kartlar"_s,
               .table = u"KART"_s,
               .islem = u"Kart"_s,
               .kodu = u"KODU"_s,
               .objkod = u"0300"_s,
               .keyColumn = u"KODU"_s,
               .key = shell::HistoryKey::Kodu});
    kinds.add({.place = 190,
               .choice = u"Kargo Bilgileri"_s,
               .table = u"KARGO"_s,
               .islem = u"Kargo"_s,
               .fisno = u"REFNO"_s,
               .objkod = u"0986"_s,
               .keyColumn = u"REFNO"_s});
}

/// History rows of accounts and account movements around two days, listed
/// by the administrator.
class HistoryList : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the session or the database.
        if (IsSkipped())
            return;
        registerListedKinds(session().registry().part<shell::HistoryKinds>());
        session().KullaniciKodu = QStringLiteral("99");
        // The times lie at the edges of the range Day1 to Day2: row 2 at 23:59 of the last day is
        // in, while row 5 at the following midnight and row 6 at 23:59 of the day before are out.
        // Row 4 lies inside the range, but its LOGTIP is R, which the list leaves out.
        account(1, "7", Day1, QTime(9, 0), "I", "120.01");
        account(2, "7", Day2, QTime(23, 59), "U", "120.01");
        account(3, "8", Day2, QTime(12, 0), "D", "120.02");
        account(4, "7", Day2, QTime(13, 0), "R", "120.01");
        account(5, "7", Day2.addDays(1), QTime(0, 0), "U", "120.01");
        account(6, "7", Day1.addDays(-1), QTime(23, 59), "U", "120.01");
        // The numbers run on from the accounts, so a LOGREFNO names one row across both tables.
        movement(7, "8", Day2, QTime(8, 0), "U", 501, "Tahsilat");
        movement(8, "7", Day2, QTime(8, 30), "D", 502, "İade");
    }

    void TearDown() override
    {
        // A window may already be gone by now; its QPointer is then null, and deleting null does
        // nothing.
        for (const QPointer<QWidget> &window : m_windows)
            delete window.data();
        SessionTest::TearDown();
    }

    void account(int no, const char *user, const QDate &day, const QTime &time, const char *kind, const char *code)
    {
        db().exec(QStringLiteral("INSERT INTO KART_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, KODU, FIRMA) "
                                 "VALUES (:NO, 0, :USER, :AT, :KIND, :KODU, 'Akın')"),
                  {{QStringLiteral("NO"), no},
                   {QStringLiteral("USER"), QLatin1String(user)},
                   {QStringLiteral("AT"), platform::civilDateTime(day, time)},
                   {QStringLiteral("KIND"), QLatin1String(kind)},
                   {QStringLiteral("KODU"), QLatin1String(code)}});
    }

    void movement(int no, const char *user, const QDate &day, const QTime &time, const char *kind, int crefno,
                  const char *text)
    {
        // The text is decoded as UTF-8 because "İade" does not fit Latin-1; the other strings
        // passed in are plain ASCII.
        db().exec(QStringLiteral("INSERT INTO CARIHAR_LOG (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, CREFNO, KODU, CACIKLAMA) "
                                 "VALUES (:NO, 0, :USER, :AT, :KIND, :CREFNO, '120.01', :TEXT)"),
                  {{QStringLiteral("NO"), no},
                   {QStringLiteral("USER"), QLatin1String(user)},
                   {QStringLiteral("AT"), platform::civilDateTime(day, time)},
                   {QStringLiteral("KIND"), QLatin1String(kind)},
                   {QStringLiteral("CREFNO"), crefno},
                   {QStringLiteral("TEXT"), QString::fromUtf8(text)}});
    }

    // Both dates are set here because listing is refused when the second is missing. The window is
    // deleted in TearDown, so callers only borrow the reference.
    shell::TfLogList &open()
    {
        shell::TfLogList *list = shell::LogListAc(session());
        m_windows << list;
        list->conditionPage().setDate(u"aDateEdit1"_s, Day1);
        list->conditionPage().setDate(u"aDateEdit2"_s, Day2);
        return *list;
    }

    /// The listed rows as "ISLEM|LOGREFNO|LOGTIP|FISNO|KODU|GACIK".
    static QStringList listed(shell::TfLogList &list)
    {
        platform::QueryDataset &rows = list.query();
        QStringList out;
        // An inactive dataset counts as no rows, so a case that expects nothing passes whether the
        // query found none or was not opened.
        if (!rows.isActive())
            return out;
        for (rows.first(); !rows.eof(); rows.next()) {
            QStringList fields;
            for (const char *name : {"ISLEM", "LOGREFNO", "LOGTIP", "FISNO", "KODU", "GACIK"})
                fields << rows.fieldByName(QLatin1String(name)).value().toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    int views()
    {
        return count(isPostgres() ? QStringLiteral("SELECT COUNT(*) FROM pg_views WHERE schemaname = 'public'")
                                  : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"));
    }

    QList<QPointer<QWidget>> m_windows;
};

TEST_P(HistoryList, TheDaysRowsOfEveryKindAreListedWithoutRevisions)
{
    // Counted before the window exists, so that a view made on opening it would be noticed as well
    // as one made by listing.
    const int viewsBefore = views();
    shell::TfLogList &list = open();
    // The change is the index in cb2: 0 lists all changes but R, 1 deletions, 2 updates. The order
    // of rows is compared too: Cari Hareket precedes Kart although its place is 70 against 10, and
    // within a kind the rows go by time, so Kart gives 1, 3, 2.
    const struct
    {
        const char *what;
        QString kind;
        int change;
        QString user;
        QStringList rows;
    } cases[] = {
        {"everything: the second day's 23:59 in, the next midnight out, never R", QStringLiteral("Tamamı"), 0, QString(),
         {"Cari Hareket|7|U|501|120.01|Tahsilat", "Cari Hareket|8|D|502|120.01|İade", "Kart|1|I|0|120.01|",
          "Kart|3|D|0|120.02|", "Kart|2|U|0|120.01|"}},
        {"İptal lists only deletions", QStringLiteral("Tamamı"), 1, QString(),
         {"Cari Hareket|8|D|502|120.01|İade", "Kart|3|D|0|120.02|"}},
        {"one kind", QStringLiteral("Cari Kartlar"), 2, QString(), {"Kart|2|U|0|120.01|"}},
        {"one user", QStringLiteral("Tamamı"), 0, QStringLiteral("8"),
         {"Cari Hareket|7|U|501|120.01|Tahsilat", "Kart|3|D|0|120.02|"}},
        {"a kind whose history table the firm lacks", QStringLiteral("Kargo Bilgileri"), 0, QString(), {}},
    };
    for (const auto &c : cases) {
        list.conditionPage().control<QComboBox>(u"cb"_s).setCurrentText(c.kind);
        // A combo box that is not editable ignores a text it has no item for, so without this
        // check a missing kind would leave the previous case's choice in force.
        ASSERT_EQ(list.conditionPage().text(u"cb"_s), c.kind) << c.what;
        list.conditionPage().setIndex(u"cb2"_s, c.change);
        list.conditionPage().setText(u"Edit1"_s, c.user);
        ASSERT_TRUE(run([&] { list.listClick(); })) << c.what << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(listed(list), c.rows) << c.what;
        if (c.change == 0 && c.user.isEmpty() && c.kind == QStringLiteral("Tamamı"))
            vexa::testing::saveScreenshot(list, QStringLiteral("loglist"));
        EXPECT_EQ(list.button(u"tbCikis"_s)->text(), QStringLiteral("Geri")) << c.what;
        EXPECT_TRUE(list.button(u"tbRapor1"_s)->isEnabled()) << c.what;
        // After a listing this button goes back to the conditions instead of closing the window,
        // which lets the next case reuse the same one.
        list.exitClick();
        EXPECT_EQ(list.pageControl()->currentWidget(), &list.queryPage()) << c.what;
    }
    EXPECT_EQ(views(), viewsBefore) << "the list makes no view";

    // An empty end date makes the listing fail with a message, and run() then returns false.
    list.conditionPage().setDate(u"aDateEdit2"_s, QDate());
    EXPECT_FALSE(run([&] { list.listClick(); }));
    EXPECT_EQ(messages.lastText(), shell::messages::ReportDateMissing);
}

TEST_P(HistoryList, ADoubleClickOpensTheViewerOnTheRowsRecord)
{
    shell::TfLogList &list = open();
    list.conditionPage().control<QComboBox>(u"cb"_s).setCurrentText(QStringLiteral("Cari Hareketler"));
    ASSERT_TRUE(run([&] { list.listClick(); }));
    // Row 8 belongs to CREFNO 502 and row 7 to 501, while both share the KODU 120.01. A viewer
    // that filtered by KODU would therefore show both.
    ASSERT_TRUE(list.query().locate(QStringLiteral("LOGREFNO"), 8));

    bool asked = false;
    // The timer has to be set before the double click: the modal dialog holds up that call, and
    // the timer fires inside the dialog's own event loop, where it accepts it.
    QTimer::singleShot(0, qApp, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked = true;
            dialog->accept();
        }
    });
    list.cxGrid_NView1CellDblClick();
    EXPECT_TRUE(asked) << "the viewer's filter dialog came first";
    // The double click hands back no window, so the viewer is looked for among the application's
    // top-level widgets.
    framework::TfLogViewM *viewer = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = dynamic_cast<framework::TfLogViewM *>(w))
            viewer = found;
    ASSERT_NE(viewer, nullptr);
    // Handed over before the checks below, so TearDown deletes the viewer even when one of them
    // fails.
    m_windows << viewer;
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Kayıt Geçmişi (Kayıt Geçmişleri Listesi)"));
    QStringList shown;
    platform::QueryDataset &rows = viewer->qry();
    for (rows.first(); !rows.eof(); rows.next())
        shown << rows.fieldByName(QStringLiteral("LOGREFNO")).value().toString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("8")}) << "only the history of CREFNO 502";
}

VEXA_INSTANTIATE_BACKENDS(HistoryList);

TEST(HistoryKinds, KindsStandInTheirPlacesWhateverTheOrderOfRegistering)
{
    shell::HistoryKinds kinds;
    registerListedKinds(kinds);
    // Shares place 70 with Cari Hareketler, so the places in order are 10, 70, 70, 190 and the tie
    // has to be settled by the order of registering.
    kinds.add({.place = 70, .choice = u"Sonra"_s, .table = u"SONRA"_s});
    QStringList choices;
    for (const shell::HistoryKind &kind : kinds.all())
        choices << kind.choice;
    EXPECT_EQ(choices, (QStringList{u"Cari Kartlar"_s, u"Cari Hareketler"_s, u"Sonra"_s, u"Kargo Bilgileri"_s}))
        << "a place taken keeps the kind registered first before";
    // The table name is found despite blanks around it and another letter case, but only as a
    // whole: CARIHARM begins with CARIHAR and still finds nothing.
    ASSERT_NE(kinds.of(u" carihar "_s), nullptr);
    EXPECT_EQ(kinds.of(u" carihar "_s)->choice, u"Cari Hareketler"_s);
    EXPECT_EQ(kinds.of(u"CARIHARM"_s), nullptr);
}

} // namespace
