#pragma once

#include <QString>

namespace vexa::framework {
class TfBaseFormDBM;
}

namespace vexa::accounts {

/// Shows a new row of `form` whose `field` is `value`: the row the form
/// started in new-record mode, else one started now over the list. An
/// empty value, or a new row the form's rights refuse, changes nothing; an
/// existing row never takes the value.
void showNewRowWith(framework::TfBaseFormDBM &form, const QString &field, const QString &value);

} // namespace vexa::accounts
