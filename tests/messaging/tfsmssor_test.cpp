/*
 * Runs the SMS delivery report against a loopback gateway and four logged messages. Triggering
 * tbListe asks the gateway for states, joins them to the logged rows and moves from the query page
 * to the list page; tbCikis goes back, and from the query page it closes the window. The tests
 * read the outcome from the report's query, its grid columns and the visibility of the two tabs.
 */
#include "framework/forms/formclasses.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/tadateedit.h"
#include "messaging/messagingmessages.h"
#include "messaging/sms/smsregistration.h"
#include "messaging/sms/tfsmssor.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "tests/messaging/smssessiontest.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QTabWidget>

using namespace vexa;
using messaging::Tfsmssor;
using vexa::testing::LoopbackHttp;

namespace {

using namespace Qt::Literals::StringLiterals;

// Sets up the logged messages the report lists and offers helpers that open the window and read
// one field over all its rows.
class SmsReportWindow : public vexa::testing::SmsSessionTest
{
protected:
    void SetUp() override
    {
        SmsSessionTest::SetUp();
        if (IsSkipped())
            return;
        messaging::registerSms(session().registry());
        // A fixed day. The window starts with both dates at session().Bugun and the first test
        // finds these rows without changing them, so the day has to lie in that range.
        const QDateTime at(QDate(2024, 3, 5), QTime(10, 15), Qt::UTC);
        // The first two messages share the id 123 and have no state yet, so only the phone number
        // tells them apart. The third has a stored state 3, and the fourth has no id at all and
        // the state X.
        addLogged(1, QStringLiteral("123"), QStringLiteral("5321112233"), QString(), at);
        addLogged(2, QStringLiteral("123"), QStringLiteral("5442223344"), QString(), at);
        addLogged(3, QStringLiteral("124"), QStringLiteral("5553334455"), QStringLiteral("3"), at.addSecs(600));
        addLogged(4, QString(), QStringLiteral("5556667788"), QStringLiteral("X"), at.addSecs(900));
    }

    /// The window as the menu makes it by its class, shown.
    std::unique_ptr<Tfsmssor> open()
    {
        QWidget *made = session().registry().part<framework::FormClasses>().create(QStringLiteral("Tfsmssor"), session());
        // A form of another class, or none, ends in a null result; the widget is deleted first so
        // that it does not leak, and deleting null does nothing.
        auto *form = dynamic_cast<Tfsmssor *>(made);
        if (!form) {
            delete made;
            return nullptr;
        }
        // Shown here because the first test ends by checking that the window is no longer visible.
        form->show();
        QApplication::processEvents();
        return std::unique_ptr<Tfsmssor>(form);
    }

    // Walks the report's own query, so it moves the current record and leaves it past the last
    // row.
    static QStringList listed(const Tfsmssor &form, const QString &field)
    {
        QStringList values;
        platform::QueryDataset &rows = form.query();
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.fieldByName(field).asString();
        return values;
    }
};

// Goes through the report three times on the same window: all messages, the undelivered ones, and
// once more without a gateway.
TEST_P(SmsReportWindow, AsksTheGatewayAndListsTheMessagesWithTheirReadableState)
{
    LoopbackHttp server([](const LoopbackHttp::Request &) {
        // Each line holds an id, a number and a state. The numbers come with a leading 90 that the
        // logged ones lack: "123 905321112233 2" has to reach the row with 5321112233.
        return LoopbackHttp::ok("123 905321112233 2\r\n123 905442223344 1\r\n");
    });
    useMobilus(server);
    const auto form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SMS İletim Raporu"));
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit1"_s), session().Bugun);
    EXPECT_EQ(form->conditionPage().date(u"aDateEdit2"_s), session().Bugun);
    // Tab 0 is the query page and tab 1 the list; one of them is visible at a time.
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_FALSE(form->pageControl()->isTabVisible(1));
    EXPECT_FALSE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbRapor2"_s)->isEnabled());

    form->button(u"tbListe"_s)->trigger();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    EXPECT_TRUE(form->pageControl()->isTabVisible(1));
    EXPECT_FALSE(form->pageControl()->isTabVisible(0));
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Geri"));
    EXPECT_TRUE(form->button(u"tbRapor1"_s)->isEnabled());
    EXPECT_FALSE(form->button(u"tbListe"_s)->isEnabled());
    // The first two states come from the reply. The last two rows are not in it and keep their
    // stored 3 and X.
    EXPECT_EQ(listed(*form, QStringLiteral("DURUM")),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("X")}));
    // 2 reads as delivered and 1 as waiting, while both 3 and X read as undelivered.
    EXPECT_EQ(listed(*form, QStringLiteral("DURUMACIK")),
              (QStringList{QStringLiteral("İletildi"), QStringLiteral("Beklemede"), QStringLiteral("İletilemedi"),
                           QStringLiteral("İletilemedi")}));
    const framework::GridLevel &view = form->level();
    EXPECT_GE(view.findColumn(QStringLiteral("DURUMACIK")), 0);
    EXPECT_GE(view.findColumn(QStringLiteral("CEPTEL")), 0);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, QStringLiteral("smssor"));

    form->button(u"tbCikis"_s)->trigger();
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_EQ(form->button(u"tbCikis"_s)->iconText(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(form->button(u"tbListe"_s)->isEnabled());

    // Only the undelivered, and without a gateway no readable state.
    form->conditionPage().setIndex(u"RadioGroup1"_s, 3);
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(listed(*form, QStringLiteral("CEPTEL")), (QStringList{QStringLiteral("5553334455"), QStringLiteral("5556667788")}));
    form->button(u"tbCikis"_s)->trigger();
    // Changed while the query page is showing, so it takes effect at the next listing.
    setParameter(QStringLiteral("SMSSERVERTIP"), QString());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(form->query().findField(QStringLiteral("DURUMACIK")), nullptr);
    EXPECT_LT(form->level().findColumn(QStringLiteral("DURUMACIK")), 0);
    // All four rows are listed although RadioGroup1 was last set to 3, so the choice of state does
    // not narrow the list when there is no gateway.
    EXPECT_EQ(form->query().recordCount(), 4);

    // The first click returns from the list to the query page, the second closes the window. The
    // test still owns the form, so it can be asked whether it is visible.
    form->button(u"tbCikis"_s)->trigger();
    form->button(u"tbCikis"_s)->trigger();
    EXPECT_FALSE(form->isVisible()) << "Çıkış on the query page closes";
}

// The missing date is noticed before the gateway is contacted: the message appears, the query page
// stays and the server has seen no request.
TEST_P(SmsReportWindow, MobilusWithoutBothDatesStaysOnTheQuery)
{
    LoopbackHttp server([](const LoopbackHttp::Request &) { return LoopbackHttp::ok(""); });
    useMobilus(server);
    const auto form = open();
    ASSERT_NE(form, nullptr);
    // A null QDate empties the second date, which was filled when the window opened.
    form->conditionPage().setDate(u"aDateEdit2"_s, QDate());
    form->button(u"tbListe"_s)->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messaging::messages::NoDateRange});
    EXPECT_TRUE(form->pageControl()->isTabVisible(0));
    EXPECT_TRUE(server.requests().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(SmsReportWindow);

} // namespace
