#pragma once

#include <QString>

#include <initializer_list>

class QGridLayout;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

class TaComboEdit;

/// A condition panel's lookup edit named `name` over `key` of `table`,
/// ordered by the key, under the design filter `filter`.
TaComboEdit *codeLookupEdit(core::Session &session, QWidget *parent, const char *name, const QString &table,
                            const QString &key, const QString &filter = QString());

/// One row of a condition panel: its caption and one edit, or two for a
/// range, or three (a free condition's column, operator and value).
struct ConditionRow
{
    const char *label;
    QWidget *first;
    QWidget *second = nullptr;
    QWidget *third = nullptr;
};

/// Lays `rows` out one under the other from the grid's first row, the
/// caption in column 0 and the edits in 1, 2 and 3; gives the row after them.
int addConditionRows(QGridLayout &grid, QWidget *page, std::initializer_list<ConditionRow> rows);

} // namespace vexa::framework
