#pragma once

#include "core/dictionary/designsqlchecker.h"
#include "framework/lists/listdesign.h"
#include "framework/lists/listdictionary.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// Which of the two list builders asks: the plain data grid knows a few
/// more computed columns and the history lists; the grid view falls back to
/// the dictionary's columns when a design gives none.
enum class ListGrid { Plain, View };

/// Whether the four history columns lead a "_LOG" list. They are added only
/// when the caller builds a grid, as in the column list of its statement.
enum class HistoryColumns { Omit, Lead };

/// One column of a list: what the grid shows and what the statement selects.
struct ListColumn
{
    QString caption;
    /// The result column the grid column is bound to.
    QString field;
    /// The text in the statement's column list; empty for a column that the
    /// dictionary supplied (the statement then selects "*").
    QString expression;
    int width = 0;
    /// Summed in the footer (the plain grid's report totals it).
    bool summed = false;
    /// Display format of the footer sums: ",0" and the design's decimals;
    /// empty keeps the grid's own format.
    QString sumFormat;
    bool richText = false;
};

/// A list design turned into grid columns and the SELECT column list.
struct ListLayout
{
    QString title;
    /// The list's table: the code without "L_", the history table for a
    /// "_LOG" code.
    QString table;
    QList<ListColumn> columns;
    /// Comma-separated, no leading comma; empty means "*".
    QString columnList;
    /// LSIRA of the design's header row.
    bool descending = false;
};

/// Turns design rows into a ListLayout. A design's SAHA reaches the
/// statement only when it is a column of the list's table (dictionary
/// columns when the dictionary knows the table, any plain identifier when
/// it does not), a column the list's statement supplies
/// (SuppliedListColumns), one of the computed columns, or "(expression) AS alias"
/// that core::DesignSqlChecker accepts; anything else throws
/// platform::UserError naming the design. Pure, so the SQL it writes is
/// golden-tested.
class ListLayoutBuilder
{
public:
    /// `code` is the list code as the caller gives it; `dictionary` holds at
    /// least the list's base table, and whatever the design's expressions read;
    /// `supplied` are the columns the list's statement gives beside its table's.
    ListLayoutBuilder(const QString &code, ListGrid grid, HistoryColumns history, const ListDictionary &dictionary,
                      const QStringList &supplied = {});

    /// The code whose design is read: upper case, "_LOG" removed.
    QString designCode() const { return m_designCode; }

    ListLayout build(const QList<ListDesignRow> &rows) const;

    /// The expression of a computed column name (exact, case-sensitive) for
    /// `table`, or empty text when `saha` is none for this grid.
    QString computedColumn(const QString &saha, const QString &table) const;

private:
    ListColumn column(const ListDesignRow &row, const QString &table) const;

    ListGrid m_grid;
    HistoryColumns m_history;
    bool m_isHistory = false;
    QString m_designCode;
    QString m_baseTable;
    QSet<QString> m_tableColumns;
    QSet<QString> m_supplied;
    QHash<QString, ComputedListColumn> m_computed;
    core::DesignSqlChecker m_expressions;
};

/// Builds the layout of `rows` of the design `code` with the dictionary it
/// needs (the list's table, or the whole dictionary for an expression):
/// what a design editor checks before it stores the rows. Throws
/// platform::UserError as the builder does.
ListLayout buildListLayout(platform::Database &db, const QString &code, ListGrid grid, HistoryColumns history,
                           const QList<ListDesignRow> &rows, const QStringList &supplied = {});

/// Reads the design of `code` and the dictionary it needs and builds its
/// layout; for the grid view a design without columns gives the
/// dictionary's columns of the table (YSAHA in SIRA order) and an empty
/// column list.
ListLayout readListLayout(platform::Database &db, const QString &code, ListGrid grid, HistoryColumns history,
                          const QStringList &supplied = {});

} // namespace vexa::framework
