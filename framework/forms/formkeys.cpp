#include "framework/forms/formkeys.h"

#include "framework/grid/datagrid.h"
#include "framework/widgets/datacontrol.h"
#include "framework/widgets/editorfactory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace vexa::framework {

namespace {

/// The view of a data grid that `widget` is, or lies in (a cell editor).
QTableView *dataGridViewOf(QWidget *widget, const QWidget *form)
{
    for (QWidget *w = widget; w && w != form; w = w->parentWidget()) {
        auto *view = qobject_cast<QTableView *>(w);
        if (!view)
            continue;
        for (QWidget *p = view->parentWidget(); p && p != form; p = p->parentWidget()) {
            if (qobject_cast<DataGrid *>(p))
                return view;
        }
        return nullptr;
    }
    return nullptr;
}

/// Makes the next shown column current (from the last back to the first),
/// on the same row.
void moveToNextColumn(QTableView &view)
{
    const QModelIndex current = view.currentIndex();
    const int columns = view.model() ? view.model()->columnCount() : 0;
    if (!current.isValid() || columns == 0)
        return;
    for (int step = 1; step <= columns; ++step) {
        const int column = (current.column() + step) % columns;
        if (!view.isColumnHidden(column)) {
            view.setCurrentIndex(current.siblingAtColumn(column));
            return;
        }
    }
}

/// Moves the focus along the form's tab chain.
void moveFocus(QWidget &form, bool forward)
{
    QWidget *focused = QApplication::focusWidget();
    QWidget *from = focused && form.isAncestorOf(focused) ? focused : &form;
    for (QWidget *w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (form.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

/// Whether Esc on `widget` takes back what it is editing, so the form gets
/// only a second Esc: a grid's open cell editor (its delegate reverts the
/// cell), or a data control holding a text not yet written.
bool undoesOwnEdit(QWidget &widget)
{
    if (const DataControl *control = EditorFactory::dataControl(&widget); control && control->hasPendingEdit())
        return true;
    // Cell editors are children of the view's viewport.
    for (QWidget *w = &widget; w->parentWidget(); w = w->parentWidget()) {
        const auto *view = qobject_cast<const QAbstractItemView *>(w->parentWidget()->parentWidget());
        if (view && w->parentWidget() == view->viewport())
            return true;
    }
    return false;
}

/// Whether `widget` is a writable text of several lines, which takes Enter
/// for its new line.
bool takesEnter(const QWidget *widget)
{
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    return false;
}

} // namespace

QKeyEvent *previewedKey(const QWidget &form, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != &form && !form.isAncestorOf(widget))
        return nullptr;
    // A key the focused control did not take travels on to its parents;
    // the form has seen it already.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused != widget && widget->isAncestorOf(focused))
        return nullptr;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape && undoesOwnEdit(*widget))
        return nullptr;
    return key;
}

bool isEnter(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool moveOnByKey(QWidget &form, const QKeyEvent &key)
{
    if (isEnter(key)) {
        QWidget *focused = QApplication::focusWidget();
        if (takesEnter(focused))
            return false;
        if (QTableView *grid = dataGridViewOf(focused && form.isAncestorOf(focused) ? focused : nullptr, &form))
            moveToNextColumn(*grid);
        else
            moveFocus(form, true);
        return true;
    }
    if (key.key() == Qt::Key_B && key.modifiers() == Qt::ControlModifier) {
        moveFocus(form, false);
        return true;
    }
    return false;
}

} // namespace vexa::framework
