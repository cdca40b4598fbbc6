#pragma once

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// What a field's dictionary type makes of it in the filter: its operators
/// and its value editor.
enum class FilterFieldKind {
    Number, ///< TIP "F" or "I"
    Date, ///< TIP "D"
    Text, ///< any other type
    Lookup, ///< text with a lookup table and key column (PDOSYA, PSAHA)
};

/// One YSAHA row of the filtered table, as the filter reads it.
struct FilterField
{
    QString SADI;
    QString SACIK;
    QString TIP;
    QString PDOSYA;
    QString PSAHA;
    QString DSART;

    FilterFieldKind kind() const;
    /// The description, or the name when the description is blank.
    QString label() const;
};

/// The fields the filter offers for one table: its YSAHA rows in SIRA
/// order, without blobs and booleans, which no condition of the filter can
/// compare. The only source of the column names a filter puts into SQL.
class FilterDictionary
{
public:
    FilterDictionary() = default;
    /// `fields` as given, for a table whose rows were read elsewhere.
    FilterDictionary(const QString &table, const QList<FilterField> &fields);
    /// Reads the rows of `table` (trimmed, upper case). Throws DbError.
    static FilterDictionary read(platform::Database &db, const QString &table);

    const QString &table() const { return m_table; }
    const QList<FilterField> &fields() const { return m_fields; }
    /// The field of that name, ignoring case, or nullptr.
    const FilterField *field(const QString &name) const;

private:
    QString m_table;
    QList<FilterField> m_fields;
};

} // namespace vexa::framework
