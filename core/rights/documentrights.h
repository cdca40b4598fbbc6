#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vexa::core {

/// The kind a document's row names: its FISTURU and, where the table has
/// one, FISTURU2, both trimmed.
struct DocumentKindName
{
    QString fisTuru;
    QString fisTuru2;
};

/// A table that holds documents (slips, waybills, orders, quotations …):
/// the opener that shows them and the module right of a document by the
/// kind its row names. The opener checks the same right itself.
struct DocumentTable
{
    using RightOf = std::function<QString(const DocumentKindName &)>;

    QString table;
    QString opener;
    RightOf right;
};

/// The document tables, a part of the application's registry that each
/// subsystem fills for the tables of its documents. What writes a new
/// document without its opener (the copier) checks the right it gives
/// (documentAllowed, rights.h); a table no module has registered has no
/// right to grant, so only the administrator writes it. Used on the
/// user-interface thread only.
class DocumentRights
{
public:
    /// Sets the document table `document.table` (exact upper-case name),
    /// replacing any earlier one.
    void registerTable(DocumentTable document);
    /// The table of that name, or nullptr.
    const DocumentTable *find(const QString &table) const;
    /// Every table, by name.
    QList<const DocumentTable *> all() const;
    /// The module right of a document of `table` naming `kind`; empty for a
    /// table nobody registered.
    QString rightOf(const QString &table, const DocumentKindName &kind) const;

private:
    QList<DocumentTable> m_tables;
};

} // namespace vexa::core
