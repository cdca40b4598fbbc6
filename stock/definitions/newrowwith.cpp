/*
 * Turns default values into a new row of a form: it tries the entry page first, then the new
 * button, and writes only when the record is really in insert state.
 */
#include "stock/definitions/newrowwith.h"

#include "framework/forms/tfbaseformdb.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <algorithm>

namespace vexa::stock {

void showNewRowWith(framework::TfBaseFormDB &form, const QList<StartValue> &values)
{
    if (std::all_of(values.cbegin(), values.cend(), [](const StartValue &v) { return v.second.isEmpty(); }))
        return;
    platform::Dataset &record = form.record();
    // An empty list's entry page starts the new row itself.
    if (record.state() != platform::Dataset::State::Insert)
        form.SayfaGec(form.TabSheet1, true);
    if (record.state() != platform::Dataset::State::Insert)
        form.btnyeniClick();
    // Without this test, a refused insert would let the values overwrite the existing current row.
    if (record.state() != platform::Dataset::State::Insert)
        return;
    for (const auto &[field, value] : values)
        record.fieldByName(field).setValue(value);
}

} // namespace vexa::stock
