// The board panels as a board uses them: their properties and what writing
// them does, the grid's column widths, the record count, the drag start,
// Enter as a double click, the detail panel's rows and docked grid, and the
// border and strip under the mouse; on both backends.

#include "framework/boards/tvexaekip5.h"
#include "framework/boards/tvexaekipdetay5.h"
#include "framework/skin/windowscolor.h"
#include "platform/data/querydataset.h"
#include "tests/support/backendtest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using framework::TVexaEkip5;
using framework::TVexaEkipDetay5;

namespace {

class BoardPanels : public vexa::testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
    }

    void TearDown() override
    {
        host.reset();
        BackendTest::TearDown();
    }

    /// A column panel on the host listing `rows` rows of columns X, Y, Z.
    std::unique_ptr<TVexaEkip5> columnPanel(int rows)
    {
        auto panel = std::make_unique<TVexaEkip5>(db(), host.get());
        QStringList selects;
        for (int i = 1; i <= std::max(rows, 1); ++i)
            selects << u"SELECT %1 AS X, 'Y%1' AS Y, 'Z%1' AS Z"_s.arg(i);
        QString sql = selects.join(u" UNION ALL "_s);
        if (rows == 0)
            sql = u"SELECT X, Y, Z FROM (%1) T WHERE 1 = 2"_s.arg(sql);
        panel->DataSet().setSql(sql + (rows == 0 ? QString() : u" ORDER BY 1"_s));
        panel->DataSet().open();
        return panel;
    }

    /// Sends a mouse event of `type` at `at` (the widget's coordinates).
    static void mouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }

    static QWidget *strip(QWidget &panel, const char *name) { return panel.findChild<QWidget *>(QLatin1String(name)); }

    std::unique_ptr<QWidget> host;
};

// The column panel's writers: the team number follows the defining row
// only without a status code, a status column has no technicians, the
// district strip shows a trimmed text and hides for blanks.
TEST_P(BoardPanels, TheColumnPanelsPropertiesFollowTheirRules)
{
    TVexaEkip5 status(db(), host.get());
    EXPECT_EQ(status.size(), QSize(150, 200));
    EXPECT_FALSE(status.isVisibleTo(host.get()));
    EXPECT_TRUE(status.EkipIsAl());
    EXPECT_TRUE(status.EkipIsVer());
    EXPECT_EQ(status.EkipRenk(), TVexaEkip5::GridColour);
    status.setEkipIslah(u"A"_s);
    status.setEkipCompNo(7);
    status.setEkipTekn1(u"P1"_s);
    status.setEkipTekn2(u"P2"_s);
    EXPECT_EQ(status.EkipNo(), 0);
    EXPECT_EQ(status.EkipCompNo(), 7);
    EXPECT_EQ(status.EkipTekn1(), QString());
    EXPECT_EQ(status.statusText(1), QString());

    TVexaEkip5 team(db(), host.get());
    team.setEkipCompNo(7);
    team.setEkipTekn1(u"P1"_s);
    EXPECT_EQ(team.EkipNo(), 7);
    EXPECT_EQ(team.statusText(1), u"P1"_s);
    team.setEkipTekn2(u"P2"_s);
    EXPECT_EQ(team.statusText(1), u"P1 - P2"_s);

    team.setEkipSemt(u"   "_s);
    EXPECT_FALSE(strip(team, "FEkipSemtPanel")->isVisibleTo(&team));
    team.setEkipSemt(u"  Kadıköy "_s);
    EXPECT_EQ(team.EkipSemt(), u"Kadıköy"_s);
    EXPECT_TRUE(strip(team, "FEkipSemtPanel")->isVisibleTo(&team));
    team.setEkipRenk(255);
    EXPECT_EQ(team.EkipGrid()->palette().color(QPalette::Base), QColor(255, 0, 0));
}

// Weights 100, 50 and 50 over a grid 325 wide give 150, 75 and 75; a
// caption that is no number weighs the column's width.
TEST_P(BoardPanels, TheGridsColumnsShareItsWidthByWeight)
{
    const std::unique_ptr<TVexaEkip5> panel = columnPanel(3);
    panel->setGridColumns({{u"X"_s, u"100"_s}, {u"Y"_s, u"50"_s}, {u"Z"_s, u"50"_s}});
    panel->EkipGrid()->resize(325, 150);
    panel->applyColumnWidths();
    EXPECT_EQ(panel->gridColumnWidth(0), 150);
    EXPECT_EQ(panel->gridColumnWidth(1), 75);
    EXPECT_EQ(panel->gridColumnWidth(2), 75);
    panel->setGridColumns({{u"Z"_s, u"1"_s}});
    panel->EkipGrid()->resize(325, 150);
    panel->applyColumnWidths();
    EXPECT_EQ(panel->gridColumnWidth(0), 300);
    EXPECT_TRUE(panel->EkipGrid()->isColumnHidden(0));
    EXPECT_FALSE(panel->EkipGrid()->isColumnHidden(2));
}

// After every open the count stands in status field 0; a drag starts only
// from a data row of a panel that lists rows and lets them out, after 5
// pixels.
TEST_P(BoardPanels, ARowIsDraggedOnlyOutOfAPanelThatListsAndLetsItOut)
{
    const std::unique_ptr<TVexaEkip5> empty = columnPanel(0);
    EXPECT_EQ(empty->statusText(0), u"0"_s);
    empty->EkipGrid()->resize(140, 150);
    EXPECT_FALSE(empty->dragMayStart(QPoint(5, 2), QPoint(15, 2)));

    const std::unique_ptr<TVexaEkip5> panel = columnPanel(3);
    EXPECT_EQ(panel->statusText(0), u"3"_s);
    panel->setGridColumns({{u"X"_s, u"1"_s}});
    panel->EkipGrid()->resize(140, 150);
    EXPECT_TRUE(panel->dragMayStart(QPoint(5, 2), QPoint(10, 2)));
    EXPECT_FALSE(panel->dragMayStart(QPoint(5, 2), QPoint(8, 3)));
    EXPECT_FALSE(panel->dragMayStart(QPoint(5, 140), QPoint(15, 140)));
    panel->setEkipIsAl(false);
    EXPECT_FALSE(panel->dragMayStart(QPoint(5, 2), QPoint(15, 2)));
}

// Enter in the grid is a double click; entering the panel colours its
// strip, raises it and runs the after-scroll handler; leaving it gives the
// strip its colour back.
TEST_P(BoardPanels, EnterOpensAndEnteringRaisesAndFollows)
{
    const std::unique_ptr<TVexaEkip5> first = columnPanel(2);
    const std::unique_ptr<TVexaEkip5> second = columnPanel(2);
    int opened = 0;
    int followed = 0;
    first->setOnEkipGridDblClick([&](TVexaEkip5 &) { ++opened; });
    first->setAfterScroll([&](TVexaEkip5 &) { ++followed; });
    host->show();
    first->show();
    second->show();
    QApplication::setActiveWindow(host.get());
    first->EkipGrid()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(first->hasPanelFocus());
    EXPECT_EQ(host->children().last(), first.get());
    EXPECT_EQ(strip(*first, "FEkipCaptionPanel")->palette().color(QPalette::Window),
              framework::toQColor(framework::BoardPanelFrame::FocusStripColour));
    EXPECT_GE(followed, 1);
    QTest::keyClick(first->EkipGrid(), Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    followed = 0;
    first->DataSet().next();
    EXPECT_EQ(followed, 1);

    second->EkipGrid()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(first->hasPanelFocus());
    EXPECT_EQ(strip(*first, "FEkipCaptionPanel")->palette().color(QPalette::Window),
              framework::toQColor(framework::BoardPanelFrame::StripColour));
}

// A left press on the border resizes the panel by that edge; inside, or
// with another button, nothing; any button on the strip moves it; the
// column panel shows the sizing cursor 3 pixels further in than the detail
// panel.
TEST_P(BoardPanels, TheBorderResizesAndTheStripMoves)
{
    const std::unique_ptr<TVexaEkip5> panel = columnPanel(1);
    panel->setGeometry(100, 100, 150, 200);
    host->show();
    panel->show();
    mouse(*panel, QEvent::MouseButtonPress, QPoint(1, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(*panel, QEvent::MouseMove, QPoint(-19, 100), Qt::NoButton, Qt::LeftButton);
    mouse(*panel, QEvent::MouseButtonRelease, QPoint(-19, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panel->geometry(), QRect(80, 100, 170, 200));

    mouse(*panel, QEvent::MouseButtonPress, QPoint(169, 199), Qt::LeftButton, Qt::LeftButton);
    mouse(*panel, QEvent::MouseMove, QPoint(179, 209), Qt::NoButton, Qt::LeftButton);
    mouse(*panel, QEvent::MouseButtonRelease, QPoint(179, 209), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panel->geometry(), QRect(80, 100, 180, 210));

    for (const auto &[at, button] : {std::pair{QPoint(90, 100), Qt::LeftButton}, {QPoint(1, 100), Qt::RightButton}}) {
        mouse(*panel, QEvent::MouseButtonPress, at, button, button);
        mouse(*panel, QEvent::MouseMove, at + QPoint(-20, 0), Qt::NoButton, button);
        mouse(*panel, QEvent::MouseButtonRelease, at + QPoint(-20, 0), button, Qt::NoButton);
        EXPECT_EQ(panel->geometry(), QRect(80, 100, 180, 210));
    }

    QWidget &caption = *strip(*panel, "FEkipCaptionPanel");
    mouse(caption, QEvent::MouseButtonPress, QPoint(40, 5), Qt::RightButton, Qt::RightButton);
    mouse(caption, QEvent::MouseMove, QPoint(70, 25), Qt::NoButton, Qt::RightButton);
    mouse(caption, QEvent::MouseButtonRelease, QPoint(70, 25), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(panel->pos(), QPoint(110, 120));

    mouse(*panel, QEvent::MouseMove, QPoint(5, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panel->cursor().shape(), Qt::SizeHorCursor);
    TVexaEkipDetay5 detail(db(), host.get());
    detail.show();
    mouse(detail, QEvent::MouseMove, QPoint(5, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(detail.cursor().shape(), Qt::ArrowCursor);
    mouse(detail, QEvent::MouseMove, QPoint(2, 100), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(detail.cursor().shape(), Qt::SizeHorCursor);
}

// A row at top 0 is not added; a row shows its bold label and the bound
// value; the grid is docked only once asked, and its rows take the text
// colour.
TEST_P(BoardPanels, TheDetailPanelAddsRowsAndDocksItsGrid)
{
    TVexaEkipDetay5 detail(db(), host.get());
    EXPECT_EQ(detail.size(), QSize(300, 150));
    EXPECT_FALSE(detail.EkipMasDet());
    detail.EkipDetayEkle(0, u"FIRMA"_s, u"Firma :"_s);
    EXPECT_FALSE(detail.findChild<QLabel *>(u"lblFIRMA"_s));
    detail.EkipDetayEkle(30, u"FIRMA"_s, u"Firma :"_s);
    detail.EkipDetayEkle(48, u"SEMT"_s, u"Semt :"_s);
    const QLabel *label = detail.findChild<QLabel *>(u"lblFIRMA"_s);
    const QLabel *value = detail.findChild<QLabel *>(u"dblblFIRMA"_s);
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->geometry().topLeft(), QPoint(5, 30));
    EXPECT_EQ(label->width(), 70);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(value->pos(), QPoint(80, 30));
    detail.DataSet().setSql(u"SELECT 'Zeta Makina' AS FIRMA, 'Kadıköy' AS SEMT"_s);
    detail.DataSet().open();
    EXPECT_EQ(value->text(), u"Zeta Makina"_s);
    detail.setEkipYaziRenk(255);
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    EXPECT_GT(detail.EkipGrid()->x(), detail.width());
    detail.setEkipMasDet(true);
    EXPECT_TRUE(detail.EkipMasDet());
    EXPECT_EQ(detail.EkipGrid()->height(), 150 - 48 - 20 - 3 - 10);
    EXPECT_EQ(detail.EkipGrid()->geometry().bottom(), 150 - 3 - 1);
    host->show();
    detail.show();
    detail.resize(300, 250);
    EXPECT_EQ(detail.EkipGrid()->geometry().bottom(), 250 - 3 - 1);
}

VEXA_INSTANTIATE_BACKENDS(BoardPanels);

} // namespace
