/*
 * Opens a new row with one field filled in; an empty value leaves the form as it was.
 */
#include "accounts/cardlinks/newrowdefault.h"

#include "framework/forms/tfbaseformdbm.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

namespace vexa::accounts {

void showNewRowWith(framework::TfBaseFormDBM &form, const QString &field, const QString &value)
{
    if (value.isEmpty())
        return;
    if (!form.lyeni)
        form.btnyeniClick();
    // The state is checked because the value must not land in an existing row when no insert is
    // under way.
    if (form.dSet.state() == platform::Dataset::State::Insert)
        form.dSet.fieldByName(field).setText(value);
}

} // namespace vexa::accounts
