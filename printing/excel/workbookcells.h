#pragma once

#include "printing/excel/workbookreader.h"

#include <string_view>
#include <vector>

class QDate;
class QTime;

namespace vexa::printing {

/// The cells of a sheet held in memory in row and column order: what the
/// workbook readers fill, and a sheet a test can lay out by hand.
class WorkbookCells : public WorkbookReader
{
public:
    /// Puts `cell` at `row` and `column` (1-based). An empty cell is left
    /// out; a second cell at a place already filled is ignored. Cells come
    /// cheapest in row and column order, as a workbook stores them.
    void add(int row, int column, WorkbookCell cell);

    int rowCount() const override;
    int columnCount() const override;
    WorkbookCell cell(int row, int column) const override;
    using WorkbookReader::cell;

private:
    struct Entry
    {
        int row;
        int column;
        WorkbookCell cell;
    };
    std::vector<Entry> m_cells;
    int m_columns = 0;
};

/// The serial day of `date` at `time` as the spreadsheet counts days (the
/// 1900 date system, which holds a 29.02.1900: days before March 1900 are
/// one less).
double serialDay(const QDate &date, const QTime &time);

/// The row and column of a cell address ("B7", "$B$7", "b7"; "AA" is
/// column 27); both 0 for a text that is no address.
struct CellPlace
{
    int row = 0;
    int column = 0;
};
CellPlace cellPlace(QStringView address);
CellPlace cellPlace(std::string_view address);

} // namespace vexa::printing
