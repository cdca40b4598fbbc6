#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vexa::documents {

/// One column of a new row: the same-named or another source column, or a
/// value of the copier's own (bound, never SQL text).
struct RowValue
{
    QString target;
    QString sourceColumn; ///< empty: `value`
    QVariant value;
};

/// What the row copier writes: one source row, selected by its key, into a
/// new row of the target table under a new key. The new row's key column is
/// not among the values; the key table names it.
struct RowRecipe
{
    QString sourceTable;
    QString targetTable;
    QString sourceKeyColumn;
    double sourceKey = 0;
    QList<RowValue> values;

    RowRecipe(const QString &source, const QString &target, const QString &keyColumn, double key)
        : sourceTable(source), targetTable(target), sourceKeyColumn(keyColumn), sourceKey(key)
    {
    }

    /// Each of `columns` from the same-named source column.
    RowRecipe &copy(const QStringList &columns);
    RowRecipe &from(const QString &target, const QString &sourceColumn);
    /// `target` takes `value`, typed by the target column.
    RowRecipe &set(const QString &target, const QVariant &value);
    /// Several targets take one value.
    RowRecipe &set(const QStringList &targets, const QVariant &value);
};

/// "ARATUTAR" 1…4 as "ARATUTAR1" … "ARATUTAR4", for the numbered columns.
QStringList numbered(const QString &stem, int first, int last);

} // namespace vexa::documents
