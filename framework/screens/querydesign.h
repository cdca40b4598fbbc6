#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// The kinds of line of a query block, as YSORGU.TIP names them: "date",
/// "lookup", "text", "whole" (a whole number typed as digits), "number",
/// "choice", "radio", "check", "free" (a free condition on a table's
/// column), "note" (a text under the rows) and "column" (the next lines
/// stand beside the ones before).
enum class ConditionKind { Date, Lookup, Text, Whole, Number, Choice, Radio, Check, Free, Note, Column };

/// One line of a list report's query block: a YSORGU row.
struct ConditionLine
{
    ConditionKind kind = ConditionKind::Text;
    /// The object names of its edits: one, a range's two, a free
    /// condition's column list, operator list and value.
    QStringList names;
    QString caption;
    /// A lookup's table and key column (its order too); a free condition's
    /// table.
    QString table;
    QString key;
    QString filter;
    /// A choice's or radio group's items and, when given, the value each
    /// stands for.
    QStringList items;
    QStringList values;
    /// The most characters a text takes, the most digits of a whole number;
    /// 0 for no limit.
    int length = 0;
    /// The widest an edit grows; 0 for the layout's width.
    int width = 0;
    /// What the line shows on opening (XDEFVALUE): a text, a choice's item,
    /// "E" for a ticked check, a free condition's column; a date's TODAY or
    /// YEAR. Null for nothing.
    QString defaultValue;
    /// A text beside the edits ("[E/H]").
    QString hint;
};

/// A list report's query block as the firm holds it (YSORGU, which the
/// dictionary copy brings from the system-definition file): its caption
/// (the window's title), the window's size and the lines in their order.
struct QueryDesign
{
    QString name;
    QString caption;
    /// Empty when the block gives none.
    QSize size;
    QList<ConditionLine> lines;

    /// Reads query `name`, its lines in SIRA order. Throws UserError for a
    /// query the firm lacks or a line of an unknown kind, DbError.
    static QueryDesign read(platform::Database &db, const QString &name);
};

} // namespace vexa::framework
