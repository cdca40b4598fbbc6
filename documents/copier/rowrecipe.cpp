/*
 * Builds up a RowRecipe's value list through calls that can be chained, each appending in call
 * order; a target named twice is kept twice.
 */
#include "documents/copier/rowrecipe.h"

namespace vexa::documents {

RowRecipe &RowRecipe::copy(const QStringList &columns)
{
    for (const QString &c : columns)
        values.append({c, c, {}});
    return *this;
}

RowRecipe &RowRecipe::from(const QString &target, const QString &sourceColumn)
{
    values.append({target, sourceColumn, {}});
    return *this;
}

RowRecipe &RowRecipe::set(const QString &target, const QVariant &value)
{
    values.append({target, QString(), value});
    return *this;
}

RowRecipe &RowRecipe::set(const QStringList &targets, const QVariant &value)
{
    for (const QString &t : targets)
        set(t, value);
    return *this;
}

// Both ends are included: stem "ARATUTAR" with 1 and 4 gives four names, and a first above last
// gives an empty list.
QStringList numbered(const QString &stem, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << stem + QString::number(i);
    return out;
}

} // namespace vexa::documents
