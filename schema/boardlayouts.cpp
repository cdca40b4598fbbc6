/*
 * Delegates the empty-table seeding to seedEmptyTable and only adjusts its rows through a
 * callback.
 */
#include "schema/boardlayouts.h"

#include "schema/emptytableseed.h"

namespace vexa::schema {

int seedBoardLayout(platform::Database &firm, SystemDefinition &file, const QString &table, int contentColour)
{
    return seedEmptyTable(firm, file, table, [&](QList<RowCopy::Row> &rows) {
        const QString colour = QStringLiteral("EKIPRENK");
        // The check leaves rows without an EKIPRENK column unchanged.
        for (RowCopy::Row &row : rows)
            if (row.contains(colour))
                row.insert(colour, contentColour);
    });
}

} // namespace vexa::schema
