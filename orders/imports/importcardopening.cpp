/*
 * Turns a generic opener call into the typed arguments of the import cards, and puts an opened
 * card on a new record that already holds a file code.
 */
#include "orders/imports/importcardopening.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "framework/forms/tfbaseformdbm.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"

using namespace Qt::StringLiterals;

namespace vexa::orders {

ImportCardOpening ImportCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ImportCardOpening{.lsorgu = call.lsorgu,
                                       .lyeni = call.lyeni,
                                       .csorgu = call.csorgu,
                                       .cActivePage = call.cActivePage,
                                       .cDefDeger = a.text(u"cDefDeger"_s),
                                       .SenderForm = call.sender});
}

void newRecordWithCode(framework::TfBaseFormDBM &form, const QString &column, const QString &code)
{
    if (code.isEmpty())
        return;
    form.SayfaGec(form.TabSheet1, true);
    // A card opened for a new record may be in Insert already; the new-record click is then left
    // out.
    if (form.dSet.state() != platform::Dataset::State::Insert)
        form.TfBaseFormDB::btnyeniClick();
    // The state is tested again because the click may not have led to a new record; the code is
    // then not written.
    if (form.dSet.state() == platform::Dataset::State::Insert)
        form.dSet.fieldByName(column).setText(code);
}

} // namespace vexa::orders
