/*
 * Loads the rows of one SQL statement into a dataset and hands row writes to a RowUpdater.
 * openCursor() calls readRows(), inside a read-only transaction when that scope is set; readRows()
 * runs the statement, creates fields from the result if there are none, matches fields to columns
 * by name and loads the rows. setSql() has to come before opening, and setUpdater() before a
 * write.
 */
#include "platform/data/querydataset.h"

#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"

#include <QSqlField>

namespace vexa::platform {

FieldType fieldTypeOf(const QSqlField &column)
{
    switch (column.metaType().id()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

QueryDataset::QueryDataset(Database &db)
    : m_db(db)
{
}

QueryDataset::~QueryDataset() = default;

void QueryDataset::setSql(const QString &sql, const SqlParams &params)
{
    m_sql = sql;
    m_params = params;
}

void QueryDataset::setUpdater(std::unique_ptr<RowUpdater> updater)
{
    m_updater = std::move(updater);
}

void QueryDataset::refresh()
{
    reloadRows();
}

void QueryDataset::openCursor()
{
    if (!hasReadOnlyScope()) {
        readRows();
        return;
    }
    // Every row is read before the scope ends, so nothing goes with it.
    Transaction readOnly(m_db, TransactionAccess::ReadOnly, m_readTimeLimit);
    readRows();
    readOnly.rollback();
}

void QueryDataset::readRows()
{
    Query q(m_db, m_sql);
    q.exec(m_params);
    const QSqlRecord &record = q.record();

    // Noted before any field is added, because the catch block must know whether the fields were
    // created here or defined beforehand.
    const bool createFields = fieldCount() == 0;
    try {
        if (createFields) {
            // Text sizes are the dictionary's to give: the servers report
            // them differently (PostgreSQL's citext has none).
            for (int i = 0; i < record.count(); ++i) {
                // Upper-casing makes columns that differ only in case, such as "ad" and "AD",
                // count as duplicates.
                const QString name = record.fieldName(i).toUpper();
                // A statement may come from a design: two columns of one
                // name are its fault, not the program's.
                if (findField(name))
                    throw DbError(DbError::Kind::Statement,
                                  QStringLiteral("Sonuçta %1 alanı birden çok kez var").arg(name), m_sql, m_params);
                addField(name, fieldTypeOf(record.field(i)));
            }
            m_fieldsFromResult = true;
        }
        std::vector<int> columns(static_cast<std::size_t>(fieldCount()));
        for (int i = 0; i < fieldCount(); ++i) {
            const Field &f = field(i);
            // QSqlRecord finds names without regard to case, so the upper-cased name still
            // matches. Extra result columns are ignored, but a field without a column stops the
            // open before a row is loaded.
            columns[std::size_t(i)] = record.indexOf(f.name());
            if (columns[std::size_t(i)] < 0)
                throw DbError(DbError::Kind::Statement, QStringLiteral("Sonuçta %1 alanı yok").arg(f.name()), m_sql,
                              m_params);
        }
        addLoadedRows(q, columns, m_params);
    } catch (...) {
        if (createFields) {
            // Fields left from a failed open would pass for predefined ones at the next attempt
            // and be checked against its result.
            clearFields();
            m_fieldsFromResult = false;
        }
        throw;
    }
}

void QueryDataset::closeCursor()
{
    // Reads and resets the flag in one step; fields defined beforehand survive the close.
    if (std::exchange(m_fieldsFromResult, false))
        clearFields();
}

void QueryDataset::writeRow(WriteKind kind)
{
    if (!m_updater)
        throw LogicError(QStringLiteral("Satır yazıcısı olmayan sorgu veri kümesine yazılamaz"));
    switch (kind) {
    case WriteKind::Insert:
        m_updater->insertRow(m_db, *this);
        break;
    case WriteKind::Modify:
        m_updater->modifyRow(m_db, *this);
        break;
    case WriteKind::Delete:
        m_updater->deleteRow(m_db, *this);
        break;
    }
}

void QueryDataset::runWrite(const std::function<void()> &work)
{
    Transaction tx(m_db);
    // If the work throws, commit() is never reached.
    work();
    tx.commit();
}

} // namespace vexa::platform
