#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::edocuments {

/// The rows an import writes, as the window's grid holds them without its
/// indicator column: a field name per column and the data rows, every cell
/// text. At least one column and one data row always stand.
class ImportGrid
{
public:
    ImportGrid();

    int columnCount() const { return int(m_fields.size()); }
    int rowCount() const { return int(m_rows.size()); }
    const QStringList &fieldNames() const { return m_fields; }
    QString fieldName(int column) const { return m_fields.value(column); }
    void setFieldName(int column, const QString &field);
    /// The first column named `field` (exactly), or -1.
    int columnOf(const QString &field) const;
    QString cell(int row, int column) const { return m_rows.value(row).value(column); }
    void setCell(int row, int column, const QString &text);
    const QStringList &row(int row) const { return m_rows[row]; }

    /// One empty column over one empty row.
    void reset();
    /// One column per field, in order, over one empty row (a template).
    void setColumns(const QStringList &fields);
    /// Tab-separated lines (the clipboard's text of copied cells) replace
    /// the rows: one column more than the first line has tabs, the field
    /// names of the columns that remain kept; a line that holds nothing but
    /// tabs and blanks is skipped. False for a text without lines, which
    /// changes nothing.
    bool paste(const QString &text);
    /// An empty last column.
    void addColumn();
    /// Removes the column; the last one stays.
    void removeColumn(int column);
    /// Every data cell of the column becomes `text`.
    void fillColumn(int column, const QString &text);

private:
    void resize(int columns);

    QStringList m_fields;
    QList<QStringList> m_rows;
};

} // namespace vexa::edocuments
