/*
 * Keeps a rectangular grid of text: one list of field names and a list of rows, each row as long
 * as the names. Every change of width alters both together, and at least one column and one row
 * remain, so the setters need only check their indexes against the two counts. A paste replaces
 * the rows but keeps the names of surviving columns.
 */
#include "edocuments/excelimport/importgrid.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

ImportGrid::ImportGrid()
{
    reset();
}

void ImportGrid::setFieldName(int column, const QString &field)
{
    if (column >= 0 && column < columnCount())
        m_fields[column] = field;
}

int ImportGrid::columnOf(const QString &field) const
{
    return int(m_fields.indexOf(field));
}

void ImportGrid::setCell(int row, int column, const QString &text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        m_rows[row][column] = text;
}

void ImportGrid::reset()
{
    setColumns({QString()});
}

void ImportGrid::setColumns(const QStringList &fields)
{
    m_fields = fields.isEmpty() ? QStringList{QString()} : fields;
    m_rows = {QStringList(m_fields.size())};
}

bool ImportGrid::paste(const QString &text)
{
    // Text "a\tb\n" splits into "a\tb" and an empty last piece, which is dropped. Empty text
    // leaves no lines at all, so the grid is returned untouched.
    QStringList lines = text.split(u'\n');
    // A copied range ends with a line break, which starts no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    // Windows line breaks leave a carriage return that would otherwise end up in the last cell.
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);

    m_rows.clear();
    // Two tabs in the first line give three columns. The rows are already cleared, so only the
    // names are cut or extended here.
    resize(int(lines.first().count(u'\t')) + 1);
    for (const QString &line : std::as_const(lines)) {
        if (QString(line).remove(u'\t').trimmed().isEmpty())
            continue;
        QStringList cells = line.split(u'\t');
        // Pads a short line with empty cells and cuts a long one, keeping the grid rectangular.
        cells.resize(columnCount());
        m_rows.append(cells);
    }
    if (m_rows.isEmpty())
        m_rows.append(QStringList(columnCount()));
    return true;
}

void ImportGrid::addColumn()
{
    resize(columnCount() + 1);
}

void ImportGrid::removeColumn(int column)
{
    if (columnCount() <= 1 || column < 0 || column >= columnCount())
        return;
    m_fields.removeAt(column);
    for (QStringList &cells : m_rows)
        cells.removeAt(column);
}

void ImportGrid::fillColumn(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    for (QStringList &cells : m_rows)
        cells[column] = text;
}

void ImportGrid::resize(int columns)
{
    m_fields.resize(columns);
    for (QStringList &cells : m_rows)
        cells.resize(columns);
}

} // namespace vexa::edocuments
