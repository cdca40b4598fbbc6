#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace vexa::framework {
class TfBaseFormDB;
}

namespace vexa::stock {

/// A field of a new row and the value it starts with.
using StartValue = std::pair<QString, QString>;

/// Shows a new row of `form` on its entry page holding `values`: the row its
/// new-record mode started, else one started now over the list. Values all
/// empty, or a new row the form's rights refuse, change nothing; an
/// existing row never takes them.
void showNewRowWith(framework::TfBaseFormDB &form, const QList<StartValue> &values);

} // namespace vexa::stock
