/*
 * Puts a document's lines in one data grid and handles the keys pressed in it. A key arrives
 * through controlKeyDown, which passes on only those from inside DBGrid2; DBGrid2KeyDown then
 * deletes the line, runs the column's button handler or opens the calculator. A button click and
 * F6 both end in DBGrid2EditButtonClick, so a derived form overrides one method for both.
 */
#include "framework/forms/tfmastdet2.h"

#include "framework/grid/datagrid.h"
#include "framework/widgets/calculator.h"
#include "framework/widgets/gridcolors.h"

#include "platform/data/dataset.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

namespace vexa::framework {

namespace {

/// Writes what a cell editor of `view` holds into its field and closes it,
/// so the field has the value the user sees.
void commitCellEditor(QTableView &view)
{
    // While no cell is being edited the focus is not on a widget inside the viewport, and there is
    // nothing to commit.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || !view.viewport()->isAncestorOf(editor))
        return;
    // The view's own slots, as it calls them when the editor loses the focus.
    QMetaObject::invokeMethod(&view, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(&view, "closeEditor", Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

} // namespace

Tfmastdet2::Tfmastdet2(core::Session &session, QWidget *parent)
    : TfBaseFormDBMD(session, parent)
{
    setObjectName(QStringLiteral("fmastdet2"));
    DBGrid2 = addDetailGrid("DBGrid2", "DBGrid2");
}

Tfmastdet2::~Tfmastdet2() = default;

void Tfmastdet2::FormShow()
{
    TfBaseFormDBMD::FormShow();
    GridRenkAyarla(session(), DBGrid2);
}

void Tfmastdet2::controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed)
{
    if (DBGrid2->isAncestorOf(&control))
        DBGrid2KeyDown(key, consumed);
}

void Tfmastdet2::DBGrid2KeyDown(QKeyEvent &key, bool &consumed)
{
    // The key stays unconsumed here, so read-only lines leave it to later handling.
    if (!linesEditable())
        return;
    if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::ControlModifier) {
        consumed = true;
        SpeedButton1->click();
        return;
    }
    if (key.key() != Qt::Key_F6 || key.modifiers() != Qt::NoModifier)
        return;
    platform::Field *field = currentDetailField();
    if (!field)
        return;
    // The button is tested before the type: a floating-point column with a button runs the button
    // handler, not the calculator.
    if (hasEllipsisButton(field->name())) {
        consumed = true;
        DBGrid2EditButtonClick();
    } else if (field->type() == platform::FieldType::Float) {
        consumed = true;
        // A number typed but not yet committed must reach the field first, or the calculator would
        // start from the old value.
        commitCellEditor(*detailView());
        // Without a result the line is not put into edit mode and its value stays.
        if (const std::optional<double> result = openCalculator(field->asFloat(), this)) {
            detail().edit();
            field->setValue(*result);
        }
    }
}

void Tfmastdet2::DBGrid2EditButtonClick()
{
}

void Tfmastdet2::detailButtonClick(const QString &, QObject *)
{
    DBGrid2EditButtonClick();
}

} // namespace vexa::framework
