#include "treasury/rates/cachedwrites.h"

#include "platform/data/dataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>

namespace vexa::treasury {

namespace {

/// The placeholders of a generated statement, each once: the columns as
/// :COLUMN and the key as read as :OLD_COLUMN.
QStringList placeholders(const QString &sql)
{
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QStringList names;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(sql)) {
        if (!names.contains(m.captured(1)))
            names << m.captured(1);
    }
    return names;
}

/// The column a key placeholder names (OLD_TARIH: TARIH); empty for a
/// column's own placeholder.
QString asReadColumn(const QString &placeholder)
{
    return placeholder.startsWith(QLatin1String("OLD_")) ? placeholder.mid(4) : QString();
}

QVariant valueOf(const platform::SqlParams &fields, const QString &name)
{
    for (const platform::SqlParam &field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.value;
    }
    return {};
}

enum class Values { AsRead, AsNow };

/// Every field of the current record, as read or as it is now.
platform::SqlParams fieldValues(const platform::Dataset &dataset, Values values)
{
    platform::SqlParams fields;
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const platform::Field &field = dataset.field(i);
        fields.append({field.name(), values == Values::AsRead ? field.oldValue() : field.value()});
    }
    return fields;
}

/// `sql`'s values: a column's from the record as it is now, a key's
/// (:OLD_COLUMN) from `keys`, the record as read or, to find the row that
/// holds the key a write gives, as it is now.
platform::SqlParams bind(const QString &sql, const platform::Dataset &dataset, const platform::SqlParams &keys)
{
    platform::SqlParams params;
    for (const QString &name : placeholders(sql)) {
        const QString keyColumn = asReadColumn(name);
        params.append({name, keyColumn.isEmpty() ? dataset.fieldByName(name).value() : valueOf(keys, keyColumn)});
    }
    return params;
}

} // namespace

CachedWrites::CachedWrites(core::UpdateStatements statements, RowName rowName, NumberColumns numbers)
    : m_statements(std::move(statements)), m_rowName(std::move(rowName)), m_numbers(std::move(numbers))
{
}

void CachedWrites::insertRow(platform::Database &, const platform::Dataset &dataset)
{
    checkNumbers(dataset);
    keep(Kind::Insert, dataset);
}

void CachedWrites::modifyRow(platform::Database &, const platform::Dataset &dataset)
{
    checkNumbers(dataset);
    keep(Kind::Modify, dataset);
}

void CachedWrites::deleteRow(platform::Database &, const platform::Dataset &dataset)
{
    keep(Kind::Delete, dataset);
}

void CachedWrites::checkNumbers(const platform::Dataset &dataset) const
{
    for (const auto &[column, kind] : m_numbers) {
        const platform::Field &field = dataset.fieldByName(column);
        if (!field.isNull())
            core::checkStoredNumber(kind, column, field.asFloat());
    }
}

qsizetype CachedWrites::indexOf(quint64 record) const
{
    for (qsizetype i = 0; i < m_writes.size(); ++i) {
        if (m_writes[i].record == record)
            return i;
    }
    return -1;
}

void CachedWrites::keep(Kind kind, const platform::Dataset &dataset)
{
    const quint64 record = dataset.bookmark().id;
    const qsizetype earlier = indexOf(record);
    // To the table a record inserted here is still new, whatever happened
    // to it since; any other is the row as first read.
    if (earlier >= 0 && m_writes[earlier].kind == Kind::Insert) {
        if (kind == Kind::Delete) {
            m_writes.removeAt(earlier);
            return;
        }
        kind = Kind::Insert;
    }
    Write write;
    write.kind = kind;
    write.record = record;
    write.row = m_rowName(dataset);
    write.newKey = kind == Kind::Insert;
    if (kind != Kind::Insert)
        write.asRead = earlier >= 0 ? m_writes[earlier].asRead : fieldValues(dataset, Values::AsRead);
    write.sql = kind == Kind::Insert ? m_statements.insertSql
        : kind == Kind::Modify       ? m_statements.modifySql
                                     : m_statements.deleteSql;
    write.params = bind(write.sql, dataset, write.asRead);
    if (kind != Kind::Delete)
        write.storedKey = bind(m_statements.deleteSql, dataset, fieldValues(dataset, Values::AsNow));
    if (kind == Kind::Modify) {
        for (const platform::SqlParam &key : std::as_const(write.storedKey))
            write.newKey = write.newKey || key.value != valueOf(write.asRead, asReadColumn(key.name));
    }
    if (earlier >= 0)
        m_writes[earlier] = write;
    else
        m_writes.append(write);
}

std::optional<CachedWrites::Refusal> CachedWrites::apply(platform::Database &db)
{
    if (m_writes.isEmpty())
        return std::nullopt;
    platform::Transaction tx(db);
    for (const Write &write : std::as_const(m_writes)) {
        QString reason;
        try {
            if (write.replacing)
                db.execCount(m_statements.deleteSql, write.storedKey);
            if (db.execCount(write.sql, write.params) == 0 && write.kind != Kind::Insert)
                reason = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş");
        } catch (const platform::DbError &e) {
            reason = e.driverText();
        }
        // Leaving the scope rolls back what went before.
        if (!reason.isEmpty())
            return Refusal{{write.record, -1}, write.kind, write.row, reason, write.newKey};
    }
    tx.commit();
    m_writes.clear();
    return std::nullopt;
}

void CachedWrites::replaceStored(const platform::Bookmark &record)
{
    if (const qsizetype i = indexOf(record.id); i >= 0 && m_writes[i].kind != Kind::Delete)
        m_writes[i].replacing = true;
}

platform::SqlParams CachedWrites::discard(const platform::Bookmark &record)
{
    const qsizetype i = indexOf(record.id);
    if (i < 0)
        return {};
    const platform::SqlParams asRead = m_writes[i].kind == Kind::Modify ? m_writes[i].asRead : platform::SqlParams();
    m_writes.removeAt(i);
    return asRead;
}

} // namespace vexa::treasury
