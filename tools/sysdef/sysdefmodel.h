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
/// system-definition file; a `table ... file` is both.
struct TableDef
{
    SourceLocation where;
    QString name;
    QString caption;
    bool inDictionary = false;
    bool inFile = false;
    bool log = false;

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

/// One data row of a file table. A null QVariant is NULL, anything else the
/// source text of the value, converted by the column's type when written.
struct DataRow
{
    SourceLocation where;
    QString table;
    QStringList columns;
    QList<SourceLocation> columnWhere;
    QList<QVariant> values;
};

/// Everything the sources say, in source order.
struct SysdefModel
{
    QList<TableDef> tables;
    QList<DataRow> rows;

    /// The table of the firms' dictionary with this name, or nullptr.
    const TableDef *dictionaryTable(const QString &tableName) const
    {
        for (const TableDef &t : tables)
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
