/*
 * Gives the list window and the item card of the portfolio what they share: the menu right per
 * family, the closing action and the read-only grid over an in-memory dataset.
 */
#include "treasury/cheques/portfoliowindows.h"

#include "framework/forms/formtoolbar.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QSize>
#include <QToolBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

QString portfolioCardRight(PortfolioFamily family)
{
    return family == PortfolioFamily::Cheque ? u"M_CEK_KART"_s : u"M_SEN_KART"_s;
}

QAction *addPortfolioExitButton(QToolBar *bar, const core::Session &session, QWidget *window)
{
    QAction *exit = framework::addFormButton(bar, session, "btnCikis", u"Çıkış"_s, 0, QSize(96, 47));
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    exit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // WidgetWithChildrenShortcut works from the widgets that hold the action. On the toolbar
    // alone, Esc would answer only while the focus is inside the toolbar.
    window->addAction(exit);
    QObject::connect(exit, &QAction::triggered, window, &QWidget::close);
    return exit;
}

void layOutReadOnlyRows(core::Session &session, platform::MemoryDataset &rows, framework::GridLevel &level,
                        const QString &layout)
{
    framework::FormatAyarlaUni(rows, session);
    level.clearColumns();
    framework::CxGridListeAyarla(session, &level, nullptr, layout);
    // The flag is set last, on the columns that stand after the layout call.
    for (int c = 0; c < level.columnCount(); ++c)
        level.column(c).readOnly = true;
}

} // namespace vexa::treasury
