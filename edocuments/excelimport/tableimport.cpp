/*
 * Writes a grid of text cells into a dictionary table and, for stock cards, also their units and
 * opening balances. plan does the work that check and run share: it matches grid columns to
 * dictionary columns and refuses what cannot be imported, possibly adding columns to the grid. run
 * then goes through three stages in order: it reads every cell into ReadRow values, builds the SQL
 * texts from the plan, and executes them row by row in one transaction. The code after each
 * core::refuse relies on that call not returning.
 */
#include "edocuments/excelimport/tableimport.h"

#include "core/messages/refusal.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "edocuments/excelimport/importgrid.h"
#include "edocuments/excelimport/importmessages.h"
#include "edocuments/excelimport/importvalues.h"
#include "edocuments/excelimport/openingbalance.h"
#include "platform/data/edittext.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

namespace {

using Column = core::TableDictionary::Column;

// What a stock card takes for a required field the rows lack.
QString stockDefault(const QString &field)
{
    // The values are text because plan puts them into the grid, where they are later read like
    // pasted cells. A field not listed gives an empty string, which leaves its new column blank
    // for the user.
    static const QHash<QString, QString> defaults{{u"BIRIM"_s, u"ADET"_s}, {u"STOKTIPI"_s, u"M"_s},
                                                  {u"SATFIYAT"_s, u"0"_s}, {u"SATPCNS"_s, u"L"_s},
                                                  {u"GIRFIYAT"_s, u"0"_s}, {u"GIRPCNS"_s, u"L"_s},
                                                  {u"MALPCNS"_s, u"L"_s}};
    return defaults.value(field);
}

// One data row read: the columns' values in column order (none for the
// balance column), and the balance.
struct ReadRow
{
    // Named P plus the grid column number. The balance has no entry, so positions can differ from
    // grid columns; valueIndex in run translates.
    platform::SqlParams values;
    // The key values again under the names K0, K1 and so on, so that an UPDATE can bind a key
    // column in both SET and WHERE.
    platform::SqlParams keys;
    QString stockCode;
    QString unit;
    std::optional<double> balance;
};

} // namespace

struct TableImport::Plan
{
    ImportTarget target;
    /// Per grid column its dictionary column; nullptr for STOKBAKIYE.
    QList<const Column *> columns;
    /// The grid columns of the key fields, in the key's order.
    QList<int> keyColumns;
    int balanceColumn = -1;
};

TableImport::TableImport(core::Session &session, QString table, ImportMode mode)
    : m_session(session)
    , m_table(std::move(table))
    , m_mode(mode)
{
}

void TableImport::check(ImportGrid &grid) const
{
    plan(grid);
}

TableImport::Plan TableImport::plan(ImportGrid &grid) const
{
    core::Session &s = m_session;
    for (const QString &field : grid.fieldNames())
        if (field.trimmed().isEmpty())
            core::refuse(s, messages::UnnamedColumn);

    Plan p{ImportTarget::open(s, m_table), {}, {}, -1};
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString &field = grid.fieldName(c);
        // columnOf gives one index per name, so a name used in columns 1 and 4 fails this test at
        // one of them.
        if (grid.columnOf(field) != c)
            core::refuse(s, messages::quoted(field) + messages::RepeatedColumn);
        // STOKBAKIYE is caught before the dictionary lookup and keeps a nullptr placeholder, so
        // that columns stays aligned with the grid.
        if (p.target.isStock() && field == BalanceColumn) {
            p.balanceColumn = c;
            p.columns.append(nullptr);
            continue;
        }
        const Column *column = p.target.column(field);
        if (!column)
            core::refuse(s, messages::UnknownColumn.arg(field, p.target.name()));
        p.columns.append(column);
    }
    p.target.requireRight(s, m_mode);

    const QStringList &keys = p.target.dictionary().keyColumns();
    if (keys.isEmpty())
        core::refuse(s, messages::quoted(p.target.name()) + messages::NoKeyList);
    for (const QString &key : keys) {
        const int column = grid.columnOf(key);
        if (column < 0)
            core::refuse(s, messages::quoted(key) + messages::NoKeyColumn);
        p.keyColumns.append(column);
    }

    // An update changes only the columns given, so stored rows keep their other required fields
    // and the check further down is skipped.
    if (m_mode == ImportMode::UpdateExisting) {
        const bool more = std::any_of(p.columns.cbegin(), p.columns.cend(),
                                      [&](const Column *c) { return c && !p.target.dictionary().isKey(c->name); });
        if (!more)
            core::refuse(s, messages::UpdateNeedsMoreColumns);
        // An update books no balance: one booked again at every update
        // would count the stock twice.
        if (p.balanceColumn >= 0)
            core::refuse(s, messages::RemoveBalanceColumn);
        return p;
    }

    bool added = false;
    bool missing = false;
    for (const Column &required : p.target.dictionary().columns()) {
        if (!required.required)
            continue;
        const int column = grid.columnOf(required.name);
        if (column >= 0) {
            // Only the first row is tested for a value here.
            missing = missing || grid.cell(0, column).trimmed().isEmpty();
            continue;
        }
        // For STOK a missing BIRIM column arrives filled with ADET and has its value at the next
        // check; a field without a default arrives blank and is then stopped by
        // RequiredValuesMissing.
        grid.addColumn();
        grid.setFieldName(grid.columnCount() - 1, required.name);
        grid.fillColumn(grid.columnCount() - 1, p.target.isStock() ? stockDefault(required.name) : QString());
        added = true;
    }
    // Refused even when defaults filled the new columns, so the user sees them before anything is
    // written. It also keeps an outdated plan from being returned, as p.columns does not cover the
    // columns just added.
    if (added)
        core::refuse(s, messages::RequiredColumnsAdded);
    if (missing)
        core::refuse(s, messages::RequiredValuesMissing);
    return p;
}

ImportCounts TableImport::run(ImportGrid &grid, const std::function<void(int)> &progress) const
{
    core::Session &s = m_session;
    // Planned afresh, because the grid may have changed since check; the returned plan has one
    // entry in columns per grid column.
    const Plan p = plan(grid);
    const core::TableDictionary &dictionary = p.target.dictionary();

    // The placeholders, and where each grid column's value stands among a
    // row's values (the balance binds none).
    QStringList valueNames, keyNames;
    // With columns STOKKOD, STOKBAKIYE, BIRIM the names are P0, P1, P2 and the indexes 0, -1, 1:
    // the value of BIRIM is bound as P2 but stands second in the row.
    QList<int> valueIndex;
    int bound = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        valueNames << u"P"_s + QString::number(c);
        valueIndex << (p.columns[c] ? bound++ : -1);
    }
    for (int k = 0; k < p.keyColumns.size(); ++k)
        keyNames << u"K"_s + QString::number(k);

    // Every cell is read before anything is written, so that a cell that is
    // no value stops the import whole.
    std::vector<ReadRow> rows;
    rows.reserve(std::size_t(grid.rowCount()));
    for (int r = 0; r < grid.rowCount(); ++r) {
        ReadRow row;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString text = grid.cell(r, c);
            const Column *column = p.columns[c];
            const auto refuseCell = [&](const QString &expected) {
                core::refuse(s, messages::BadCell.arg(QString::number(r + 1), QString::number(c + 1), grid.fieldName(c),
                                                      text, expected));
            };
            if (!column) {
                // A blank balance is allowed and leaves balance empty; text that is no number
                // stops the import.
                if (!text.trimmed().isEmpty()) {
                    row.balance = platform::EditText::number(text.trimmed());
                    if (!row.balance)
                        refuseCell(messages::ANumber);
                }
                continue;
            }
            const std::optional<QVariant> value = importedValue(*column, text);
            if (!value)
                refuseCell(expectedValue(column->tip));
            row.values.append({valueNames[c], *value});
            // Taken from the converted value, which is the one the INSERT binds, so the unit and
            // balance steps look for the code as it was written.
            if (p.target.isStock() && column->name == u"STOKKOD"_s)
                row.stockCode = value->toString();
            if (p.target.isStock() && column->name == u"BIRIM"_s)
                row.unit = value->toString().trimmed();
        }
        for (int k = 0; k < p.keyColumns.size(); ++k) {
            const int c = p.keyColumns[k];
            const QVariant &value = row.values[valueIndex[c]].value;
            // In SQL a comparison with NULL matches no row, so a null key would make the WHERE
            // clause miss the stored row.
            if (value.isNull() || value.toString().trimmed().isEmpty())
                core::refuse(s, messages::BlankKey.arg(QString::number(r + 1), QString::number(c + 1), grid.fieldName(c)));
            row.keys.append({keyNames[k], value});
        }
        rows.push_back(std::move(row));
    }

    const QString table = dictionary.sqlTable();
    QStringList names, placeholders, assignments, conditions;
    for (int c = 0; c < p.columns.size(); ++c) {
        if (!p.columns[c])
            continue;
        const QString name = dictionary.sqlColumn(p.columns[c]->name);
        const QString placeholder = u":"_s + valueNames[c];
        names << name;
        placeholders << placeholder;
        assignments << name + u" = "_s + placeholder;
    }
    for (int k = 0; k < p.keyColumns.size(); ++k)
        conditions << dictionary.sqlColumn(dictionary.keyColumns()[k]) + u" = :"_s + keyNames[k];
    const QString where = u" WHERE "_s + conditions.join(u" AND "_s);

    // The balances are booked on the working date: a closed period is told
    // here, before the transaction, rather than by the first movement.
    const bool books = std::any_of(rows.cbegin(), rows.cend(), [](const ReadRow &row) { return row.balance > 0.0; });
    // An empty optional compares as less than 0.0, so rows without a balance do not call for the
    // period check.
    if (books)
        core::abortUnless(core::DonemKontrol(s, s.Bugun));

    platform::Database &db = s.DBConn;
    platform::Transaction tx(db);
    platform::Query count(db, u"SELECT COUNT(*) AS N FROM "_s + table + where);
    platform::Query remove(db, u"DELETE FROM "_s + table + where);
    platform::Query insert(db, u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s
                                   + placeholders.join(u", "_s) + u")"_s);
    platform::Query update(db, u"UPDATE "_s + table + u" SET "_s + assignments.join(u", "_s) + where);
    std::optional<platform::Query> unitCount, unitInsert;
    std::optional<OpeningBalances> balances;
    if (p.target.isStock()) {
        unitCount.emplace(db, u"SELECT COUNT(*) AS N FROM STOKBIRIM WHERE STOKKOD = :STOKKOD AND BIRIM = :BIRIM"_s);
        unitInsert.emplace(db, u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:STOKKOD, :BIRIM, 1)"_s);
        if (p.balanceColumn >= 0)
            balances.emplace(s);
    }

    ImportCounts counts{int(rows.size()), 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReadRow &row = rows[i];
        try {
            bool written = false;
            switch (m_mode) {
            case ImportMode::DeleteAndInsert:
                // The DELETE may find nothing, so new rows are written as well. When a key occurs
                // twice in the grid, the later row replaces the earlier one.
                remove.exec(row.keys);
                insert.exec(row.values);
                written = true;
                break;
            case ImportMode::UpdateExisting:
                // The rows the key finds are the stored ones: a new row
                // changes none.
                written = update.bind(row.values).exec(row.keys).rowsAffected() > 0;
                break;
            case ImportMode::InsertNew:
                // Rows inserted earlier in this loop are counted too, so of two new grid rows with
                // one key only the first is written.
                count.exec(row.keys);
                written = !(count.next() && count.integer(u"N"_s) > 0);
                count.finish();
                if (written)
                    insert.exec(row.values);
                break;
            }
            // A row skipped by the mode gets no unit and no balance.
            if (written && p.target.isStock()) {
                if (!row.unit.isEmpty()) {
                    const platform::SqlParams unit{{u"STOKKOD"_s, row.stockCode}, {u"BIRIM"_s, row.unit}};
                    // Looked up first, so that importing a card again does not add the same unit
                    // twice.
                    unitCount->exec(unit);
                    const bool known = unitCount->next() && unitCount->integer(u"N"_s) > 0;
                    unitCount->finish();
                    if (!known)
                        unitInsert->exec(unit);
                }
                // Comes after the card is stored, because book reads the card back by its code.
                if (balances && row.balance && *row.balance > 0)
                    balances->book(tx, row.stockCode, *row.balance);
            }
            if (written)
                ++counts.imported;
        } catch (const platform::DbError &e) {
            // i counts from 0, so a failure at i = 2 is reported as row 3.
            throw platform::UserError(messages::RowFailed.arg(i + 1), {}, e);
        } catch (const platform::UserError &e) {
            throw platform::UserError(messages::RowFailed.arg(i + 1) + u"\n\n"_s + e.text(), e.caption());
        }
        // Called before the commit: the last call reports every row done while the transaction is
        // still open.
        if (progress)
            progress(int(i) + 1);
    }
    tx.commit();
    return counts;
}

} // namespace vexa::edocuments
