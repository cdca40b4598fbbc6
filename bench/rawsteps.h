#pragma once

// Steps that many paths take, as statements on the raw driver
// (rawstatements.h), for their bare variants: a key from its counter, a
// history row, a record lock.

#include "bench/rawstatements.h"

#include <QString>
#include <QStringList>

namespace vexa::bench {

/// The next key of `counter` over `table`.`column`, as the counters take
/// it: one UPDATE of NOLAR lifting the counter over the table's largest key
/// and giving it back; a counter not yet there is inserted first.
double rawKey(RawConnection &raw, const QString &counter, const QString &table, const QString &column);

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
/// in key order, and each copied into TABLE_LOG under a key from its
/// counter, with the child tables' records of each copied after it. The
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
        QString insert;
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
