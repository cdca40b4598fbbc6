/*
 * Puts a document's lines in a grid table view and splits its keys by where they are pressed.
 * controlKeyDown sends a key from a cell editor to the edit handler and one from the view itself
 * to the view handler. Button clicks and F6 meet in cxGrid1DBTableView1ButtonClick, and Enter in
 * either place goes through moveToNextEditableColumn, which reopens an editor only if one was
 * open.
 */
#include "framework/forms/tfmastdet2i.h"

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/forms/formkeys.h"

#include "platform/abort.h"
#include "platform/data/dataset.h"

#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

namespace vexa::framework {

// Forms built this way get the cell editor as the sender on F6; the protected constructor lets a
// derived form choose the view.
Tfmastdet2i::Tfmastdet2i(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent, ButtonSender::Editor)
{
}

Tfmastdet2i::Tfmastdet2i(core::Session &session, QWidget *parent, ButtonSender sender)
    : TfBaseFormDBMD(session, parent)
    , m_sender(sender)
{
    setObjectName(QStringLiteral("fmastdet2i"));
    cxGrid1 = addDetailGrid("cxGrid1", "cxGrid1DBTableView1");
}

Tfmastdet2i::~Tfmastdet2i() = default;

void Tfmastdet2i::controlKeyDown(QWidget &control, QKeyEvent &key, bool &consumed)
{
    QTableView *view = detailView();
    if (!view || !cxGrid1->isAncestorOf(&control))
        return;
    // Cell editors live in the view's viewport.
    if (&control != view->viewport() && view->viewport()->isAncestorOf(&control))
        cxGrid1DBTableView1EditKeyDown(control, key, consumed);
    else
        cxGrid1DBTableView1KeyDown(key, consumed);
}

void Tfmastdet2i::cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed)
{
    // Modifiers are not looked at, so Ctrl+Del is swallowed here too, unlike in a cell editor,
    // where it deletes the line.
    if (key.key() == Qt::Key_Delete) {
        consumed = true;
    } else if (isEnter(key)) {
        consumed = true;
        moveToNextEditableColumn(false);
    }
}

void Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed)
{
    // Throwing also skips what an override would do after calling this handler, where a plain
    // return would let it go on.
    if (!linesEditable()) {
        consumed = true;
        throw platform::Abort();
    }
    if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::ControlModifier) {
        consumed = true;
        SpeedButton1->click();
    } else if (key.key() == Qt::Key_F6 && key.modifiers() == Qt::NoModifier) {
        const platform::Field *field = currentDetailField();
        if (field && hasEllipsisButton(field->name())) {
            consumed = true;
            QObject *sender = m_sender == ButtonSender::Editor ? static_cast<QObject *>(&editor) : detailView();
            cxGrid1DBTableView1ButtonClick(field->name(), sender, 0);
        }
    } else if (isEnter(key)) {
        consumed = true;
        moveToNextEditableColumn(true);
    }
}

void Tfmastdet2i::cxGrid1DBTableView1ButtonClick(const QString &, QObject *, int)
{
}

void Tfmastdet2i::detailButtonClick(const QString &fieldName, QObject *sender)
{
    cxGrid1DBTableView1ButtonClick(fieldName, sender, 0);
}

void Tfmastdet2i::moveToNextEditableColumn(bool edit)
{
    QTableView *view = detailView();
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    if (!current.isValid())
        return;
    const GridLevel &level = detailLevel();
    // Combines the column, its field, the view options and the dataset's state, so a column can
    // stop being editable when any one of them changes.
    const auto editable = [&](int column) {
        const platform::Field *field = level.fieldOf(column);
        return !view->isColumnHidden(column) && field && !field->isReadOnly() && !level.column(column).readOnly
               && level.options().allowEdit && level.dataset().canModify();
    };
    // With five columns and only column 3 read-only, Enter in column 2 goes to column 4, and Enter
    // in column 4 finds nothing to the right and goes to column 0. Column 0 is taken as the
    // fallback without being tested.
    int target = 0;
    for (int column = current.column() + 1; column < level.columnCount(); ++column) {
        if (editable(column)) {
            target = column;
            break;
        }
    }
    // Moving commits the editor the cell had; a text its field refuses keeps
    // the editor, and the cell, where they are.
    const QModelIndex next = current.siblingAtColumn(target);
    view->setCurrentIndex(next);
    // The editor opens only if the move succeeded, and the target is tested again because the
    // fallback column may be hidden or read-only.
    if (edit && view->currentIndex() == next && editable(target))
        view->edit(next);
}

} // namespace vexa::framework
