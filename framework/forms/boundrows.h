#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vexa::platform {
class Dataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// The rows a document's codes name (its account, address, staff …), each
/// a query whose placeholders are named as the header fields whose values
/// they take. follow reads a query again only when its bound codes changed,
/// so a form may call it on every change of the header.
class BoundRows
{
public:
    /// `rows` reads `sql` with the header's `codes` bound; both outlive this.
    void add(platform::QueryDataset &rows, const QString &sql, const QStringList &codes);

    /// Each query read again for the header's current record where its
    /// codes changed since its last read (every one when `all`); without a
    /// record every query is closed. A code not given binds as blank text
    /// (or 0), which names no row.
    void follow(const platform::Dataset &header, bool all);

private:
    struct Entry
    {
        platform::QueryDataset *rows;
        QStringList codes;
    };
    std::vector<Entry> m_entries;
    QHash<const platform::QueryDataset *, QVariantList> m_boundCodes;
};

} // namespace vexa::framework
