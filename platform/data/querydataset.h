#pragma once

#include "platform/data/dataset.h"
#include "platform/data/rowupdater.h"
#include "platform/db/sqlparam.h"

#include <chrono>
#include <memory>

class QSqlField;

namespace vexa::platform {

class Database;

/// The field type a result column of the driver's type becomes (text for
/// a type the driver does not report, as a NULL expression on SQLite).
FieldType fieldTypeOf(const QSqlField &column);

/// A dataset over the result of a statement on a Database. open() runs the
/// statement with its bound values and reads every row into memory in one
/// forward-only pass. Without defined fields the fields come from the
/// result's columns (names in upper case, so both servers give the same
/// names; types as the driver reports them); defined fields are filled from
/// the columns of the same names, converted to their types.
///
/// Changes go back through a RowUpdater, inside a Transaction that also
/// covers BeforePost or BeforeDelete; without an updater the dataset is read
/// only.
class QueryDataset : public Dataset
{
public:
    explicit QueryDataset(Database &db);
    ~QueryDataset() override;

    Database &database() const { return m_db; }
    /// The statement and the values of its placeholders, used from the next
    /// open() or refresh() on.
    void setSql(const QString &sql, const SqlParams &params = {});
    QString sql() const { return m_sql; }
    void setParams(const SqlParams &params) { m_params = params; }
    const SqlParams &params() const { return m_params; }

    void setUpdater(std::unique_ptr<RowUpdater> updater);
    RowUpdater *updater() const { return m_updater.get(); }
    bool canModify() const override { return m_updater != nullptr; }

    /// Reads, at every open() and refresh(), in a read-only transaction of
    /// its own whose statements may each run `timeLimit` at most (inside a
    /// caller's transaction: under a savepoint of it). A statement that
    /// comes from a design, not from the program, reads this way.
    void setReadOnlyScope(std::chrono::milliseconds timeLimit) { m_readTimeLimit = timeLimit; }
    bool hasReadOnlyScope() const { return m_readTimeLimit.count() > 0; }

    /// Runs the statement again and stays on the same record where it can
    /// (see Dataset::reloadRows); a pending edit is posted first.
    void refresh();

protected:
    void openCursor() override;
    void readRows();
    void closeCursor() override;
    void writeRow(WriteKind kind) override;
    void runWrite(const std::function<void()> &work) override;

private:
    Database &m_db;
    QString m_sql;
    SqlParams m_params;
    std::unique_ptr<RowUpdater> m_updater;
    bool m_fieldsFromResult = false;
    std::chrono::milliseconds m_readTimeLimit{0};
};

} // namespace vexa::platform
