/*
 * Reads grid colours from the session's skin and hands them to the different kinds of grid.
 * Widgets get them as a palette made by applied(), while a GridLevel receives the colour set
 * itself. The last function serves colour choice instead, filling the colour dialog's custom slots
 * from the skin's list.
 */
#include "framework/widgets/gridcolors.h"

#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"

#include <QColorDialog>
#include <QTableView>
#include <QTableWidget>

namespace vexa::framework {

GridColors GridColors::ofDataGrid(const core::Session &session)
{
    const Skin &skin = session.slot<Skin>();
    return GridColors{toQColor(skin.IcerikRengi), toQColor(skin.GridSabitRengi), toQColor(skin.YaziRengi)};
}

GridColors GridColors::ofStringGrid(const core::Session &session)
{
    const Skin &skin = session.slot<Skin>();
    // The invalid text colour makes applied() skip both text roles, so a string grid keeps its
    // own.
    return GridColors{toQColor(skin.IcerikRengi), toQColor(skin.GridSabitRengi), QColor()};
}

// Works on its own copy of the palette; roles without a valid colour come back unchanged.
QPalette GridColors::applied(QPalette palette) const
{
    if (background.isValid())
        palette.setColor(QPalette::Base, background);
    if (fixed.isValid())
        palette.setColor(QPalette::Button, fixed);
    if (text.isValid()) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    return palette;
}

void GridRenkAyarla(const core::Session &session, QTableView *grid)
{
    // Starting from the grid's present palette keeps the roles that the session does not set.
    if (grid)
        grid->setPalette(GridColors::ofDataGrid(session).applied(grid->palette()));
}

void GridRenkAyarla(const core::Session &session, DataGrid *grid)
{
    if (grid)
        grid->setPalette(GridColors::ofDataGrid(session).applied(grid->palette()));
}

void GridRenkAyarla(const core::Session &session, GridLevel *grid)
{
    if (grid)
        grid->setColors(GridColors::ofDataGrid(session));
}

void StringGridRenkAyarla(const core::Session &session, QTableWidget *grid)
{
    if (grid)
        grid->setPalette(GridColors::ofStringGrid(session).applied(grid->palette()));
}

void RenkListesiDoldur(const core::Session &session, QColorDialog *dialog)
{
    if (!dialog)
        return;
    // Passing a Skin alone selects another overload, so this is not a recursive call.
    const QList<WindowsColor> colours = RenkListesiDoldur(session.slot<Skin>());
    // setCustomColor is static: the dialog itself is not touched, and the list's order decides the
    // slot, entry 0 going to slot 0.
    for (int i = 0; i < int(colours.size()); ++i)
        QColorDialog::setCustomColor(i, toQColor(colours[i]));
}

} // namespace vexa::framework
