#pragma once

#include "core/dictionary/tabledictionary.h"
#include "platform/data/fieldtype.h"
#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

/// What a NULL of the source becomes in the target: kept, or blanked to 0
/// in a number column and empty text in a text column (other types stay
/// NULL).
enum class NullValues { Keep, Blank };

/// Copies rows of a table into a table of another database, or of the same
/// one. The columns are those that the target's dictionary describes and
/// the source table really has (names compared without case), in the
/// dictionary's order; each value is bound converted to the type of its
/// target column, so that rows pass between the servers whatever types the
/// source stored them in; a text is stored as it was read, trailing blanks
/// and all (KeptBlanks). Callers read the rows, may change them (new keys,
/// derived rows) and insert them, inside the transaction they choose.
class RowCopy
{
public:
    using Row = QVariantMap;

    /// `target` describes the target table (its name is the table written);
    /// the `keptDefaults` columns are not copied and keep the target's
    /// defaults; a NULL of the `keptNulls` columns stays NULL whatever
    /// `nulls` says. Throws DbError when the source cannot be read.
    RowCopy(platform::Database &source, const QString &sourceTable, platform::Database &target,
            const core::TableDictionary &targetTable, NullValues nulls = NullValues::Keep,
            const QStringList &keptDefaults = {}, const QStringList &keptNulls = {});

    /// The copied columns, as the dictionary spells them; empty when the
    /// dictionary does not know the target table.
    QStringList columns() const;

    /// The source rows that meet `filter`, in the order of `orderBy` (column
    /// names; none: the source's order), keyed by the copied columns, values
    /// as read. Throws DbError.
    QList<Row> read(const platform::SqlCondition &filter = {}, const QStringList &orderBy = {}) const;

    /// Inserts `rows` into the target through one prepared statement; a
    /// copied column that a row lacks is NULL. Throws DbError, UserError for
    /// a value that does not convert to its column's type.
    void insert(const QList<Row> &rows) const;

private:
    /// The indexes of the copied columns in the order of a Row's keys.
    QList<int> keyOrder() const;
    /// The value of the copied column `column` (its index) as the target stores it.
    QVariant converted(int column, const QVariant &value) const;

    platform::Database &m_source;
    QString m_sourceTable;
    platform::Database &m_target;
    QString m_targetTable;
    QList<core::TableDictionary::Column> m_columns;
    /// Per copied column: its type, and whether its NULL is blanked.
    QList<platform::FieldType> m_types;
    QList<bool> m_blanked;
};

} // namespace vexa::schema
