/*
 * Keeps a sheet's filled cells in one vector sorted by row, then column, so that appending in
 * order is cheap and a look-up is a binary search. Also turns cell addresses into places and dates
 * into serial days.
 */
#include "printing/excel/workbookcells.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace vexa::printing {

namespace {

// The spreadsheet's last row and column.
constexpr int LastRow = 1048576;
constexpr int LastColumn = 16384;

char16_t codeUnit(QChar c)
{
    return c.unicode();
}

// Goes through unsigned char so that a byte above 127 does not become a negative value.
char16_t codeUnit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

template<class Text>
CellPlace addressPlace(const Text &address)
{
    // Gives 0 past the end, which stops each scan below.
    const auto at = [&](std::size_t i) -> char16_t { return i < std::size_t(address.size()) ? codeUnit(address[i]) : 0; };
    std::size_t i = 0;
    if (at(i) == u'$')
        ++i;
    int column = 0;
    const std::size_t lettersFrom = i;
    // Letters are digits in base 26 from 1 to 26: "AB" is 1 * 26 + 2 = 28.
    for (char16_t c; (c = at(i)) && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')); ++i)
        column = column * 26 + ((c | 0x20) - u'a' + 1);
    const std::size_t letters = i - lettersFrom;
    if (at(i) == u'$')
        ++i;
    int row = 0;
    const std::size_t digitsFrom = i;
    // Stops once the row passes LastRow, before the int can overflow; the check below then refuses
    // the address.
    for (char16_t c; (c = at(i)) >= u'0' && c <= u'9' && row <= LastRow; ++i)
        row = row * 10 + (c - u'0');
    if (letters < 1 || letters > 3 || i == digitsFrom || i != std::size_t(address.size()) || column > LastColumn
        || row < 1 || row > LastRow)
        return {};
    return {row, column};
}

} // namespace

void WorkbookCells::add(int row, int column, WorkbookCell cell)
{
    if (cell.kind == WorkbookCell::Kind::Empty || row < 1 || column < 1)
        return;
    const auto before = [](const Entry &e, std::pair<int, int> place) {
        return std::pair(e.row, e.column) < place;
    };
    m_columns = std::max(m_columns, column);
    if (m_cells.empty() || before(m_cells.back(), {row, column})) {
        m_cells.push_back({row, column, std::move(cell)});
        return;
    }
    // Never the end here, as the last cell is not before this place.
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(row, column), before);
    if (at->row != row || at->column != column)
        m_cells.insert(at, {row, column, std::move(cell)});
}

int WorkbookCells::rowCount() const
{
    // The last cell in the order has the highest row.
    return m_cells.empty() ? 0 : m_cells.back().row;
}

int WorkbookCells::columnCount() const
{
    return m_columns;
}

WorkbookCell WorkbookCells::cell(int row, int column) const
{
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(row, column),
                                     [](const Entry &e, std::pair<int, int> place) {
                                         return std::pair(e.row, e.column) < place;
                                     });
    if (at == m_cells.end() || at->row != row || at->column != column)
        return {};
    return at->cell;
}

double serialDay(const QDate &date, const QTime &time)
{
    // 01.03.1900 is 61 days on and stays 61; 28.02.1900 is 60 and becomes 59.
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (days < 61)
        --days;
    return double(days) + time.msecsSinceStartOfDay() / 86400000.0;
}

CellPlace cellPlace(QStringView address)
{
    return addressPlace(address);
}

CellPlace cellPlace(std::string_view address)
{
    return addressPlace(address);
}

} // namespace vexa::printing
