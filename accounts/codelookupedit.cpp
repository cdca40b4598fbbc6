/*
 * Builds a lookup edit for a condition panel and sets its table, key, order and filter in one
 * place.
 */
#include "accounts/codelookupedit.h"

#include "framework/lookups/tacomboedit.h"

namespace vexa::accounts {

framework::TaComboEdit *codeLookupEdit(core::Session &session, QWidget *parent, const char *name, const QString &table,
                                       const QString &key, const QString &filter)
{
    // The parent widget owns the edit under Qt's rules, so callers must not delete it themselves.
    auto *edit = new framework::TaComboEdit(session, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setXlTable(table);
    edit->setXlKey(key);
    edit->setXlOrder(key);
    edit->setXlFilter(filter);
    return edit;
}

} // namespace vexa::accounts
