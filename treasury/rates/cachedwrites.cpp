#include "treasury/rates/cachedwrites.h"

#include "platform/data/dataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <QRegularExpression>

namespace vexa::treasury {

CachedWrites::CachedWrites(core::UpdateStatements statements, RowName rowName, NumberColumns numbers)
    : m_statements(std::move(statements)), m_rowName(std::move(rowName)), m_numbers(std::move(numbers))
{
}

void CachedWrites::insertRow(platform::Database &, const platform::Dataset &dataset)
{
    checkNumbers(dataset);
    keep(m_statements.insertSql, dataset, false);
}

void CachedWrites::modifyRow(platform::Database &, const platform::Dataset &dataset)
{
    checkNumbers(dataset);
    keep(m_statements.modifySql, dataset, true);
}

void CachedWrites::deleteRow(platform::Database &, const platform::Dataset &dataset)
{
    keep(m_statements.deleteSql, dataset, true);
}

void CachedWrites::checkNumbers(const platform::Dataset &dataset) const
{
    for (const auto &[column, kind] : m_numbers) {
        const platform::Field &field = dataset.fieldByName(column);
        if (!field.isNull())
            core::checkStoredNumber(kind, column, field.asFloat());
    }
}

void CachedWrites::keep(const QString &sql, const platform::Dataset &dataset, bool rowRequired)
{
    // The generated statements name columns as :COLUMN and the key as read
    // as :OLD_COLUMN.
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    platform::SqlParams params;
    QStringList seen;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(sql)) {
        const QString name = m.captured(1);
        if (seen.contains(name))
            continue;
        seen << name;
        const bool asRead = name.startsWith(QLatin1String("OLD_"));
        const platform::Field &field = dataset.fieldByName(asRead ? name.mid(4) : name);
        params.append({name, asRead ? field.oldValue() : field.value()});
    }
    m_writes.append({sql, params, m_rowName(dataset), rowRequired});
}

void CachedWrites::apply(platform::Database &db)
{
    if (m_writes.isEmpty())
        return;
    platform::Transaction tx(db);
    for (const Write &write : std::as_const(m_writes)) {
        QString reason;
        try {
            if (db.execCount(write.sql, write.params) == 0 && write.rowRequired)
                reason = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş");
        } catch (const platform::DbError &e) {
            reason = e.driverText();
        }
        if (!reason.isEmpty())
            throw platform::UserError(QStringLiteral("Kayıt işlemi tamamlanamadı: %1\n\n%2").arg(write.row, reason));
    }
    tx.commit();
    m_writes.clear();
}

} // namespace vexa::treasury
