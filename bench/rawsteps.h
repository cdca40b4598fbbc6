#pragma once

// Steps that many paths take, as statements on the raw driver
// (rawstatements.h), for their bare variants: a key (or a block of keys)
// from its counter, rows several to an INSERT, a history row, a record lock.

#include "bench/rawstatements.h"

#include <QString>
#include <QStringList>

namespace vexa::bench {

/// The next key of `counter` over `table`.`column`, as the counters take
/// it: one UPDATE of NOLAR lifting the counter over the table's largest key
/// and giving it back; a counter not yet there is inserted first. With
/// `count` above 1 the first of that many consecutive keys, all taken by
/// the one UPDATE, as the counters take a block.
double rawKey(RawConnection &raw, const QString &counter, const QString &table, const QString &column, int count = 1);

/// Rows of one table written several to an INSERT as the program writes
/// them: as many rows a statement as keep it to some thousand values (at
/// most 25), the same placeholders, and one statement more for the rows
/// left at finish(). Each row's values come in the columns' order.
class RawRowInserts
{
public:
    RawRowInserts(RawConnection &raw, const QString &table, const QStringList &columns);

    void add(const QVariantList &values);
    void finish();

private:
    QString statement(int rows) const;

    RawConnection &m_raw;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement = 1;
    QVariantList m_values;
    QString m_full;
};

/// What a window reads of a table's dictionary: its columns and its key.
void rawDictionary(RawConnection &raw, const QString &table);

/// What a form reads of its own design: the lookups of its menu name, its
/// items of form object `object`, and where user `user` left it.
void rawFormItems(RawConnection &raw, const QString &menu, const QString &object, const QString &user);

/// What a list reads of its design `code` (number "01") over `table`: the
/// default design, its columns (and, with `ownLayouts`, the user's own
/// layout of them), the table's column captions and the computed columns;
/// with `columnOrder`, the default design and the columns' order again.
struct ListDesignReads
{
    bool ownLayouts = true;
    bool columnOrder = true;
};
void rawListDesign(RawConnection &raw, const QString &code, const QString &table, ListDesignReads reads = {});

/// The history rows of a table's records as the history writer writes them,
/// inside the caller's transaction: whether the table keeps a history, the
/// server's clock, the table's marked child tables, the records read whole
/// in key order, their keys taken from the counter in one block and the
/// records copied into TABLE_LOG several to an INSERT, then the child
/// tables' records of each record copied the same way. The
/// columns copied and the key columns are read once, as the writer keeps
/// them for the connection.
class RawHistory
{
public:
    /// `user` is the one the rows name; `children` the child tables whose
    /// records follow the header's (each keyed by the header's key columns).
    RawHistory(RawConnection &raw, const QString &table, const QString &user, const QStringList &children = {});

    /// Copies the records `where` (" WHERE …", its `params`) selects, with
    /// history kind `kind` ("I", "U", "D", "R").
    void write(const QString &where, const platform::SqlParams &params, const QString &kind);

private:
    struct Layout
    {
        QString table;
        QStringList copied;
        QStringList keys;
        QStringList columns;
    };
    Layout layoutOf(const QString &table);
    void copy(const Layout &layout, const QString &where, const platform::SqlParams &params, double parent,
              const QVariant &when, const QString &kind);

    RawConnection &m_raw;
    QString m_user;
    Layout m_header;
    QList<Layout> m_children;
};

} // namespace vexa::bench
