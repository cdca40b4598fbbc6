#pragma once

#include <QString>

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::framework {

class GridLevel;

/// The report of a plain data grid, laid out without a window: a title,
/// the visible columns' titles, one row per record of the grid's dataset,
/// the sums of the numeric columns that carry the sum mark "X", the count
/// "Listelenen kayıt sayısı : n" and `footer` at the foot of every page.
/// Columns step by their width plus 5; a portrait page turns to landscape
/// when they pass its printable width. Throws Abort (silently) when the
/// grid's dataset is closed.
platform::report::PageModel gridReportPages(const GridLevel &grid, const QString &title, const QString &footer);

/// The same for a grid view: its rows in the order the grid shows them
/// (grouped rows group by group), numeric columns right-aligned, and under
/// each numeric column with a footer summary the footer's text as the grid
/// shows it. The report is named after the title.
platform::report::PageModel cxGridReportPages(const GridLevel &view, const QString &title, const QString &footer);

/// Shows the plain data grid's report in the preview, modally.
void PrintGridReport(const GridLevel &grid, const QString &title, const QString &footer);

/// Shows the grid view's report in a preview of its own, not modal.
void PrintCxGridReport(const GridLevel &view, const QString &title, const QString &footer);

} // namespace vexa::framework
