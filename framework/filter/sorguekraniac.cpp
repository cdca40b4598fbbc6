/*
 * Runs the filter dialog once and hands back its result. The table name must be set before
 * FormShow, which reads that table's dictionary, and the result is taken while the local form
 * still exists.
 */
#include "framework/filter/sorguekraniac.h"

#include "framework/filter/tfmfilterfrm.h"

#include <QApplication>

namespace vexa::framework {

std::optional<FilterResult> SorguEkraniAc(core::Session &session, const QString &table, const QString &title)
{
    TfmFilterFrm form(session, QApplication::activeWindow());
    form.FTblName = table;
    form.setWindowTitle(title + QStringLiteral(" Sorgu Ekranı"));
    form.FormShow();
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return FilterResult{withRowFilters(session, form.fields(), form.Fwhere), form.Fmaxrec};
}

} // namespace vexa::framework
