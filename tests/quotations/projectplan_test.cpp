// The workforce planning board offscreen, on both backends: the period's
// columns and the calendar's highlight, the refused periods keeping the
// grid, and the save question when leaving.

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "platform/data/field.h"
#include "platform/db/civiltime.h"
#include "quotations/projects/tftekprjpln.h"
#include "quotations/projects/workforceplan.h"
#include "quotations/quotationsmodule.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"
#include "treasury/rates/paracevir.h"

#include <QDateEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using quotations::TfTekprjpln;

namespace {

// Each test gets one open project and one marked calendar day, then opens the board without a
// filter or row limit. The board lays out a column for each day of the period, and edits go
// through its plan's rows, which is where leaving looks for changes.
class ProjectPlanBoard : public vexa::testing::SessionTest
{
protected:
    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        quotations::QuotationsModule().registerInto(session().registry());
        setParameter(u"PRJGUNSAAT"_s, u"9"_s);
        // The 40 per cent completion is what the board's progress bar must show for the current
        // project.
        db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD, TAHSAAT, ISYUZDE, KAPALI) VALUES (1, 'A', 90, 40, 'H')"_s);
        // Saturday 9 March is marked, Sunday 10 March is not.
        db().exec(u"INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:T, 'E')"_s,
                  {{u"T"_s, platform::civilDateTime(QDate(2024, 3, 9))}});
    }

    void TearDown() override
    {
        vexa::testing::deleteWindows<TfTekprjpln>();
        SessionTest::TearDown();
    }

    // Returns null when the grid has no level or the day lies outside the period, so callers check
    // before use. The test reads the columns before it applies another period.
    static const framework::GridColumn *dayColumn(TfTekprjpln &board, const QDate &day)
    {
        framework::GridLevel *level = board.gridGun->level();
        const int i = level ? level->findColumn(quotations::planDayField(day)) : -1;
        return i >= 0 ? &level->column(i) : nullptr;
    }
};

TEST_P(ProjectPlanBoard, TheDaysOfThePeriodWithTheCalendarsHighlight)
{
    auto *board = new TfTekprjpln(session(), {}, std::nullopt);
    board->show();
    EXPECT_EQ(board->dtBas->date(), QDate(2024, 3, 5));
    EXPECT_EQ(board->dtBit->date(), QDate(2024, 3, 20));
    // One column a day with both ends counted: 5 to 20 March makes 16.
    EXPECT_EQ(board->gridGun->level()->columnCount(), 16);
    const framework::GridColumn *saturday = dayColumn(*board, QDate(2024, 3, 9));
    const framework::GridColumn *sunday = dayColumn(*board, QDate(2024, 3, 10));
    ASSERT_TRUE(saturday && sunday);
    EXPECT_TRUE(saturday->caption.endsWith(u" Cumartesi"_s)) << qPrintable(saturday->caption);
    EXPECT_EQ(saturday->width, 38);
    EXPECT_EQ(saturday->footer, framework::SummaryKind::Sum);
    // The highlight follows the calendar row and not the weekday: the marked Saturday has a
    // background, the Sunday has none.
    EXPECT_TRUE(saturday->background.has_value());
    EXPECT_FALSE(sunday->background.has_value());
    EXPECT_EQ(board->pbTamamlanma->value(), 40);
    vexa::testing::saveScreenshot(*board, u"proje_isgucu_planlama"_s);

    // The end is now a day before the start. A refused period must leave the 16 columns alone.
    board->dtBit->setDate(QDate(2024, 3, 4));
    board->btnUygulaClick();
    EXPECT_EQ(messages.lastText(), u"İzleme aralığı giriniz"_s);
    EXPECT_EQ(board->gridGun->level()->columnCount(), 16) << "the grid stays";
    board->dtBit->setDate(QDate(2024, 3, 5).addDays(121));
    board->btnUygulaClick();
    EXPECT_EQ(messages.lastText(), u"İzleme aralığı gün sayısı en fazla 120 olabilir"_s);
    // The limit is on the distance between the dates, so 120 days after the start is still
    // accepted and gives 121 columns.
    board->dtBit->setDate(QDate(2024, 3, 5).addDays(120));
    board->btnUygulaClick();
    EXPECT_EQ(board->gridGun->level()->columnCount(), 121);
}

TEST_P(ProjectPlanBoard, LeavingAsksOnlyAfterAnEdit)
{
    auto *board = new TfTekprjpln(session(), {}, std::nullopt);
    board->show();
    // Drops anything told while opening, so the empty text below speaks only for moving and
    // leaving.
    messages.clear();
    board->plan().rows().next();
    board->btnCikisClick();
    EXPECT_TRUE(messages.lastText().isEmpty());

    board = new TfTekprjpln(session(), {}, std::nullopt);
    board->show();
    platform::MemoryDataset &rows = board->plan().rows();
    rows.edit();
    // 6 March lies in the opening period, so the day has a field to edit.
    rows.fieldByName(quotations::planDayField(QDate(2024, 3, 6))).setValue(2);
    rows.post();
    // Set before the click, because the question is asked while the click is running.
    messages.answer(6);
    board->btnCikisClick();
    EXPECT_EQ(messages.lastText(), u"Değişiklikleri kaydedecekmisiniz"_s);
    // The fixture plans nobody, so this row can only come from the save made on leaving.
    EXPECT_EQ(db().scalar(u"SELECT MIKTAR FROM TEKPRJPLN WHERE PRJNO = 1"_s).toDouble(), 2);
}

// TEST_P only defines the tests; the backends they run on are supplied here.
VEXA_INSTANTIATE_BACKENDS(ProjectPlanBoard);

} // namespace
