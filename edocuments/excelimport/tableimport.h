#pragma once

#include "edocuments/excelimport/importtarget.h"

#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

class ImportGrid;

/// What an import did: its data rows and the rows it wrote.
struct ImportCounts
{
    int total = 0;
    int imported = 0;
};

/// The import of pasted rows into a dictionary table (Tfexcel2vexaakt's
/// "Aktar"), without a window. Each column names a field of the target; the
/// rows are matched to the stored ones by the table's primary key and
/// written by the mode. A stock-card import (STOK) also adds a row's unit
/// to the card's units (STOKBIRIM, factor 1) and books its "STOKBAKIYE"
/// above 0 as an opening balance (OpeningBalances).
class TableImport
{
public:
    TableImport(core::Session &session, QString table, ImportMode mode);

    /// The checks before an import, each refusal told (core::refuse): every
    /// column named, the target (ImportTarget), every name a column of it
    /// (STOKBAKIYE of STOK too) and none twice, the user's right for the
    /// mode, the primary key known and every key field among the columns;
    /// for "Düzelterek Aktar" a column besides the keys and no STOKBAKIYE;
    /// for the other modes a value for every required field in the first
    /// row: a missing field is added as a last column, with its default for
    /// STOK, and refused so that the user fills it.
    void check(ImportGrid &grid) const;

    /// Reads every cell by its field's type (a cell that does not read is
    /// told with its row and column, and nothing is written), then writes
    /// the rows in grid order in one transaction, `progress` told the rows
    /// done after each. A failed row rolls the whole import back and throws
    /// UserError naming it. Runs check's checks again, so that nothing it
    /// refuses is written.
    ImportCounts run(ImportGrid &grid, const std::function<void(int)> &progress = {}) const;

private:
    struct Plan;
    Plan plan(ImportGrid &grid) const;

    core::Session &m_session;
    QString m_table;
    ImportMode m_mode;
};

} // namespace vexa::edocuments
