/*
 * Adds the rows that a system-definition file holds for one table to the firm's table, as far as
 * the set's rule allows. insertMissingSeeds reads the file's rows through RowCopy, applies the
 * rule and inserts row by row, collecting refusals instead of stopping at the first.
 */
#include "schema/seedsfile.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/rowcopy.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"

#include <optional>

namespace vexa::schema {

namespace {

/// "SELECT COUNT(*) FROM T WHERE A = :A AND B = :B" over the key columns.
QString keyCount(const QString &table, const QStringList &key)
{
    QStringList terms;
    // The placeholder carries the column's own name, so the caller can bind by column. The key
    // needs at least one column, or the WHERE would stay empty.
    for (const QString &column : key) {
        const QString name = platform::SqlDialect::checkedIdentifier(column);
        terms << name + QLatin1String(" = :") + name;
    }
    return QLatin1String("SELECT COUNT(*) FROM ") + table + QLatin1String(" WHERE ") + terms.join(QLatin1String(" AND "));
}

bool hasRows(platform::Database &firm, const QString &table, const platform::SqlCondition &condition)
{
    return firm.scalar(QLatin1String("SELECT COUNT(*) FROM ") + table + condition.where(), condition.params()).toInt() > 0;
}

} // namespace

SeedOutcome insertMissingSeeds(platform::Database &firm, SystemDefinition &file, const SeedSet &set, UpgradeLog &log,
                               const QString &step)
{
    const QString table = platform::SqlDialect::checkedIdentifier(set.table);
    // The file's dictionary describes the firm's table: the firm's own may
    // be older than the rows.
    const RowCopy copy(file.db(), table, firm, core::TableDictionary::read(file.db(), table));
    if (copy.columns().isEmpty())
        throw platform::UserError(QStringLiteral("%1 tablosu sistem dosyasının sözlüğünde yok").arg(table));
    // The file is an SQLite file whose rows stand in the order of its sources.
    const QList<RowCopy::Row> rows = copy.read(set.group, {QStringLiteral("ROWID")});

    platform::Transaction tx(firm);
    // Both rules are all or nothing: one existing row in the group or table, such as a user's own,
    // means no seed is inserted.
    if ((set.rule == SeedRule::EmptyGroup && hasRows(firm, table, set.group))
        || (set.rule == SeedRule::EmptyTable && hasRows(firm, table, {}))) {
        tx.commit();
        return {};
    }
    // Prepared once and run for each row; under another rule it stays empty and the loop inserts
    // without asking.
    std::optional<platform::Query> exists;
    if (set.rule == SeedRule::EachMissingRow)
        exists.emplace(firm, keyCount(table, set.key));
    SeedOutcome outcome;
    const auto refused = [&](const QString &error) {
        log.LogEkle(step + QLatin1String(": ") + error);
        outcome.refusals << error;
    };
    for (const RowCopy::Row &row : rows) {
        if (exists) {
            // The lookup sees the inserts of earlier rows, so a key repeated in the file is added
            // once.
            for (const QString &column : set.key)
                exists->bind(column, row.value(column));
            exists->exec();
            if (exists->next() && exists->value(0).toInt() > 0)
                continue;
        }
        try {
            // A scope per row confines a refusal to that row; the earlier rows stay and the loop
            // goes on.
            platform::Transaction rowScope(firm);
            copy.insert({row});
            rowScope.commit();
            ++outcome.added;
        } catch (const platform::DbError &e) {
            refused(e.text());
        } catch (const platform::UserError &e) {
            refused(e.text());
        }
    }
    // Refusals do not prevent the commit; the caller learns of them from the outcome.
    tx.commit();
    return outcome;
}

} // namespace vexa::schema
