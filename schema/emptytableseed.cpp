/*
 * Fills a firm's table from the system-definition file when it has no rows, reading and adjusting
 * the file's rows before the transaction opens.
 */
#include "schema/emptytableseed.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/systemdefinition.h"

namespace vexa::schema {

int seedEmptyTable(platform::Database &firm, SystemDefinition &file, const QString &table,
                   const std::function<void(QList<RowCopy::Row> &rows)> &adjust)
{
    const QString name = platform::SqlDialect::checkedIdentifier(table);
    const RowCopy copy(file.db(), name, firm, core::TableDictionary::read(file.db(), name));
    if (copy.columns().isEmpty())
        throw platform::UserError(QStringLiteral("%1 tablosu sistem dosyasının sözlüğünde yok").arg(name));
    // The file is an SQLite file whose rows stand in the order of its sources.
    QList<RowCopy::Row> rows = copy.read({}, {QStringLiteral("ROWID")});
    if (adjust)
        adjust(rows);

    platform::Transaction tx(firm);
    // Check and insert share one transaction. A single existing row is enough to skip the whole
    // seed, and the 0 returned then means nothing was written.
    if (firm.scalar(QLatin1String("SELECT COUNT(*) FROM ") + name).toInt() > 0) {
        tx.commit();
        return 0;
    }
    copy.insert(rows);
    tx.commit();
    return int(rows.size());
}

} // namespace vexa::schema
