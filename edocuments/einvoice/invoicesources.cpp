/*
 * Reads the database rows an invoice is written from. Each statement's result becomes a list of
 * SourceRow, whose values are found by column name through a map that the rows of one result
 * share. readInvoiceSources gathers the header, account, address, lines and firm this way, and the
 * writer then works on these copies without further queries for them. Columns named by a parameter
 * are looked up with namedColumn, which reports a wrong name instead of returning nothing.
 */
#include "edocuments/einvoice/invoicesources.h"

#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

/// The result's columns by their upper-case names; a statement's map is
/// made once and kept while the result's columns stay the same.
std::shared_ptr<const QHash<QString, int>> columnsOf(const platform::Query &q)
{
    struct Known
    {
        QStringList names;
        std::shared_ptr<const QHash<QString, int>> columns;
    };
    // Each thread has its own maps, so no lock is needed; an entry lasts as long as the thread.
    thread_local QHash<QString, Known> known;
    QStringList names;
    names.reserve(q.fieldCount());
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.fieldName(i);
    Known &kept = known[q.sql()];
    // A SELECT * can return other columns after a table changes, although its text is the same, so
    // the names are compared too. Rows read earlier keep the old map alive and stay correct.
    if (!kept.columns || kept.names != names) {
        auto columns = std::make_shared<QHash<QString, int>>();
        // If two columns share a name, the later one wins.
        for (int i = 0; i < names.size(); ++i)
            columns->insert(names[i].toUpper(), i);
        kept = {names, std::move(columns)};
    }
    return kept.columns;
}

QList<SourceRow> rows(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    platform::Query q(session.DBConn, sql);
    q.exec(params);
    const std::shared_ptr<const QHash<QString, int>> columns = columnsOf(q);
    const int count = q.fieldCount();
    QList<SourceRow> found;
    q.readRows([&](const platform::ResultValues &row) {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(row.value(i));
        found.append(SourceRow(columns, std::move(values)));
    });
    return found;
}

SourceRow firstRow(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    const QList<SourceRow> found = rows(session, sql, params);
    return found.isEmpty() ? SourceRow() : found.first();
}

} // namespace

// The map's keys are in upper case, so `column` must be as well. An unknown column gives an
// invalid QVariant and no error.
QVariant SourceRow::value(const QString &column) const
{
    if (!m_columns)
        return QVariant();
    const auto found = m_columns->constFind(column);
    return found == m_columns->cend() ? QVariant() : m_values.at(*found);
}

QDateTime SourceRow::dateTime(const QString &column) const
{
    const QVariant stored = value(column);
    return stored.isNull() ? QDateTime() : platform::Query::toDateTime(stored);
}

// The rows are tried in the order given and the first that has the column answers. The name comes
// from a setting, so " efnot1 " is accepted for EFNOT1.
QVariant namedColumn(std::initializer_list<const SourceRow *> rows, const QString &column, const QString &parameter,
                     const QString &document)
{
    const QString name = column.trimmed().toUpper();
    for (const SourceRow *row : rows)
        if (row->has(name))
            return row->value(name);
    throw platform::UserError(parameter + u" parametresinin adını verdiği "_s + column.trimmed() +
                              u" alanı "_s + document + u" yok"_s);
}

QList<SourceRow> sourceRows(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    return rows(session, sql, params);
}

SourceRow firstSourceRow(core::Session &session, const QString &sql, const platform::SqlParams &params)
{
    return firstRow(session, sql, params);
}

InvoiceSources readInvoiceSources(core::Session &session, double fisno)
{
    const platform::SqlParams key{{u"FISNO"_s, fisno}};
    InvoiceSources sources;
    sources.header = firstRow(session,
                              u"SELECT * FROM STKFIS WHERE FISNO = :FISNO"_s,
                              key);
    // Only a missing header is an error; the account, address and firm rows may come back empty.
    if (sources.header.isEmpty())
        throw platform::UserError(u"Fatura bulunamadı"_s);
    sources.account =
        firstRow(session, u"SELECT K.* FROM STKFIS S JOIN KART K ON K.KODU = S.KODU WHERE S.FISNO = :FISNO"_s, key);
    sources.address = firstRow(session,
                               u"SELECT R.* FROM STKFIS S JOIN KARTADRES R ON R.KODU = S.KODU AND R.ADRESKOD = S.ADRESKOD "
                               "WHERE S.FISNO = :FISNO"_s,
                               key);
    // The outer join keeps lines whose item has no STOK row, and the order by REFNO decides the
    // numbers the lines get in the document.
    sources.lines = rows(session,
                         u"SELECT S.*, K.CINSI, K.CINSI2, (SELECT A.ACIKLAMA FROM OKOD A WHERE A.OKOD = S.EFISTKOD AND "
                         "A.FALAN = :FALAN) AS XEFISTKODACIK FROM STOKHAR S LEFT OUTER JOIN STOK K ON K.STOKKOD = "
                         "S.STOKKOD WHERE S.FISNO = :FISNO ORDER BY S.REFNO"_s,
                         {{u"FISNO"_s, fisno}, {u"FALAN"_s, u"EFISTKOD"_s}});
    sources.firm = firstRow(session, u"SELECT * FROM SERVIS"_s, {});
    return sources;
}

} // namespace vexa::edocuments
