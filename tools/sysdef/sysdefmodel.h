#pragma once

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vexa::tools {

/// A place in a source file, for error messages ("file:line").
struct SourceLocation
{
    QString file;
    int line = 0;

    QString text() const { return line > 0 ? file + QLatin1Char(':') + QString::number(line) : file; }
    /// How a message at `here` names this earlier place: the line alone in
    /// the same file, else file and line.
    QString textFrom(const SourceLocation &here) const
    {
        return here.file == file ? QStringLiteral("line %1").arg(line) : text();
    }
};

/// One column line of a table block: a YSAHA row.
struct ColumnDef
{
    SourceLocation where;
    QString name;
    QChar type;
    int size = 0;
    bool notNull = false;
    QString caption;
    /// PDOSYA, PSAHA, DSART and the flags AUTOINC, RAPOR, FORM, LISTE.
    QMap<QString, QString> attributes;
};

/// One column of a key or index: `order` is the IORDER letter, "A"
/// ascending, "D" descending, "I" included.
struct KeyColumn
{
    QString name;
    QChar order;
};

/// One key or index line of a table block: a YIND row with its YINDFIELD rows.
struct KeyDef
{
    enum class Kind { Primary, Unique, Index, Described };

    SourceLocation where;
    Kind kind = Kind::Index;
    QString name;
    QString caption;
    /// For a described-only key: whether it is described as unique.
    bool unique = false;
    QList<KeyColumn> columns;
};

/// A table block. A `table` is a table of the firms' dictionary (YDOSYAL,
/// YSAHA, YIND, YINDFIELD rows); a `filetable` exists only in the
/// system-definition file; a `table ... file` is both. The columns and keys
/// of later `extend table` blocks are part of it.
struct TableDef
{
    SourceLocation where;
    QString name;
    QString caption;
    bool inDictionary = false;
    bool inFile = false;
    bool log = false;
    /// `rowtype`: the build generates the table's C++ row type (RowTypeSource).
    bool rowType = false;

    /// True when both tables would stand in one database.
    bool sharesDatabaseWith(const TableDef &other) const
    {
        return (inDictionary && other.inDictionary) || (inFile && other.inFile);
    }
    /// PRJKOD, DPAR, DSART, LOBJ, FOBJ, RLTNDOSYA of the YDOSYAL row.
    QMap<QString, QString> attributes;
    QList<ColumnDef> columns;
    QList<KeyDef> keys;

    const ColumnDef *column(const QString &columnName) const
    {
        for (const ColumnDef &c : columns)
            if (c.name == columnName)
                return &c;
        return nullptr;
    }
};

/// A table that a subsystem not yet in the sources will define, with the
/// columns that the sources already refer to (`declare table`).
struct TableDeclaration
{
    SourceLocation where;
    QString name;
    QStringList columns;
};

/// The columns a list's statement gives beside those of the list's table
/// (`declare list`): a form whose statement joins figures to its table lets
/// its list design show them.
struct ListDeclaration
{
    SourceLocation where;
    QString code;
    QStringList columns;
};

/// One data row of a file table. A null QVariant is NULL, anything else the
/// source text of the value, converted by the column's type when written.
struct DataRow
{
    /// How the source writes the row: a line of a `rows` table, a `row`
    /// block, or a line of a screen, design or menu block, whose keys the
    /// compiler numbers.
    enum class Form { Tabular, Block, Numbered };

    SourceLocation where;
    QString table;
    Form form = Form::Block;
    QStringList columns;
    /// Where each column is named: the column line of a `rows` table, else
    /// the line that gives the value.
    QList<SourceLocation> columnWhere;
    QList<QVariant> values;

    /// The value of `column`, NULL when the row does not give it.
    QVariant value(const QString &column) const
    {
        const qsizetype i = columns.indexOf(column);
        return i < 0 ? QVariant() : values.at(i);
    }
    QString text(const QString &column) const { return value(column).toString(); }
    /// The line that gives the value of `column`, else where the row starts.
    SourceLocation whereOf(const QString &column) const
    {
        const qsizetype i = columns.indexOf(column);
        return i < 0 || form == Form::Tabular ? where : columnWhere.at(i);
    }
    /// Gives `column` its value, replacing one the row already has.
    void set(const QString &column, const QVariant &value, const SourceLocation &at)
    {
        const qsizetype i = columns.indexOf(column);
        if (i >= 0) {
            values[i] = value;
            columnWhere[i] = at;
            return;
        }
        columns << column;
        values << value;
        columnWhere << at;
    }
};

/// Everything the sources say, in source order.
struct SysdefModel
{
    QList<TableDef> tables;
    QList<TableDeclaration> declarations;
    QList<ListDeclaration> listDeclarations;
    QList<DataRow> rows;

    /// The table of the firms' dictionary with this name, or nullptr.
    const TableDef *dictionaryTable(const QString &tableName) const
    {
        for (const TableDef &t : tables)
            if (t.inDictionary && t.name == tableName)
                return &t;
        return nullptr;
    }
    TableDef *dictionaryTable(const QString &tableName)
    {
        for (TableDef &t : tables)
            if (t.inDictionary && t.name == tableName)
                return &t;
        return nullptr;
    }
    /// The table of the system-definition file with this name, or nullptr.
    const TableDef *fileTable(const QString &tableName) const
    {
        for (const TableDef &t : tables)
            if (t.inFile && t.name == tableName)
                return &t;
        return nullptr;
    }
};

} // namespace vexa::tools
