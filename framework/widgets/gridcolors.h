#pragma once

#include <QColor>
#include <QPalette>

class QColorDialog;
class QTableView;
class QTableWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class DataGrid;
class GridLevel;

/// The session's grid colours: cell background (`IcerikRengi`; a gradient
/// from that colour to itself is a plain background), fixed cells such as headers (`GridSabitRengi`) and the text
/// of titles and cells (`YaziRengi`). An invalid colour leaves the view's own.
struct GridColors
{
    QColor background;
    QColor fixed;
    QColor text;

    /// All three colours, for a data grid.
    static GridColors ofDataGrid(const core::Session &session);
    /// Background and fixed cells only, for a string grid.
    static GridColors ofStringGrid(const core::Session &session);

    bool isEmpty() const { return !background.isValid() && !fixed.isValid() && !text.isValid(); }
    /// `palette` with the colours set: Base for cells, Button for headers
    /// and other fixed cells, Text and ButtonText for their text.
    QPalette applied(QPalette palette) const;
};

/// Gives a grid the session's grid colours; a null grid does nothing. The
/// widget variants set the palette (a view's headers inherit it, as do
/// views a DataGrid builds later); the level variant keeps the colours on
/// the level, and the DataGrid showing it paints that level's view with them.
void GridRenkAyarla(const core::Session &session, QTableView *grid);
void GridRenkAyarla(const core::Session &session, DataGrid *grid);
void GridRenkAyarla(const core::Session &session, GridLevel *grid);
/// The same for a string grid, without the text colours.
void StringGridRenkAyarla(const core::Session &session, QTableWidget *grid);

/// Makes OzelRenk1 … OzelRenk8 the first eight custom colours of the colour
/// dialog, in this order; a null dialog does nothing. Qt keeps custom
/// colours for the whole program, so every later colour dialog offers them.
void RenkListesiDoldur(const core::Session &session, QColorDialog *dialog);

} // namespace vexa::framework
