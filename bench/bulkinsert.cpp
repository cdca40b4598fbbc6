/*
 * Fills benchmark tables in bulk by one of two paths, chosen once in the constructor. On
 * PostgreSQL, when the INSERT can be taken apart, rows gather as COPY text and finish() sends them
 * in one go; otherwise values gather in m_pending and go out as INSERTs of many rows. An empty
 * m_copy is the mark of the second path, which add() and finish() both go by. Rows not yet written
 * are lost unless finish() is called, since the destructor writes nothing.
 */
#include "bench/bulkinsert.h"

#include "platform/db/sqldialect.h"

#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <optional>
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace vexa::bench {

namespace {

/// The items of a parenthesised list, split at the commas outside quotes.
std::optional<QStringList> listItems(const QString &list)
{
    QString inner = list.trimmed();
    if (!inner.startsWith(u'(') || !inner.endsWith(u')'))
        return std::nullopt;
    inner = inner.mid(1, inner.size() - 2);
    QStringList items;
    QString item;
    bool quoted = false;
    for (const QChar c : std::as_const(inner)) {
        // A doubled quote inside a literal flips the flag twice and so leaves it as it was: (?,
        // 'a,b', 'it''s') gives three items.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    items << item.trimmed();
    return items;
}

/// `text` escaped for COPY's text format.
void appendCopyText(QByteArray &out, const QByteArray &text)
{
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Does not return: qFatal ends the program, so callers need no clean-up after it.
void refused(const char *what, PGconn *connection, const QByteArray &command)
{
    qFatal("%s: %s (%s)", what, PQerrorMessage(connection), command.constData());
}

} // namespace

BulkInsert::BulkInsert(platform::Database &db, const QString &insertInto, const QString &rowValues, int rowsPerStatement)
    : m_db(db)
    , m_raw(db)
    , m_insertInto(insertInto)
    , m_rowValues(rowValues)
    , m_rowsPerStatement(rowsPerStatement)
    , m_valuesPerRow(int(rowValues.count(u'?')))
{
    // SQLite never reaches prepareCopy, so m_copy stays empty there and rows take the INSERT path.
    if (!m_raw.isPostgres() || !prepareCopy(insertInto, rowValues))
        m_pending.reserve(m_rowsPerStatement * m_valuesPerRow);
}

BulkInsert::~BulkInsert() = default;

// Turns the INSERT into a COPY with the same table and column list, and each row value into a
// Column: either the index of a bound value or a literal already in COPY form. For (?, 'F', ?) the
// columns are bound 0, the text F and bound 1. Any other expression, such as a function call,
// returns false before m_copy is set, because COPY takes data and evaluates nothing.
bool BulkInsert::prepareCopy(const QString &insertInto, const QString &rowValues)
{
    static const QRegularExpression into(u"^\\s*INSERT\\s+INTO\\s+(\\S+)\\s*(\\([^)]*\\))\\s*VALUES\\s*$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(u"^-?[0-9]+(\\.[0-9]+)?$"_s);
    const QRegularExpressionMatch m = into.match(insertInto);
    const std::optional<QStringList> names = m.hasMatch() ? listItems(m.captured(2)) : std::nullopt;
    const std::optional<QStringList> values = listItems(rowValues);
    if (!names || !values || names->size() != values->size())
        return false;
    int bound = 0;
    for (const QString &value : *values) {
        Column column;
        if (value == u"?"_s) {
            column.bound = bound++;
        } else if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\'')) {
            const QString text = value.mid(1, value.size() - 2);
            if (text.contains(u'\'') && text.count(u"''"_s) * 2 != text.count(u'\''))
                return false;
            // COPY has no SQL quoting, so the outer quotes go and a doubled one becomes single:
            // 'it''s' is stored as it's.
            appendCopyText(column.literal, QString(text).replace(u"''"_s, u"'"_s).toUtf8());
        } else if (number.match(value).hasMatch()) {
            column.literal = value.toLatin1();
        } else {
            return false;
        }
        m_columns.push_back(column);
    }
    m_copy = (u"COPY "_s + m.captured(1) + u' ' + m.captured(2) + u" FROM STDIN"_s).toUtf8();
    return true;
}

void BulkInsert::add(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_valuesPerRow);
    if (!m_copy.isEmpty()) {
        addCopyRow(values);
        return;
    }
    m_pending.append(values);
    // Counted in values, not rows: with 500 rows of 2 values the batch goes out at 1000.
    if (m_pending.size() == m_rowsPerStatement * m_valuesPerRow)
        write();
}

void BulkInsert::addCopyRow(const QVariantList &values)
{
    const platform::SqlDialect &dialect = m_db.dialect();
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (c > 0)
            m_copyRows += '\t';
        const Column &column = m_columns[c];
        if (column.bound < 0) {
            m_copyRows += column.literal;
            continue;
        }
        // The same conversion the layer applies to bound values comes first, so the type tests
        // below see the driver's types.
        const QVariant v = dialect.toDriver(values.at(column.bound));
        const int type = v.metaType().id();
        if (!v.isValid() || v.isNull() || (type == QMetaType::QString && v.toString().isNull())) {
            // A single backslash and N is COPY's null. Text that happens to read \N gets its
            // backslash doubled by appendCopyText and so stays text.
            m_copyRows += "\\N";
        } else if (type == QMetaType::Double || type == QMetaType::Float) {
            // The shortest text that reads back as the same double, never in
            // exponent form: an integer column takes a whole number's text alone.
            char buffer[400];
            // The buffer has room for any finite double in fixed form; the largest has 309 digits
            // before the point.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.toDouble(), std::chars_format::fixed).ptr;
            m_copyRows.append(buffer, end - buffer);
        } else if (type == QMetaType::Bool) {
            m_copyRows += v.toBool() ? "true" : "false";
        } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                   || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort) {
            m_copyRows += QByteArray::number(v.toLongLong());
        } else if (type == QMetaType::QByteArray) {
            // Two backslashes go into the stream; COPY reads them as one, which leaves bytea's hex
            // form. The bytes 01 ff are sent as \\x01ff.
            m_copyRows += "\\\\x" + v.toByteArray().toHex();
        } else {
            appendCopyText(m_copyRows, v.toString().toUtf8());
        }
    }
    m_copyRows += '\n';
}

void BulkInsert::finish()
{
    if (m_copy.isEmpty()) {
        if (!m_pending.isEmpty())
            write();
        return;
    }
    // With no rows no COPY is started, so calling finish() again without new rows does nothing.
    if (m_copyRows.isEmpty())
        return;
    auto *connection = static_cast<PGconn *>(m_raw.handle());
    PGresult *started = PQexec(connection, m_copy.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        refused("COPY refused", connection, m_copy);
    PQclear(started);
    if (PQputCopyData(connection, m_copyRows.constData(), int(m_copyRows.size())) != 1 || PQputCopyEnd(connection, nullptr) != 1)
        refused("COPY failed", connection, m_copy);
    bool failed = false;
    // The server's verdict on the rows comes only after the end of the data, and libpq takes no
    // new command until PQgetResult has returned null. The loop therefore reads on after a
    // failure, logging each message before the program is ended below.
    while (PGresult *result = PQgetResult(connection)) {
        failed = failed || PQresultStatus(result) != PGRES_COMMAND_OK;
        if (failed)
            qWarning("%s", PQresultErrorMessage(result));
        PQclear(result);
    }
    if (failed)
        refused("COPY failed", connection, m_copy);
    m_copyRows.clear();
}

void BulkInsert::write()
{
    const int rows = m_valuesPerRow > 0 ? int(m_pending.size() / m_valuesPerRow) : 0;
    // The row template is repeated once per pending row, so two rows of (?, 'F') become (?, 'F'),
    // (?, 'F') and the flat m_pending list binds straight across them. The last batch may be
    // shorter than the others.
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << m_rowValues;
    m_raw.runPositional(m_insertInto + u' ' + values.join(u", "_s), m_pending);
    m_pending.clear();
}

// Gives PostgreSQL's planner statistics on the new rows, without which it would plan the
// benchmarks on guesses. Only ordinary tables of the current schema that hold at least one row are
// analyzed, which spares a full schema's many empty ones; on SQLite nothing is done. Call it after
// the rows are written, since tables still empty are passed over.
void analyzeFilledTables(platform::Database &db)
{
    RawConnection raw(db);
    if (!raw.isPostgres())
        return;
    // Sent as it stands: the block is no statement of the program's.
    const QByteArray analyze = "DO $$ DECLARE t regclass; filled boolean; BEGIN "
                               "FOR t IN SELECT c.oid::regclass FROM pg_class c WHERE c.relkind = 'r' "
                               "AND c.relnamespace = current_schema()::regnamespace LOOP "
                               "EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', t) INTO filled; "
                               "IF filled THEN EXECUTE format('ANALYZE %s', t); END IF; END LOOP; END $$";
    auto *connection = static_cast<PGconn *>(raw.handle());
    PGresult *result = PQexec(connection, analyze.constData());
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        refused("ANALYZE failed", connection, analyze);
    PQclear(result);
}

} // namespace vexa::bench
