#pragma once

#include "framework/filter/freecondition.h"
#include "platform/logicerror.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

struct QueryDesign;

/// The conditions page of a list report, built from its query block
/// (querydesign.h) on a page of the window: a row of the page's grid per
/// line, the caption in its first column and the edits after it (a range's
/// two side by side, a free condition's column, operator and value), the
/// line's hint after them; a "column" line starts a further group of rows
/// beside those before, and a note spans the page under them all. The edits
/// are those of conditions outside any dataset: TaDateEdit, TaComboEdit
/// (its lookup on the line's table and key, ordered by the key, under the
/// line's filter), TaCalcEdit, line edits, combo boxes, radio groups and
/// check boxes. Each carries the name its line gives it, by which the
/// window reads the values back into its statement's conditions.
class ConditionPage
{
public:
    ConditionPage(core::Session &session, const QueryDesign &design, QWidget &page);
    ~ConditionPage();
    ConditionPage(const ConditionPage &) = delete;
    ConditionPage &operator=(const ConditionPage &) = delete;

    /// What the lines show on opening: their defaults (a date's TODAY or the
    /// working date's YEAR), a free condition's columns from the field
    /// dictionary of its table, set to its default, and its operators set to
    /// the first, its value emptied. A line without a default keeps what it
    /// holds.
    void reset();

    /// A text, lookup, number or date edit's text, a choice's current item.
    QString text(const QString &name) const;
    void setText(const QString &name, const QString &text) const;
    /// A date edit's date; invalid when it is empty, UserError for a text
    /// that is no date.
    QDate date(const QString &name) const;
    void setDate(const QString &name, const QDate &date) const;
    /// A number edit's value.
    double number(const QString &name) const;
    void setNumber(const QString &name, double value) const;
    /// A choice's current item, a radio group's chosen button; -1 for none.
    int index(const QString &name) const;
    void setIndex(const QString &name, int index) const;
    /// The value the current item of a choice or radio group stands for: its
    /// ITEMVALUE, or the item itself when the line gives no values.
    QString value(const QString &name) const;
    bool isChecked(const QString &name) const;
    /// Shows or hides the line of the edit `name`: its edits, caption and
    /// hint (a window that serves two lists hides what one does not ask).
    void setLineVisible(const QString &name, bool visible) const;

    /// The free condition whose column list is `name`.
    FreeCondition freeCondition(const QString &name) const;

    /// The control named `name`, of its class; LogicError for a name the
    /// query does not give or a control of another class.
    template <typename Control>
    Control &control(const QString &name) const
    {
        using namespace Qt::Literals::StringLiterals;
        if (auto *found = dynamic_cast<Control *>(&widget(name)))
            return *found;
        throw platform::LogicError(u"The condition %1 is no control of the kind asked for"_s.arg(name));
    }

private:
    QWidget &widget(const QString &name) const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
