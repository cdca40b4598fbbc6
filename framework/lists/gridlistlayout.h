#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class GridLevel;

/// What a list builder hands back to the form that runs the list: the
/// design's title and the SELECT column list (empty: select "*").
struct ListSetup
{
    QString title;
    QString columnList;
};

/// The plain data grid's list (nullptr: only the outputs): the grid takes the
/// session's grid colours, the design's columns are added after its own with
/// bold 9-point titles, and summed columns carry the sum mark "X" for the
/// grid report (a plain grid has no footer); a "_LOG" code gives the history
/// list of its table.
ListSetup GridListeAyarla(core::Session &session, GridLevel *grid, const QString &code);

/// The grid view's list: each view given may be edited, added to and
/// deleted from without confirmation, with auto-edit and a row indicator;
/// the columns go into `table` when it is given, else into `banded`; summed
/// columns get footer and group-footer sums in the design's format, "T"
/// columns show rich text. A design without columns gives the dictionary's
/// columns of the table.
ListSetup CxGridListeAyarla(core::Session &session, GridLevel *table, GridLevel *banded, const QString &code);

/// The first column bound to `field` exactly, -1 when none.
int GridKolonBul(const GridLevel &grid, const QString &field);
/// The same, comparing upper-cased names.
int CxGridKolonBul(const GridLevel &view, const QString &field);
/// The same as GridKolonBul for a banded view.
int CxBandedKolonBul(const GridLevel &view, const QString &field);
/// Removes every column of the view.
void CxGridKolonSil(GridLevel &view);

} // namespace vexa::framework
