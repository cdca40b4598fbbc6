#include "tools/sysdef/sysdefcompiler.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "shell/schema/schemaversion.h"
#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sourceparser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <filesystem>
#include <memory>

namespace vexa::tools {

using platform::Database;
using platform::Query;

namespace {

const QString VersionColumn = QStringLiteral("VERSNO");
const QString ProductColumn = QStringLiteral("URUNKODU");

/// The dictionary tables whose rows the compiler writes from the table
/// blocks, with the columns it fills.
struct GeneratedTable
{
    QString name;
    QStringList columns;
};

const QList<GeneratedTable> &generatedTables()
{
    static const QList<GeneratedTable> tables{
        {QStringLiteral("YDOSYAL"),
         {QStringLiteral("PRJKOD"), QStringLiteral("DOSYA"), QStringLiteral("ADI"), QStringLiteral("DPAR"),
          QStringLiteral("DSART"), QStringLiteral("LOBJ"), QStringLiteral("FOBJ"), QStringLiteral("LOGDOSYA"),
          QStringLiteral("RLTNDOSYA")}},
        {QStringLiteral("YSAHA"),
         {QStringLiteral("DOSYA"), QStringLiteral("SIRA"), QStringLiteral("SADI"), QStringLiteral("SACIK"),
          QStringLiteral("TIP"), QStringLiteral("BOY"), QStringLiteral("NOTNULL"), QStringLiteral("PDOSYA"),
          QStringLiteral("PSAHA"), QStringLiteral("DSART"), QStringLiteral("AUTOINC"), QStringLiteral("RAPOR"),
          QStringLiteral("FORM"), QStringLiteral("LISTE")}},
        {QStringLiteral("YIND"),
         {QStringLiteral("PRJKOD"), QStringLiteral("IKOD"), QStringLiteral("IADI"), QStringLiteral("DOSYA"),
          QStringLiteral("PK"), QStringLiteral("FK"), QStringLiteral("IUNIQUE")}},
        {QStringLiteral("YINDFIELD"),
         {QStringLiteral("INDFLDNO"), QStringLiteral("PRJKOD"), QStringLiteral("IKOD"), QStringLiteral("ALANADI"),
          QStringLiteral("IORDER"), QStringLiteral("DOSYA")}},
    };
    return tables;
}

bool isGenerated(const QString &table)
{
    for (const GeneratedTable &g : generatedTables())
        if (g.name == table)
            return true;
    return false;
}

/// Texts the source leaves out are written empty, not NULL.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString flag(bool on, const char *yes, const char *no)
{
    return QLatin1String(on ? yes : no);
}

QString insertSql(const QString &table, const QStringList &columns)
{
    QStringList names;
    QStringList placeholders;
    for (const QString &c : columns) {
        names << platform::SqlDialect::identifier(c);
        placeholders << QLatin1Char(':') + c;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

/// Inserts rows of one table with one prepared statement.
class RowWriter
{
public:
    RowWriter(Database &db, const QString &table, const QStringList &columns)
        : m_columns(columns + QStringList{VersionColumn, ProductColumn})
        , m_query(db, insertSql(table, m_columns))
    {
    }

    void write(const QList<QVariant> &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bind(m_columns.at(i), values.at(i));
        m_query.bind(VersionColumn, QString::fromLatin1(shell::SchemaVersion));
        m_query.bind(ProductColumn, QString::fromLatin1(shell::ProductCode));
        m_query.exec();
    }

private:
    QStringList m_columns;
    Query m_query;
};

/// The file's own column types: plain SQLite types, without the Turkish
/// collation of a firm's columns, so that any SQLite tool can read the file.
QString fileColumnType(QChar type, int size)
{
    switch (type.unicode()) {
    case 'V': return QStringLiteral("VARCHAR(%1)").arg(size);
    case 'C': return QStringLiteral("CHAR(%1)").arg(size);
    case 'T': return QStringLiteral("TEXT");
    case 'F': return QStringLiteral("REAL");
    case 'D': return QStringLiteral("TIMESTAMP");
    case 'R': return QStringLiteral("BLOB");
    default: return QStringLiteral("INTEGER");
    }
}

QString createTableSql(const TableDef &table)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns)
        parts << platform::SqlDialect::identifier(c.name) + QLatin1Char(' ') + fileColumnType(c.type, c.size)
                     + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    parts << VersionColumn + QLatin1Char(' ') + fileColumnType(QLatin1Char('V'), 15);
    parts << ProductColumn + QLatin1Char(' ') + fileColumnType(QLatin1Char('V'), 15);
    // The file's keys catch duplicate rows at build time; its plain indexes
    // would only slow the build of a file read once per upgrade.
    for (const KeyDef &key : table.keys) {
        if (key.kind != KeyDef::Kind::Primary && key.kind != KeyDef::Kind::Unique)
            continue;
        QStringList columns;
        for (const KeyColumn &kc : key.columns)
            columns << platform::SqlDialect::identifier(kc.name);
        parts << QStringLiteral("CONSTRAINT %1 %2 (%3)")
                     .arg(key.name, key.kind == KeyDef::Kind::Primary ? QStringLiteral("PRIMARY KEY")
                                                                     : QStringLiteral("UNIQUE"),
                          columns.join(QLatin1Char(',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QLatin1Char(',')));
}

QVariant converted(const ColumnDef &column, const QVariant &source, const SourceLocation &where)
{
    if (source.isNull())
        return source;
    const QString text = source.toString();
    const auto fail = [&](const QString &what) -> QVariant {
        throw CompileError(where, QStringLiteral("value '%1' of column %2 is not %3").arg(text, column.name, what));
    };
    switch (column.type.unicode()) {
    case 'V':
    case 'C':
    case 'T': return text;
    default: break;
    }
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    switch (column.type.unicode()) {
    case 'I': {
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : fail(QStringLiteral("a whole number"));
    }
    case 'F': {
        const double d = QLocale::c().toDouble(text, &ok);
        return ok ? QVariant(d) : fail(QStringLiteral("a number"));
    }
    case 'B':
        if (text == QLatin1String("0") || text == QLatin1String("1"))
            return text.toInt();
        return fail(QStringLiteral("0 or 1"));
    case 'D': {
        const QDateTime dt = Query::toDateTime(text);
        return dt.isValid() ? QVariant(dt) : fail(QStringLiteral("a date (yyyy-MM-dd or yyyy-MM-dd HH:mm:ss)"));
    }
    default: return fail(QStringLiteral("empty; binary columns take no source value"));
    }
}

class FileWriter
{
public:
    FileWriter(const SysdefModel &model, Database &db)
        : m_model(model)
        , m_db(db)
    {
    }

    void run()
    {
        for (const TableDef &table : m_model.tables) {
            if (!table.inFile)
                continue;
            m_db.exec(createTableSql(table));
        }
        writeDictionary();
        writeRows();
    }

private:
    void writeDictionary()
    {
        const QList<GeneratedTable> &g = generatedTables();
        RowWriter tables(m_db, g.at(0).name, g.at(0).columns);
        RowWriter columns(m_db, g.at(1).name, g.at(1).columns);
        RowWriter keys(m_db, g.at(2).name, g.at(2).columns);
        RowWriter keyColumns(m_db, g.at(3).name, g.at(3).columns);
        for (const TableDef &t : m_model.tables) {
            if (!t.inDictionary)
                continue;
            const auto tableAttribute = [&t](const char *name) { return orEmpty(t.attributes.value(QLatin1String(name))); };
            const QString project = tableAttribute("PRJKOD");
            tables.write({project, t.name, orEmpty(t.caption), tableAttribute("DPAR"), tableAttribute("DSART"),
                          tableAttribute("LOBJ"), tableAttribute("FOBJ"), flag(t.log, "E", "H"),
                          tableAttribute("RLTNDOSYA")});
            int sira = 0;
            for (const ColumnDef &c : t.columns) {
                const auto attribute = [&c](const char *name, const char *fallback) {
                    return orEmpty(c.attributes.value(QLatin1String(name), QLatin1String(fallback)));
                };
                columns.write({t.name, ++sira, c.name, orEmpty(c.caption), QString(c.type), c.size, flag(c.notNull, "E", "H"),
                               attribute("PDOSYA", ""), attribute("PSAHA", ""), attribute("DSART", ""),
                               attribute("AUTOINC", "H"), attribute("RAPOR", "E"), attribute("FORM", "E"),
                               attribute("LISTE", "E")});
            }
            for (const KeyDef &k : t.keys) {
                const bool primary = k.kind == KeyDef::Kind::Primary;
                const bool created = k.kind != KeyDef::Kind::Described;
                keys.write({project, k.name, orEmpty(k.caption), t.name, flag(primary, "T", "F"), flag(created, "T", "F"),
                            flag(k.unique, "T", "F")});
                double position = 0;
                for (const KeyColumn &kc : k.columns)
                    keyColumns.write({++position, project, k.name, kc.name, QString(kc.order), t.name});
            }
        }
    }

    void writeRows()
    {
        // Consecutive rows of one block share their statement.
        std::unique_ptr<RowWriter> writer;
        const DataRow *previous = nullptr;
        for (const DataRow &row : m_model.rows) {
            const TableDef *table = m_model.fileTable(row.table);
            QList<QVariant> values;
            for (qsizetype i = 0; i < row.columns.size(); ++i)
                values << converted(*table->column(row.columns.at(i)), row.values.at(i), row.where);
            if (!previous || previous->table != row.table || previous->columns != row.columns)
                writer = std::make_unique<RowWriter>(m_db, table->name, row.columns);
            previous = &row;
            try {
                writer->write(values);
            } catch (const platform::DbError &e) {
                throw CompileError(row.where, QStringLiteral("row of %1 rejected: %2").arg(row.table, e.text()));
            }
        }
    }

    const SysdefModel &m_model;
    Database &m_db;
};

void checkModel(const SysdefModel &model)
{
    for (const GeneratedTable &g : generatedTables()) {
        const TableDef *table = model.dictionaryTable(g.name);
        if (!table || !table->inFile)
            throw CompileError({QStringLiteral("sysdef"), 0},
                               QStringLiteral("table %1 must be defined with 'table %1 ... file'").arg(g.name));
        for (const QString &c : g.columns)
            if (!table->column(c))
                throw CompileError(table->where, QStringLiteral("table %1 needs column %2").arg(g.name, c));
    }
    for (const TableDef &table : model.tables) {
        if (!table.inFile)
            continue;
        for (const QString &reserved : {VersionColumn, ProductColumn})
            if (const ColumnDef *c = table.column(reserved))
                throw CompileError(c->where, QStringLiteral("%1 is added to every file table by the compiler").arg(reserved));
    }
    for (const TableDef &table : model.tables) {
        if (!table.log)
            continue;
        const QString history = table.name + QLatin1String("_LOG");
        if (history.size() > 63 || model.dictionaryTable(history))
            throw CompileError(table.where, QStringLiteral("the history table %1 of %2 cannot be made").arg(history, table.name));
    }
    for (const DataRow &row : model.rows) {
        const TableDef *table = model.fileTable(row.table);
        if (!table)
            throw CompileError(row.where, QStringLiteral("%1 is not a table of the system-definition file").arg(row.table));
        if (isGenerated(row.table))
            throw CompileError(row.where, QStringLiteral("the rows of %1 come from the table blocks").arg(row.table));
        for (qsizetype i = 0; i < row.columns.size(); ++i)
            if (!table->column(row.columns.at(i)))
                throw CompileError(row.columnWhere.at(i),
                                   QStringLiteral("table %1 has no column %2").arg(row.table, row.columns.at(i)));
    }
}

} // namespace

void SysdefCompiler::addSource(const QString &fileName, const QString &text)
{
    const qsizetype first = m_model.tables.size();
    SourceParser::parse(fileName, text, m_model);
    checkNames(first);
}

void SysdefCompiler::addDirectory(const QString &directory)
{
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("*.") + QLatin1String(SourceSuffix)}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw CompileError({file.fileName(), 0}, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        addSource(file.fileName(), QString::fromUtf8(file.readAll()));
    }
}

void SysdefCompiler::checkNames(qsizetype firstNewTable) const
{
    const QList<TableDef> &tables = m_model.tables;
    for (qsizetype i = firstNewTable; i < tables.size(); ++i) {
        const TableDef &table = tables.at(i);
        for (qsizetype j = 0; j < i; ++j)
            if (tables.at(j).name == table.name && tables.at(j).sharesDatabaseWith(table))
                throw CompileError(table.where, QStringLiteral("duplicate table %1 (first at %2)")
                                                    .arg(table.name, tables.at(j).where.text()));
        // Constraint and index names are one namespace of a database.
        for (const KeyDef &key : table.keys)
            for (qsizetype j = 0; j <= i; ++j) {
                if (!tables.at(j).sharesDatabaseWith(table))
                    continue;
                for (const KeyDef &other : tables.at(j).keys) {
                    if (&other == &key)
                        break;
                    if (other.name == key.name)
                        throw CompileError(key.where,
                                           QStringLiteral("duplicate key name %1 (first at %2)").arg(key.name, other.where.text()));
                }
            }
    }
}

void SysdefCompiler::write(const QString &path) const
{
    checkModel(m_model);

    const QString temporary = path + QLatin1String(".part");
    QFile::remove(temporary);
    {
        QFile create(temporary);
        if (!create.open(QIODevice::WriteOnly))
            throw CompileError({path, 0}, QStringLiteral("cannot be written: %1").arg(create.errorString()));
    }
    try {
        Database db;
        platform::ConnectionSettings settings;
        settings.database = temporary;
        settings.createFile = true;
        db.open(settings);
        {
            platform::Transaction tx(db);
            FileWriter(m_model, db).run();
            tx.commit();
        }
        // Readers open the file read-only, which a WAL file does not allow
        // without its side files.
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    } catch (const platform::DbError &e) {
        QFile::remove(temporary);
        throw CompileError({path, 0}, e.text());
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Replaced in one step: a program or test opening the file meanwhile
    // finds the old one or the new one, never none.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error)
        throw CompileError({path, 0}, QStringLiteral("cannot be replaced: %1").arg(QString::fromStdString(error.message())));
}

} // namespace vexa::tools
