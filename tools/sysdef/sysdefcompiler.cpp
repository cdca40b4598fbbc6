/*
 * Gathers system-definition sources into one model and writes from it either a SQLite file or C++
 * row types. The add methods parse into m_model in call order, and write and writeRowTypes see
 * only what was added before them. write checks the model, completes a copy of it with keys, and
 * lets FileWriter create the tables, derive the dictionary rows from the table blocks and insert
 * the data rows. Database errors are turned into CompileError, with the source line where a data
 * row caused them.
 */
#include "tools/sysdef/sysdefcompiler.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/keptblanks.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "schema/schemaversion.h"
#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/designblock.h"
#include "tools/sysdef/menublock.h"
#include "tools/sysdef/referencecheck.h"
#include "tools/sysdef/rowtypesource.h"
#include "tools/sysdef/sourceparser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QVariantMap>
#include <filesystem>
#include <map>
#include <memory>

namespace vexa::tools {

using namespace Qt::StringLiterals;
using platform::Database;
using platform::Query;

namespace {

// These two columns follow the declared ones in every file table. checkModel refuses a file table
// that declares either itself, since the CREATE TABLE would then name it twice.
const QString VersionColumn = QStringLiteral("VERSNO");
const QString ProductColumn = QStringLiteral("URUNKODU");

/// The dictionary tables, whose rows the compiler writes from the table
/// blocks.
const QStringList &dictionaryTables()
{
    static const QStringList tables{QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"), QStringLiteral("YIND"),
                                    QStringLiteral("YINDFIELD")};
    return tables;
}

/// Texts the source leaves out are written empty, not NULL.
QString orEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The caller passes the letters because the dictionary uses two pairs: E/H in YDOSYAL and YSAHA,
// T/F in YIND.
QString flag(bool on, const char *yes, const char *no)
{
    return QLatin1String(on ? yes : no);
}

/// Inserts the rows of one file table with one prepared statement over all
/// its columns: a row binds the values it has and NULL for the rest, and
/// every row carries the program's schema version and product code.
class TableWriter
{
public:
    TableWriter(Database &db, const TableDef &table)
        : m_table(table)
        , m_query(db, insertSql(table))
    {
    }

    /// `values` by column.
    void write(const QVariantMap &values)
    {
        // The binding loop below goes by the table's own columns, so a value for an undeclared
        // column would be dropped silently. checkModel has already compared the data rows with
        // their tables; this test matters for dictionary tables declared without a column that
        // writeDictionary fills.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!m_table.column(it.key()))
                throw CompileError(m_table.where, QStringLiteral("table %1 needs column %2").arg(m_table.name, it.key()));
        // The reader lets a text end in a blank only where the source says
        // so ("\s"): every text is stored as the source gives it.
        for (const ColumnDef &c : m_table.columns)
            m_query.bind(c.name, platform::KeptBlanks::of(values.value(c.name)));
        m_query.bind(VersionColumn, QString::fromLatin1(schema::SchemaVersion));
        m_query.bind(ProductColumn, QString::fromLatin1(schema::ProductCode));
        m_query.exec();
    }

private:
    // For a table X with columns A and B the statement has the columns A, B, VERSNO, URUNKODU and
    // the placeholders :A, :B, :VERSNO, :URUNKODU. write binds by these same names, so both must
    // be built from c.name.
    static QString insertSql(const TableDef &table)
    {
        QStringList names;
        QStringList placeholders;
        for (const ColumnDef &c : table.columns) {
            names << platform::SqlDialect::identifier(c.name);
            placeholders << QLatin1Char(':') + c.name;
        }
        names << VersionColumn << ProductColumn;
        placeholders << QLatin1Char(':') + VersionColumn << QLatin1Char(':') + ProductColumn;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table.name, names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    }

    // A reference into the model: the model must outlive the writer, and its table list must not
    // change meanwhile.
    const TableDef &m_table;
    Query m_query;
};

/// The file's own column types: plain SQLite types, without the Turkish
/// collation of a firm's columns, so that any SQLite tool can read the file.
QString fileColumnType(QChar type, int size)
{
    // The size matters only for V and C. Whole numbers (I) and 0/1 values (B) both take the
    // INTEGER default.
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
    // would only slow the build of a file read once per upgrade. A firm
    // compares its texts without regard to case, so the keys do too: "Mesaj"
    // and "MESAJ" are one key there, and are refused here.
    for (const KeyDef &key : table.keys) {
        if (key.kind != KeyDef::Kind::Primary && key.kind != KeyDef::Kind::Unique)
            continue;
        QStringList columns;
        for (const KeyColumn &kc : key.columns) {
            // The collation applies to text columns only. A name that finds no column counts as
            // not text, and SQLite then reports it when the table is created.
            const ColumnDef *column = table.column(kc.name);
            const bool text = column && (column->type == QLatin1Char('V') || column->type == QLatin1Char('C')
                                         || column->type == QLatin1Char('T'));
            columns << platform::SqlDialect::identifier(kc.name) + (text ? QStringLiteral(" COLLATE NOCASE") : QString());
        }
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
    // Never returns; the QVariant return type only lets it stand in the conditional expressions
    // and return statements below.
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
        // The C locale makes the decimal sign a point on every machine, so the same source gives
        // the same file.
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
    // Binary columns end up here, as NULL and empty text have already returned: any other value is
    // a fault.
    default: return fail(QStringLiteral("empty; binary columns take no source value"));
    }
}

// Fills an empty database from a model that checkModel has accepted. It looks up tables and
// columns without testing for null, so it must not run on an unchecked model.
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
        // All file tables are created before any row is written, since an INSERT needs its table
        // to exist.
        for (const TableDef &table : m_model.tables)
            if (table.inFile)
                m_db.exec(createTableSql(table));
        writeDictionary();
        writeRows();
    }

private:
    TableWriter &writer(const QString &table)
    {
        // The map makes an empty entry at the first request for a table, and the writer is built
        // only then. Later rows reuse its prepared statement, and a table without rows never gets
        // one.
        std::unique_ptr<TableWriter> &w = m_writers[table];
        if (!w)
            w = std::make_unique<TableWriter>(m_db, *m_model.fileTable(table));
        return *w;
    }

    // Describes each dictionary table with one YDOSYAL row, a YSAHA row per column, a YIND row per
    // key and a YINDFIELD row per key column. These values go straight to TableWriter without
    // passing through converted, so they must already have the type to be stored.
    void writeDictionary()
    {
        for (const TableDef &t : m_model.tables) {
            if (!t.inDictionary)
                continue;
            const auto tableAttribute = [&t](const char *name) { return orEmpty(t.attributes.value(QLatin1String(name))); };
            const QString project = tableAttribute("PRJKOD");
            writer(QStringLiteral("YDOSYAL"))
                .write({{QStringLiteral("PRJKOD"), project},
                        {QStringLiteral("DOSYA"), t.name},
                        {QStringLiteral("ADI"), orEmpty(t.caption)},
                        {QStringLiteral("DPAR"), tableAttribute("DPAR")},
                        {QStringLiteral("DSART"), tableAttribute("DSART")},
                        {QStringLiteral("LOBJ"), tableAttribute("LOBJ")},
                        {QStringLiteral("FOBJ"), tableAttribute("FOBJ")},
                        {QStringLiteral("LOGDOSYA"), flag(t.log, "E", "H")},
                        {QStringLiteral("RLTNDOSYA"), tableAttribute("RLTNDOSYA")}});
            // Numbering starts at 1 in each table and follows the order of the columns in the
            // model, so moving a column in the source changes its SIRA.
            int sira = 0;
            for (const ColumnDef &c : t.columns) {
                const auto attribute = [&c](const char *name, const char *fallback) {
                    // The fallback applies only when the attribute is absent; one that is present
                    // but null is written as empty text.
                    return orEmpty(c.attributes.value(QLatin1String(name), QLatin1String(fallback)));
                };
                writer(QStringLiteral("YSAHA"))
                    .write({{QStringLiteral("DOSYA"), t.name},
                            {QStringLiteral("SIRA"), ++sira},
                            {QStringLiteral("SADI"), c.name},
                            {QStringLiteral("SACIK"), orEmpty(c.caption)},
                            {QStringLiteral("TIP"), QString(c.type)},
                            {QStringLiteral("BOY"), c.size},
                            {QStringLiteral("NOTNULL"), flag(c.notNull, "E", "H")},
                            {QStringLiteral("PDOSYA"), attribute("PDOSYA", "")},
                            {QStringLiteral("PSAHA"), attribute("PSAHA", "")},
                            {QStringLiteral("DSART"), attribute("DSART", "")},
                            {QStringLiteral("AUTOINC"), attribute("AUTOINC", "H")},
                            {QStringLiteral("RAPOR"), attribute("RAPOR", "E")},
                            {QStringLiteral("FORM"), attribute("FORM", "E")},
                            {QStringLiteral("LISTE"), attribute("LISTE", "E")}});
            }
            for (const KeyDef &k : t.keys) {
                const bool primary = k.kind == KeyDef::Kind::Primary;
                // A primary key gets T in both PK and FK, a key of kind Described gets F in both,
                // and the remaining kinds get F in PK and T in FK.
                const bool created = k.kind != KeyDef::Kind::Described;
                writer(QStringLiteral("YIND"))
                    .write({{QStringLiteral("PRJKOD"), project},
                            {QStringLiteral("IKOD"), k.name},
                            {QStringLiteral("IADI"), orEmpty(k.caption)},
                            {QStringLiteral("DOSYA"), t.name},
                            {QStringLiteral("PK"), flag(primary, "T", "F")},
                            {QStringLiteral("FK"), flag(created, "T", "F")},
                            {QStringLiteral("IUNIQUE"), flag(k.unique, "T", "F")}});
                // Starts again for each key, so a key over two columns gives INDFLDNO 1 and 2,
                // bound as floating-point values.
                double position = 0;
                for (const KeyColumn &kc : k.columns)
                    writer(QStringLiteral("YINDFIELD"))
                        .write({{QStringLiteral("INDFLDNO"), ++position},
                                {QStringLiteral("PRJKOD"), project},
                                {QStringLiteral("IKOD"), k.name},
                                {QStringLiteral("ALANADI"), kc.name},
                                {QStringLiteral("IORDER"), QString(kc.order)},
                                {QStringLiteral("DOSYA"), t.name}});
            }
        }
    }

    void writeRows()
    {
        for (const DataRow &row : m_model.rows) {
            const TableDef *table = m_model.fileTable(row.table);
            QVariantMap values;
            // A value that cannot be converted is reported at the place of its own column, which
            // may lie on a later line than the start of the row.
            for (qsizetype i = 0; i < row.columns.size(); ++i)
                values.insert(row.columns.at(i), converted(*table->column(row.columns.at(i)), row.values.at(i),
                                                           row.whereOf(row.columns.at(i))));
            try {
                // What only the database can detect, such as a duplicate key or a NULL in a NOT
                // NULL column, surfaces here. It is rethrown with the row's source line; otherwise
                // write would report it against the output file alone.
                writer(row.table).write(values);
            } catch (const platform::DbError &e) {
                throw CompileError(row.where, QStringLiteral("row of %1 rejected: %2").arg(row.table, e.text()));
            }
        }
    }

    const SysdefModel &m_model;
    Database &m_db;
    std::map<QString, std::unique_ptr<TableWriter>> m_writers;
};

/// Table and key names: a table name once per database, and key names once
/// among the tables of one database, since constraint and index names share
/// one namespace there.
void checkNames(const SysdefModel &model)
{
    // Each table is compared only with those before it, so a pair is met once and the fault names
    // the later definition, with the earlier one in the message.
    const QList<TableDef> &tables = model.tables;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const TableDef &table = tables.at(i);
        for (qsizetype j = 0; j < i; ++j)
            if (tables.at(j).name == table.name && tables.at(j).sharesDatabaseWith(table))
                throw CompileError(table.where, QStringLiteral("duplicate table %1 (first at %2)")
                                                    .arg(table.name, tables.at(j).where.text()));
        for (const KeyDef &key : table.keys)
            for (qsizetype j = 0; j <= i; ++j) {
                if (!tables.at(j).sharesDatabaseWith(table))
                    continue;
                for (const KeyDef &other : tables.at(j).keys) {
                    // Reached only when j equals i. Stopping at the key itself leaves the earlier
                    // keys of the same table to compare with: the third key is tested against the
                    // first and second. The address test works because both references point into
                    // the same unchanged list.
                    if (&other == &key)
                        break;
                    if (other.name == key.name)
                        throw CompileError(key.where,
                                           QStringLiteral("duplicate key name %1 (first at %2)").arg(key.name, other.where.text()));
                }
            }
    }
}

// Establishes what FileWriter takes for granted: the four dictionary tables are in the file, each
// data row names a file table, and each of its columns exists there. Stops at the first fault.
void checkModel(const SysdefModel &model)
{
    checkNames(model);
    for (const QString &name : dictionaryTables()) {
        const TableDef *table = model.dictionaryTable(name);
        if (!table || !table->inFile)
            throw CompileError({QStringLiteral("sysdef"), 0},
                               QStringLiteral("table %1 must be defined with 'table %1 ... file'").arg(name));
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
        // The suffix takes 4 of the 63 characters, so a logged table's name may have at most 59.
        // The history name must not belong to a table already defined either.
        if (history.size() > 63 || model.dictionaryTable(history))
            throw CompileError(table.where, QStringLiteral("the history table %1 of %2 cannot be made").arg(history, table.name));
    }
    for (const DataRow &row : model.rows) {
        const TableDef *table = model.fileTable(row.table);
        if (!table)
            throw CompileError(row.where, QStringLiteral("%1 is not a table of the system-definition file").arg(row.table));
        // The compiler derives these rows itself, so rows given by a source would mix with or
        // contradict them.
        if (dictionaryTables().contains(row.table))
            throw CompileError(row.where, QStringLiteral("the rows of %1 come from the table blocks").arg(row.table));
        for (qsizetype i = 0; i < row.columns.size(); ++i)
            if (!table->column(row.columns.at(i)))
                throw CompileError(row.columnWhere.at(i),
                                   QStringLiteral("table %1 has no column %2").arg(row.table, row.columns.at(i)));
    }
}

/// Writes `text` to `path` unless the file holds it already.
void writeIfChanged(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Leaving an equal file alone keeps its modification time, so a build that goes by times does
    // not recompile what includes it. `existing` is closed when the if statement ends, before the
    // file is replaced below.
    if (QFile existing(path); existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return;
    // QSaveFile puts the new content in place only at commit, so a failed write leaves the old
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CompileError({path, 0}, u"cannot be written: %1"_s.arg(file.errorString()));
}

} // namespace

void SysdefCompiler::addSource(const QString &fileName, const QString &text)
{
    SourceParser::parse(fileName, text, m_model);
}

void SysdefCompiler::addFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CompileError({path, 0}, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    addSource(path, QString::fromUtf8(file.readAll()));
}

void SysdefCompiler::addDirectory(const QString &directory)
{
    const QDir dir(directory);
    if (!dir.exists())
        throw CompileError({directory, 0}, QStringLiteral("is no folder"));
    // Subfolders are not searched. Sorting by name fixes the parse order, which matters because a
    // source can only build on tables from sources parsed before it. A folder without matching
    // files adds nothing and is no fault.
    const QStringList names = dir.entryList({QStringLiteral("*.") + QLatin1String(SourceSuffix)}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        addFile(dir.filePath(name));
}

void SysdefCompiler::addInput(const QString &path)
{
    // A path that does not exist is no folder, so it goes to addFile and is reported there as
    // unreadable.
    if (QFileInfo(path).isDir())
        addDirectory(path);
    else
        addFile(path);
}

void SysdefCompiler::write(const QString &path) const
{
    checkModel(m_model);
    // Keys are assigned in a copy, so m_model stays as parsed and write can be called again, also
    // after more sources were added. The reference check comes last, to see the model with the
    // assigned keys in it.
    SysdefModel model = m_model;
    MenuBlock::assignKeys(model);
    DesignBlock::assignKeys(model);
    ReferenceCheck::run(model);

    // The temporary file lies beside the target, so the final rename stays within one file system.
    // One left by an interrupted run must go first, because its tables would make CREATE TABLE
    // fail.
    const QString temporary = path + QLatin1String(".part");
    QFile::remove(temporary);
    {
        // Creating the file by hand first reports an unwritable folder with the system's own
        // reason. The scope closes it before the database opens it.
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
            // The FileWriter is a temporary, so its prepared statements are gone before the commit
            // and none outlives the connection.
            FileWriter(model, db).run();
            tx.commit();
        }
        // Readers open the file read-only, which a WAL file does not allow
        // without its side files.
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    } catch (const platform::DbError &e) {
        // The Database object has been destroyed by the time a handler runs, so the file is no
        // longer open when it is removed. Rejected data rows arrive as CompileError and take the
        // second handler, which keeps their source line.
        QFile::remove(temporary);
        throw CompileError({path, 0}, e.text());
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Replaced in one step: a program or test opening the file meanwhile
    // finds the old one or the new one, never none.
    std::error_code error;
    // std::filesystem::rename replaces an existing target, whereas QFile::rename refuses to.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (error)
        throw CompileError({path, 0}, QStringLiteral("cannot be replaced: %1").arg(QString::fromStdString(error.message())));
}

// Works on the model as parsed, without the checks that write makes. It stops at the first table
// that is undefined or lacks rowtype; files written for the names before it stay.
void SysdefCompiler::writeRowTypes(const QString &module, const QStringList &tables, const QString &folder) const
{
    if (!QDir().mkpath(folder))
        throw CompileError({folder, 0}, u"cannot be made"_s);
    for (const QString &name : tables) {
        const TableDef *table = m_model.dictionaryTable(name);
        if (!table)
            throw CompileError({u"sysdef"_s, 0},
                               u"no table %1 is defined for the row types of %2"_s.arg(name, module));
        if (!table->rowType)
            throw CompileError(table->where, u"table %1 does not say rowtype, but %2 asks for its row type"_s
                                                 .arg(name, module));
        const RowTypeSource source(*table, module);
        const QString stem = QDir(folder).filePath(RowTypeSource::fileStem(name));
        writeIfChanged(stem + u".h"_s, source.header());
        writeIfChanged(stem + u".cpp"_s, source.source());
    }
}

} // namespace vexa::tools
