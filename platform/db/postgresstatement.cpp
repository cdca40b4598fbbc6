/*
 * Runs INSERT, UPDATE and DELETE statements through libpq on the connection the Qt driver already
 * holds. The factory rewrites named placeholders to $1, $2 and so on and keeps the names in that
 * order. A successful prepare() gives the statement a name on the server, and exec() then sends
 * one text value per name, in the same order. That name lives only as long as the server session,
 * which the open serial identifies.
 */
#include "platform/db/postgresstatement.h"

#include "platform/db/database.h"
#include "platform/db/sqllexer.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace vexa::platform {

using namespace Qt::StringLiterals;

pg_conn *postgresConnection(const QSqlDatabase &handle)
{
    const QVariant v = handle.driver() ? handle.driver()->handle() : QVariant();
    // The driver's variant names the struct behind the typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so constData() is the address of that pointer and is
    // read through once. The connection stays the driver's and must not be closed by the caller.
    return *static_cast<PGconn *const *>(v.constData());
}

namespace {

/// The server's error of `result` (or of the connection, when there is no
/// result), with its SQLSTATE as the driver reports it.
QSqlError serverError(PGconn *conn, const PGresult *result)
{
    // libpq accepts a null connection here and answers with a message of its own, so both
    // arguments may be null.
    const char *message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return QSqlError(u"Unable to execute statement"_s, QString::fromUtf8(message).trimmed(),
                     QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
}

/// int2, int4 or int8 (pg_type.oid).
bool isWholeNumberType(Oid type)
{
    return type == 20 || type == 21 || type == 23;
}

// NaN and the infinities are no fractions, so they keep their own spelling in parameterText()
// instead of being rounded.
bool isFraction(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type != QMetaType::Double && type != QMetaType::Float)
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && d != std::trunc(d);
}

/// A value as the server's text input reads it; none for NULL, which is
/// what the driver writes for a null text or bytes too. A fraction for a
/// whole-number parameter is rounded half away from zero, as the server
/// rounds the driver's literal.
std::optional<QByteArray> parameterText(const QVariant &value, Oid type)
{
    // Done before the switch, because the text input of a whole-number type refuses a decimal
    // point: 2.5 is sent as 3 and -2.5 as -3. With type 0, for parameters not yet described,
    // nothing is rounded.
    if (isWholeNumberType(type) && isFraction(value)) {
        const double rounded = std::round(value.toDouble());
        if (std::fabs(rounded) < 9.2e18)
            return QByteArray::number(qint64(rounded));
    }
    if (value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        // A variant holding a null QString is not itself null to isNull(), so the string is looked
        // at too; an empty but non-null one is sent as empty text.
        if (const QString &text = *static_cast<const QString *>(value.constData()); !text.isNull())
            return text.toUtf8();
        return std::nullopt;
    case QMetaType::QByteArray:
        // The hex form of bytea input: the bytes 01 FF become \x01ff.
        if (const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData()); !bytes.isNull())
            return QByteArray("\\x") + bytes.toHex();
        return std::nullopt;
    case QMetaType::Bool:
        return QByteArray(value.toBool() ? "t" : "f");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return QByteArray("NaN");
        if (std::isinf(d))
            return QByteArray(d > 0 ? "Infinity" : "-Infinity");
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return value.toString().toUtf8();
    }
}

// One counter for the whole process, so two statements on the same connection cannot get the same
// name; the first number is 1.
quint64 nextStatementNumber()
{
    static std::atomic<quint64> number{0};
    return ++number;
}

} // namespace

// UPDATE T SET A = :X, B = :Y WHERE A < :X becomes UPDATE T SET A = $1, B = $2 WHERE A < $1 with
// the names X and Y: a repeated name reuses its number, so names and parameters stay one to one. A
// semicolon, even a trailing one, an unterminated token or a statement without placeholders gives
// null too.
std::unique_ptr<PostgresStatement> PostgresStatement::of(Database &db, const QString &sql)
{
    const SqlTokens tokens = tokenizeSql(sql);
    bool first = true;
    QString positional;
    QStringList names;
    for (const SqlToken &token : tokens) {
        if (token.unterminated)
            return nullptr;
        if (first && !token.isBlank()) {
            if (!token.isWord(sql, "INSERT"_L1) && !token.isWord(sql, "UPDATE"_L1) && !token.isWord(sql, "DELETE"_L1))
                return nullptr;
            first = false;
        }
        if (token.isWord(sql, "RETURNING"_L1) || token.kind == SqlToken::Kind::Semicolon)
            return nullptr;
        if (token.kind == SqlToken::Kind::Parameter) {
            const QString name = token.text(sql).sliced(1).toString();
            qsizetype at = names.indexOf(name);
            if (at < 0) {
                at = names.size();
                names << name;
            }
            positional += u'$' + QString::number(at + 1);
        } else {
            positional += token.text(sql);
        }
    }
    if (names.isEmpty())
        return nullptr;
    return std::unique_ptr<PostgresStatement>(new PostgresStatement(db, positional.toUtf8(), std::move(names)));
}

PostgresStatement::PostgresStatement(Database &db, QByteArray sql, QStringList names)
    : m_db(db)
    , m_sql(std::move(sql))
    , m_names(std::move(names))
{
}

// m_name is set only by a successful prepare(). A changed open serial means the session that knew
// the name is gone, so there is nothing left to deallocate. m_db has to outlive this object.
PostgresStatement::~PostgresStatement()
{
    if (m_name.isEmpty() || !m_db.isOpen() || m_db.openSerial() != m_openSerial)
        return;
    if (PGconn *conn = postgresConnection(m_db.handle()))
        PQclear(PQexec(conn, QByteArray("DEALLOCATE " + m_name).constData()));
}

bool PostgresStatement::prepare()
{
    PGconn *conn = postgresConnection(m_db.handle());
    const QByteArray name = "vexa_s" + QByteArray::number(nextStatementNumber());
    // No parameter types are given, so the server infers them from the statement.
    PGresult *result = conn ? PQprepare(conn, name.constData(), m_sql.constData(), int(m_names.size()), nullptr) : nullptr;
    const bool prepared = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (prepared) {
        m_name = name;
        m_openSerial = m_db.openSerial();
    } else {
        // Built before PQclear(), which frees the texts it is read from.
        m_error = serverError(conn, result);
    }
    PQclear(result);
    return prepared;
}

bool PostgresStatement::exec(const QVariantList &values)
{
    PGconn *conn = postgresConnection(m_db.handle());
    // The parameters' types matter only to a fraction, which a whole-number
    // parameter takes rounded: asked for once, when one first comes.
    if (m_types.empty() && std::any_of(values.begin(), values.end(), isFraction)) {
        PGresult *description = conn ? PQdescribePrepared(conn, m_name.constData()) : nullptr;
        if (!description || PQresultStatus(description) != PGRES_COMMAND_OK) {
            m_error = serverError(conn, description);
            PQclear(description);
            return false;
        }
        for (int i = 0; i < PQnparams(description); ++i)
            m_types.push_back(PQparamtype(description, i));
        PQclear(description);
    }
    // Owns the bytes that the pointers refer to, so it must live until PQexecPrepared() returns; a
    // null pointer stands for NULL. As no formats are passed, the server reads each value as
    // zero-terminated text.
    std::vector<std::optional<QByteArray>> texts;
    texts.reserve(std::size_t(values.size()));
    std::vector<const char *> pointers;
    pointers.reserve(std::size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        texts.push_back(parameterText(values[i], std::size_t(i) < m_types.size() ? m_types[std::size_t(i)] : 0));
        pointers.push_back(texts.back() ? texts.back()->constData() : nullptr);
    }
    PGresult *result = conn ? PQexecPrepared(conn, m_name.constData(), int(pointers.size()), pointers.data(), nullptr,
                                             nullptr, 0)
                            : nullptr;
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool done = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (done) {
        m_rowsAffected = QByteArray(PQcmdTuples(result)).toInt();
        m_error = QSqlError();
    } else {
        m_rowsAffected = -1;
        m_error = serverError(conn, result);
    }
    PQclear(result);
    return done;
}

} // namespace vexa::platform
