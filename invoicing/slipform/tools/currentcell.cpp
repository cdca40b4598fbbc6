/*
 * Tells a document which field's column the user left and which was entered as the current cell of
 * its lines grid moves, then puts the cursor back where the user went. The hooks may rewrite the
 * grid's rows, so the restoring step comes last. One shared flag keeps that step from being taken
 * for another move by the user.
 */
#include "invoicing/slipform/tools/currentcell.h"

#include "core/messages/messageservice.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/grid/gridlevel.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/usererror.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

#include <memory>

namespace vexa::invoicing {

void keepCurrentCell(QTableView &view, const QModelIndex &current, bool &movingBack)
{
    const QModelIndex now = view.currentIndex();
    const int rows = view.model()->rowCount();
    if (!current.isValid() || (now.isValid() && now.column() == current.column() && now.row() == current.row()))
        return;
    // If the user went to row 4 and the reset left rows 0 to 3 with the cursor on 3, row 3 is
    // taken; the column is still the user's.
    const int row = current.row() < rows || !now.isValid() ? current.row() : now.row();
    // setCurrentIndex emits currentChanged before it returns, so the flag must be set around it or
    // the hooks would run again.
    movingBack = true;
    view.setCurrentIndex(view.model()->index(row, current.column()));
    movingBack = false;
}

void followLineCells(QObject &owner, framework::Tfmastdet2 &form, QTableView &view, LineColumnHooks hooks,
                     std::function<void(int column)> followed)
{
    // Shared with the lambda, because the flag must outlive this function.
    auto movingBack = std::make_shared<bool>(false);
    QObject::connect(
        view.selectionModel(), &QItemSelectionModel::currentChanged, &owner,
        [&form, &view, hooks = std::move(hooks), followed = std::move(followed), movingBack](const QModelIndex &current,
                                                                                             const QModelIndex &previous) {
            if (*movingBack)
                return;
            const int column = current.isValid() ? current.column() : -1;
            const int left = previous.isValid() ? previous.column() : -1;
            if (form.linesEditable() && !hooks.quiet()) {
                const framework::GridLevel &level = form.detailLevel();
                try {
                    // Moving up or down within one column skips the left hook, while the entered
                    // hook still runs for the new line.
                    if (left >= 0 && left != column)
                        if (const platform::Field *field = level.fieldOf(left))
                            hooks.left(field->name());
                    if (column >= 0)
                        if (const platform::Field *field = level.fieldOf(column))
                            hooks.entered(field->name());
                } catch (const platform::Abort &) {
                    // Told already; the user stays on the line.
                } catch (const platform::UserError &error) {
                    // An error from the left hook also skips the entered one; `followed` and the
                    // restoring of the cell still run.
                    core::UyariGoster(error.text());
                }
            }
            if (followed)
                followed(column);
            keepCurrentCell(view, current, *movingBack);
        });
}

} // namespace vexa::invoicing
