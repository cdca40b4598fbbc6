/*
 * Writes form positions to the database and reads them back onto widgets, first for a form
 * standing by itself and then for one inside an MDI sub-window.
 */
#include "framework/desktop/formpositions.h"

#include "core/windows/formposition.h"
#include "tests/core/sessiontest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using namespace vexa;

namespace {

class DesktopFormPositions : public vexa::testing::SessionTest
{
};

TEST_P(DesktopFormPositions, AFormTakesBackThePositionItWasClosedWith)
{
    // Expected positions are offsets from the first screen, so the test holds wherever that screen
    // starts.
    const QList<QRect> screens = framework::screenGeometries();
    ASSERT_FALSE(screens.isEmpty());
    const QRect primary = screens.first();

    QWidget form;
    form.setObjectName(QStringLiteral("fCariKart_2"));
    form.move(primary.topLeft() + QPoint(40, 30));
    form.resize(320, 240);
    // With nothing stored the call returns false and must leave the form where it is.
    EXPECT_FALSE(framework::FormPozisyonOku(session(), form, QString()));
    EXPECT_EQ(form.pos(), primary.topLeft() + QPoint(40, 30));

    framework::FormPozisyonYaz(session(), form.objectName(), QString(), primary.top() + 60, primary.left() + 70, 330,
                               250);
    QWidget other;
    other.setObjectName(QStringLiteral("fCariKart"));
    // Written under "fCariKart_2" and found under "fCariKart": the number at the end is not part
    // of the key.
    EXPECT_TRUE(framework::FormPozisyonOku(session(), other, QString()));
    EXPECT_EQ(other.pos(), primary.topLeft() + QPoint(70, 60));
    EXPECT_EQ(other.size(), QSize(330, 250));

    // Stored off every screen, it comes back 200 pixels before the edge.
    framework::FormPozisyonYaz(session(), form.objectName(), QString(), primary.top() + 10, primary.right() + 5000,
                               330, 250);
    EXPECT_TRUE(framework::FormPozisyonOku(session(), other, QString()));
    // On a screen starting at 0 and 1920 wide the form lands at 1720; the top, being on the
    // screen, is kept.
    EXPECT_EQ(other.pos(), QPoint(primary.left() + primary.width() - 200, primary.top() + 10));
}

TEST_P(DesktopFormPositions, AFormInASubWindowMovesItsSubWindow)
{
    // Top comes before left, so 15 and 25 turn into the point (25, 15).
    core::writeFormPosition(session(), QStringLiteral("fStok"), QString(), {15, 25, 300, 200}, {});
    QMdiArea area;
    area.resize(800, 600);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("fStok"));
    QMdiSubWindow *sub = area.addSubWindow(form);
    EXPECT_TRUE(framework::FormPozisyonOku(session(), *form, QString()));
    EXPECT_EQ(sub->pos(), QPoint(25, 15));
    EXPECT_EQ(sub->size(), QSize(300, 200));
}

VEXA_INSTANTIATE_BACKENDS(DesktopFormPositions);

} // namespace
